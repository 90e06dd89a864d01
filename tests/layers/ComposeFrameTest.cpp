/*
 * Checks how the application composes each frame from its layer table. The cases are the table
 * made at start-up, the effects setting and skipping, the layer mode, picture buttons, cumulative
 * and timed transitions, picture and plain modes, the white flash, returning to the title and
 * screen depth switches. In the layer mode the composition is kept and only strips are restored
 * over what per-frame overlays drew. Each test starts the application through the harness and
 * fills the back buffer with a marker colour before ComposeFrame. It then reads back-buffer or
 * compose-surface pixels to see which parts that frame drew.
 */
#include "layers/LayerTestSupport.h"
#include "media/Display.h"
#include "media/LayerTable.h"
#include "shell/Application.h"
#include "support/AppHarness.h"

using namespace layer_test;

class ComposeFrameTest : public CAppTest {
  protected:
    CLayerTable& Layers() { return *app->Layers(); }
    CSurface& Back() { return *app->MainWindow()->GetBackBuffer(); }
    CSurface& Compose() { return *app->ComposeSurface(); }
    // Follows the back buffer's current depth, which changes after SetScreenMode.
    uint32_t Raw(uint32_t colour) { return layer_test::Raw(Back().Depth(), colour); }
    // A red backdrop, shown by a cut in the layer mode.
    void RedBackdrop() {
        CImageRegistry::Solid("bg/red.bmp", 800, 600, kRed);
        Layers().LoadBackdropLayer(0, "bg/red.bmp", false, false);
        // A cut with no effect draws the whole table once into the compose surface, as the red at
        // (400,300) shows.
        Layers().StartTransition(0, 0);
        app->ComposeFrame();
    }
    // Writes a 40-byte settings file in which only byte 20, the screen effects flag, is set. Start
    // reads it.
    void WriteSettings(uint8_t screenEffects) {
        std::string bytes(40, '\0');
        bytes[20] = static_cast<char>(screenEffects);
        WriteFileBytes("sav/confing.sav", bytes);
    }

    CImageRegistry images;
};

TEST_F(ComposeFrameTest, TableIsMadeAtConstructionWithTheEffectsSetting) {
    // With effects off in the saved settings the table starts with them off. A change to the
    // record reaches the table only through ApplyConfig.
    WriteSettings(0);
    Start();
    ASSERT_NE(app->Layers(), nullptr);
    EXPECT_FALSE(Layers().effectsEnabled);
    app->GetConfig().Record().screenEffects = 1;
    app->ApplyConfig();
    EXPECT_TRUE(Layers().effectsEnabled);
}

TEST_F(ComposeFrameTest, SkippingTurnsEffectsOffAndStoppingRestoresTheSetting) {
    WriteSettings(1);
    Start();
    EXPECT_TRUE(Layers().effectsEnabled);
    // Skipping forces effects off in the table and in the application. StopSkip restores whatever
    // the setting holds when it is called, so a setting changed in between wins.
    app->StartSkip();
    EXPECT_FALSE(Layers().effectsEnabled);
    EXPECT_FALSE(app->effectsAllowed);
    app->StopSkip();
    EXPECT_TRUE(Layers().effectsEnabled);
    app->GetConfig().Record().screenEffects = 0;
    app->StartSkip();
    app->StopSkip();
    EXPECT_FALSE(Layers().effectsEnabled);
}

TEST_F(ComposeFrameTest, ReleasingLayer90MakesItBlackAgain) {
    Start();
    CImageRegistry::Solid("red.bmp", 800, 600, kRed);
    // Layer 90 is the ground. Releasing it does not empty it but gives it a fresh black 800 x 600
    // surface shown at the next frame, while releasing layer 91 empties that layer.
    app->LoadLayer(90, "red.bmp", false, false);
    app->ShowLayer(90, 0, 0);
    app->LoadLayer(91, "red.bmp", false, false);
    app->ReleaseLayer(91);
    EXPECT_EQ(Layers().Layer(91).surface, nullptr);
    app->ReleaseLayer(90);
    const CLayerTable::CLayer& ground = Layers().Layer(90);
    ASSERT_NE(ground.surface, nullptr);
    EXPECT_EQ(ground.surface->Width(), 800);
    EXPECT_EQ(ground.surface->Height(), 600);
    EXPECT_EQ(ground.state, CLayerTable::kLayerShowNext);
    Back().Fill(0, 0, 800, 600, kMarker);
    app->ComposeFrame();
    EXPECT_EQ(Pixel(Back(), 400, 300), Raw(0));
    // Only ReleaseAllLayers leaves layer 90 without a surface.
    app->ReleaseAllLayers();
    EXPECT_EQ(Layers().Layer(90).surface, nullptr);
}

TEST_F(ComposeFrameTest, LayerModeKeepsTheCompositionAndRestoresTheStrips) {
    Start();
    Frames(1);
    RedBackdrop();
    EXPECT_EQ(Pixel(Compose(), 400, 300), Raw(kRed));
    // What per-frame overlays drew: the top strip, the text area and the middle of the screen.
    Back().Fill(0, 0, 800, 600, kMarker);
    app->ComposeFrame();
    // The strips restored from the composition are rows 0 to 10 and rows 456 to the bottom. Rows
    // 11 to 455 keep the marker, as does the middle of the screen.
    EXPECT_EQ(Pixel(Back(), 400, 0), Raw(kRed));
    EXPECT_EQ(Pixel(Back(), 400, 10), Raw(kRed));
    EXPECT_EQ(Pixel(Back(), 400, 11), Raw(kMarker));
    EXPECT_EQ(Pixel(Back(), 400, 455), Raw(kMarker));
    EXPECT_EQ(Pixel(Back(), 400, 456), Raw(kRed));
    EXPECT_EQ(Pixel(Back(), 799, 599), Raw(kRed));
    EXPECT_EQ(Pixel(Back(), 400, 300), Raw(kMarker));
}

TEST_F(ComposeFrameTest, PictureButtonsSetTheTopStripAndAreDrawnWithTheKey) {
    Start();
    Frames(1);
    // Three frames of 30 rows: white, blue, red; a key-green column on the left of each.
    CImageRegistry::Solid("interface/conversation/b_suke.bmp", 40, 90, kWhite);
    CMemoryImage* suke = CImageRegistry::Get("interface/conversation/b_suke.bmp");
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 40; ++x) {
            // Columns 0 to 4 are key green in every row. Rows 0-29, 30-59 and 60-89 are frames 0,
            // 1 and 2.
            const uint32_t c = x < 5 ? kGreen : y < 30 ? kWhite : y < 60 ? kBlue : kRed;
            suke->Set(x, y, static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                      static_cast<uint8_t>(c));
        }
    CImageRegistry::Solid("interface/conversation/b_zoom.bmp", 40, 60, kWhite);
    RedBackdrop();
    // Loading a button does not show it. Only b_suke is shown, at frame 1 (rows 30-59).
    app->LoadPictureButton(kButtonSuke);
    ASSERT_NE(app->PictureButton(kButtonSuke).image, nullptr);
    app->LoadPictureButton(kButtonZoom);
    app->ShowPictureButton(kButtonSuke, true);
    app->SetPictureButtonFrame(kButtonSuke, 1);
    Back().Fill(0, 0, 800, 600, kMarker);
    app->ComposeFrame();
    // The strip reaches the bottom of b_suke (6 + 30), not of b_zoom (6 + 20).
    EXPECT_EQ(Pixel(Back(), 100, 35), Raw(kRed));
    EXPECT_EQ(Pixel(Back(), 100, 36), Raw(kMarker));
    EXPECT_EQ(Pixel(Back(), 700, 20), Raw(kBlue));  // frame 1 at (688, 6)
    EXPECT_EQ(Pixel(Back(), 690, 20), Raw(kRed));   // the key lets the picture through
    EXPECT_EQ(Pixel(Back(), 600, 20), Raw(kRed));   // b_zoom is not shown
    // With the text hidden the buttons are not drawn either, and the backdrop shows where the
    // button was.
    app->textHidden = true;
    Back().Fill(0, 0, 800, 600, kMarker);
    app->ComposeFrame();
    EXPECT_EQ(Pixel(Back(), 700, 20), Raw(kRed));
}

TEST_F(ComposeFrameTest, CumulativeTransitionComposesThroughTheComposeSurface) {
    Start();
    Frames(1);
    auto bands = std::make_unique<CTestBands>();
    // Effect 2 is the cumulative band test effect; its steps build up in the compose surface.
    Layers().SetEffect(2, std::move(bands));
    RedBackdrop();
    CImageRegistry::Solid("bg/blue.bmp", 800, 600, kBlue);
    Layers().LoadBackdropLayer(0, "bg/blue.bmp", false, false);
    // StepLength(2560) is 10 ms a step, so 1280 ms gives 128 steps.
    ASSERT_TRUE(Layers().StartTransition(2, 2560));
    platform.Clock().Advance(1280);  // 128 steps
    Back().Fill(0, 0, 800, 600, kMarker);
    app->ComposeFrame();
    // The steps build up in composeSurface over the red; the back buffer is a copy of it.
    EXPECT_EQ(Pixel(Compose(), 10, 10), Raw(kBlue));
    EXPECT_EQ(Pixel(Compose(), 10, 590), Raw(kRed));
    EXPECT_EQ(surface_test::Pixels(Back()), surface_test::Pixels(Compose()));
    // 2000 ms more runs past the end. The transition finishes and the last bands turn blue.
    platform.Clock().Advance(2000);
    app->ComposeFrame();
    EXPECT_EQ(Layers().TransitionState(), CLayerTable::kScreenIdle);
    EXPECT_EQ(Pixel(Back(), 10, 590), Raw(kBlue));
}

TEST_F(ComposeFrameTest, TimedTransitionDrawsIntoTheBackBufferWithoutStrips) {
    Start();
    Frames(1);
    // A timed wipe over 256. StepLength(200) is 1, so after 128 ms the wipe covers 800 x 128 / 256
    // = 400 columns: x 399 is blue and x 400 still red.
    Layers().SetEffect(5, std::make_unique<CTestWipe>(kEffectTimed, 256));
    RedBackdrop();
    CImageRegistry::Solid("bg/blue.bmp", 800, 600, kBlue);
    Layers().LoadBackdropLayer(0, "bg/blue.bmp", false, false);
    ASSERT_TRUE(Layers().StartTransition(5, 200));
    platform.Clock().Advance(128);
    app->ComposeFrame();
    EXPECT_EQ(Pixel(Back(), 399, 500), Raw(kBlue));
    EXPECT_EQ(Pixel(Back(), 400, 500), Raw(kRed));
    // The kept composition is still the old picture: no strip came from it into the wipe.
    EXPECT_EQ(Pixel(Compose(), 10, 500), Raw(kRed));
    // After the end the kept composition takes the new picture as well.
    platform.Clock().Advance(200);
    app->ComposeFrame();
    EXPECT_EQ(Pixel(Compose(), 700, 500), Raw(kBlue));
    EXPECT_EQ(Pixel(Back(), 700, 500), Raw(kBlue));
}

TEST_F(ComposeFrameTest, PictureModeShowsTheBackdropOverTheWholeFrame) {
    Start();
    Frames(1);
    // Picture mode draws the backdrop's composite over the whole frame instead of restoring
    // strips.
    app->pictureMode = true;
    Back().Fill(0, 0, 800, 600, kMarker);
    app->ComposeFrame();  // no backdrop: the frame keeps what it had
    EXPECT_EQ(Pixel(Back(), 400, 300), Raw(kMarker));
    CImageRegistry::Solid("bg/red.bmp", 800, 600, kRed);
    Layers().LoadBackdropLayer(0, "bg/red.bmp", false, false);
    app->ComposeFrame();
    EXPECT_EQ(Pixel(Back(), 400, 300), Raw(kRed));
}

TEST_F(ComposeFrameTest, PlainModeDrawsTheTableIntoTheBackBuffer) {
    Start();
    Frames(1);
    // With the layer mode off and fullRedraw set, ComposeFrame draws the table straight into the
    // back buffer. Only the 50 x 50 layer area turns red; the rest keeps the marker.
    app->layerMode = false;
    Layers().fullRedraw = true;
    CImageRegistry::Solid("red.bmp", 50, 50, kRed);
    app->LoadLayer(3, "red.bmp", false, false);
    app->ShowLayer(3, 0, 0);
    Back().Fill(0, 0, 800, 600, kMarker);
    app->ComposeFrame();
    EXPECT_EQ(Pixel(Back(), 10, 10), Raw(kRed));
    EXPECT_EQ(Pixel(Back(), 100, 100), Raw(kMarker));
    // Every frame draws it again.
    Back().Fill(0, 0, 800, 600, kMarker);
    app->ComposeFrame();
    EXPECT_EQ(Pixel(Back(), 10, 10), Raw(kRed));
}

TEST_F(ComposeFrameTest, FlashWhitePresentsWhiteThenTheComposedPicture) {
    Start();
    Frames(1);
    RedBackdrop();
    Back().Fill(0, 0, 800, 600, kMarker);
    const int presents = platform.Display().PresentCount();
    const uint32_t before = platform.Clock().Milliseconds();
    // Presents twice, white and then the composed frame, and at least 100 ms pass on the platform
    // clock.
    app->FlashWhite();
    EXPECT_EQ(platform.Display().PresentCount(), presents + 2);
    EXPECT_GE(platform.Clock().Milliseconds() - before, 100u);
    // The cut drew the whole picture over the white.
    EXPECT_EQ(Layers().TransitionState(), CLayerTable::kScreenIdle);
    EXPECT_EQ(Pixel(Back(), 400, 300), Raw(kRed));
    EXPECT_EQ(platform.Display().ScreenPixel(400, 300), 0xFF0000u);  // presented as 0x00RRGGBB
}

TEST_F(ComposeFrameTest, ReturnToTitleMakesANewTableThatDrawsEverything) {
    WriteSettings(0);
    Start();
    Frames(1);
    CImageRegistry::Solid("red.bmp", 50, 50, kRed);
    app->LoadLayer(3, "red.bmp", false, false);
    Layers().LoadBackdropLayer(0, "red.bmp", false, false);
    // The new table has no layers or backdrop, redraws fully and takes effects from the saved
    // setting. The application leaves the layer mode and switches to the title scene.
    app->ReturnToTitle();
    ASSERT_NE(app->Layers(), nullptr);
    EXPECT_EQ(Layers().Layer(3).surface, nullptr);
    EXPECT_EQ(Layers().Backdrop(), nullptr);
    EXPECT_TRUE(Layers().fullRedraw);
    EXPECT_FALSE(Layers().effectsEnabled);  // the setting, not the constructor's 1
    EXPECT_FALSE(app->layerMode);
    EXPECT_EQ(app->CurrentSceneId(), kSceneTitle);
}

// The depth switch through the application's screen-mode path: the frame composed after the switch is
// the frame a fresh table composes at the new depth.
TEST_F(ComposeFrameTest, DepthSwitchRecomposesTheSameFrameAtEachDepth) {
    Start();
    Frames(1);
    CImageRegistry::Coded("bg/room.bmp", 800, 600);
    CImageRegistry::Solid("chara/a.bmp", 200, 500, kWhite);
    WriteFileBytes("chara/a.alp", std::string(200 * 500, '\xA0'));
    CImageRegistry::Solid("icon.bmp", 60, 60, kBlue);
    // The same scene goes into the application's table and into each reference table. The closing
    // cut makes the reference's first Draw a full redraw.
    auto fill = [](CLayerTable& t) {
        t.LoadBackdropLayer(10, "bg/room.bmp", false, false);
        t.LoadBackdropLayer(2, "chara/a.bmp", true, false);
        t.MoveBackdropDest(2, 300, 100);
        t.LoadLayer(30, "icon.bmp", false, false);
        t.MoveTo(30, 700, 20);
        t.ShowLayer(30, 0, 0);
        t.StartTransition(0, 0);
    };
    fill(Layers());
    Frames(2);
    // Goes to 16 bits and back to 32. SetScreenMode returns the depth it set, and one frame must
    // bring the back buffer, the layers and the compose surface to that depth.
    for (int depth : {16, 32}) {
        SCOPED_TRACE(depth);
        ASSERT_EQ(app->SetScreenMode(depth), depth);
        Frames(1);
        ASSERT_EQ(Back().Depth(), depth);
        EXPECT_EQ(Layers().Layer(30).surface->Depth(), depth);
        EXPECT_EQ(Compose().Depth(), depth);
        CDisplay* display = app->MainWindow()->GetDisplay();
        CSurface* fresh = display->CreateSurface(800, 600);
        {
            CLayerTable other(display, 0);
            fill(other);
            other.Draw(*fresh);
        }
        // Both the presented frame and the kept composition must equal the reference frame.
        EXPECT_EQ(surface_test::Pixels(Back()), surface_test::Pixels(*fresh));
        EXPECT_EQ(surface_test::Pixels(Compose()), surface_test::Pixels(*fresh));
        // The icon over the top strip, and the room beside the character.
        EXPECT_EQ(Pixel(Back(), 710, 30), ImageRaw(depth, kBlue));
        // (10,300) lies outside the character, so the coded room shows: column 10 in red and the
        // low byte of row 300 in green.
        EXPECT_EQ(Pixel(Back(), 10, 300), ImageRaw(depth, 0x800000u | (300 & 0xFF) << 8 | 10));
        EXPECT_NE(Pixel(Back(), 400, 300), ImageRaw(depth, 0x800000u | (300 & 0xFF) << 8 | 400 % 256));
        display->ReleaseSurface(fresh);
    }
}
