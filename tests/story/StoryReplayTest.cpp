// A scene replay in the story: the scenario runs from its first line in replay mode, and its end (or the
// conversation bar's menu button, through LeaveReplay) brings the replay gallery back with nothing of the
// replay left in the record; Escape does nothing meanwhile.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "StoryFixture.h"
#include "media/LayerTable.h"
#include "media/SoundManager.h"
#include "shell/Application.h"
#include "sound/OggTestFiles.h"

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
