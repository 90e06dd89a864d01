// The viewer on a bare layer table: the first seen picture, stepping over unseen pictures both ways with
// wrapping, the buttons' frames, the variant files and their layers, panning a zoomed picture, closing.
#include <gtest/gtest.h>

#include <memory>

#include "gallery/CgViewer.h"
#include "gallery/GalleryTables.h"
#include "media/Display.h"
#include "media/LayerTable.h"
#include "save/GlobalData.h"
#include "support/TestPictures.h"
#include "support/TestPlatform.h"

namespace {

// Fixture that writes test pictures into a temporary tree and sets up a display and a layer table
// at 32-bit desktop depth, so the viewer can be driven without any scene.
class CgViewerTest : public CPlatformTest {
  protected:
    CgViewerTest() {
        const std::string root = TempDir().string() + "/";
        // Every picture gets the pixel pattern (x XOR y) in its low byte; only the figures under
        // sc/ are written with an alpha argument.
        auto plain = [&](const std::string& path, int w, int h, int alpha = -1) {
            WritePicture(
                root + path, w, h, [](int x, int y) { return static_cast<uint32_t>((x ^ y) & 0xFF); }, alpha);
        };
        for (int k = 0; k < 5; ++k) plain("cg/p" + std::to_string(k) + ".bmp", 800, 600);
        // Picture 1 gets a zoom twice the screen size, a variant and a zoomed variant.
        plain("cg/p1z.bmp", 1600, 1200);
        plain("cg/p1s.bmp", 800, 600);
        plain("cg/p1zs.bmp", 1600, 1200);
        // Picture 3's zoom is only screen-sized, which lets a test show that it is not panned.
        plain("cg/p3z.bmp", 800, 600);  // a "zoom" no larger than the screen
        plain("hai/b08_a.bmp", 800, 600);
        plain("sc/mat_0_0.bmp", 300, 600, 255);
        // The figure and its variant differ in width (300 against 260), so centring can be checked
        // for each.
        plain("sc/mat_0_0s.bmp", 260, 580, 255);
        // Each button picture holds four 24-high frames in 96 rows; the tests read the lit frame
        // at 24 and the unavailable one at 72.
        for (int b = 1; b <= 5; ++b) plain("interface/cg/menu0" + std::to_string(b) + ".bmp", 100, 96);
        platform.SetDesktopDepth(32);
        display = std::make_unique<CDisplay>(true);
        // The layer table keeps the raw display pointer, so it is created after the display.
        layers = std::make_unique<CLayerTable>(display.get(), 0);
    }
    // Tears down in reverse order of use: the viewer holds the layer table's pointer and the table
    // holds the display's, so each must go before what it points to.
    ~CgViewerTest() override {
        viewer.reset();
        layers.reset();
        display.reset();
    }
    // Five pictures p0-p4; `seen` says which were seen; picture 1 offers both variants, picture 3 too.
    void Make(std::initializer_list<bool> seen) {
        viewer = std::make_unique<CCgViewer>(layers.get());
        int k = 0;
        for (bool s : seen) {
            const bool variants = k == 1 || k == 3;
            // Fields are file, overlay (empty here), seen, zoom and variant; only pictures 1 and 3
            // offer zoom and variant.
            viewer->AddPicture({"cg/p" + std::to_string(k) + ".bmp", "", s, variants, variants});
            ++k;
        }
        // Start runs after every picture is added, because it picks the opening picture from the
        // seen flags.
        viewer->Start();
    }
    std::string PictureOf(int n) const {
        const CSurface* s = layers->Layer(n).surface;
        return s ? s->ImagePath() : std::string();
    }
    std::string BackdropPictureOf(int b) const {
        // The layer table may have no backdrop, which reads as no picture.
        const CSurface* s = layers->Backdrop() ? layers->Backdrop()->Layer(b).surface : nullptr;
        return s ? s->ImagePath() : std::string();
    }
    // Button b's rect starts at x = 8 + 122b, y = 572 and is 100 by 24; the click lands 10 right
    // and 5 down, so close (b = 4) is clicked at (506, 577).
    void ClickButton(int b) { viewer->OnClick(8 + 122 * b + 10, 572 + 5); }

    std::unique_ptr<CDisplay> display;
    std::unique_ptr<CLayerTable> layers;
    std::unique_ptr<CCgViewer> viewer;
};

// The letters go before the file name's last dot; a dot that only appears in a directory, as in
// a.b/pic, leaves them appended at the end.
TEST(CgViewerPaths, VariantFilesTakeTheirLettersBeforeTheExtension) {
    EXPECT_EQ(CCgViewer::VariantPath("cg/mat002_0.bmp", "z"), "cg/mat002_0z.bmp");
    EXPECT_EQ(CCgViewer::VariantPath("cg/mat002_0.bmp", "s"), "cg/mat002_0s.bmp");
    EXPECT_EQ(CCgViewer::VariantPath("cg/mat002_0.bmp", "zs"), "cg/mat002_0zs.bmp");
    EXPECT_EQ(CCgViewer::VariantPath("a.b/pic", "s"), "a.b/pics");
}

// The viewer opens on the first seen picture (index 2 in the first case); with all seen or none
// seen it opens on 0.
TEST_F(CgViewerTest, OpensOnTheFirstSeenPictureWithItsButtons) {
    struct Case {
        std::initializer_list<bool> seen;
        int first;
    } cases[] = {{{false, false, true, false, true}, 2},
                 {{true, true, true, true, true}, 0},
                 {{false, false, false, false, false}, 0}};
    for (const Case& c : cases) {
        Make(c.seen);
        EXPECT_EQ(viewer->Current(), c.first);
        EXPECT_EQ(BackdropPictureOf(89), "cg/p" + std::to_string(c.first) + ".bmp");
        for (int b = 0; b < 5; ++b) {
            const CLayerTable::CLayer& l = layers->Layer(500 + b);
            EXPECT_EQ(l.dest, (CRect{8 + 122 * b, 572, 8 + 122 * b + 100, 572 + 24})) << b;
            EXPECT_TRUE(l.colourKey);
        }
        EXPECT_EQ(viewer->ButtonFrame(CCgViewer::kPrevious), CCgViewer::kNormal);
        EXPECT_EQ(viewer->ButtonFrame(CCgViewer::kClose), CCgViewer::kNormal);
        EXPECT_EQ(viewer->ButtonFrame(CCgViewer::kZoom), CCgViewer::kUnavailable);
        // Zoom button layer 502 shows the frame at 72, the unavailable one, because each opening
        // picture here (0 or 2) offers no zoom.
        EXPECT_EQ(layers->Layer(502).source.top, 3 * 24);
    }
}

// Only pictures 1 and 3 are seen, so stepping either way alternates between them.
TEST_F(CgViewerTest, NextAndPreviousSkipUnseenPicturesAndWrapAround) {
    Make({false, true, false, true, false});
    EXPECT_EQ(viewer->Current(), 1);
    const int forward[] = {3, 1, 3};
    for (int k : forward) {
        viewer->Next();
        EXPECT_EQ(viewer->Current(), k);
        EXPECT_EQ(BackdropPictureOf(89), "cg/p" + std::to_string(k) + ".bmp");
    }
    const int backward[] = {1, 3, 1};
    for (int k : backward) {
        ClickButton(CCgViewer::kPrevious);
        EXPECT_EQ(viewer->Current(), k);
    }
    // With only the first and the last seen, stepping wraps both over the start and over the end.
    Make({true, false, false, false, true});
    viewer->Previous();
    EXPECT_EQ(viewer->Current(), 4) << "from the first backwards to the last";
    viewer->Next();
    EXPECT_EQ(viewer->Current(), 0) << "and forwards over the end";
}

TEST_F(CgViewerTest, ALargeZoomPicturePansWithThePointerAndAScreenSizedOneDoesNot) {
    Make({true, true, true, true, true});
    // Picture 1 is the only one with a zoom larger than the screen, so its zoom button is normal.
    viewer->Next();
    EXPECT_EQ(viewer->ButtonFrame(CCgViewer::kZoom), CCgViewer::kNormal);
    ClickButton(CCgViewer::kZoom);
    ASSERT_TRUE(viewer->ZoomOn());
    EXPECT_EQ(PictureOf(690), "cg/p1z.bmp");
    viewer->OnMouseMove(0, 0);
    EXPECT_EQ(layers->Layer(690).source, (CRect{0, 0, 800, 600})) << "the top-left quarter";
    EXPECT_EQ(layers->Layer(690).dest, (CRect{0, 0, 800, 600}));
    viewer->OnMouseMove(799, 599);
    // The source is 1600 by 1200, so a pointer at (799,599) moves the 800 by 600 window to
    // (799,599).
    EXPECT_EQ(layers->Layer(690).source, (CRect{799, 599, 1599, 1199})) << "nearly the bottom-right quarter";
    // The variant with the zoom: both together in 670, which follows the pointer too.
    ClickButton(CCgViewer::kVariant);
    EXPECT_TRUE(viewer->VariantOn());
    EXPECT_EQ(PictureOf(670), "cg/p1zs.bmp");
    viewer->OnMouseMove(100, 50);
    EXPECT_EQ(layers->Layer(670).source, (CRect{100, 50, 900, 650}));
    // Zoom off with the variant on: the second variant alone, screen-sized, in 690.
    ClickButton(CCgViewer::kZoom);
    EXPECT_FALSE(viewer->ZoomOn());
    EXPECT_EQ(PictureOf(690), "cg/p1s.bmp");
    viewer->OnMouseMove(300, 300);
    EXPECT_EQ(layers->Layer(690).source, (CRect{0, 0, 800, 600}));
    // Stepping turns both off.
    viewer->Next();
    EXPECT_FALSE(viewer->ZoomOn() || viewer->VariantOn());
    EXPECT_EQ(viewer->ButtonFrame(CCgViewer::kZoom), CCgViewer::kUnavailable);
    viewer->Next();
    // From picture 1, two steps skip unseen... here all are seen, so two Next calls reach picture
    // 3, whose zoom is screen-sized.
    ASSERT_EQ(viewer->Current(), 3);
    ClickButton(CCgViewer::kZoom);
    EXPECT_EQ(PictureOf(690), "cg/p3z.bmp");
    viewer->OnMouseMove(500, 400);
    EXPECT_EQ(layers->Layer(690).source, (CRect{0, 0, 800, 600})) << "exactly 800 wide: not panned";
}

// With only picture 0 seen and no variants, zoom and variant clicks do nothing and layer 690 stays
// empty.
TEST_F(CgViewerTest, UnavailableButtonsNeitherLightNorAct) {
    Make({true, false, false, false, false});
    // The pointer over the unavailable zoom button must not light it.
    viewer->OnMouseMove(8 + 122 * 2 + 10, 580);
    EXPECT_EQ(viewer->ButtonFrame(CCgViewer::kZoom), CCgViewer::kUnavailable);
    ClickButton(CCgViewer::kZoom);
    ClickButton(CCgViewer::kVariant);
    EXPECT_FALSE(viewer->ZoomOn() || viewer->VariantOn());
    EXPECT_FALSE(layers->Layer(690).surface);
    viewer->OnMouseMove(8 + 10, 580);
    EXPECT_EQ(viewer->ButtonFrame(CCgViewer::kPrevious), CCgViewer::kLit);
    // The lit previous button shows the frame starting at row 24.
    EXPECT_EQ(layers->Layer(500).source.top, 24);
    viewer->OnMouseMove(400, 300);
    EXPECT_EQ(viewer->ButtonFrame(CCgViewer::kPrevious), CCgViewer::kNormal);
    // OnClick returns true only for the close button; a click off the buttons returns false.
    EXPECT_TRUE(viewer->OnClick(8 + 122 * 4 + 10, 580)) << "the close button";
    EXPECT_FALSE(viewer->OnClick(400, 300));
}

// With an overlay, the background goes to backdrop 89 and the figure to backdrop 50, centred: 300
// wide, so it spans 250-550.
TEST_F(CgViewerTest, TheOverlayLiesCentredAndItsSecondVariantChangesOnlyTheFigure) {
    viewer = std::make_unique<CCgViewer>(layers.get());
    viewer->AddPicture({"hai/b08_a.bmp", "sc/mat_0_0.bmp", true, false, true});
    viewer->Start();
    EXPECT_EQ(BackdropPictureOf(89), "hai/b08_a.bmp");
    EXPECT_EQ(BackdropPictureOf(50), "sc/mat_0_0.bmp");
    EXPECT_EQ(layers->Backdrop()->Layer(50).dest, (CRect{250, 0, 550, 600}));
    EXPECT_EQ(viewer->ButtonFrame(CCgViewer::kZoom), CCgViewer::kUnavailable);
    // The variant moves the drawing to the front layers: background in 690 and the 260-wide
    // variant figure in 680, left at 400 - 130 = 270.
    ClickButton(CCgViewer::kVariant);
    EXPECT_EQ(PictureOf(690), "hai/b08_a.bmp");
    EXPECT_EQ(PictureOf(680), "sc/mat_0_0s.bmp");
    EXPECT_EQ(layers->Layer(680).dest.left, 400 - 130);
    EXPECT_EQ(layers->Layer(680).dest.top, 0);
    // A second click on the variant button turns it off again.
    ClickButton(CCgViewer::kVariant);
    EXPECT_FALSE(viewer->VariantOn());
}

// Even with zoom and variant both on, Close clears the button layers, 660-690 and backdrop 50, and
// leaves in 89 an 800-wide surface with no image path.
TEST_F(CgViewerTest, ClosingLeavesABlackBackdropAndNoLayerOfTheViewer) {
    Make({true, true, true, true, true});
    viewer->Next();
    ClickButton(CCgViewer::kZoom);
    ClickButton(CCgViewer::kVariant);
    viewer->Close();
    for (int n : {500, 501, 502, 503, 504, 660, 670, 680, 690}) EXPECT_FALSE(layers->Layer(n).surface) << n;
    EXPECT_FALSE(layers->Backdrop()->Layer(50).surface);
    const CSurface* black = layers->Backdrop()->Layer(89).surface;
    ASSERT_TRUE(black);
    EXPECT_EQ(black->Width(), 800);
    EXPECT_EQ(black->ImagePath(), "");
}

// Checks entries against the catalogue: entry (0,0,1) has four pictures, (0,1,3) has one and
// (3,0,7) has ten from two file groups. The totals are 80 entries and 28 zoomable pictures; an
// index past a page or category 4 gives null.
TEST(GalleryTables, EntriesAndTheirPicturesFollowTheCatalogue) {
    GlobalData global;
    const gallery::CCgEntry* e = gallery::CgEntry(0, 0, 1);
    ASSERT_TRUE(e);
    const auto pictures = gallery::CgPictures(*e, global);
    ASSERT_EQ(pictures.size(), 4u);
    EXPECT_EQ(pictures[0].file, "cg/mat002_0.bmp");
    EXPECT_EQ(pictures[2].file, "cg/mat002_2h.bmp");
    EXPECT_EQ(pictures[3].file, "cg/mat002_4h.bmp");
    EXPECT_TRUE(pictures[1].zoom && pictures[1].variant);
    EXPECT_FALSE(pictures[2].zoom);
    const gallery::CCgEntry* tok = gallery::CgEntry(0, 1, 3);
    ASSERT_TRUE(tok);
    const auto one = gallery::CgPictures(*tok, global);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].file, "cg/tok400_0.bmp");
    // nag306p: nag306_0 ... nag306_4h, then nag324_0 ... nag324_4h.
    const auto nag = gallery::CgPictures(*gallery::CgEntry(3, 0, 7), global);
    ASSERT_EQ(nag.size(), 10u);
    EXPECT_EQ(nag[5].file, "cg/nag324_0.bmp");
    EXPECT_TRUE(nag[5].zoom && nag[6].zoom && !nag[7].zoom);
    // Every entry has 1-14 pictures, every one named by the catalogue; 28 offer the variants.
    int entries = 0, variants = 0;
    for (int c = 0; c < 4; ++c)
        for (int p = 0; p < 2; ++p)
            for (int i = 0; i < gallery::CgEntryCount(c, p); ++i) {
                const auto list = gallery::CgPictures(*gallery::CgEntry(c, p, i), global);
                EXPECT_GE(list.size(), 1u);
                EXPECT_LE(list.size(), 14u);
                for (const auto& pic : list) {
                    EXPECT_EQ(pic.file.rfind("cg/", 0), 0u) << pic.file;
                    // Pictures are counted through their zoom flag.
                    variants += pic.zoom;
                }
                ++entries;
            }
    EXPECT_EQ(entries, 80);
    EXPECT_EQ(variants, 28);
    // Page 1 of category 0 has five entries, so index 5 is one past its end.
    EXPECT_FALSE(gallery::CgEntry(0, 1, 5));
    EXPECT_FALSE(gallery::CgEntry(4, 0, 0));
}

TEST(GalleryTables, CostumesNameTheirFiguresThumbnailsAndFlags) {
    EXPECT_EQ(gallery::CostumeFigure(0, 3), "sc/mat_3_0.bmp");
    EXPECT_EQ(gallery::CostumeThumbnail(2, 2), "interface/appreciation/yos_2_3p.bmp");
    EXPECT_EQ(gallery::CostumeThumbnail(1, 7), "interface/appreciation/sio_7_4p.bmp");
    GlobalData global;
    global.SetFlag(431, 1);
    global.SetFlag(438, 1);
    // The list puts costume 7 first, then 0 through 6; flags 431 and 438 mark the first two as
    // seen.
    const auto list = gallery::CostumePictures(3, 7, global);
    ASSERT_EQ(list.size(), 8u);
    EXPECT_EQ(list[0].overlay, "sc/nag_7_0.bmp");
    EXPECT_EQ(list[1].overlay, "sc/nag_0_0.bmp");
    EXPECT_EQ(list[7].overlay, "sc/nag_6_0.bmp");
    EXPECT_TRUE(list[0].seen && list[1].seen && !list[2].seen);
    EXPECT_EQ(list[0].file, "hai/b08_a.bmp");
    // Only costumes 0, 1, 2 and 5 offer the variant, and no costume picture offers a zoom.
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(gallery::CostumeOffersVariant(j), j == 0 || j == 1 || j == 2 || j == 5);
    for (const auto& p : list) EXPECT_FALSE(p.zoom);
}

}  // namespace
