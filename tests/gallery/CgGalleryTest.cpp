// The event-picture gallery as a scene: locked and unlocked grids from the global flags, the page items'
// hover, the viewer opened from the grid and its pictures, and the ways out.
#include "GalleryTest.h"
#include "base/Encoding.h"
#include "gallery/CgGalleryScene.h"
#include "gallery/ThumbnailGrid.h"

namespace {

using namespace galleryfixture;

// Fixture for the event-picture gallery scene, driven only by pointer moves and clicks. Its
// helpers reach a page's grid, open an entry's viewer and name the layers of an entry's count
// digits.
class CgGalleryTest : public CGalleryTest {
  protected:
    // Casts the current scene without any check, so it is only valid after
    // StartAt(kSceneCgGallery) and while that scene is current; once a test has returned to the
    // main menu it must not call this.
    CCgGalleryScene& Scene() { return *static_cast<CCgGalleryScene*>(app->CurrentScene()); }
    // Hovers category c's item, then its page p; runs until the sub-menu is in place.
    void ShowPage(int c, int p) {
        Move(ColumnX(), ColumnY(c));
        // Waits a fixed 1500 ms of scene time after hovering the column item, so the page sub-menu
        // is in place before the page item is hovered; moving on sooner would miss an item that is
        // not yet there.
        const uint32_t until = Now() + 1500;
        RunUntil([&] { return Now() >= until; });
        Move(PageX(), PageY(c, p));
        // Two frames let the hover build and draw the page's grid before the caller reads any
        // layer.
        Frames(2);
    }
    // Clicks grid entry e and runs until the viewer has the input.
    void OpenEntry(int e) {
        Click(EntryX(e), EntryY(e));
        // State 210 is what these tests take as the viewer holding the input; the caller reads
        // Scene().Viewer() only after this.
        RunUntil([] { return CCgGalleryScene::State() == 210; }, 10);
    }
    // Each entry owns five consecutive layers from 595 + 5e, one per count position: two digits,
    // the slash, two digits. Entry 1 uses 600-604 and entry 9 uses 640-644.
    int DigitLayer(int e, int b) { return 595 + 5 * e + b; }
};

// With no flags set, every category and page is checked. Page 0 fills all 15 thumbnails and page 1
// only 5, each with the empty card and no count digits, and a click on entry 0 leaves state 20
// with no viewer.
TEST_F(CgGalleryTest, AFreshRecordShowsOnlyLockedEntriesThatDoNotOpen) {
    StartAt(kSceneCgGallery);
    EXPECT_EQ(CCgGalleryScene::State(), 20);
    for (int c = 0; c < 4; ++c)
        for (int p = 0; p < 2; ++p) {
            SCOPED_TRACE("category " + std::to_string(c) + " page " + std::to_string(p));
            ShowPage(c, p);
            ASSERT_TRUE(Scene().Grid());
            const int count = p == 0 ? 15 : 5;
            for (int e = 0; e < 15; ++e) {
                // Thumbnails live in layers 670 + e; an entry past the page's count has no picture
                // at all, so its path reads as empty.
                EXPECT_EQ(PictureOf(670 + e), e < count ? "interface/appreciation/empty.bmp" : "") << e;
                for (int b = 0; b < 5; ++b) EXPECT_FALSE(HasPicture(DigitLayer(e, b)));
            }
            // A locked entry must open nothing, so the state and the missing viewer are checked
            // after the click.
            Click(EntryX(0), EntryY(0));
            Frames(2);
            EXPECT_EQ(CCgGalleryScene::State(), 20);
            EXPECT_FALSE(Scene().Viewer());
        }
}

TEST_F(CgGalleryTest, OneFlagOfFourShowsOneOfFourAndTheViewerStaysOnThatPicture) {
    StartAt(kSceneCgGallery, {8});  // mat002_2h, the third picture of entry 1 (flags 6-9)
    ShowPage(0, 0);
    // The entry with one seen picture shows its own thumbnail, while entry 0, with none seen,
    // keeps the empty card.
    EXPECT_EQ(PictureOf(671), "interface/appreciation/mat002p.bmp");
    // The count reads 1/4: positions 0 and 3 (the tens) get no picture instead of a zero, the
    // units 1 and 4 sit at positions 1 and 4, and the slash at position 2.
    EXPECT_FALSE(HasPicture(DigitLayer(1, 0)));
    EXPECT_EQ(PictureOf(DigitLayer(1, 1)), CThumbnailGrid::DigitPicture(1));
    EXPECT_EQ(PictureOf(DigitLayer(1, 2)), CThumbnailGrid::DigitPicture(CThumbnailGrid::kSlash));
    EXPECT_FALSE(HasPicture(DigitLayer(1, 3)));
    EXPECT_EQ(PictureOf(DigitLayer(1, 4)), CThumbnailGrid::DigitPicture(4));
    EXPECT_EQ(PictureOf(670), "interface/appreciation/empty.bmp");
    // Under the pointer the thumbnail shows its lower frame.
    Move(EntryX(1), EntryY(1));
    EXPECT_EQ(Layer(671).source.top, kThumbH);
    OpenEntry(1);
    ASSERT_TRUE(Scene().Viewer());
    CCgViewer& viewer = *Scene().Viewer();
    // The viewer holds all four pictures of the entry, unseen ones included, and opens on the only
    // seen one, index 2, rather than on the first.
    ASSERT_EQ(viewer.Count(), 4);
    EXPECT_EQ(viewer.Picture(0).file, "cg/mat002_0.bmp");
    EXPECT_EQ(viewer.Picture(3).file, "cg/mat002_4h.bmp");
    // Only the first two pictures offer zoom and variant; picture 2 offers neither, so its zoom
    // button shows the unavailable frame.
    EXPECT_TRUE(viewer.Picture(0).zoom && viewer.Picture(1).variant);
    EXPECT_FALSE(viewer.Picture(2).zoom || viewer.Picture(2).variant);
    EXPECT_EQ(viewer.Current(), 2);
    EXPECT_EQ(BackdropPictureOf(89), "cg/mat002_2h.bmp");
    EXPECT_FALSE(HasPicture(999)) << "the background goes while the viewer is open";
    EXPECT_FALSE(HasPicture(671)) << "and the grid";
    EXPECT_EQ(viewer.ButtonFrame(CCgViewer::kZoom), CCgViewer::kUnavailable);
    // With a single seen picture, Next and Previous both wrap back to it, so neither the index nor
    // backdrop layer 89 changes.
    for (int b : {CCgViewer::kNext, CCgViewer::kPrevious}) {
        Click(ButtonX(b), ButtonY());
        Frames(1);
        EXPECT_EQ(viewer.Current(), 2);
        EXPECT_EQ(BackdropPictureOf(89), "cg/mat002_2h.bmp");
    }
}

// Flags 145-154, 157 and 158 mark twelve of the fourteen pictures of category 1, page 0, entry 9
// as seen, so all five count positions are filled: 12/14.
TEST_F(CgGalleryTest, TwelveOfFourteenShowsBothDigitsOfBothCounts) {
    std::initializer_list<int> flags = {145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 157, 158};
    StartAt(kSceneCgGallery, flags);
    ShowPage(1, 0);
    EXPECT_EQ(PictureOf(670 + 9), "interface/appreciation/sio207p.bmp");
    const int expected[5] = {1, 2, CThumbnailGrid::kSlash, 1, 4};
    int x = CThumbnailGrid::EntryX(9) + 56;
    for (int b = 0; b < 5; ++b) {
        EXPECT_EQ(PictureOf(DigitLayer(9, b)), CThumbnailGrid::DigitPicture(expected[b])) << b;
        EXPECT_EQ(Layer(DigitLayer(9, b)).dest.left,
                  CThumbnailGrid::EntryX(9) + 56 + b * (b == 2 ? kSlashW : kDigitW));
        // All five count pictures sit 58 pixels below the entry's top.
        EXPECT_EQ(Layer(DigitLayer(9, b)).dest.top, CThumbnailGrid::EntryY(9) + 58);
        x += kDigitW;
    }
}

// Hovering the page already shown must neither rebuild the grid nor replay hover sound 52. The
// other page builds exactly one grid, plays the sound once and becomes the remembered page of
// category 0.
TEST_F(CgGalleryTest, HoveringTheSamePageAgainKeepsTheGridAndTheOtherPageBuildsItsOwn) {
    StartAt(kSceneCgGallery, {1});
    ShowPage(0, 0);
    const int built = Scene().GridsBuilt();
    EXPECT_EQ(Scene().RememberedPage(0), 0);
    const int hovers = SoundEvents(52, "play");
    // Small moves inside the same page item, first down and then right, still count as the same
    // hover.
    Move(PageX(), PageY(0, 0) + 3);
    Move(PageX() + 5, PageY(0, 0));
    EXPECT_EQ(Scene().GridsBuilt(), built);
    EXPECT_EQ(SoundEvents(52, "play"), hovers);
    Move(PageX(), PageY(0, 1));
    EXPECT_EQ(Scene().GridsBuilt(), built + 1);
    EXPECT_EQ(Scene().RememberedPage(0), 1);
    EXPECT_EQ(SoundEvents(52, "play"), hovers + 1);
    // On page 1 the first entry keeps the empty card, and with five entries the sixth thumbnail
    // layer, 675, has no picture.
    EXPECT_EQ(PictureOf(670), "interface/appreciation/empty.bmp") << "mat018p";
    EXPECT_FALSE(HasPicture(675));
    // Another heroine discards the grid and forgets the pages.
    Move(ColumnX(), ColumnY(2));
    EXPECT_FALSE(Scene().Grid());
    EXPECT_EQ(Scene().RememberedPage(0), -1);
    EXPECT_EQ(Scene().HoveredCategory(), 2);
}

// The help line is Shift-JIS text, converted before comparing; column item 4 is the return item.
TEST_F(CgGalleryTest, TheHeroinesHelpLinesNameThemFromTheGameText) {
    StartAt(kSceneCgGallery);
    Move(ColumnX(), ColumnY(1));
    Frames(1);
    EXPECT_EQ(SjisToUtf8(HelpLine()), "栞のＣＧを見られます。");
    Move(ColumnX(), ColumnY(4));
    Frames(1);
    EXPECT_EQ(SjisToUtf8(HelpLine()), "ＣＧ鑑賞を終了しメインメニューへ戻ります。");
}

TEST_F(CgGalleryTest, ARightClickWithTheViewerOpenClosesOnlyTheViewer) {
    StartAt(kSceneCgGallery, {6, 7});
    ShowPage(0, 0);
    OpenEntry(1);
    ASSERT_TRUE(Scene().Viewer());
    EXPECT_EQ(Scene().Viewer()->Current(), 0);
    RightClick(400, 300);
    RunUntil([] { return CCgGalleryScene::State() == 20; }, 10);
    EXPECT_EQ(CCgGalleryScene::State(), 20);
    EXPECT_EQ(app->CurrentSceneId(), kSceneCgGallery);
    EXPECT_FALSE(Scene().Viewer());
    // After closing, the viewer's button layers 500-504 no longer show its menu pictures.
    for (int b = 500; b <= 504; ++b)
        EXPECT_NE(PictureOf(b), "interface/cg/menu0" + std::to_string(b - 499) + ".bmp");
    // Backdrop layer 89 keeps a surface with no image path, the black picture left by closing.
    EXPECT_EQ(BackdropPictureOf(89), "") << "black again";
    EXPECT_TRUE(Layers().Backdrop()->Layer(89).surface);
    // The screen as it was: the background, the page, the grid of the remembered page.
    EXPECT_TRUE(HasPicture(999));
    EXPECT_EQ(PictureOf(481), "interface/appreciation/page_title_cg.bmp");
    ASSERT_TRUE(Scene().Grid());
    EXPECT_EQ(PictureOf(671), "interface/appreciation/mat002p.bmp");
    EXPECT_EQ(Scene().HoveredCategory(), 0);
    EXPECT_TRUE(app->helpWindowVisible);
    // A second right click leaves at once.
    const uint32_t at = Now();
    RightClick(400, 300);
    RunUntil([&] { return app->CurrentSceneId() == kSceneMainMenu; }, 10);
    EXPECT_EQ(app->CurrentSceneId(), kSceneMainMenu);
    // Leaving from the gallery's screen by right click takes under 200 ms, against the 500-700 ms
    // of the return item.
    EXPECT_LT(Now() - at, 200u);
    EXPECT_EQ(CCgGalleryScene::State(), 0);
}

// The viewer's closing leaves a black picture in backdrop layer 89, under the gallery's screen. Leaving the
// gallery, by a right click or by the return item, releases it (and the overlay layer 50): the backdrop
// is the story's, and a new game or a replay started next must find only the black ground under its
// pictures.
TEST_F(CgGalleryTest, LeavingTheGalleryReleasesWhatTheViewerLeftOnTheBackdrop) {
    // Each way out runs on a fresh app, because the previous pass has already left for the main
    // menu.
    for (const bool byReturnItem : {false, true}) {
        SCOPED_TRACE(byReturnItem ? "the return item" : "a right click");
        app.reset();
        StartAt(kSceneCgGallery, {6, 7});
        ShowPage(0, 0);
        OpenEntry(1);
        ASSERT_EQ(BackdropPictureOf(89), "cg/mat002_0.bmp");
        Click(ButtonX(CCgViewer::kClose), ButtonY());
        RunUntil([] { return CCgGalleryScene::State() == 20; }, 10);
        ASSERT_TRUE(Layers().Backdrop()->Layer(89).surface) << "black while the gallery lasts";
        if (byReturnItem) {
            // The return item is hovered before it is clicked, as in
            // TheReturnItemLeavesAfterHalfASecond.
            Move(ColumnX(), ColumnY(4));
            Click(ColumnX(), ColumnY(4));
        } else {
            RightClick(400, 300);
        }
        RunUntil([&] { return app->CurrentSceneId() == kSceneMainMenu; });
        ASSERT_EQ(app->CurrentSceneId(), kSceneMainMenu);
        // Only the ground layer may still hold a surface, so both the viewer's black picture in 89
        // and overlay layer 50 must have been released.
        for (int b = 0; b < CBackdrop::kLayerCount; ++b)
            EXPECT_EQ(Layers().Backdrop()->Layer(b).surface != nullptr, b == CBackdrop::kGroundLayer) << b;
    }
}

// The return item waits 500-700 ms before the main menu, plays sound 53 exactly once and takes the
// page layers 481 and 482 away.
TEST_F(CgGalleryTest, TheReturnItemLeavesAfterHalfASecond) {
    StartAt(kSceneCgGallery);
    Move(ColumnX(), ColumnY(4));
    const uint32_t at = Now();
    Click(ColumnX(), ColumnY(4));
    RunUntil([&] { return app->CurrentSceneId() == kSceneMainMenu; });
    EXPECT_GE(Now() - at, 500u);
    EXPECT_LT(Now() - at, 700u);
    EXPECT_EQ(SoundEvents(53, "play"), 1);
    EXPECT_FALSE(HasPicture(481));
    EXPECT_FALSE(HasPicture(482));
}

TEST_F(CgGalleryTest, TheViewerButtonsStepZoomAndCloseThroughTheScene) {
    // Flags 6, 7 and 9 mark pictures 0, 1 and 3 of entry 1 as seen; picture 0 offers the zoom.
    StartAt(kSceneCgGallery, {6, 7, 9});
    ShowPage(0, 0);
    OpenEntry(1);
    CCgViewer& viewer = *Scene().Viewer();
    EXPECT_EQ(viewer.ButtonFrame(CCgViewer::kZoom), CCgViewer::kNormal);
    Click(ButtonX(CCgViewer::kZoom), ButtonY());
    EXPECT_TRUE(viewer.ZoomOn());
    // The zoomed picture goes to layer 690. Its source moves one-to-one with the pointer: at (0,0)
    // it starts at the origin, at (799,599) it starts at (799,599) and stays 800 by 600, while the
    // destination stays the whole screen.
    EXPECT_EQ(PictureOf(690), "cg/mat002_0z.bmp");
    Move(0, 0);
    EXPECT_EQ(Layer(690).source, (CRect{0, 0, 800, 600}));
    Move(799, 599);
    EXPECT_EQ(Layer(690).source, (CRect{799, 599, 1599, 1199}));
    EXPECT_EQ(Layer(690).dest, (CRect{0, 0, 800, 600}));
    // Stepping turns the zoom off; from picture 1, Next skips unseen picture 2 and lands on 3,
    // which has no zoom.
    Click(ButtonX(CCgViewer::kNext), ButtonY());
    EXPECT_FALSE(viewer.ZoomOn());
    EXPECT_EQ(viewer.Current(), 1);
    Click(ButtonX(CCgViewer::kNext), ButtonY());
    EXPECT_EQ(viewer.Current(), 3);
    EXPECT_EQ(viewer.ButtonFrame(CCgViewer::kZoom), CCgViewer::kUnavailable);
    // The close button brings the scene back to state 20 without leaving the gallery.
    Click(ButtonX(CCgViewer::kClose), ButtonY());
    RunUntil([] { return CCgGalleryScene::State() == 20; }, 10);
    EXPECT_FALSE(Scene().Viewer());
    EXPECT_EQ(app->CurrentSceneId(), kSceneCgGallery);
}

}  // namespace
