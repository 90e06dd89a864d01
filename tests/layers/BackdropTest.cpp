/*
 * Checks the layer table's backdrop, a stack of numbered layers composed into one picture over a
 * black ground layer. The backdrop is made by the first backdrop operation and destroyed when its
 * last layer is released. Each test builds the fixture's 800 x 600 display and table and registers
 * in-memory pictures. It then drives the table's backdrop calls and reads composite pixels through
 * Pixel and the fixture's Raw. Colour modes, the previous-picture copy, restoring surfaces after
 * the display was lost and a change of desktop depth are each checked against the exact pixels
 * they must give.
 */
#include "layers/LayerTableFixture.h"

using namespace layer_test;

class BackdropTest : public CLayerTableFixture {
  protected:
    // Dereferences Backdrop() without a check, so it may only be called while a backdrop exists,
    // that is after a load, create or show.
    uint32_t Composite(int x, int y) const { return Pixel(*table->Backdrop()->Composite(), x, y); }
};

TEST_F(BackdropTest, LastLayerReleasedDestroysTheBackdropAndTheNextOperationMakesItWithBlackGround) {
    // Build with no argument uses a 32-bit desktop.
    Build();
    CImageRegistry::Solid("red.bmp", 100, 100, kRed);
    // The first backdrop operation makes the backdrop with a black 800 x 600 ground layer. The 100
    // x 100 red picture lies at its top-left, so (50,50) is red and (500,500) is the ground.
    table->LoadBackdropLayer(3, "red.bmp", false, false);
    ASSERT_NE(table->Backdrop(), nullptr);
    const CBackdrop::CLayer& ground = table->Backdrop()->Layer(CBackdrop::kGroundLayer);
    ASSERT_NE(ground.surface, nullptr);
    EXPECT_EQ(ground.surface->Width(), 800);
    EXPECT_EQ(ground.surface->Height(), 600);
    EXPECT_TRUE(ground.visible);
    EXPECT_TRUE(table->Backdrop()->Layer(3).visible);  // loading shows the layer
    EXPECT_EQ(Composite(50, 50), Raw(kRed));
    EXPECT_EQ(Composite(500, 500), Raw(0));

    // Releasing layer 3 leaves the ground, so the backdrop stays and the red area turns black.
    // Only releasing the ground as well destroys the backdrop.
    table->ReleaseBackdropLayer(3);
    ASSERT_NE(table->Backdrop(), nullptr);  // layer 90 is left
    EXPECT_EQ(Composite(50, 50), Raw(0));
    table->ReleaseBackdropLayer(CBackdrop::kGroundLayer);
    EXPECT_EQ(table->Backdrop(), nullptr);

    // Showing a layer that has no picture still makes a new backdrop with a fresh black ground.
    // The released layer 3 does not come back.
    table->ShowBackdropLayer(5);
    ASSERT_NE(table->Backdrop(), nullptr);
    EXPECT_NE(table->Backdrop()->Layer(CBackdrop::kGroundLayer).surface, nullptr);
    EXPECT_EQ(Composite(50, 50), Raw(0));
    EXPECT_EQ(table->Backdrop()->Layer(3).surface, nullptr);

    // ReleaseBackdrop drops the whole backdrop at once, whatever layers it held.
    table->ReleaseBackdrop();
    EXPECT_EQ(table->Backdrop(), nullptr);
}

TEST_F(BackdropTest, LowerNumbersLieOnTopWithKeyAndAlpha) {
    Build();
    CImageRegistry::Solid("blue.bmp", 200, 200, kBlue);
    CImageRegistry::Solid("keyed.bmp", 100, 100, kGreen);
    CImageRegistry::Solid("white.bmp", 50, 50, kWhite);
    // One alpha byte per pixel, 50 x 50, read from the file named after the picture when layer 0
    // loads with alpha on.
    WriteFileBytes("white.alp", std::string(50 * 50, '\x80'));
    // Stacking by number: 10 at the bottom, then 5 with its colour key on, then 0 with alpha on
    // top. The solid key-green of keyed.bmp makes layer 5 draw nothing.
    table->LoadBackdropLayer(10, "blue.bmp", false, false);
    table->LoadBackdropLayer(5, "keyed.bmp", false, true);
    table->LoadBackdropLayer(0, "white.bmp", true, false);
    EXPECT_FALSE(table->Backdrop()->Layer(0).colourKey);
    // The 50 x 50 white layer moved to (150,150) covers (160,160), which is inside the blue 200 x
    // 200 but outside the green 100 x 100.
    table->MoveBackdropDest(0, 150, 150);
    EXPECT_EQ(Composite(50, 50), Raw(kBlue));  // the keyed layer lets the blue through
    // Half of white over blue: (0 + 255 * 128 / 256) in blue's empty channels.
    EXPECT_EQ(Composite(160, 160), Raw(0xFF7F7F));
    EXPECT_EQ(Composite(210, 210), Raw(0));  // outside everything: the black ground
    // Layer 5 without its key covers the blue.
    table->LoadBackdropLayer(5, "keyed.bmp", false, false);
    EXPECT_EQ(Composite(50, 50), Raw(kGreen));
}

TEST_F(BackdropTest, RectangleOperations) {
    Build();
    // A 1000 x 700 surface gets source and dest clipped to the 800 x 600 screen. Rectangles are
    // left, top, right, bottom.
    table->CreateBackdropLayer(4, 1000, 700, false, false);
    EXPECT_EQ(table->Backdrop()->Layer(4).dest, (CRect{0, 0, 800, 600}));
    EXPECT_EQ(table->Backdrop()->Layer(4).source, (CRect{0, 0, 800, 600}));
    EXPECT_FALSE(table->Backdrop()->Layer(4).visible);  // made, not shown
    table->SetBackdropDest(4, 1, 2, 3, 4);
    EXPECT_EQ(table->Backdrop()->Layer(4).dest, (CRect{1, 2, 3, 4}));
    // Moving keeps the size: {1,2,3,4} is 2 x 2, so moving to (10,20) gives {10,20,12,22}.
    table->MoveBackdropDest(4, 10, 20);
    EXPECT_EQ(table->Backdrop()->Layer(4).dest, (CRect{10, 20, 12, 22}));
    // The XYWH form takes width and height: (5,6,7,8) gives right 5 + 7 = 12 and bottom 6 + 8 =
    // 14.
    table->SetBackdropDestXYWH(4, 5, 6, 7, 8);
    EXPECT_EQ(table->Backdrop()->Layer(4).dest, (CRect{5, 6, 12, 14}));
    table->SetBackdropSource(4, 1, 1, 8, 9);
    // MoveSource keeps the 7 x 8 size set by SetBackdropSource(1,1,8,9).
    table->MoveBackdropSource(4, 100, 200);
    EXPECT_EQ(table->Backdrop()->Layer(4).source, (CRect{100, 200, 107, 208}));
    table->SetBackdropSourceXYWH(4, 0, 0, 7, 8);
    EXPECT_EQ(table->Backdrop()->Layer(4).source, (CRect{0, 0, 7, 8}));
    // The source rectangle scrolls a wide picture.
    CImageRegistry::Coded("wide.bmp", 300, 10);
    table->LoadBackdropLayer(2, "wide.bmp", false, false);
    table->SetBackdropSourceXYWH(2, 100, 0, 200, 10);
    table->SetBackdropDestXYWH(2, 0, 0, 200, 10);
    EXPECT_EQ(Composite(0, 0), Raw(0x800000 | 100));
}

TEST_F(BackdropTest, ColourModesDrawThroughTheirFilter) {
    Build();
    // SetEffect takes ownership. The raw pointer is kept only to read the effect's call count
    // afterwards.
    auto invert = std::make_unique<CTestInvert>();
    CTestInvert* negative = invert.get();
    table->SetEffect(CEffect::kNegative, std::move(invert));
    CImageRegistry::Solid("red.bmp", 100, 100, kRed);
    table->LoadBackdropLayer(1, "red.bmp", false, false);
    // Loading alone does not run the filter; it runs only once a colour mode selects it.
    EXPECT_EQ(negative->calls, 0);
    table->SetColourMode(1);
    EXPECT_EQ(table->Backdrop()->ColourMode(), 1);
    EXPECT_EQ(Composite(50, 50), Raw(0xFFFF00));    // cyan
    EXPECT_EQ(Composite(500, 500), Raw(0xFFFFFF));  // the black ground turned white
    // The mode stays for every later composition.
    table->MoveBackdropDest(1, 200, 0);
    EXPECT_EQ(Composite(250, 50), Raw(0xFFFF00));
    EXPECT_EQ(Composite(50, 50), Raw(0xFFFFFF));
    table->SetColourMode(0);
    EXPECT_EQ(Composite(250, 50), Raw(kRed));
    // A mode whose filter does not exist draws as normal; an unknown mode changes nothing.
    if (!table->Effect(CEffect::kSepia)) {
        table->SetColourMode(2);
        EXPECT_EQ(Composite(250, 50), Raw(kRed));
    }
    // An unknown mode is not stored, so ColourMode never reports 7.
    table->SetColourMode(7);
    EXPECT_NE(table->Backdrop()->ColourMode(), 7);
}

TEST_F(BackdropTest, SavePreviousCopiesTheComposite) {
    Build();
    CImageRegistry::Solid("red.bmp", 800, 600, kRed);
    table->LoadBackdropLayer(0, "red.bmp", false, false);
    // The previous picture starts black and changes only when SavePrevious copies the current
    // composite into it.
    EXPECT_EQ(Pixel(*table->PreviousPicture(), 5, 5), Raw(0));
    table->SavePrevious();
    EXPECT_EQ(Pixel(*table->PreviousPicture(), 5, 5), Raw(kRed));
}

TEST_F(BackdropTest, LayersReloadAfterTheDisplayWasLost) {
    Build();
    CImageRegistry::Coded("coded.bmp", 64, 64);
    // These are the table's plain layers, not backdrop layers. ReleaseSurface drops the pixels but
    // keeps the CSurface object, which RestoreAllLayers fills again: layer 12 from its file and
    // layer 13 as a fresh surface.
    table->LoadLayer(12, "coded.bmp", false, false);
    table->CreateLayer(13, 10, 10, true, false);
    CSurface* s = table->Layer(12).surface;
    s->ReleaseSurface();
    table->Layer(13).surface->ReleaseSurface();
    ASSERT_FALSE(s->HasPixels());
    table->RestoreAllLayers();
    EXPECT_TRUE(s->HasPixels());
    EXPECT_TRUE(table->Layer(13).surface->HasPixels());
    // (7,3) in the coded picture: column 7 in red, row 3 in green.
    EXPECT_EQ(Pixel(*s, 7, 3), Raw(0x800307));
}

class DepthChangeTest : public BackdropTest, public ::testing::WithParamInterface<int> {};

TEST_P(DepthChangeTest, EverySurfaceIsRestoredAtTheNewDepthAndTheNextFrameDrawsEverything) {
    // The scene starts at 32 bits and switches to the parameter, so the 32 case checks a switch to
    // the same depth.
    Build(32);
    CImageRegistry::Coded("bg.bmp", 800, 600);
    CImageRegistry::Solid("face.bmp", 100, 200, kWhite);
    WriteFileBytes("face.alp", std::string(100 * 200, '\xC0'));
    CImageRegistry::Solid("icon.bmp", 40, 40, kRed);
    // Puts the same scene into any table, so the switched table can be compared with a fresh one.
    // The scene is backdrop layers 10 and 1 (alpha) and plain layer 20, which lies partly off the
    // left edge.
    auto fill = [&](CLayerTable& t) {
        t.LoadBackdropLayer(10, "bg.bmp", false, false);
        t.LoadBackdropLayer(1, "face.bmp", true, false);
        t.MoveBackdropDest(1, 300, 100);
        t.LoadLayer(20, "icon.bmp", false, false);
        t.MoveTo(20, -10, 550);
        t.ShowLayer(20, 0, 0);
    };
    fill(*table);
    // A cut draws the first frame fully and takes it as the previous picture before the depth
    // changes.
    table->StartTransition(0, 0);
    table->Draw(*screen);

    const int depth = GetParam();
    platform.SetDesktopDepth(depth);
    // DepthChanged follows the platform's new depth. It recreates every surface (plain layers,
    // backdrop layers, ground, composite and previous picture) at that depth and leaves a cut
    // pending, so the next Draw redraws everything.
    table->DepthChanged(depth);
    EXPECT_EQ(table->Depth(), depth);
    EXPECT_EQ(table->Layer(20).surface->Depth(), depth);
    EXPECT_EQ(table->Backdrop()->Composite()->Depth(), depth);
    EXPECT_EQ(table->Backdrop()->Layer(1).surface->Depth(), depth);
    EXPECT_EQ(table->Backdrop()->Layer(CBackdrop::kGroundLayer).surface->Depth(), depth);
    EXPECT_EQ(table->PreviousPicture()->Depth(), depth);
    EXPECT_EQ(table->TransitionState(), CLayerTable::kScreenCut);

    // The same pictures put into a fresh table at the new depth compose the same frame.
    CSurface* now = display->CreateSurface(800, 600);
    CSurface* fresh = display->CreateSurface(800, 600);
    // The pending cut makes this a full redraw, so Draw returns true.
    EXPECT_TRUE(table->Draw(*now));
    {
        // A new table on the same display, filled the same way, gives the reference frame. It
        // lives in a block, so it is destroyed before the two surfaces are released.
        CLayerTable other(display.get(), 0);
        fill(other);
        other.StartTransition(0, 0);
        other.Draw(*fresh);
        EXPECT_EQ(surface_test::Pixels(*other.PreviousPicture()),
                  surface_test::Pixels(*table->PreviousPicture()));
    }
    EXPECT_EQ(surface_test::Pixels(*now), surface_test::Pixels(*fresh));
    // Layer 20 moved to (-10,550) is clipped to start at x 0 and covers (0,560) in red at the new
    // depth.
    EXPECT_EQ(Pixel(*now, 0, 560), ImageRaw(depth, kRed));
    // The character lies over the background, blended.
    EXPECT_NE(Pixel(*now, 350, 200), ImageRaw(depth, 0x800000u | 200 << 8 | 350 % 256));
    EXPECT_NE(Pixel(*now, 350, 200), ImageRaw(depth, kWhite));
    display->ReleaseSurface(now);
    display->ReleaseSurface(fresh);
}

// The high-colour depths 16 and 15 as well as 24 and 32.
INSTANTIATE_TEST_SUITE_P(Depths, DepthChangeTest, ::testing::Values(16, 15, 24, 32));
