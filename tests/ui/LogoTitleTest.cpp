// The logo and warning scene and the title screen: their waits, skips and clicks.
#include "UiTest.h"
#include "ui/LogoScene.h"
#include "ui/TitleScene.h"

namespace {

// Empty fixtures: StartAt, Frames, RunUntil, Layer, HasPicture and SoundEvents used below all come
// from CUiTest.
class LogoTest : public CUiTest {};
class TitleTest : public CUiTest {};

TEST_F(LogoTest, WithoutClicksTheWaitsTake11600MsBeforeTheTitle) {
    // With 4 ms frames the timing slack stays small: the upper bound allows eight frames, 11600 +
    // 32 ms.
    SetFrameMs(4);
    StartAt(kSceneLogo);
    // Timing starts at logo state 10. Here layer 589 is already loaded, and the checks on it are
    // made at once.
    ASSERT_TRUE(RunUntil([&] { return CLogoScene::State() == 10; }));
    const uint32_t start = Now();
    EXPECT_TRUE(HasPicture(589));
    EXPECT_EQ(Layer(589).dest.left, 176);
    EXPECT_EQ(Layer(589).dest.top, 206);
    // The fade splits 1300 ms into 256 steps, and integer division gives 1300 / 256 = 5.
    EXPECT_EQ(Layer(589).stepLength, 1300 / 256);
    // At 4 ms a frame the 11600 ms wait takes about 2900 frames, so the limit is raised to 5000.
    ASSERT_TRUE(RunUntil([&] { return app->CurrentSceneId() == kSceneTitle; }, 5000));
    const uint32_t total = Now() - start;
    // 1400 + 3000 + 1400 + 1400 + 3000 + 1400, and a frame for each state that waits for nothing.
    EXPECT_GE(total, 11600u);
    EXPECT_LE(total, 11600u + 8 * 4);
    // With no click, the voice on channel 50 is loaded and played exactly once. Compare the click
    // test, where neither happens.
    EXPECT_EQ(SoundEvents(50, "load", "snd/sys/voi00.ogg"), 1);
    EXPECT_EQ(SoundEvents(50, "play"), 1);
    // Once the title's id is current, the logo state reads 0 again. The check on the scene object
    // itself waits one more frame.
    EXPECT_EQ(CLogoScene::State(), 0);
    Frames(1);
    EXPECT_NE(dynamic_cast<CTitleScene*>(app->CurrentScene()), nullptr);
}

// After two frames the logo has set the menu: only Quit, Setup and About are enabled. It draws
// with layerMode off and a full redraw each frame.
TEST_F(LogoTest, SetsTheMenuItemsAndDrawsThroughLayersOnly) {
    StartAt(kSceneLogo);
    Frames(2);
    CMainWindow* w = app->MainWindow();
    EXPECT_FALSE(w->MenuEnabled(menu::kReturnToTitle));
    EXPECT_TRUE(w->MenuEnabled(menu::kQuit));
    EXPECT_FALSE(w->MenuEnabled(menu::kSave));
    EXPECT_FALSE(w->MenuEnabled(menu::kLoad));
    EXPECT_FALSE(w->MenuEnabled(menu::kSkipToChoice));
    EXPECT_TRUE(w->MenuEnabled(menu::kSetup));
    EXPECT_TRUE(w->MenuEnabled(menu::kAbout));
    EXPECT_FALSE(app->layerMode);
    EXPECT_TRUE(Layers().fullRedraw);
}

// A left click five frames into state 10 jumps straight to 30, and the next frame goes to 40 with
// layer 589 vanishing. Nothing is ever loaded or played on channel 50.
TEST_F(LogoTest, AClickDuringTheFadeInSkipsItAndTheVoiceNeverPlays) {
    StartAt(kSceneLogo);
    ASSERT_TRUE(RunUntil([&] { return CLogoScene::State() == 10; }));
    Frames(5);
    Click(400, 300);
    EXPECT_EQ(CLogoScene::State(), 30);
    Frames(1);
    EXPECT_EQ(CLogoScene::State(), 40);
    EXPECT_EQ(Layer(589).state, CLayerTable::kLayerVanishing);
    ASSERT_TRUE(RunUntil([&] { return app->CurrentSceneId() == kSceneTitle; }, 2000));
    EXPECT_EQ(SoundEvents(50, "load"), 0);
    EXPECT_EQ(SoundEvents(50, "play"), 0);
}

// Each case gives the state to click in, the state expected right after the click, and whether the
// right button is used; both buttons skip.
TEST_F(LogoTest, ClicksSkipToTheNextFadeInEveryWaitingState) {
    struct Case {
        int state, next;
        bool right;
    } cases[] = {{10, 30, false}, {20, 30, true},  {40, 50, false},
                 {60, 80, true},  {70, 80, false}, {90, 100, true}};
    for (const Case& c : cases) {
        // State() is read through the class, not an object, so the sequence is reset and the app
        // dropped before each case to start again from the beginning.
        CLogoScene(nullptr).ResetSequence();
        app.reset();
        StartAt(kSceneLogo);
        ASSERT_TRUE(RunUntil([&] { return CLogoScene::State() == c.state; }, 2000)) << c.state;
        if (c.right)
            RightClick(10, 10);
        else
            Click(10, 10);
        EXPECT_EQ(CLogoScene::State(), c.next) << "clicked in " << c.state;
    }
}

TEST_F(TitleTest, SequenceShowsTheTitleAndBlinksThePrompt) {
    StartAt(kSceneTitle);
    Frames(2);
    CMainWindow* w = app->MainWindow();
    EXPECT_TRUE(w->MenuEnabled(menu::kReturnToTitle));
    EXPECT_TRUE(w->MenuEnabled(menu::kLoad));
    EXPECT_FALSE(w->MenuEnabled(menu::kSave));
    EXPECT_FALSE(app->helpWindowVisible);
    EXPECT_TRUE(HasPicture(999));
    // In state 70 the title (506), the prompt (507) and the pelmet (508) are all placed.
    ASSERT_TRUE(RunUntil([&] { return CTitleScene::State() == 70; }));
    EXPECT_EQ(Layer(506).dest.left, 38);
    EXPECT_EQ(Layer(506).dest.top, 23);
    EXPECT_EQ(Layer(507).dest.left, 96);
    EXPECT_EQ(Layer(507).dest.top, 327);
    EXPECT_EQ(Layer(508).dest.left, 478);
    EXPECT_EQ(Layer(508).dest.top, 563);
    // The prompt goes and comes back: gone in state 100, loaded again in 110.
    ASSERT_TRUE(RunUntil([&] { return CTitleScene::State() == 100; }));
    const uint32_t gone = Now();
    ASSERT_TRUE(RunUntil([&] { return CTitleScene::State() == 70; }));
    EXPECT_GE(Now() - gone, 1800u);
    EXPECT_LE(Now() - gone, 1800u + 3 * 16);
    EXPECT_TRUE(HasPicture(507));
    EXPECT_EQ(app->CurrentSceneId(), kSceneTitle);
}

// Clicks in states 0 to 30 leave the state as it was and play no sound.
TEST_F(TitleTest, ClicksBeforeThePromptDoNothing) {
    StartAt(kSceneTitle);
    Frames(1);
    for (int state : {0, 10, 20, 30}) {
        ASSERT_TRUE(RunUntil([&] { return CTitleScene::State() == state; }, 500)) << state;
        Click(400, 300);
        EXPECT_EQ(CTitleScene::State(), state);
    }
    EXPECT_EQ(SoundEvents(50, "play"), 0);
}

// The first click in state 80 jumps to 120 and plays se00 once on channel 50. Later clicks only
// cut waits short and play nothing more.
TEST_F(TitleTest, TheFirstClickPlaysTheSoundAndLaterClicksOnlyShortenTheWaits) {
    StartAt(kSceneTitle);
    ASSERT_TRUE(RunUntil([&] { return CTitleScene::State() == 80; }));
    Click(400, 300);
    EXPECT_EQ(CTitleScene::State(), 120);
    EXPECT_EQ(SoundEvents(50, "load", "snd/sys/se00.ogg"), 1);
    EXPECT_EQ(SoundEvents(50, "play"), 1);
    // A second click while the prompt fades out changes nothing.
    Click(400, 300);
    EXPECT_EQ(CTitleScene::State(), 120);
    Frames(1);
    EXPECT_EQ(CTitleScene::State(), 130);
    Click(400, 300);
    EXPECT_EQ(SoundEvents(50, "play"), 1);
    EXPECT_EQ(CTitleScene::State(), 140);  // the 900 ms wait cut short
    Frames(1);
    EXPECT_EQ(CTitleScene::State(), 150);
    EXPECT_EQ(Layer(506).state, CLayerTable::kLayerVanishing);
    EXPECT_EQ(Layer(508).state, CLayerTable::kLayerVanishing);
    const uint32_t t = Now();
    Frames(3);
    Click(400, 300);
    EXPECT_EQ(CTitleScene::State(), 160);
    Frames(1);
    EXPECT_EQ(app->CurrentSceneId(), kSceneMainMenu);
    // The click in state 150 cuts the 1300 ms wait short, so the main menu arrives well before it
    // would end.
    EXPECT_LT(Now() - t, 1300u);
    // se00 is released once when the title leaves. Background 999 is kept.
    EXPECT_EQ(SoundEvents(50, "release"), 1);
    EXPECT_TRUE(HasPicture(999));  // the background stays for the main menu
}

// Without more clicks the title leaves after 900 + 1300 = 2200 ms, counted from the frame after
// the click, with four 4 ms frames of slack.
TEST_F(TitleTest, WithoutFurtherClicksTheTitleLeavesAfter900And1300Ms) {
    SetFrameMs(4);
    StartAt(kSceneTitle);
    ASSERT_TRUE(RunUntil([&] { return CTitleScene::State() == 70; }));
    Click(1, 1);
    Frames(1);
    const uint32_t t = Now();
    ASSERT_TRUE(RunUntil([&] { return app->CurrentSceneId() == kSceneMainMenu; }, 2000));
    EXPECT_GE(Now() - t, 2200u);
    EXPECT_LE(Now() - t, 2200u + 4 * 4);
}

}  // namespace
