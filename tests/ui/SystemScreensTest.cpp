// The setup screen and the system menu over a story: scrolling, every row, OK and Cancel with their
// different handling of the volumes, the veil, the two columns and every way out.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "UiTest.h"
#include "media/Backdrop.h"
#include "media/SoundManager.h"
#include "platform/Platform.h"
#include "shell/InputRouter.h"
#include "story/GameState.h"
#include "story/StoryScene.h"
#include "support/TestPictures.h"
#include "ui/ScreenMode.h"
#include "ui/SetupScene.h"
#include "ui/SystemMenuScene.h"

namespace {

namespace fs = std::filesystem;

// Label and button sizes of the fixture: three frames each.
constexpr int kLabelW = 160, kLabelH = 40;
constexpr int kButtonW = 64, kButtonH = 36;
constexpr int kArrowW = 40, kArrowH = 30;
constexpr int kOkW = 96, kOkH = 32;

// Writes a picture of `frames` frames stacked top to bottom, each frameH tall, at the given alpha.
// Each frame gets its own red level: y / frameH gives the frame index, so frames 0, 1 and 2 are
// 60, 120 and 180. This lets a test tell which frame a layer shows by its source rectangle.
void WriteFramed(const fs::path& path, int w, int frameH, int frames, int alpha = 255) {
    WritePicture(
        path.string(), w, frameH * frames, [=](int, int y) { return Rgb(60 + 60 * (y / frameH), 90, 160); },
        alpha);
}

// Fills the fixture folder with the setup screen's title, twelve row labels, eighteen value
// buttons, two OK-sized buttons and two arrow strips, plus the system menu's title and eight items
// at the fixture's item width. Both arrow strips are written five arrow widths wide.
void WriteScreenPictures(const fs::path& root) {
    const fs::path setup = root / "interface/setup", system = root / "interface/system";
    WriteFramed(setup / "page_title.bmp", 300, 50, 1);
    char name[32];
    for (int n = 1; n <= 12; ++n) {
        std::snprintf(name, sizeof name, "menu%02d.bmp", n);
        WriteFramed(setup / name, kLabelW, kLabelH, 3);
    }
    for (int n = 1; n <= 18; ++n) {
        std::snprintf(name, sizeof name, "button%02d.bmp", n);
        WriteFramed(setup / name, kButtonW, kButtonH, 3);
    }
    WriteFramed(setup / "button19.bmp", kOkW, kOkH, 3);
    WriteFramed(setup / "button20.bmp", kOkW, kOkH, 3);
    WriteFramed(setup / "up.bmp", kArrowW * 5, kArrowH, 3);
    WriteFramed(setup / "down.bmp", kArrowW * 5, kArrowH, 3);
    WriteFramed(system / "page_title.bmp", 300, 50, 1);
    for (int n = 1; n <= 8; ++n) {
        std::snprintf(name, sizeof name, "menu%02d.bmp", n);
        WriteFramed(system / name, menufixture::kItemWidth, 40, 3);
    }
    // The three extra samples are copies of se01.ogg. overwrite_existing keeps copy_file from
    // throwing when a copy is already there.
    for (const char* name : {"se03.ogg", "se04.ogg", "voi01.ogg"})
        fs::copy_file(root / "snd/sys/se01.ogg", root / "snd/sys" / name,
                      fs::copy_options::overwrite_existing);
}

// The setup, system menu and story scenes are real. Any other id from 1 to 21 becomes a recording
// scene, and every other id gets nullptr, so no scene is built for it.
CScene* ScreensFactory(CApplication* app, int id) {
    switch (id) {
        case kSceneSetup:
            return new CSetupScene(app);
        case kSceneSystemMenu:
            return new CSystemMenuScene(app);
        case kSceneStory:
            return new CStoryScene(app);
        default:
            return id >= 1 && id <= 21 ? new CRecordingScene(app, id) : nullptr;
    }
}

// Value button b of a row (its x from the screen's table) at scroll s.
struct CAt {
    int x, y;
};
// Centre of a value button whose left edge is x, on the row's y at scroll s. For example,
// ButtonAt(240, 8, 1) is (272, RowY(8, 1) + 18).
CAt ButtonAt(int x, int row, int s) {
    return {x + kButtonW / 2, CSetupScene::RowY(row, s) + kButtonH / 2};
}
// Labels all start at x 64, so a label's centre is x 144, on its row's y at scroll s.
CAt LabelAt(int row, int s) {
    return {64 + kLabelW / 2, CSetupScene::RowY(row, s) + kLabelH / 2};
}
// The arrows, OK and Cancel sit at fixed places; only the rows move with the scroll.
constexpr CAt kUpArrow{646 + kArrowW / 2, 74 + kArrowH / 2};
constexpr CAt kDownArrow{646 + kArrowW / 2, 396 + kArrowH / 2};
constexpr CAt kOk{696 + kOkW / 2, 408 + kOkH / 2};
constexpr CAt kCancel{696 + kOkW / 2, 368 + kOkH / 2};

class SystemScreensTest : public CUiTest {
  protected:
    SystemScreensTest() {
        WriteScreenPictures(TempDir());
        // The base constructor has already run and installed its menu factory; this replaces it.
        CApplication::SetSceneFactory(ScreensFactory);
        // The screens' states are class-wide and outlive an application, so each test starts them
        // afresh.
        CSetupScene::ResetClassState();
        CSystemMenuScene::ResetClassState();
    }
    void Click(CAt at) { CUiTest::Click(at.x, at.y); }
    void Move(CAt at) { CUiTest::Move(at.x, at.y); }
    // Direction -1 scrolls down and +1 scrolls up, as the first test shows.
    void Wheel(int direction) { app->InputRouter()->OnMouseWheel(app->MainWindow(), direction); }
    // Tests call these only while the matching overlay is open.
    CSetupScene& SetupScreen() { return *dynamic_cast<CSetupScene*>(app->Overlay(kOverlaySetup)); }
    CSystemMenuScene& Menu() { return *dynamic_cast<CSystemMenuScene*>(app->Overlay(kOverlaySystemMenu)); }
    // The stored configuration. The setup screen edits its own Copy() and, apart from the volumes
    // written through, the record changes only on OK.
    ConfigRecord& Record() { return app->GetConfig().Record(); }
    // The setup screen over a main menu stand-in, ready for input.
    void OpenSetup() {
        StartAt(kSceneMainMenu);
        Frames(2);
        app->OpenSetup();
        // State 30 is the state the tests treat as ready for input; it must come within 20 frames.
        ASSERT_TRUE(RunUntil([] { return CSetupScene::State() == 30; }, 20));
    }
    // Only scrolls downward. s must not exceed 4, the last scroll position, or the loop never
    // ends.
    void ScrollTo(int s) {
        while (SetupScreen().Scroll() < s) Click(kDownArrow);
    }
    // Runs until the setup overlay has closed.
    bool SetupClosed() {
        return RunUntil([&] { return !app->OverlayOpen(kOverlaySetup); }, 20);
    }
    // A white story picture in layer mode with the system menu opened over it.
    void OpenMenuOverStory() {
        StartAt(kSceneStory + 100);  // no scene: only the frame runs
        Frames(2);
        // A white 800x600 backdrop on layer 50, shown through a transition, gives the veil test a
        // known colour to measure the dimming against.
        app->layerMode = true;
        Layers().fullRedraw = false;
        Layers().CreateBackdropLayer(50, 800, 600, false, false);
        Layers().Backdrop()->Layer(50).surface->Fill(0, 0, 800, 600, 0xFFFFFF);
        Layers().ShowBackdropLayer(50);
        Layers().StartTransition(1, 0);
        Frames(3);
        app->OpenSystemMenu();
    }
    void MenuReady() {
        // State 20 is the menu's ready state; 60 more frames pass before the tests hover or click.
        ASSERT_TRUE(RunUntil([] { return CSystemMenuScene::State() == 20; }, 20));
        Frames(60);
    }
};

// ---- setup: scrolling

TEST_F(SystemScreensTest, TheArrowsAreUnavailableAtTheEndsOfTheList) {
    OpenSetup();
    CSetupScene& s = SetupScreen();
    EXPECT_EQ(s.Scroll(), 0);
    EXPECT_EQ(s.ArrowState(CSetupScene::kUp), CSetupScene::kArrowUnavailable);
    EXPECT_EQ(s.ArrowState(CSetupScene::kDown), CSetupScene::kArrowNormal);
    Click(kUpArrow);
    EXPECT_EQ(s.Scroll(), 0);
    // The list scrolls from 0 to 4, and the up arrow becomes available after the first step down.
    for (int i = 1; i <= 4; ++i) {
        Click(kDownArrow);
        EXPECT_EQ(s.Scroll(), i);
        EXPECT_NE(s.ArrowState(CSetupScene::kUp), CSetupScene::kArrowUnavailable);
    }
    EXPECT_EQ(s.ArrowState(CSetupScene::kDown), CSetupScene::kArrowUnavailable);
    // Past the end, neither the arrow nor a downward wheel moves the scroll.
    Click(kDownArrow);
    Wheel(-1);
    EXPECT_EQ(s.Scroll(), 4);
    Wheel(+1);
    EXPECT_EQ(s.Scroll(), 3);
    // The pointer still rests on the down arrow, which is available again.
    EXPECT_EQ(s.ArrowState(CSetupScene::kDown), CSetupScene::kArrowHovered);
    // Five steps up from 3 overshoot by two; the scroll stops at 0.
    for (int i = 0; i < 5; ++i) Wheel(+1);
    EXPECT_EQ(s.Scroll(), 0);
    EXPECT_EQ(s.ArrowState(CSetupScene::kUp), CSetupScene::kArrowUnavailable);
}

TEST_F(SystemScreensTest, TheArrowsAnimateEveryHundredMillisecondsUnlessUnavailable) {
    OpenSetup();
    // At 20 ms a frame, six frames make 120 ms. That is past one 100 ms step but short of two, so
    // the down arrow advances exactly one step while the unavailable up arrow stays at step 0.
    SetFrameMs(20);
    const int step = SetupScreen().ArrowStep(CSetupScene::kDown);
    Frames(6);  // 120 ms
    EXPECT_EQ(SetupScreen().ArrowStep(CSetupScene::kDown), (step + 1) % 6);
    EXPECT_EQ(SetupScreen().ArrowStep(CSetupScene::kUp), 0);
    // The arrow's picture shows the column of the step and the row of the state.
    const CRect& src = Layer(51).source;
    EXPECT_EQ(src.top, 0);
    EXPECT_EQ(src.bottom - src.top, kArrowH);
    // Layer 50 shows the third state row, whose top is 2 * 30 = 60.
    EXPECT_EQ(Layer(50).source.top, 2 * kArrowH);
}

TEST_F(SystemScreensTest, RowsEightToElevenAreReachableOnlyAfterScrolling) {
    OpenSetup();
    // Layers 38 to 49 hold the twelve row labels. At scroll 0 only rows 0 to 7 have pictures, and
    // layers 23 to 37 are empty.
    for (int row = 0; row < 12; ++row) EXPECT_EQ(HasPicture(38 + row), row < 8) << row;
    for (int layer = 23; layer <= 37; ++layer) EXPECT_FALSE(HasPicture(layer)) << layer;
    // Where row 8 would be below the list nothing answers.
    const int32_t music = Record().musicVolume;
    Click(ButtonAt(240, 8, 0));
    EXPECT_EQ(SetupScreen().Copy().musicVolume, music);
    // After one step down, row 8 enters the list and row 0 leaves.
    ScrollTo(1);
    EXPECT_TRUE(HasPicture(23));
    EXPECT_FALSE(HasPicture(38));  // row 0 scrolled out
    EXPECT_EQ(Layer(38 + 8).dest.top, CSetupScene::RowY(8, 1));
    // The same spot now answers: the button at x 240 sets the music volume to 0.
    Click(ButtonAt(240, 8, 1));
    EXPECT_EQ(SetupScreen().Copy().musicVolume, 0);
    // Row 11 appears only at scroll 4; it is still absent at 1, 2 and 3.
    for (int s = 1; s < 4; ++s) {
        EXPECT_FALSE(HasPicture(38 + 11)) << s;
        ScrollTo(s + 1);
    }
    EXPECT_TRUE(HasPicture(38 + 11));
}

// ---- setup: values

TEST_F(SystemScreensTest, FullScreenSetsMode32AndSixteenBitsSetsFullScreenAt16) {
    OpenSetup();
    // Row 0's button at x 496 is full screen, and row 1's at x 400 is sixteen bits. The lit frame
    // is the third, with its top at 2 * 36 = 72.
    Click(ButtonAt(496, 0, 0));
    EXPECT_EQ(SetupScreen().Copy().screenMode, 32);
    EXPECT_EQ(Layer(2).source.top, 2 * kButtonH);  // full screen lit
    Click(ButtonAt(400, 1, 0));
    EXPECT_EQ(SetupScreen().Copy().screenMode, 16);
    EXPECT_EQ(Layer(3).source.top, 2 * kButtonH);
    EXPECT_EQ(Layer(5).source.top, 0);
    EXPECT_EQ(Record().screenMode, 0);  // only the copy so far
    Click(kOk);
    ASSERT_TRUE(SetupClosed());
    EXPECT_EQ(Record().screenMode, 16);
    // OK stores the mode and switches both the window and the headless display to it.
    EXPECT_EQ(app->MainWindow()->ScreenMode(), 16);
    EXPECT_EQ(platform.Display().Mode(), 16);
}

TEST_F(SystemScreensTest, WithoutSixteenBitModesTheFallBackChainIsFollowed) {
    // The display offers only a 32-bit full-screen mode, so a choice of 16 bits is stored and
    // applied as 32.
    platform.Display().SetFullScreenModes({32});
    OpenSetup();
    Click(ButtonAt(400, 1, 0));
    Click(kOk);
    ASSERT_TRUE(SetupClosed());
    EXPECT_EQ(Record().screenMode, 32);
    EXPECT_EQ(platform.Display().Mode(), 32);
}

TEST_F(SystemScreensTest, OkHandsTextSpeedTransparencyAndEffectsToTheApplication) {
    OpenSetup();
    Click(ButtonAt(352, 3, 0));  // instant
    Click(ButtonAt(256, 2, 0));  // transparency 0
    Click(ButtonAt(546, 7, 0));  // effects off
    // Before OK the record keeps text speed 2; only the screen's copy has changed.
    EXPECT_EQ(Record().textSpeed, 2);
    // The preview shows the backing fully opaque: the band is black.
    EXPECT_EQ(SetupScreen().Copy().transparency, 0);
    Click(kOk);
    ASSERT_TRUE(SetupClosed());
    EXPECT_EQ(Record().textSpeed, 0);
    EXPECT_EQ(Record().transparency, 0);
    EXPECT_EQ(Record().screenEffects, 0);
    // Text speed 0 turns on the application's instant text, and effects off disables the layer
    // table's effects.
    EXPECT_TRUE(app->instantText);
    EXPECT_FALSE(Layers().effectsEnabled);
    // Once the screen closes, none of these layers keeps a picture.
    for (int layer : {1, 38, 50, 51, 52, 53, 54, 55, 56, 60, 64, 65})
        EXPECT_FALSE(HasPicture(layer)) << layer;
    // OK plays one sound on channel 59.
    EXPECT_EQ(SoundEvents(59, "play"), 1);
}

TEST_F(SystemScreensTest, CancelledVolumesEffectsComeBackMusicWasNeverStored) {
    OpenSetup();
    CSoundManager& sound = *app->Sound();
    const int32_t fullLevel = sound.GroupLevel(1);
    ScrollTo(2);
    Click(ButtonAt(332, 8, 2));  // music 25
    Click(ButtonAt(332, 9, 2));  // effects 25
    // The level for step 25 of the full level; the test only needs it to lie below full.
    const int32_t quarter = CSoundManager::LevelOfStep(25, fullLevel);
    EXPECT_LT(quarter, fullLevel);
    // Heard at once; the effects volume is also written through, the music volume is not.
    EXPECT_EQ(sound.GroupLevel(1), quarter);
    EXPECT_EQ(sound.GroupLevel(10), quarter);
    EXPECT_EQ(Record().musicVolume, 100);
    EXPECT_EQ(Record().effectsVolume, 25);
    EXPECT_EQ(SetupScreen().Copy().musicVolume, 25);
    // Cancel restores both groups to their opening levels, and the effects volume that was written
    // through goes back to 100.
    Click(kCancel);
    ASSERT_TRUE(SetupClosed());
    EXPECT_EQ(sound.GroupLevel(1), fullLevel);
    EXPECT_EQ(sound.GroupLevel(10), fullLevel);
    EXPECT_EQ(Record().musicVolume, 100);
    EXPECT_EQ(Record().effectsVolume, 100);
}

TEST_F(SystemScreensTest, TheVoiceRowPlaysTheVoiceSampleOtherRowsTheClick) {
    OpenSetup();
    ScrollTo(3);
    // At scroll 3, row 10's button at x 408 sets the voice volume to 50 and plays on channel 28,
    // not on 57. Row 4's button plays on 57.
    Click(ButtonAt(408, 10, 3));
    EXPECT_EQ(Record().voiceVolume, 50);
    EXPECT_EQ(SoundEvents(28, "play"), 1);
    EXPECT_EQ(SoundEvents(57, "play"), 0);
    Click(ButtonAt(448, 4, 3));
    EXPECT_EQ(SoundEvents(57, "play"), 1);
}

// The defaults row fills the rows with the defaults (the volumes heard at once); Cancel puts back every
// setting as it was when the screen opened, and the volumes heard with them; OK keeps the defaults.
TEST_F(SystemScreensTest, DefaultsThenCancelPutsBackEverySettingAsItWasWhenTheScreenOpened) {
    // Two rounds, Cancel first and then OK. Each round runs on a fresh application whose record
    // starts from settings other than the defaults.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        // Drops the previous round's application so that StartAt builds a new one.
        app.reset();
        StartAt(kSceneMainMenu);
        Record().transparency = 75;
        Record().textSpeed = 0;
        Record().skipCondition = 2;
        Record().musicVolume = 50;
        Record().effectsVolume = 50;
        Record().voiceVolume = 75;
        // Applies the record so the sound levels follow it before they are read as the opening
        // levels.
        app->ApplyConfig();
        const ConfigRecord opened = Record();
        CSoundManager& sound = *app->Sound();
        const int32_t musicLevel = sound.GroupLevel(1), effectsLevel = sound.GroupLevel(10);
        Frames(2);
        app->OpenSetup();
        ASSERT_TRUE(RunUntil([] { return CSetupScene::State() == 30; }, 20));
        ScrollTo(4);
        // Row 11's label is the defaults row. It sets the copy's transparency to 25 and writes
        // effects 100 through to the record at once.
        Click(LabelAt(11, 4));
        EXPECT_EQ(SetupScreen().Copy().transparency, 25);
        EXPECT_EQ(Record().effectsVolume, 100);
        EXPECT_GT(sound.GroupLevel(1), musicLevel);  // the default music volume heard at once
        if (ok)
            Click(kOk);
        else
            CUiTest::RightClick(400, 300);
        ASSERT_TRUE(SetupClosed());
        const ConfigRecord want = ok ? Config::Defaults() : opened;
        // Compares every byte of the record, so any field left unrestored makes the test fail.
        EXPECT_EQ(std::memcmp(&Record(), &want, sizeof want), 0);
        if (!ok) {
            EXPECT_EQ(sound.GroupLevel(1), musicLevel);
            EXPECT_EQ(sound.GroupLevel(10), effectsLevel);
        }
    }
}

TEST_F(SystemScreensTest, RightClickCancelsAndGivesBackTheMenusAndFrameFlags) {
    StartAt(kSceneMainMenu);
    Frames(2);
    app->helpWindowVisible = true;
    const CMenuStates before = CurrentMenus(*app);
    app->OpenSetup();
    // One frame after opening, the setup and load menu states read false and the help window is
    // hidden.
    Frames(1);
    EXPECT_FALSE(CurrentMenus(*app).setup);
    EXPECT_FALSE(CurrentMenus(*app).load);
    EXPECT_FALSE(app->helpWindowVisible);
    ASSERT_TRUE(RunUntil([] { return CSetupScene::State() == 30; }, 20));
    // Instant text is picked but then cancelled, so the record keeps text speed 2.
    Click(ButtonAt(352, 3, 0));
    CUiTest::RightClick(10, 10);
    ASSERT_TRUE(SetupClosed());
    Frames(1);  // the closed screen is deleted
    EXPECT_EQ(Record().textSpeed, 2);
    EXPECT_TRUE(app->helpWindowVisible);
    EXPECT_EQ(CurrentMenus(*app).setup, before.setup);
    EXPECT_EQ(CurrentMenus(*app).load, before.load);
    // Once the closed screen has been deleted, the class-wide state reads 0 again.
    EXPECT_EQ(CSetupScene::State(), 0);
}

TEST_F(SystemScreensTest, HoveringShowsTheHelpLineAndLightsWhatIsUnderThePointer) {
    OpenSetup();
    Move(LabelAt(3, 0));
    EXPECT_EQ(SetupScreen().Help(), 4);
    EXPECT_EQ(Layer(38 + 3).source.top, kLabelH);
    Move(ButtonAt(448, 3, 0));
    EXPECT_EQ(SetupScreen().Help(), 4);
    EXPECT_EQ(Layer(12).source.top, kButtonH);
    EXPECT_EQ(Layer(38 + 3).source.top, 0);
    // OK and Cancel have their own help lines, and hovering each plays once on channel 58. An
    // empty spot clears both the help line and the button hover.
    Move(kOk);
    EXPECT_EQ(SetupScreen().Help(), 14);
    EXPECT_EQ(SetupScreen().ButtonHover(), 1);
    EXPECT_EQ(SoundEvents(58, "play"), 1);
    Move(kCancel);
    EXPECT_EQ(SetupScreen().Help(), 13);
    EXPECT_EQ(SoundEvents(58, "play"), 2);
    Move({10, 590});
    EXPECT_EQ(SetupScreen().Help(), 0);
    EXPECT_EQ(SetupScreen().ButtonHover(), 0);
}

// ---- the system menu

TEST_F(SystemScreensTest, TheVeilDimsTheStoryToAboutHalfWithin700Ms) {
    OpenMenuOverStory();
    ASSERT_TRUE(app->OverlayOpen(kOverlaySystemMenu));
    const uint32_t opened = Now();
    // After 700 ms, each of the three colour bytes of the white pixel at (600, 300) must be within
    // 12 of 128, that is, dimmed to about half.
    ASSERT_TRUE(RunUntil([&] { return Now() - opened >= 700; }, 200));
    Frames(1);
    const uint32_t px = platform.Display().ScreenPixel(600, 300);
    for (int shift : {0, 8, 16}) {
        const int c = (px >> shift) & 0xFF;
        EXPECT_NEAR(c, 128, 12) << std::hex << px;
    }
    // While the menu is open, layer mode is off, the help window is shown, and the save and quit
    // menu states read false and true.
    EXPECT_FALSE(app->layerMode);
    EXPECT_TRUE(app->helpWindowVisible);
    EXPECT_FALSE(CurrentMenus(*app).save);
    EXPECT_TRUE(CurrentMenus(*app).quit);
}

TEST_F(SystemScreensTest, TheQuitColumnOpensOnQuitAndClosesBackOnLoad) {
    OpenMenuOverStory();
    MenuReady();
    CSystemMenuScene& m = Menu();
    // Main items are 40 px tall from y 110, so item 4 is hovered at y 290. The quit column's items
    // start at y 270 at x 420.
    Move({150, 110 + 40 * 4 + 20});
    EXPECT_EQ(m.LastMain(), 4);
    EXPECT_TRUE(m.QuitColumn()->Showing());
    // Off the column after quit: the second column stays.
    Move({320, 300});
    EXPECT_TRUE(m.QuitColumn()->Showing());
    EXPECT_FALSE(m.QuitColumn()->Hiding());
    // Forty frames let the quit column finish showing before its item 1 (y 330) is hovered.
    Frames(40);
    Move({420, 270 + 40 * 1 + 20});
    EXPECT_EQ(m.LastQuit(), 1);
    // Hovering item 0 starts hiding the quit column, clears its last item to -1, and moves the lit
    // frame from item 4 to item 0.
    Move({150, 110 + 20});
    EXPECT_EQ(m.LastMain(), 0);
    EXPECT_TRUE(m.QuitColumn()->Hiding());
    EXPECT_EQ(m.LastQuit(), -1);
    EXPECT_EQ(m.Main()->Frame(0), 1);
    EXPECT_EQ(m.Main()->Frame(4), 0);
}

TEST_F(SystemScreensTest, BackToTheTitleReleasesEveryLayerAndStartsTheTitle) {
    OpenMenuOverStory();
    MenuReady();
    Move({150, 110 + 40 * 4 + 20});
    Frames(40);
    // Quit column item 2, at y 370, leads back to the title; it is hovered before it is clicked.
    Move({420, 270 + 40 * 2 + 20});
    CUiTest::Click(420, 270 + 40 * 2 + 20);
    ASSERT_TRUE(RunUntil([&] { return app->CurrentSceneId() == kSceneTitle; }, 10));
    EXPECT_FALSE(app->OverlayOpen(kOverlaySystemMenu));
    Frames(2);
    EXPECT_EQ(app->Overlay(kOverlaySystemMenu), nullptr);
    // Within two frames every layer has lost its picture, every one of the 90 backdrop layers is
    // released, and no window effect is left.
    for (int n = 0; n < CLayerTable::kLayerCount; ++n) EXPECT_FALSE(HasPicture(n)) << n;
    const CBackdrop* backdrop = Layers().Backdrop();
    if (backdrop) {
        for (int b = 0; b < 90; ++b) EXPECT_EQ(backdrop->Layer(b).surface, nullptr) << b;
    }
    EXPECT_EQ(app->WindowEffect(), nullptr);
}

TEST_F(SystemScreensTest, ResumeGivesBackTheStoryScreen) {
    OpenMenuOverStory();
    app->ShowPictureButton(kButtonZoom, true);
    CSystemMenuScene::ResetClassState();
    MenuReady();
    // The zoom button is hidden while the menu is up.
    EXPECT_FALSE(app->PictureButton(kButtonZoom).visible);
    CUiTest::RightClick(400, 300);
    ASSERT_TRUE(RunUntil([&] { return !app->OverlayOpen(kOverlaySystemMenu); }, 5));
    // A right click resumes. Layer mode and the zoom button come back and the story's backdrop
    // layer 50 survives, while layers 501 and 550 and backdrop layer 0 are emptied.
    EXPECT_TRUE(app->layerMode);
    EXPECT_FALSE(app->helpWindowVisible);
    EXPECT_TRUE(app->PictureButton(kButtonZoom).visible);
    EXPECT_FALSE(HasPicture(501));
    EXPECT_FALSE(HasPicture(550));
    EXPECT_EQ(Layers().Backdrop()->Layer(0).surface, nullptr);
    EXPECT_NE(Layers().Backdrop()->Layer(50).surface, nullptr);
}

TEST_F(SystemScreensTest, LoadAndSaveSetTheirFlagsAndOpenTheirOverlays) {
    for (int item : {0, 1}) {
        OpenMenuOverStory();
        MenuReady();
        // Item 0 (y 130) is load and item 1 (y 170) is save. Each sets its flag, 998 or 997, to 1
        // and opens its overlay.
        CUiTest::Click(150, 110 + 40 * item + 20);
        Frames(2);
        EXPECT_EQ(app->GetGameState()->flags[item == 0 ? 998 : 997], 1) << item;
        EXPECT_TRUE(app->OverlayOpen(item == 0 ? kOverlayLoad : kOverlaySave)) << item;
        EXPECT_FALSE(HasPicture(550)) << item;
        app.reset();
        CSystemMenuScene::ResetClassState();
    }
}

TEST_F(SystemScreensTest, SetupOpensAboveTheMenuAndReturnsToIt) {
    OpenMenuOverStory();
    MenuReady();
    // Item 2 (y 210) opens the setup above the menu, which stays open at state 20. Cancelling
    // gives input back to the menu with layer mode still off.
    CUiTest::Click(150, 110 + 40 * 2 + 20);
    Frames(1);
    ASSERT_TRUE(app->OverlayOpen(kOverlaySetup));
    EXPECT_TRUE(app->OverlayOpen(kOverlaySystemMenu));
    EXPECT_EQ(CSystemMenuScene::State(), 20);
    ASSERT_TRUE(RunUntil([] { return CSetupScene::State() == 30; }, 20));
    CUiTest::RightClick(0, 0);
    ASSERT_TRUE(SetupClosed());
    EXPECT_EQ(app->InputRouter()->target, app->Overlay(kOverlaySystemMenu));
    EXPECT_FALSE(app->layerMode);
    EXPECT_TRUE(app->helpWindowVisible);
    Frames(2);
    EXPECT_EQ(CSystemMenuScene::State(), 20);
}

// ---- the story's Escape key

TEST_F(SystemScreensTest, EscapeInTheStoryOpensTheMenuExceptInAReplay) {
    for (bool replay : {false, true}) {
        StartAt(kSceneMainMenu);
        GameState::CopyField(app->GetGameState()->scriptName, "scr/begin.txt");
        // Flag 800 set to 1 marks a replay, in which Escape must not open the menu.
        app->GetGameState()->flags[800] = replay ? 1 : 0;
        app->CallScene(kSceneStory);
        Frames(3);
        ASSERT_EQ(app->CurrentSceneId(), kSceneStory);
        app->InputRouter()->OnKeyDown(app->MainWindow(), vk::Escape);
        EXPECT_EQ(app->OverlayOpen(kOverlaySystemMenu), !replay) << replay;
        app.reset();
        CSystemMenuScene::ResetClassState();
    }
}

}  // namespace
