// A scene replay in the story: the scenario runs from its first line in replay mode, and its end (or the
// conversation bar's menu button, through LeaveReplay) brings the replay gallery back with nothing of the
// replay left in the record; Escape does nothing meanwhile.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "StoryFixture.h"
#include "media/Backdrop.h"
#include "media/LayerTable.h"
#include "media/SoundManager.h"
#include "shell/Application.h"
#include "sound/OggTestFiles.h"
#include "text/MessageWindow.h"

namespace {

constexpr char kScenario[] = "scr/sinario/mat_h_01_01.txt";
constexpr int kScenarioFlag = 442;

class StoryReplayTest : public CStoryTest {
  protected:
    StoryReplayTest() {
        WritePicture("hai/b.bmp", 800, 600, [](int, int) { return 0x804020u; });
        WritePicture(
            "sc/mat_0_1.bmp", 400, 600, [](int, int) { return 0x2040C0u; }, 255);
        WriteFileBytes("snd/bgm03.ogg", EncodeOgg(1, 22050, MakeTone(1, 22050, 22050)));
        // The scenario calls a part of its own, shows its pictures, plays music and sets a variable.
        Script(kScenario,
               "#set_var 50 7\n#load back hai/b\n#load center sc/mat_0_1\n#update 0\n"
               "#play 1 snd/bgm03.ogg loop\n#call scr/sinario/part.txt\nlast\n#end\n");
        Script("scr/sinario/part.txt", "first\n#end\n");
    }
    // The state a gallery leaves: the scenario's name, line 0, replay mode.
    void StartReplay() {
        Start();
        Frames(1);
        State().flags[gs::kFlagReplay] = 1;
        Begin(kScenario);
        UntilMessage();
    }
    // Runs frames until a message is on screen (the transition of #update takes a frame of its own).
    void UntilMessage() {
        for (int i = 0; i < 20 && !app->messageShowing && app->CurrentSceneId() == kSceneStory; ++i)
            Frames(1);
    }
    // The record is the one Reset makes: replay mode off, no variable, picture, sound or call left.
    void ExpectNothingOfTheReplayLeft() {
        auto fresh = std::make_unique<GameState>();
        fresh->Reset();
        EXPECT_EQ(State().flags[gs::kFlagReplay], 0);
        EXPECT_EQ(Var(50), 0);
        EXPECT_STREQ(State().scriptName, "scr/begin.txt");
        EXPECT_EQ(std::memcmp(&State(), fresh.get(), sizeof(GameState)), 0);
    }
};

TEST_F(StoryReplayTest, TheScenarioRunsFromItsFirstLineAndItsEndReturnsToTheGallery) {
    StartReplay();
    // The first message (of the called part) is on screen: everything before it ran.
    EXPECT_EQ(Var(50), 7);
    EXPECT_TRUE(State().layerShown[90]);
    EXPECT_EQ(State().callUsed[0], 1);
    EXPECT_EQ(app->CurrentSceneId(), kSceneStory);
    Next();  // "first"; the part's #end returns to the scenario
    UntilMessage();
    EXPECT_EQ(app->CurrentSceneId(), kSceneStory);
    EXPECT_STREQ(State().scriptName, kScenario);
    Next();  // "last"; then the scenario's #end
    Frames(1);
    EXPECT_EQ(app->CurrentSceneId(), kSceneReplayGallery);
    ExpectNothingOfTheReplayLeft();
    // The scene is unlocked (its flag), the story is not counted as completed.
    EXPECT_EQ(Global().Flag(kScenarioFlag), 1);
    EXPECT_EQ(Global().Flag(gd::kFlagStoryCompleted), 0);
    EXPECT_EQ(Boxes(), 0u) << (Boxes() ? BoxText(0) : "");
}

TEST_F(StoryReplayTest, LeaveReplayEndsThePicturesAndTheSoundsAndComesBackOnce) {
    StartReplay();
    CStoryScene* story = Story();
    ASSERT_TRUE(story);
    EXPECT_TRUE(story->ReplayMode());
    ASSERT_TRUE(app->Layers()->Backdrop());
    story->LeaveReplay();
    ExpectNothingOfTheReplayLeft();
    // The music fades out; the pictures of the scene are released.
    EXPECT_EQ(app->Sound()->FadeState(1), 2);
    EXPECT_FALSE(story->ReplayMode());
    // A second call (a click in the same frame) changes nothing.
    State().vars[50] = 3;
    story->LeaveReplay();
    EXPECT_EQ(Var(50), 3);
    Frames(1);
    EXPECT_EQ(app->CurrentSceneId(), kSceneReplayGallery);
    EXPECT_EQ(Global().Flag(kScenarioFlag), 0) << "left before its #end";
}

// Whichever way a replay ends, what it changed beyond the record goes with it: the gallery, the screens
// after it and the next story find the presentation a new game finds (the colour mode normal, no message,
// name or click mark, the story window shown, the options of a choice and their shading released).
TEST_F(StoryReplayTest, LeavingAReplayPutsBackThePresentationANewGameFinds) {
    WritePicture("sys/o.bmp", 200, 90, [](int, int) { return 0x404040u; });
    struct Case {
        const char* name;
        const char* script;
        int messages;  // dismissed before leaving
        bool backlog;  // the backlog shown when leaving
        bool byMenu;   // left by the bar's menu button ("回想終了"), else by the scenario's #end
    };
    const Case cases[] = {
        {"sepia, left at its first message", "#sepia\n#load back hai/b\n#update 0\nMat one\ntwo\n#end\n", 0,
         false, true},
        {"negative, left with the backlog shown", "#negaposi\none\nMat two\nthree\n#end\n", 2, true, true},
        {"monochrome, at a choice", "#monochro\none\n#select\nsys/o.bmp label A\n##\n#label A\n#end\n", 1,
         false, true},
        {"sepia to its #end", "#sepia\n#load back hai/b\n#update 0\none\n#end\n", 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.reset();
        Script("scr/sinario/case.txt", c.script);
        Start();
        Frames(1);
        State().flags[gs::kFlagReplay] = 1;
        Begin("scr/sinario/case.txt");
        UntilMessage();
        for (int i = 0; i < c.messages; ++i) {
            Next();
            UntilMessage();
        }
        if (c.backlog) {
            Wheel(1);
            ASSERT_TRUE(app->useWindow2);
        }
        if (c.byMenu) {
            ASSERT_NE(app->Layers()->Backdrop()->ColourMode(), CBackdrop::kNormal);
            Click(764, 456 + 24 * 5 + 12);
        }
        Frames(2);
        ASSERT_EQ(app->CurrentSceneId(), kSceneReplayGallery);
        EXPECT_EQ(app->Layers()->Backdrop()->ColourMode(), CBackdrop::kNormal);
        EXPECT_FALSE(app->messageShowing);
        EXPECT_EQ(app->textState, 0);
        EXPECT_FALSE(app->MessageWindow()->HasMessage());
        EXPECT_STREQ(app->MessageWindow()->GetName(), "");
        EXPECT_FALSE(app->MessageWindow2()->HasMessage());
        EXPECT_FALSE(app->useWindow2);
        EXPECT_FALSE(app->textHidden);
        for (int n = CStoryScene::kChoiceSlot; n < CStoryScene::kChoiceSlot + GameState::kChoiceCount; ++n)
            EXPECT_FALSE(app->Layers()->Layer(n).surface) << n;
        for (int b = 0; b < 99; ++b)
            EXPECT_EQ(app->Layers()->Backdrop()->Layer(b).surface != nullptr, b == 90) << b;
        ExpectNothingOfTheReplayLeft();
    }
}

TEST_F(StoryReplayTest, EscapeDoesNothingInReplayMode) {
    for (const bool replay : {true, false}) {
        SCOPED_TRACE(replay ? "replay" : "story");
        if (replay) {
            StartReplay();
        } else {
            app->GetGameState()->Reset();
            Begin(kScenario);
            UntilMessage();
        }
        Post(wm::KeyDown, vk::Escape, 0, 0);
        Post(wm::KeyUp, vk::Escape, 0, 0);
        EXPECT_EQ(app->OverlayOpen(kOverlaySystemMenu), !replay);
        EXPECT_EQ(app->CurrentSceneId(), kSceneStory);
    }
}

TEST_F(StoryReplayTest, WithoutReplayModeTheEndGoesToTheTitle) {
    Start();
    Frames(1);
    Begin(kScenario);
    UntilMessage();
    for (int i = 0; i < 4 && app->CurrentSceneId() == kSceneStory; ++i) Next();
    Frames(1);
    EXPECT_EQ(app->CurrentSceneId(), kSceneTitle);
    EXPECT_EQ(Global().Flag(gd::kFlagStoryCompleted), 1);
    EXPECT_EQ(Global().Flag(kScenarioFlag), 1);
}

}  // namespace
