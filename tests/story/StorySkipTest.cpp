// Skipping and choices: skipping that the menu command "次の選択肢まで進む" started stops at the next
// choice, so that the pick is the player's and the route after it is read; held Ctrl skips on.
#include <gtest/gtest.h>

#include <string>

#include "platform/Gamepad.h"
#include "shell/InputRouter.h"
#include "shell/MainWindow.h"
#include "story/StoryFixture.h"

class StorySkipTest : public CStoryTest {
  protected:
    void WriteScript() {
        WritePicture("sys/o.bmp", 200, 90, [](int, int) { return 0x404040u; });
        Script("scr/begin.txt",
               "one\ntwo\n#select\nsys/o.bmp label A\n##\n#label A\n#set_var 60 1\nthree\nfour\n"
               "#select\nsys/o.bmp label B\n##\n#label B\n#set_var 61 1\nfive\n");
    }
    void Key(uint32_t message, uint32_t key) { Post(message, key, 0, 0); }
    // Frames until the first choice is on screen (or a guard runs out).
    void RunToChoice() {
        for (int guard = 0; guard < 400 && !Story()->choiceShown; ++guard) Frames(1);
        ASSERT_TRUE(Story()->choiceShown);
    }
};

TEST_F(StorySkipTest, TheMenuCommandSkipsToTheChoiceAndStopsThere) {
    WriteScript();
    Begin();
    Frames(1);
    ASSERT_TRUE(app->messageShowing);
    app->InputRouter()->OnCommand(app->MainWindow(), menu::kSkipToChoice);
    EXPECT_TRUE(app->skipMode);
    RunToChoice();
    EXPECT_FALSE(app->skipMode);
    // The choice waits for the player: frames pass, nothing is picked.
    Frames(60);
    EXPECT_TRUE(Story()->choiceShown);
    EXPECT_EQ(Var(60), 0);
    // After the pick the next message is read, not skipped.
    Click(400, 240);
    for (int guard = 0; guard < 100 && !app->messageShowing; ++guard) Frames(1);
    EXPECT_EQ(Var(60), 1);
    EXPECT_FALSE(app->skipMode);
    EXPECT_STREQ(State().windowText, "three");
    Frames(60);
    EXPECT_STREQ(State().windowText, "three");
}

TEST_F(StorySkipTest, HeldCtrlSkipsOnThroughTheChoiceUntilReleased) {
    WriteScript();
    Begin();
    Frames(1);
    ASSERT_TRUE(app->messageShowing);
    Key(wm::KeyDown, vk::Control);
    EXPECT_TRUE(app->skipMode);
    RunToChoice();
    EXPECT_TRUE(app->skipMode);
    Key(wm::KeyUp, vk::Control);
    EXPECT_FALSE(app->skipMode);
}

// ---- held Ctrl: skipping follows the key, not the moment it went down

class StoryHeldSkipTest : public StorySkipTest {
  protected:
    // The key held by the keyboard's Ctrl or by the gamepad's skip button (X).
    void Hold(bool pad, bool down) {
        if (pad)
            platform.Window().PadButton(EPadButton::X, down);
        else
            Key(down ? wm::KeyDown : wm::KeyUp, vk::Control);
        Frames(1);
    }
    // Frames until the story holds at its last command with `text` passed (no message on screen).
    bool SkipsTo(const char* text, int limit = 300) {
        for (int i = 0; i < limit; ++i) {
            if (std::string(State().windowText) == text && !app->messageShowing && Story()->zoomWait)
                return true;
            Frames(1);
        }
        return false;
    }
};

TEST_F(StoryHeldSkipTest, CtrlHeldDuringATransitionSkipsTheMessagesThatFollow) {
    WritePicture("bg/b1.bmp", 800, 600, [](int, int) { return 0x102030u; });
    Script("scr/begin.txt", "#load back bg/b1\n#update 1 1000\none\ntwo\nthree\n#zoom_wait\n");
    for (bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "gamepad X" : "Ctrl");
        app.reset();
        Begin();
        Frames(2);
        ASSERT_TRUE(Story()->waitActive);
        ASSERT_FALSE(app->messageShowing);
        Hold(pad, true);
        EXPECT_FALSE(app->skipMode);  // nothing to skip yet
        EXPECT_TRUE(SkipsTo("three"));
        EXPECT_TRUE(app->skipMode);
        Hold(pad, false);
        EXPECT_FALSE(app->skipMode);
    }
}

TEST_F(StoryHeldSkipTest, APickMadeWithCtrlHeldSkipsOn) {
    WriteScript();
    Script("scr/begin.txt", "one\n#select\nsys/o.bmp label A\n##\n#label A\nthree\nfour\n#zoom_wait\n");
    Begin();
    Frames(1);
    Next();
    RunToChoice();
    Key(wm::KeyDown, vk::Control);  // at the choice: no message on screen
    Click(400, 240);
    EXPECT_TRUE(SkipsTo("four"));
    Key(wm::KeyUp, vk::Control);
    EXPECT_FALSE(app->skipMode);
}

TEST_F(StoryHeldSkipTest, CtrlHeldAcrossASceneSwitchSkipsInTheNewStoryScene) {
    Script("scr/begin.txt", "one\n#selectplace\ntwo\nthree\n#zoom_wait\n");
    Begin();
    Frames(1);
    ASSERT_TRUE(app->messageShowing);
    Key(wm::KeyDown, vk::Control);
    ASSERT_TRUE(app->skipMode);
    for (int guard = 0; guard < 20 && app->CurrentSceneId() != kSceneCalendar; ++guard) Frames(1);
    ASSERT_EQ(app->CurrentSceneId(), kSceneCalendar);
    // The action screen is left (as its decision does) while Ctrl is still held.
    app->CallScene(kSceneStory);
    Frames(2);
    ASSERT_EQ(app->CurrentSceneId(), kSceneStory);
    EXPECT_TRUE(SkipsTo("three"));
    Key(wm::KeyUp, vk::Control);
}

// Ctrl's condition 0 is the story's while the key is held; the player's own condition stays in the
// settings, and the file written at the end (here with Ctrl still held) keeps it.
TEST_F(StoryHeldSkipTest, QuittingWithCtrlHeldKeepsThePlayersSkipCondition) {
    Script("scr/begin.txt", "one\ntwo\nthree\nfour\n#zoom_wait\n");
    Start();
    app->GetConfig().Record().skipCondition = 1;
    Begin();
    Frames(1);
    Key(wm::KeyDown, vk::Control);
    EXPECT_TRUE(app->skipMode);
    EXPECT_TRUE(SkipsTo("four"));  // unread text too
    EXPECT_EQ(app->GetConfig().Get().skipCondition, 1);
    app.reset();
    const std::string file = ReadFileBytes("sav/confing.sav");
    ASSERT_EQ(file.size(), 40u);
    EXPECT_EQ(file[16], 1);
}

// ---- read marks at jumps

// Two branches meet at a label: the one reached by #goto must not leave the label unread, or skipping
// read text along the other branch stops there although everything after it was read.
TEST_F(StorySkipTest, ReadSkippingGoesOnWhereAJumpedBranchMeetsAnother) {
    Script("scr/begin.txt", "one\n#goto join\ntwo\n#label join\nthree\nfour\n#zoom_wait\n");
    // The jump is played: "two" is passed over, the label landed on.
    Begin();
    Frames(1);
    ASSERT_STREQ(State().windowText, "one");
    for (const char* text : {"three", "four"}) {
        Next();
        ASSERT_STREQ(State().windowText, text);
    }
    Next();
    ASSERT_TRUE(Story()->zoomWait);
    EXPECT_TRUE(Story()->IsRead("scr/begin.txt", 4));
    EXPECT_FALSE(Story()->IsRead("scr/begin.txt", 3));
    // The other branch, "two", read (as a save made there brings it back), then skipped with condition 1.
    app.reset();
    Start();
    app->GetConfig().Record().skipCondition = 1;
    Begin("scr/begin.txt", 2);
    Frames(1);
    ASSERT_STREQ(State().windowText, "two");
    Click(764, 468);  // the bar's skip button
    for (int guard = 0; guard < 100 && !Story()->zoomWait; ++guard) Frames(1);
    EXPECT_TRUE(Story()->zoomWait);
    EXPECT_STREQ(State().windowText, "four");
    EXPECT_FALSE(app->messageShowing);
}
