// The story scene's interpreter: steps, messages, script switches, the return stack and the end of the
// story, on scripts written into the temporary game folder.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/Encoding.h"
#include "story/ScriptCommands.h"
#include "story/StoryFixture.h"
#include "support/TestPictures.h"
#include "support/TestPlatform.h"

namespace {

class StorySceneTest : public CStoryTest {};

TEST_F(StorySceneTest, StartsFromANewGameAndIsMadeByTheGameFactory) {
    Start();
    EXPECT_STREQ(State().scriptName, "scr/begin.txt");
    EXPECT_EQ(Var(1), 1);
    EXPECT_EQ(Var(2), 8);
    Script("scr/begin.txt", "hello\n");
    Begin();
    ASSERT_NE(Story(), nullptr);
    EXPECT_EQ(app->CurrentSceneId(), kSceneStory);
    EXPECT_TRUE(platform.Window().MenuItemEnabled(menu::kSave));
    EXPECT_TRUE(platform.Window().MenuItemEnabled(menu::kSkipToChoice));
    EXPECT_TRUE(platform.Window().MenuItemEnabled(menu::kReturnToTitle));
    Frames(1);
    EXPECT_STREQ(State().windowText, "hello");
    // Without a test factory the application makes the story scene itself.
    CApplication::SetSceneFactory(nullptr);
    app->CallScene(kSceneStory);
    Frames(1);
    EXPECT_NE(Story(), nullptr);
}

TEST_F(StorySceneTest, AssignmentsThenAMessageRunInOneFrame) {
    Script("scr/begin.txt",
           "// a comment\n"
           "#set_var 55 10\r\n"
           "\n"
           "#add_var 55 -3\n"
           "#set_flag 7 1\n"
           "#set_flag 8 2\n"
           "#set_var_var 56 55\n"
           "#title anything here\n"
           "Hello\n"
           "#set_var 59 1\n"
           "msg\n");
    Begin();
    Frames(1);
    EXPECT_EQ(Var(55), 7);
    EXPECT_EQ(Var(56), 7);
    EXPECT_EQ(State().flags[7], 1);
    EXPECT_EQ(State().flags[8], 0);
    EXPECT_STREQ(State().windowText, "Hello");
    EXPECT_STREQ(State().windowName, "");
    EXPECT_EQ(State().scriptLine, 9);
    EXPECT_TRUE(Story()->messageOpen);
    EXPECT_EQ(Var(59), 0);
    // The message holds the script until it is dismissed.
    Frames(3);
    EXPECT_EQ(Var(59), 0);
    Next();
    EXPECT_EQ(Var(59), 1);
}

TEST_F(StorySceneTest, AddWrapsAround) {
    Script("scr/begin.txt", "#set_var 55 2147483647\n#add_var 55 2\nx\n");
    Begin();
    Frames(1);
    EXPECT_EQ(Var(55), -2147483647);
}

TEST_F(StorySceneTest, TextLinesAndTheFieldCases) {
    Script("scr/begin.txt",
           "Name Hello extra\n"
           "/#goto word\n"
           "//#goto nowhere\n"
           "#TEXT\n"
           "#set_var  5 10\n"  // operand 1 empty: reads 0, so variable 0 := 5
           "done\n");
    Begin();
    Frames(1);
    EXPECT_STREQ(State().windowName, "Name");
    EXPECT_STREQ(State().windowText, "Hello");
    Next();
    EXPECT_STREQ(State().windowName, "/#goto");
    EXPECT_STREQ(State().windowText, "word");
    Next();
    EXPECT_STREQ(State().windowName, "");
    EXPECT_STREQ(State().windowText, "#TEXT");
    Next();
    EXPECT_EQ(Var(0), 5);
    EXPECT_EQ(Var(55), 0);
    EXPECT_STREQ(State().windowText, "done");
}

TEST_F(StorySceneTest, MessageBlocksJoinLinesThatFillTheWindow) {
    const std::string a56(56, 'a'), b20(20, 'b'), c30(30, 'c'), d54(54, 'd');
    Script("scr/begin.txt", "#text\nSpeaker\n" + a56 + "\n" + b20 + "\n" + c30 + "\n##\n" + "#text_nw\n\n" +
                                d54 + "\n" + b20 + "\n##\n#set_var 55 1\nmsg\n");
    Begin();
    Frames(1);
    EXPECT_STREQ(State().windowName, "Speaker");
    EXPECT_EQ(std::string(State().windowText), a56 + b20 + "/n" + c30);
    EXPECT_EQ(State().scriptLine, 6);  // the block's lines count in the position
    Next();
    EXPECT_STREQ(State().windowName, "");
    EXPECT_EQ(std::string(State().windowText), d54 + b20);
    EXPECT_EQ(Var(55), 0);
    Next();
    EXPECT_EQ(Var(55), 1);
}

TEST_F(StorySceneTest, OverlongMessageIsCutAtItsField) {
    std::string block = "#text\nN\n";
    for (int i = 0; i < 30; ++i) block += std::string(56, 'x') + "\n";
    Script("scr/begin.txt", block + "##\n");
    Begin();
    Frames(1);
    EXPECT_EQ(std::string(State().windowText), std::string(1023, 'x'));
}

TEST_F(StorySceneTest, MessageBlockClosedByGotoDoesNotJump) {
    Script("scr/begin.txt",
           "#text\n"
           "\n"
           "line1\n"
           "#goto skip\n"
           "#set_var 55 99\n"
           "#label skip\n"
           "#set_var 56 1\n"
           "msg\n");
    Begin();
    Frames(1);
    EXPECT_STREQ(State().windowText, "line1");
    Next();
    EXPECT_EQ(Var(55), 99);
    EXPECT_EQ(Var(56), 1);
}

TEST_F(StorySceneTest, EmptyMessageBlockWarnsAndEndsTheStep) {
    Script("scr/begin.txt", "#text\n##\n#set_var 55 1\nmsg\n");
    Begin();
    Frames(1);
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_EQ(BoxText(0), "#text～##命令の中身が指定されていません。");
    EXPECT_EQ(BoxCaption(0), "警告");
    EXPECT_STREQ(State().windowText, "");
    EXPECT_FALSE(Story()->messageOpen);
    EXPECT_EQ(Var(55), 0);
    Frames(1);
    EXPECT_EQ(Var(55), 1);
}

TEST_F(StorySceneTest, ChoiceBlockIsReadAndCheckedForItsSize) {
    WritePicture("sys/a.bmp", 40, 30, [](int, int) { return 0x204080u; });
    Script("scr/begin.txt",
           "#select\n##\n"
           "#select\na label A\nb label B\nc label C\nd label D\ne label E\nf label F\ng label G\n##\n"
           "#set_var 55 1\n"
           "#select\nsys/a.bmp label A\n\nsys/a.bmp scr/x.txt scr/x.txt\n##\n"
           "msg\n");
    Begin();
    Frames(1);
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_EQ(BoxText(0), "選択肢でエラーが発生しました");
    EXPECT_EQ(BoxCaption(0), "エラー");
    EXPECT_FALSE(Story()->choiceShown);
    EXPECT_EQ(State().scriptLine, 0);  // lowered to stand before the #select line
    Frames(1);
    ASSERT_EQ(Boxes(), 2u);
    EXPECT_EQ(State().choiceCount, 7);
    EXPECT_EQ(State().scriptLine, 2);
    // The script runs on after a refused block; the third block is shown and holds the script.
    Frames(1);
    EXPECT_EQ(Var(55), 1);
    EXPECT_EQ(Boxes(), 2u);
    EXPECT_TRUE(Story()->choiceShown);
    EXPECT_EQ(State().choiceCount, 2);
    EXPECT_EQ(State().choiceToLabel, 0);  // the last option decides
    EXPECT_STREQ(State().choiceTarget[1], "scr/x.txt");
    EXPECT_EQ(State().scriptLine, 12);
    Frames(5);
    EXPECT_TRUE(Story()->choiceShown);
    EXPECT_STREQ(State().windowText, "");
}

TEST_F(StorySceneTest, SynopsisBlockIsSkipped) {
    Script("scr/begin.txt", "#scenario\nA synopsis, with spaces.\nmore of it\n#\n#set_var 55 1\nmsg\n");
    Begin();
    Frames(1);
    EXPECT_EQ(Var(55), 1);
    EXPECT_STREQ(State().windowText, "msg");
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(StorySceneTest, ResumesAtTheSavedLine) {
    Script("scr/begin.txt", "#set_var 55 1\n#set_var 56 1\n#set_var 57 1\n#set_var 58 1\nmsg\n");
    Begin("scr/begin.txt", 2);
    EXPECT_EQ(State().scriptLine, 2);
    EXPECT_EQ(Story()->Reader()->LineCount(), 2);
    Frames(1);
    EXPECT_EQ(Var(55), 0);
    EXPECT_EQ(Var(56), 0);
    EXPECT_EQ(Var(57), 1);
    EXPECT_EQ(Var(58), 1);
}

TEST_F(StorySceneTest, GotoBackwardsIsFoundAfterOneRewind) {
    Script("scr/begin.txt",
           "#add_var 55 1\n"
           "#label top\n"
           "#add_var 56 1\n"
           "#if_var_cons 56 >= 3 x out\n"
           "#goto top\n"
           "#label out\n"
           "done\n"
           "#end\n");
    Begin();
    Frames(1);
    EXPECT_EQ(Var(55), 1);  // lines passed over by the search are not executed
    EXPECT_EQ(Var(56), 3);
    EXPECT_STREQ(State().windowText, "done");
    EXPECT_EQ(State().scriptLine, 7);
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(StorySceneTest, LabelPastASecondEndIsMissingAndEndsTheProgram) {
    Script("scr/begin.txt", "#set_var 55 1\n#goto far\n#end\n#end\n#label far\n");
    const std::string log = (TempDir() / "events.log").string();
    EXPECT_EXIT(
        {
            std::FILE* f = std::fopen(log.c_str(), "w");
            platform.SetLog(f);
            Begin();
            Frames(1);
        },
        ::testing::ExitedWithCode(255), "");
    const std::string events = ReadFileBytes(log);
    EXPECT_NE(events.find("\"caption\":\"エラー\",\"text\":\"指定のラベルは見つかりません  #label : far\""),
              std::string::npos)
        << events;
    EXPECT_NE(events.find("\"ev\":\"exit\",\"code\":-1"), std::string::npos) << events;
}

TEST_F(StorySceneTest, ScriptWithoutEndSearchesTwiceThenEndsTheProgram) {
    Script("scr/begin.txt", "#goto nowhere\nx\n");
    EXPECT_EXIT(
        {
            Begin();
            Frames(1);
        },
        ::testing::ExitedWithCode(255), "");
}

// Every comparison form with its operators, each case jumping over the line that marks "not jumped".
TEST_F(StorySceneTest, ConditionsCompareAsTheirFormSays) {
    struct Case {
        const char* condition;
        bool jumps;
    } const cases[] = {
        {"#if_var_var 50 == 51", false}, {"#if_var_var 50 != 51", true},   {"#if_var_var 50 < 51", true},
        {"#if_var_var 50 <= 51", true},  {"#if_var_var 50 > 51", false},   {"#if_var_var 50 >= 51", false},
        {"#if_var_cons 50 >= 5", true},  {"#if_var_cons 50 > 5", false},   {"#if_var_cons 50 <= 5", true},
        {"#if_var_cons 50 < 5", false},  {"#if_var_cons 50 == 5", true},   {"#if_var_cons 50 != 5", false},
        {"#if_ver_ver 51 > 50", true},   {"#if_ver_cons 50 == -5", false}, {"#if_var_cons 52 == -5", true},
        {"#if_flag_cons 5 == 2", true},  {"#if_flag_cons 5 == 1", false},  {"#if_flag_cons 6 == 1", true},
        {"#if_flag_cons 6 != 0", true},  {"#if_flag_cons 6 == 5", false},  {"#if_flag_flag 5 == 6", false},
        {"#if_flag_flag 5 != 6", true},  {"#if_flag_flag 6 == 6", true},   {"#if_var_cons 50 => 0", false},
        {"#if_flag_cons 5 >= 0", false}, {"#if_var_cons 50 = 5", false},   {"#if_var_var 50 <> 51", false},
    };
    std::string script = "#set_var 50 5\n#set_var 51 7\n#set_var 52 -5\n#set_flag 6 1\n";
    const int n = static_cast<int>(sizeof cases / sizeof cases[0]);
    for (int i = 0; i < n; ++i) {
        script += std::string(cases[i].condition) + " any L" + std::to_string(i) + "\n";
        script += "#set_var " + std::to_string(100 + i) + " 1\n";
        script += "#label L" + std::to_string(i) + "\n";
    }
    Script("scr/begin.txt", script + "end_of_cases\n");
    Begin();
    Frames(1);
    EXPECT_STREQ(State().windowText, "end_of_cases");
    for (int i = 0; i < n; ++i) EXPECT_EQ(Var(100 + i), cases[i].jumps ? 0 : 1) << cases[i].condition;
    // The four bad operators: the message each time, no jump, the script ran on.
    ASSERT_EQ(Boxes(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(BoxText(i), "条件式の比較演算子が不正です。");
        EXPECT_EQ(BoxCaption(i), "エラー");
    }
}

TEST_F(StorySceneTest, AverageOfTheHeroinesStillInTheRunning) {
    Script("scr/begin.txt",
           "#set_var 60 10\n#set_var 61 20\n#set_var 62 30\n#set_var 63 41\n"
           "#avr 60 61 62 63 64\n"
           "#set_flag 1 1\n#set_flag 3 1\n"
           "#avr 60 61 62 63 65\n"
           "#set_var 61 -7\n#set_var 63 0\n"
           "#avr 60 61 62 63 66\n"
           "#set_flag 2 1\n#set_flag 4 1\n#set_var 67 99\n"
           "#avr 60 61 62 63 67\n"
           "msg\n");
    Begin();
    Frames(1);
    EXPECT_EQ(Var(64), 25);  // (10 + 20 + 30 + 41) / 4 = 25.25
    EXPECT_EQ(Var(65), 30);  // heroines 2 and 4: (20 + 41) / 2 = 30.5
    EXPECT_EQ(Var(66), -3);  // (-7 + 0) / 2, toward zero
    EXPECT_EQ(Var(67), 0);   // all four left out
}

TEST_F(StorySceneTest, NyoAveragesTheNamedVariables) {
    Script("scr/begin.txt",
           "#set_var 3 5\n#set_var 7 8\n#set_var 11 42\n"
           "#nyo 10 3 7\n#set_var 20 0\n"
           "#add_var 20 10\n#nyo 21 3\n"
           "#nyo 22 3  7\n"
           "#nyo 11\n"
           "#set_var 30 -5\n#set_var 31 -4\n#nyo 23 30 31 30 31 30\n"
           "msg\n");
    Begin();
    Frames(1);
    EXPECT_EQ(Var(10), 6);
    EXPECT_EQ(Var(21), 5);   // operand 3 empty: the target becomes variable 3
    EXPECT_EQ(Var(22), 6);   // an empty operand between is skipped
    EXPECT_EQ(Var(11), 42);  // no variable named: unchanged
    EXPECT_EQ(Var(23), -4);  // -23 / 5, toward zero
}

TEST_F(StorySceneTest, HeroinesOutOfTheRunningKeepTrustLevelOne) {
    Script("scr/begin.txt", "#set_var 4 3\n#set_var 8 40\n#set_var 5 3\n#set_flag 2 1\nmsg\n");
    Begin();
    Frames(1);
    EXPECT_EQ(Var(4), 1);
    EXPECT_EQ(Var(8), 0);
    EXPECT_EQ(Var(5), 3);
}

TEST_F(StorySceneTest, GlobalFormsChangeGlobalData) {
    Start();
    Global().SetFlag(8, 1);
    Script("scr/begin.txt",
           "#global_set_var 5 10\n#global_add_var 5 -3\n#global_set_flag 7 1\n#global_set_flag 8 2\n"
           "#global_set_var 999 4\n#global_set_flag 1999 1\nmsg\n");
    Begin();
    Frames(1);
    EXPECT_EQ(Global().Variable(5), 7);
    EXPECT_EQ(Global().Bytes()[2000 + 4 * 5], 7);
    EXPECT_EQ(Global().Flag(7), 1);
    EXPECT_EQ(Global().Flag(8), 0);
    EXPECT_EQ(Global().Variable(999), 4);
    EXPECT_EQ(Global().Flag(1999), 1);
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(StorySceneTest, IndicesOutsideTheRecordAreRefusedAndTheScriptRunsOn) {
    Script(
        "scr/begin.txt",
        "#set_var 1001 5\n#set_var -1 5\n#set_flag 1200 1\n#add_var 2000 1\n#set_var_var 5 1001\n"
        "#global_set_flag 2000 1\n#global_set_var 1000 1\n#global_add_var -3 1\n#if_flag_cons 1200 == 1 x L\n"
        "#avr 1 2 3 4 5000\n#nyo 60 7 9999\n"
        "#set_var 1000 8\n#set_flag 1199 1\nmsg\n");
    Begin();
    Frames(1);
    EXPECT_STREQ(State().windowText, "msg");
    EXPECT_EQ(Var(1000), 8);
    EXPECT_EQ(State().flags[1199], 1);
    const char* expected[] = {
        "変数番号が範囲外です（0～1000）  #set_var : 1001",
        "変数番号が範囲外です（0～1000）  #set_var : -1",
        "フラグ番号が範囲外です（0～1199）  #set_flag : 1200",
        "変数番号が範囲外です（0～1000）  #add_var : 2000",
        "変数番号が範囲外です（0～1000）  #set_var_var : 1001",
        "グローバルフラグ番号が範囲外です（0～1999）  #global_set_flag : 2000",
        "グローバル変数番号が範囲外です（0～999）  #global_set_var : 1000",
        "グローバル変数番号が範囲外です（0～999）  #global_add_var : -3",
        "フラグ番号が範囲外です（0～1199）  #if_flag_cons : 1200",
        "変数番号が範囲外です（0～1000）  #avr : 5000",
        "変数番号が範囲外です（0～1000）  #nyo : 9999",
    };
    ASSERT_EQ(Boxes(), sizeof expected / sizeof expected[0]);
    for (size_t i = 0; i < Boxes(); ++i) {
        EXPECT_EQ(BoxText(i), expected[i]);
        EXPECT_EQ(BoxCaption(i), "エラー");
    }
    EXPECT_EQ(Var(60), 0);  // the refused #nyo left its target alone
}

TEST_F(StorySceneTest, WaitHoldsTheScript) {
    Script("scr/begin.txt", "#wait 500\n#set_var 55 1\nmsg\n");
    Begin();
    Frames(1);
    EXPECT_TRUE(Story()->waitActive);
    EXPECT_EQ(Story()->waitDuration, 500u);
    EXPECT_EQ(Var(55), 0);
    // 16 ms a frame: the pause ends in the frame that reaches 500 ms, the script goes on in the next.
    int frames = 0;
    while (Var(55) == 0 && frames < 100) {
        Frames(1);
        ++frames;
    }
    EXPECT_GE(frames, 500 / 16);
    EXPECT_LE(frames, 500 / 16 + 2);
    EXPECT_FALSE(Story()->waitActive);
}

TEST_F(StorySceneTest, WaitDuringSkipOnlyEndsTheStep) {
    Script("scr/begin.txt", "#wait 500\n#set_var 55 1\nmsg\n");
    Begin();
    app->GetConfig().Record().skipCondition = 0;  // skip all text: no line here has been read
    app->StartSkip();
    Frames(1);
    EXPECT_FALSE(Story()->waitActive);
    EXPECT_EQ(Var(55), 0);
    Frames(1);
    EXPECT_EQ(Var(55), 1);
}

TEST_F(StorySceneTest, ExecContinuesInAnotherScript) {
    Script("scr/begin.txt", "#set_var 55 1\n#exec scr/next.txt\n#set_var 55 2\n");
    Script("scr/next.txt", "#set_var 56 1\nin_next\n");
    Begin();
    Frames(1);
    EXPECT_EQ(Var(55), 1);
    EXPECT_EQ(Var(56), 1);
    EXPECT_STREQ(State().scriptName, "scr/next.txt");
    EXPECT_EQ(State().scriptLine, 2);
    EXPECT_STREQ(State().windowText, "in_next");
}

TEST_F(StorySceneTest, CallReturnsAfterTheCallLine) {
    Script("scr/begin.txt", "#set_var 55 1\n#call scr/sub.txt\n#add_var 55 10\nback\n");
    Script("scr/sub.txt", "#add_var 55 100\n#end\n");
    Begin();
    Frames(1);
    EXPECT_EQ(Var(55), 101);
    EXPECT_STREQ(State().scriptName, "scr/begin.txt");
    EXPECT_EQ(State().scriptLine, 2);
    EXPECT_EQ(State().callUsed[0], 0);
    Frames(1);
    EXPECT_EQ(Var(55), 111);
    EXPECT_STREQ(State().windowText, "back");
}

TEST_F(StorySceneTest, ElevenNestedCallsTheEleventhIsAJump) {
    for (int i = 0; i <= 10; ++i) {
        const std::string next = "scr/c" + std::to_string(i + 1) + ".txt";
        Script("scr/c" + std::to_string(i) + ".txt", "#set_var " + std::to_string(200 + i) + " 1\n#call " +
                                                         next + "\n#add_var " + std::to_string(300 + i) +
                                                         " 1\n#end\n");
    }
    Script("scr/c11.txt", "#set_var 211 1\nin_eleven\n#end\n");
    Begin("scr/c0.txt");
    Frames(1);
    EXPECT_STREQ(State().windowText, "in_eleven");
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(State().callUsed[i], 1) << i;
        EXPECT_EQ(std::string(State().callScript[i]), "scr/c" + std::to_string(i) + ".txt");
        EXPECT_EQ(State().callLine[i], 2);
        EXPECT_TRUE(Story()->CallEntry(i).used);
    }
    // A new story scene (as after another scene or a load) rebuilds the stack from its mirror.
    app->CallScene(kSceneStory);
    Frames(1);
    EXPECT_EQ(Story()->Reader()->LineCount(), 2);
    EXPECT_STREQ(Story()->CallEntry(9).script, "scr/c9.txt");
    // The eleventh's #end returns to the tenth caller, c9, after its #call line.
    Next();
    EXPECT_STREQ(State().scriptName, "scr/c9.txt");
    EXPECT_EQ(State().scriptLine, 2);
    EXPECT_EQ(State().callUsed[9], 0);
    EXPECT_EQ(State().callUsed[8], 1);
    Frames(1);
    EXPECT_EQ(Var(309), 1);
    EXPECT_EQ(Var(310), 0);  // c10 was left by a jump and never resumes
    EXPECT_STREQ(State().scriptName, "scr/c8.txt");
    // Unwinding all the way ends the story.
    for (int i = 0; i < 30 && app->CurrentSceneId() == kSceneStory; ++i) Next();
    EXPECT_EQ(app->CurrentSceneId(), kSceneTitle);
    EXPECT_EQ(Global().Flag(0), 1);
}

// Scripts that never end a step: whatever the loop costs per line it executes (a label search through
// the script, a script opened again), each frame's step ends after a bounded amount of work, the loop
// goes on in the next frame, and the window still answers: the quit question comes and ends the game.
TEST_F(StorySceneTest, EndlessLoopsEndEachStepAfterBoundedWork) {
    std::string hundred = "#label a\n";
    for (int i = 0; i < 98; ++i) hundred += "#add_var 55 1\n";
    hundred += "#goto a\n";
    std::string behind = "#label a\n#add_var 55 1\n#goto a\n";
    for (int i = 0; i < 300; ++i) behind += "// a line the search passes over\n";
    std::string sub = "#goto b\n";
    for (int i = 0; i < 50; ++i) sub += "#add_var 56 1\n";
    sub += "#label b\n#exec scr/begin.txt\n";
    struct Case {
        const char* name;
        std::string begin;
        std::string sub;
    } cases[] = {
        {"a hundred lines and a jump back", hundred, ""},
        {"a jump back over the rest of the script", behind, ""},
        {"a condition that always holds", "#label a\n#add_var 55 1\n#if_var_cons 55 != 0 x a\n", ""},
        {"the script executing itself", "#add_var 55 1\n#exec scr/begin.txt\n", ""},
        {"the script calling itself", "#add_var 55 1\n#call scr/begin.txt\n", ""},
        {"two scripts executing each other", "#add_var 55 1\n#exec scr/sub.txt\n", sub},
    };
    // A single command may cost a label search or a script opened on top of the budget.
    constexpr uint64_t kBound = CStoryScene::kWorkPerStep + 4 * CScriptReader::kOpenWork;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.reset();
        Script("scr/begin.txt", c.begin);
        if (!c.sub.empty()) Script("scr/sub.txt", c.sub);
        Begin();
        ASSERT_NE(Story(), nullptr);
        const uint64_t frames = platform.Window().Frames();
        for (int i = 0; i < 3; ++i) {
            const uint64_t work = Story()->WorkDone();
            const int32_t count = Var(55);
            const auto start = std::chrono::steady_clock::now();
            ASSERT_TRUE(Frames(1));
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - start);
            EXPECT_LT(ms.count(), 2000) << "frame " << i;
            ASSERT_NE(Story(), nullptr) << "scene " << app->CurrentSceneId() << ", boxes " << Boxes()
                                        << (Boxes() ? ": " + BoxText(Boxes() - 1) : std::string());
            const uint64_t done = Story()->WorkDone() - work;
            EXPECT_GE(done, CStoryScene::kWorkPerStep) << "frame " << i;
            EXPECT_LE(done, kBound) << "frame " << i;
            EXPECT_GT(Var(55), count) << "the loop goes on in every frame";
        }
        EXPECT_EQ(platform.Window().Frames(), frames + 3);
        EXPECT_EQ(app->CurrentSceneId(), kSceneStory);
        // The window answers: the close button asks, and the answer ends the game.
        const size_t boxes = Boxes();
        CScriptedInput close;
        close.time = platform.Clock().Milliseconds();
        close.message = {wm::Close, 0, 0};
        platform.Window().Script(std::move(close));
        EXPECT_FALSE(Frames(3));
        EXPECT_EQ(exitCode, 0);
        ASSERT_EQ(Boxes(), boxes + 1);
        EXPECT_EQ(BoxText(boxes), "ゲームを終了しますか？");
    }
}

TEST_F(StorySceneTest, EndOfTheStoryGoesToTheTitleAndMarksItFinished) {
    Script("scr/begin.txt", "#set_var 55 9\n#end\n#set_var 56 1\n");
    Begin();
    Frames(1);
    EXPECT_EQ(app->CurrentSceneId(), kSceneTitle);
    EXPECT_EQ(Story(), nullptr);
    EXPECT_EQ(Global().Flag(0), 1);
    // The GameState is a new game again.
    EXPECT_EQ(Var(55), 0);
    EXPECT_EQ(Var(56), 0);
    EXPECT_STREQ(State().scriptName, "scr/begin.txt");
    EXPECT_EQ(State().scriptLine, 0);
    EXPECT_EQ(Var(2), 8);
}

TEST_F(StorySceneTest, EndOfAReplayGoesToTheReplayGallery) {
    Script("scr/begin.txt", "#set_flag 800 1\n#end\n");
    Begin();
    Frames(1);
    EXPECT_EQ(app->CurrentSceneId(), kSceneReplayGallery);
    EXPECT_EQ(Global().Flag(0), 0);
    EXPECT_EQ(State().flags[800], 0);
    EXPECT_STREQ(State().scriptName, "scr/begin.txt");
}

TEST_F(StorySceneTest, ReplayModeDisablesSavingInTheMenu) {
    Script("scr/begin.txt", "msg\n");
    Start();
    State().flags[800] = 1;
    Begin();
    EXPECT_FALSE(platform.Window().MenuItemEnabled(menu::kSave));
    EXPECT_FALSE(platform.Window().MenuItemEnabled(menu::kLoad));
    EXPECT_FALSE(platform.Window().MenuItemEnabled(menu::kReturnToTitle));
    EXPECT_TRUE(platform.Window().MenuItemEnabled(menu::kSkipToChoice));
    // Leaving the story disables saving and skipping to the next choice.
    app->CallScene(kSceneTitle);
    Frames(1);
    EXPECT_FALSE(platform.Window().MenuItemEnabled(menu::kSave));
    EXPECT_FALSE(platform.Window().MenuItemEnabled(menu::kSkipToChoice));
}

TEST_F(StorySceneTest, EndOfTheTextIsTheEndOfTheScript) {
    Script("scr/begin.txt", "#call scr/sub.txt\nback\n");
    Script("scr/sub.txt", "#set_var 55 1");  // no #end, no final line feed
    Begin();
    Frames(1);
    EXPECT_EQ(Var(55), 1);
    EXPECT_STREQ(State().scriptName, "scr/begin.txt");  // the end of sub.txt returned
    Frames(1);
    EXPECT_STREQ(State().windowText, "back");
    Next();
    EXPECT_EQ(app->CurrentSceneId(), kSceneTitle);
}

TEST_F(StorySceneTest, ScriptThatCannotBeOpenedReturnsToTheTitle) {
    Start();
    State().vars[50] = 3;
    Begin("scr/missing.txt");
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_EQ(BoxText(0), "スクリプトファイル（ scr/missing.txt ）が見つかりません");
    EXPECT_EQ(app->CurrentSceneId(), kSceneStory);
    Frames(1);
    EXPECT_EQ(app->CurrentSceneId(), kSceneTitle);
    EXPECT_EQ(Var(50), 0);  // back to a new game
}

TEST_F(StorySceneTest, ExecOfAMissingScriptReturnsToTheTitle) {
    Script("scr/begin.txt", "#set_var 55 1\n#exec scr/gone.txt\n#set_var 56 1\n");
    Begin();
    Frames(1);
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_EQ(BoxText(0), "スクリプトファイル（ scr/gone.txt ）が見つかりません");
    EXPECT_EQ(app->CurrentSceneId(), kSceneTitle);
}

// A record from a damaged save whose strings fill their fields without an end: the scene reads each no
// further than its field.
TEST_F(StorySceneTest, DamagedRecordStringsAreReadWithinTheirFields) {
    Script("scr/begin.txt", "msg\n");
    Start();
    Frames(1);
    std::memset(State().callScript[0], 'a', sizeof State().callScript[0]);
    GameState::CopyField(State().callScript[1], "scr/sub.txt");
    State().callUsed[0] = 1;
    std::memset(State().windowName, 'n', sizeof State().windowName);
    std::memset(State().windowText, 't', sizeof State().windowText);
    app->CallScene(kSceneStory);
    Frames(1);
    ASSERT_NE(Story(), nullptr);
    EXPECT_EQ(std::strlen(Story()->CallEntry(0).script), 255u);
    EXPECT_EQ(std::string(Story()->CallEntry(0).script), std::string(255, 'a'));
    EXPECT_EQ(strnlen(State().windowName, sizeof State().windowName), 1023u);
}

// A record that is nonzero from end to end (a slot of garbage): the scene neither reads past it nor
// stays; its script cannot be opened, and the story returns to the title.
TEST_F(StorySceneTest, RecordOfGarbageReturnsToTheTitle) {
    Start();
    Frames(1);
    std::memset(&State(), 'A', sizeof State());
    app->CallScene(kSceneStory);
    Frames(2);
    EXPECT_EQ(app->CurrentSceneId(), kSceneTitle);
    EXPECT_GE(Boxes(), 1u);
}

// Commands that end the step stop it right after themselves; the commands of later parts are dispatched
// with their flow even while they show nothing yet.
TEST_F(StorySceneTest, EveryCommandEndsTheStepOrRunsOnAsTheTableSays) {
    int count = 0;
    const CScriptCommandInfo* table = ScriptCommandTable(count);
    using E = EScriptCommand;
    std::string ending, runningOn;
    int endingCount = 0, runningOnCount = 0;
    for (int i = 0; i < count; ++i) {
        const E id = table[i].id;
        // Commands with blocks, jumps, switches or a stop of the story, and those that hold the script
        // for the player or a long pause, are tested on their own.
        if (id == E::End || id == E::Text || id == E::TextNw || id == E::Select || id == E::Scenario ||
            id == E::Goto || id == E::Exec || id == E::Call || id == E::IfVarVar || id == E::IfVarCons ||
            id == E::IfFlagCons || id == E::IfFlagFlag || id == E::IfVerVer || id == E::IfVerCons ||
            id == E::CinemaIn || id == E::CinemaOut || id == E::ZoomWait || id == E::TransWait ||
            // The game's own commands that read a table block, call another scene or hold the script
            // while a display runs (StoryGameTest).
            id == E::SetSelectplaceChar || id == E::Kokuti || id == E::Ending || id == E::Selectplace ||
            id == E::Prologue || id == E::AddAndShowTrust || id == E::AddAndShowNeta)
            continue;
        // Waits and effects of 0 ms end within the frame.
        const char* operand = id == E::Wait || id == E::Wave ? " 0" : "";
        if (table[i].flow == EScriptFlow::EndsStep) {
            ending += std::string(table[i].word) + operand + "\n#add_var 500 1\n";
            ++endingCount;
        } else {
            runningOn += std::string(table[i].word) + (id == E::LoadSp ? " 5 0 0 pic" : operand) +
                         "\n#add_var 501 1\n";
            ++runningOnCount;
        }
    }
    Script("scr/begin.txt", runningOn + "stop\n" + ending + "stop\n");
    WriteFileBytes("pic.bmp", SolidBmpFile(2, 2, 0));
    // The time bar of #show_day: day 1, 9:00 after the #add_day before it.
    for (const char* name : {"t_bar", "t_gassyuku", "t_nichi", "t_ji", "t_01", "t_09", "t_gozen"})
        WritePicture(
            std::string("interface/action/") + name + ".bmp", 2, 2, [](int, int) { return 0u; }, 255);
    Begin();
    Frames(1);
    EXPECT_EQ(Var(501), runningOnCount);
    EXPECT_STREQ(State().windowText, "stop");
    Next();
    for (int k = 2; k <= endingCount; ++k) {
        Frames(1);
        EXPECT_EQ(Var(500), k - 1) << k;
    }
    Frames(1);
    EXPECT_EQ(Var(500), endingCount);
    EXPECT_EQ(Boxes(), 0u) << (Boxes() ? BoxText(0) : "");
}

TEST_F(StorySceneTest, ReturnToTitleResetsTheGameState) {
    Start();
    Frames(1);
    State().vars[50] = 7;
    State().flags[800] = 1;
    app->ReturnToTitle();
    EXPECT_EQ(Var(50), 0);
    EXPECT_EQ(State().flags[800], 0);
    EXPECT_EQ(Var(1), 1);
}

}  // namespace
