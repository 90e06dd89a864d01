// Skipping and choices: skipping that the menu command "次の選択肢まで進む" started stops at the next
// choice, so that the pick is the player's and the route after it is read; held Ctrl skips on.
#include <gtest/gtest.h>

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
