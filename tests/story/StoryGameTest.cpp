// The game's own commands in the story scene: the clock, the heroines' values and their displays, the
// planning table, the scenes called from scripts and a staff-name sequence.
#include <filesystem>
#include <string>
#include <vector>

#include "../sound/OggTestFiles.h"
#include "media/Backdrop.h"
#include "media/LayerTable.h"
#include "story/StoryFixture.h"
#include "support/PlayRun.h"

namespace {

class StoryGameTest : public CStoryTest {
  protected:
    // Starts the application, then applies `setup` to the new game's record before the story begins.
    template <typename F>
    void BeginWith(const std::string& script, F setup) {
        Script("scr/begin.txt", script);
        Start();
        setup(State());
        Begin();
    }
    void WriteSound(const std::string& path) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFileBytes(path, EncodeOgg(1, 22050, MakeTone(1, 22050, 2205)));
    }
    // The panels' pictures: 20 x 10 alpha pictures, the gauge 100 x 8 plain.
    void WritePanelPictures() {
        for (int k = 1; k <= 4; ++k) {
            WritePicture("interface/action/sin_name" + std::to_string(k) + ".bmp", 20, 10, Red, 255);
            WritePicture("interface/action/netap_name" + std::to_string(k) + ".bmp", 20, 10, Red, 255);
        }
        for (int l = 1; l <= 5; ++l)
            WritePicture("interface/action/sin_" + std::to_string(l) + ".bmp", 20, 10, Red, 255);
        WritePicture("interface/action/sin_g.bmp", 100, 8, Red);
        WritePicture("interface/action/sinyou_g.bmp", 120, 30, Red, 255);
        WritePicture("interface/action/netap_p1.bmp", 6, 6, Red, 255);
        WritePicture("interface/action/netap_p2.bmp", 6, 6, Red, 255);
        WritePicture("interface/action/netap_g.bmp", 200, 30, Red, 255);
    }
    static uint32_t Red(int, int) { return 0x0000FF; }
    int SoundOps(int channel, const std::string& op, const std::string& file = "") const {
        int count = 0;
        for (const std::string& line : platform.Events()) {
            if (CPlayResult::StrField(line, "ev") != "sound") continue;
            if (CPlayResult::IntField(line, "ch") != channel || CPlayResult::StrField(line, "op") != op)
                continue;
            if (!file.empty() && CPlayResult::StrField(line, "file").find(file) == std::string::npos)
                continue;
            ++count;
        }
        return count;
    }
    uint32_t Now() { return platform.Clock().Milliseconds(); }
    void RunFor(uint32_t ms) {
        const uint32_t end = Now() + ms;
        while (static_cast<int32_t>(Now() - end) < 0) Frames(1);
    }
    const CLayerTable::CLayer& Layer(int n) { return app->Layers()->Layer(n); }
};

TEST_F(StoryGameTest, ClockTrustAndNetaCommands) {
    struct {
        int hour, wantDay, wantHour;
    } cases[] = {{11, 1, 13}, {16, 1, 18}, {21, 2, 8}};
    for (const auto& c : cases) {
        app.reset();
        BeginWith(
            "#add_day\n#add_trust 2 5\n#add_trust 4 5\n#add_neta 0 9\n#add_neta 0 5\n#add_neta 1 -3\n"
            "#add_trust 0 4\nhello\n",
            [&](GameState& s) {
                s.vars[gs::kVarHour] = c.hour;
                s.vars[gs::VarTrustPoints(0)] = 10;
            });
        Frames(1);
        EXPECT_EQ(Var(gs::kVarDay), c.wantDay);
        EXPECT_EQ(Var(gs::kVarHour), c.wantHour);
        EXPECT_EQ(Var(gs::VarTrustPoints(2)), 5);
        EXPECT_EQ(Var(gs::VarTrustLevel(0)), 2);
        EXPECT_EQ(Var(gs::VarTrustPoints(0)), 0);
        EXPECT_EQ(Var(gs::VarNeta(0)), 10);
        EXPECT_EQ(Var(gs::VarNeta(1)), 0);
        EXPECT_EQ(Var(gs::VarNeta(3)), 0);  // "#add_trust 4 5" changed nothing
        EXPECT_EQ(Boxes(), 0u);
    }
}

TEST_F(StoryGameTest, AddAndShowTrustDoesNothingInReplay) {
    BeginWith("#add_and_show_trust 3 0 0 -2\n#set_var 50 1\nhello\n", [](GameState& s) {
        s.flags[gs::kFlagReplay] = 1;
        s.vars[gs::VarTrustPoints(3)] = 5;
    });
    Frames(1);
    EXPECT_EQ(Var(50), 1);  // ran on in the same step
    EXPECT_EQ(Var(gs::VarTrustPoints(0)), 0);
    EXPECT_EQ(Var(gs::VarTrustPoints(3)), 5);
    EXPECT_FALSE(Story()->trustAnimating);
}

TEST_F(StoryGameTest, AnimatedTrustCountsUpWithItsSoundsAndWaits) {
    WritePanelPictures();
    WriteSound("snd/sys/se05.ogg");
    WriteSound("snd/sys/se06.ogg");
    BeginWith("#add_and_show_trust 4 0 0 -2\n#set_var 50 1\nhello\n", [](GameState& s) {
        s.vars[gs::VarTrustPoints(0)] = 10;
        s.vars[gs::VarTrustPoints(3)] = 1;
    });
    Frames(1);
    ASSERT_TRUE(Story()->trustAnimating);
    EXPECT_EQ(Var(50), 0);
    EXPECT_TRUE(Layer(901).surface != nullptr);  // heroine 0's name plate
    EXPECT_TRUE(Layer(933).surface != nullptr);  // heroine 3's frame
    // Heroine 0's gauge: 10 x 100 / 14 = 71 pixels.
    EXPECT_EQ(Layer(903).source.right - Layer(903).source.left, 71);
    EXPECT_FALSE(platform.Window().MenuItemEnabled(menu::kSave));
    RunFor(400);
    EXPECT_EQ(Var(gs::VarTrustPoints(0)), 10);  // still in the first 500 ms
    RunFor(400);
    EXPECT_EQ(SoundOps(70, "play"), 1);
    RunFor(600);
    EXPECT_EQ(Var(gs::VarTrustLevel(0)), 2);
    EXPECT_EQ(Var(gs::VarTrustPoints(0)), 0);
    EXPECT_EQ(Var(gs::VarTrustPoints(3)), 0);
    EXPECT_EQ(SoundOps(71, "play"), 1);      // one rise
    EXPECT_EQ(Layer(903).surface, nullptr);  // a gauge of width 0 is released
    EXPECT_TRUE(Story()->trustAnimating);
    RunFor(1600);
    EXPECT_FALSE(Story()->trustAnimating);
    Frames(1);
    EXPECT_EQ(Var(50), 1);
    EXPECT_TRUE(platform.Window().MenuItemEnabled(menu::kSave));
    EXPECT_EQ(Layer(901).surface, nullptr);
}

// +50 counted up point by point rises twice (one call would rise once); an out heroine is shown at level 1
// with an empty gauge whatever she had; each step comes every second frame.
TEST_F(StoryGameTest, AnimatedFiftyRisesTwiceAndAnOutHeroineShowsLevelOne) {
    WritePanelPictures();
    // The level pictures told apart by their widths.
    for (int l = 1; l <= 5; ++l)
        WritePicture("interface/action/sin_" + std::to_string(l) + ".bmp", 20 + l, 10, Red, 255);
    WriteSound("snd/sys/se05.ogg");
    WriteSound("snd/sys/se06.ogg");
    BeginWith("#add_and_show_trust 50 7 0 0\n#set_var 50 1\nhello\n", [](GameState& s) {
        s.vars[gs::VarTrustLevel(1)] = 3;
        s.vars[gs::VarTrustPoints(1)] = 20;
        s.flags[gs::FlagOut(1)] = 1;
    });
    Frames(1);
    ASSERT_TRUE(Story()->trustAnimating);
    EXPECT_EQ(Layer(911).surface->Width(), 23);  // before any step: her recorded level 3
    // Frames between two steps of heroine 0.
    auto value = [this] { return Var(gs::VarTrustPoints(0)) + 100 * Var(gs::VarTrustLevel(0)); };
    int frames = 0, steps = 0, last = value();
    std::vector<int> gaps;
    for (int guard = 0; Story()->trustAnimating && guard < 1000; ++guard) {
        Frames(1);
        ++frames;
        const int now = value();
        if (now != last) {
            if (steps++ > 0) gaps.push_back(frames);
            frames = 0;
            last = now;
        }
        if (steps == 1) {
            // After the first step the out heroine is pinned and drawn so.
            EXPECT_EQ(Var(gs::VarTrustLevel(1)), 1);
            EXPECT_EQ(Var(gs::VarTrustPoints(1)), 0);
            EXPECT_EQ(Layer(911).surface->Width(), 21);
            EXPECT_EQ(Layer(912).surface, nullptr);
        }
    }
    EXPECT_FALSE(Story()->trustAnimating);
    EXPECT_EQ(steps, 50);
    EXPECT_EQ(gaps, std::vector<int>(49, 2));
    EXPECT_EQ(Var(gs::VarTrustLevel(0)), 3);
    EXPECT_EQ(Var(gs::VarTrustPoints(0)), 6);
    EXPECT_EQ(SoundOps(70, "play"), 1);
    EXPECT_EQ(SoundOps(71, "load", "se05"), 2);  // 1 -> 2 at 14 points, 2 -> 3 at 30 more
    EXPECT_EQ(SoundOps(71, "play"), 2);
    Frames(1);
    EXPECT_EQ(Var(50), 1);
}

TEST_F(StoryGameTest, AnimatedTrustIsSilentWhenAllFourAreOut) {
    WritePanelPictures();
    WriteSound("snd/sys/se06.ogg");
    BeginWith("#add_and_show_trust 5 5 5 5\n#set_var 50 1\nhello\n", [](GameState& s) {
        for (int k = 0; k < 4; ++k) s.flags[gs::FlagOut(k)] = 1;
    });
    Frames(1);
    for (int guard = 0; Story()->trustAnimating && guard < 500; ++guard) Frames(1);
    EXPECT_FALSE(Story()->trustAnimating);
    EXPECT_EQ(SoundOps(70, "load"), 0);
    EXPECT_EQ(SoundOps(70, "play"), 0);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Var(gs::VarTrustPoints(k)), 0) << k;
}

// The neta display: the count sound at every step while a count is left, every third frame; the
// opening sound when a heroine reaches her threshold (7 for heroine 0) on a rising step; a falling
// count held at 0.
TEST_F(StoryGameTest, AnimatedNetaCountsEveryThirdFrameAndSoundsAtTheThreshold) {
    WritePanelPictures();
    WriteSound("snd/sys/se07.ogg");
    WriteSound("snd/sys/se09.ogg");
    BeginWith("#add_and_show_neta 2 0 -3 0\n#set_var 50 1\nhello\n", [](GameState& s) {
        s.vars[gs::VarNeta(0)] = 5;
        s.vars[gs::VarNeta(2)] = 1;
    });
    Frames(1);
    ASSERT_TRUE(Story()->netaAnimating);
    EXPECT_FALSE(platform.Window().MenuItemEnabled(menu::kLoad));
    // Heroine 0's row: name 901, pips 10-1 on 902-911, frame 912; pip 6 is not there yet.
    EXPECT_TRUE(Layer(901).surface != nullptr);
    EXPECT_TRUE(Layer(907).surface != nullptr);
    EXPECT_EQ(Layer(906).surface, nullptr);
    EXPECT_TRUE(Layer(936).surface != nullptr);  // heroine 2's frame
    // The frames at which heroine 0's neta moves.
    int frame = 0, last = Var(gs::VarNeta(0));
    std::vector<int> moves;
    for (int guard = 0; Story()->netaAnimating && guard < 1000; ++guard) {
        Frames(1);
        ++frame;
        if (Var(gs::VarNeta(0)) == last) continue;
        last = Var(gs::VarNeta(0));
        moves.push_back(frame);
        if (last == 6) {
            EXPECT_TRUE(Layer(906).surface != nullptr);  // pip 6 drawn at once
            EXPECT_EQ(Var(gs::VarNeta(2)), 0);
        }
    }
    EXPECT_FALSE(Story()->netaAnimating);
    EXPECT_EQ(Var(gs::VarNeta(0)), 7);
    EXPECT_EQ(Var(gs::VarNeta(2)), 0);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1] - moves[0], 3);
    EXPECT_EQ(SoundOps(70, "load", "se07"), 1);
    EXPECT_EQ(SoundOps(70, "play"), 3);  // three steps with a count left
    EXPECT_EQ(SoundOps(71, "load", "se09"), 1);
    EXPECT_EQ(SoundOps(71, "play"), 1);
    EXPECT_TRUE(platform.Window().MenuItemEnabled(menu::kLoad));
    Frames(1);
    EXPECT_EQ(Var(50), 1);
}

TEST_F(StoryGameTest, SetSelectplaceCharFillsTheFirstFreeAlternative) {
    std::string table = "#set_selectplace_char\n";
    for (int n = 0; n < 16; ++n) table += n == 5 ? "4 bg/a.bmp ch/b.bmp 12 1\n" : "-1\n";
    table += "#set_var 300 7\nhello\n";
    for (int taken = 0; taken < 3; ++taken) {
        app.reset();
        BeginWith(table, [&](GameState& s) {
            for (int a = 0; a < taken; ++a) s.vars[gs::VarMeetingPlace(a, 1, 1)] = 99;
        });
        Frames(1);
        EXPECT_EQ(Var(300), 7);
        EXPECT_STREQ(State().placeBackground[1][4], "bg/a.bmp");
        EXPECT_STREQ(State().placeFigure[1][4], "ch/b.bmp");
        const int place[3] = {26, 76, 116};
        const int plate[3] = {46, 96, 136};
        EXPECT_EQ(Var(place[taken]), 12) << taken;
        EXPECT_EQ(Var(plate[taken]), 1) << taken;
        if (taken > 0) {
            EXPECT_EQ(Var(26), 99);
        }
        EXPECT_EQ(State().scriptLine, 19);  // the command, 16 table lines, #set_var, the message
    }
}

TEST_F(StoryGameTest, SetSelectplaceCharAllTakenOrOutOfRange) {
    std::string table = "#set_selectplace_char\n23 x y 5 5\n-2 x y 5 5\n22 p q 5 5\n";
    for (int n = 3; n < 16; ++n) table += "-1\n";
    BeginWith(table + "hello\n", [](GameState& s) {
        for (int a = 0; a < 4; ++a) s.vars[gs::VarMeetingPlace(a, 0, 2)] = 1;
    });
    Frames(1);
    // Picture 23 skipped, -2 refused with a message, 22 stored but the four alternatives are taken.
    EXPECT_EQ(Boxes(), 1u);
    EXPECT_STREQ(State().placeBackground[2][22], "p");
    for (int a = 0; a < 4; ++a) EXPECT_EQ(Var(gs::VarMeetingPlate(a, 0, 2)), 0);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 22; ++i) EXPECT_EQ(State().placeBackground[j][i][0], '\0');
}

TEST_F(StoryGameTest, SetSelectplaceCharStopsAtTheEndOfTheScript) {
    BeginWith("#set_selectplace_char\n3 x y 5 5\n", [](GameState&) {});
    Frames(3);
    // The one line was read, and the end of the text ended the story as #end does.
    EXPECT_EQ(Boxes(), 0u);
    EXPECT_NE(app->CurrentSceneId(), kSceneStory);
}

TEST_F(StoryGameTest, SetSelectplaceCharPlate) {
    BeginWith(
        "#set_selectplace_char_plate 2 3 0 7 1\n#set_selectplace_char_plate 2 3 0 8 2\n"
        "#set_selectplace_char_plate 5 3 0 9 9\n#set_selectplace_char_plate 2 0 0 9 9\nhello\n",
        [](GameState&) {});
    Frames(1);
    EXPECT_EQ(Var(30), 7);
    EXPECT_EQ(Var(50), 1);
    EXPECT_EQ(Var(80), 8);
    EXPECT_EQ(Var(100), 2);
    EXPECT_EQ(Var(120), 0);
    EXPECT_EQ(Var(160), 0);
}

TEST_F(StoryGameTest, SelectplaceCallsTheActionScreenAndResumesAfterIt) {
    BeginWith("#set_var 1 1\n#selectplace\nhello\n", [](GameState&) {});
    Frames(1);
    EXPECT_EQ(State().scriptLine, 2);
    EXPECT_EQ(State().windowText[0], '\0');
    Frames(1);
    EXPECT_EQ(app->CurrentSceneId(), kSceneCalendar);
}

TEST_F(StoryGameTest, SceneCommandsKeepTheirPositions) {
    BeginWith("#set_var 1 1\n#kokuti\nhello\n", [](GameState&) {});
    Frames(2);
    EXPECT_EQ(State().scriptLine, 1);  // the command itself
    EXPECT_EQ(app->CurrentSceneId(), kSceneNotice);
    app.reset();
    BeginWith("#set_var 1 1\n#ending\nskipped\nhello\n", [](GameState&) {});
    Frames(2);
    EXPECT_EQ(State().scriptLine, 3);
    EXPECT_STREQ(State().scriptName, "scr/begin.txt");
    EXPECT_EQ(app->CurrentSceneId(), kSceneStaffRoll);
}

// #prologue starts as the other commands that leave the story for a while: the message's voice stops,
// the message is forgotten and the position is the command itself, so that the story built again from
// the record (as a load builds it) plays the staff names instead of the old message.
TEST_F(StoryGameTest, PrologueStopsTheVoiceForgetsTheMessageAndKeepsItsLine) {
    WriteSound("voice/v01.ogg");
    BeginWith("#voice v01.ogg\nSpeaker words\n#prologue 3\n#set_var 50 1\nhello\n", [](GameState&) {});
    Frames(2);  // #voice ends its step, the message comes with the next
    ASSERT_STREQ(State().windowText, "words");
    ASSERT_EQ(SoundOps(21, "fadeout"), 0);
    app->messageShowing = false;
    Frames(1);
    ASSERT_TRUE(Story()->prologueActive);
    EXPECT_EQ(SoundOps(21, "fadeout"), 1);
    EXPECT_EQ(State().windowName[0], '\0');
    EXPECT_EQ(State().windowText[0], '\0');
    EXPECT_EQ(State().scriptLine, 2);
    app->CallScene(kSceneStory);
    Frames(2);
    ASSERT_NE(Story(), nullptr);
    EXPECT_TRUE(Story()->prologueActive);
    EXPECT_EQ(Story()->prologueNumber, 3);
    EXPECT_FALSE(app->messageShowing);
    EXPECT_EQ(Var(50), 0);
}

// A sequence number outside 1-8 is refused with the message of a bad operand, and the script goes on.
TEST_F(StoryGameTest, PrologueOfANumberOutsideOneToEightIsRefused) {
    for (const char* n : {"0", "9", "-1"}) {
        SCOPED_TRACE(n);
        app.reset();
        const size_t boxes = Boxes();
        BeginWith(std::string("#prologue ") + n + "\n#set_var 50 1\nhello\n", [](GameState&) {});
        Frames(2);
        ASSERT_EQ(Boxes(), boxes + 1);
        EXPECT_EQ(BoxText(boxes), std::string("プロローグ番号が範囲外です（1～8）  #prologue : ") + n);
        EXPECT_EQ(BoxCaption(boxes), "エラー");
        EXPECT_FALSE(Story()->prologueActive);
        EXPECT_EQ(Var(50), 1);
        EXPECT_STREQ(State().windowText, "hello");
    }
}

TEST_F(StoryGameTest, ShowDayIsRecordedAndErased) {
    for (const char* name : {"t_bar", "t_gassyuku", "t_nichi", "t_ji", "t_00", "t_01", "t_09", "t_yakan"})
        WritePicture(std::string("interface/action/") + name + ".bmp", 16, 16, Red, 255);
    BeginWith("#show_day\nhello\n#erase_day\nhello\n", [](GameState& s) {
        s.vars[gs::kVarDay] = 10;
        s.vars[gs::kVarHour] = 19;
    });
    Frames(1);
    struct {
        int layer;
        const char* file;
        int x, y;
    } want[] = {{10, "t_bar", 0, 32}, {9, "t_gassyuku", 34, 16}, {8, "t_nichi", 168, 28},
                {7, "t_ji", 356, 28}, {6, "t_01", 124, 16},      {5, "t_00", 144, 16},
                {4, "t_01", 312, 16}, {3, "t_09", 332, 16},      {2, "t_yakan", 222, 16}};
    for (const auto& w : want) {
        EXPECT_EQ(State().layerShown[w.layer], 1) << w.layer;
        EXPECT_EQ(std::string(State().layerFile[w.layer]),
                  std::string("interface/action/") + w.file + ".bmp");
        EXPECT_EQ(State().layerX[w.layer], w.x);
        EXPECT_EQ(State().layerY[w.layer], w.y);
        EXPECT_EQ(State().layerAlpha[w.layer], 1);
        ASSERT_TRUE(app->Layers()->Backdrop());
        EXPECT_TRUE(app->Layers()->Backdrop()->Layer(w.layer).surface != nullptr) << w.layer;
    }
    Next();
    for (int b = 2; b <= 10; ++b) {
        EXPECT_EQ(State().layerShown[b], 0);
        EXPECT_EQ(State().layerFile[b][0], '\0');
    }
}

TEST_F(StoryGameTest, StandingPanels) {
    WritePanelPictures();
    BeginWith("#show_neta 0 1\n#show_trust 0 0 5\nhello\n#erase_neta\n#erase_trust\nhello\n",
              [](GameState& s) {
                  s.vars[gs::VarNeta(1)] = 3;
                  s.vars[gs::VarTrustLevel(2)] = 1;
                  s.vars[gs::VarTrustPoints(2)] = 0;
              });
    Frames(1);
    // Neta of heroine 1: name 23, pip 10 on 24 down to pip 1 on 33, frame 34, recorded.
    EXPECT_STREQ(State().layerFile[23], "interface/action/netap_name2.bmp");
    EXPECT_EQ(State().layerShown[30], 0);  // pip 4
    EXPECT_STREQ(State().layerFile[31], "interface/action/netap_p1.bmp");
    EXPECT_EQ(State().layerY[31], 325);
    EXPECT_STREQ(State().layerFile[32], "interface/action/netap_p2.bmp");
    EXPECT_EQ(State().layerX[33], 664);
    EXPECT_STREQ(State().layerFile[34], "interface/action/netap_g.bmp");
    EXPECT_EQ(State().layerShown[11], 0);
    // Trust of heroine 2 on 19-22: a gauge of width 0 leaves its layer empty.
    const CBackdrop* back = app->Layers()->Backdrop();
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->Layer(19).surface != nullptr);
    EXPECT_EQ(back->Layer(21).surface, nullptr);
    EXPECT_TRUE(back->Layer(22).surface != nullptr);
    Next();
    EXPECT_EQ(State().layerShown[31], 0);
    EXPECT_EQ(State().layerFile[23][0], '\0');
    EXPECT_EQ(back->Layer(19).surface, nullptr);
}

TEST_F(StoryGameTest, PrologueShowsTheStaffNameAndBringsThePicturesBack) {
    WritePicture("interface/prologue/bg01.bmp", 800, 600, [](int, int) { return 0x202020u; });
    WritePicture("interface/prologue/staffname03.bmp", 200, 60, Red, 255);
    WritePicture("bg/room.bmp", 800, 600, [](int, int) { return 0x00FF00u; });
    WritePicture("ch/girl.bmp", 200, 600, Red, 255);
    BeginWith("#load back bg/room\n#load center ch/girl\n#prologue 3\n#set_var 50 1\nhello\n",
              [](GameState&) {});
    Frames(1);
    ASSERT_TRUE(Story()->prologueActive);
    const uint32_t start = Now();
    while (Story()->prologueActive && !Layer(501).surface && Now() - start < 5000) Frames(1);
    ASSERT_TRUE(Layer(501).surface != nullptr);
    EXPECT_EQ(Layer(501).dest.left, 520);
    EXPECT_EQ(Layer(501).dest.top, 40);
    const uint32_t shown = Now();
    EXPECT_GE(shown - start, 1000u);
    EXPECT_EQ(Var(50), 0);
    // The character's layer is gone meanwhile; its record stays.
    EXPECT_EQ(app->Layers()->Backdrop()->Layer(70).surface, nullptr);
    EXPECT_STREQ(State().layerFile[70], "ch/girl.bmp");
    // The name stays 2.8 s after it was put up, then fades out over 1.3 s.
    while (Story()->prologueState < 50 && Now() - shown < 6000) Frames(1);
    EXPECT_GE(Now() - shown, 2800u);
    EXPECT_LT(Now() - shown, 2900u);
    while (Story()->prologueActive && Now() - shown < 10000) Frames(1);
    EXPECT_FALSE(Story()->prologueActive);
    EXPECT_TRUE(app->Layers()->Backdrop()->Layer(70).surface != nullptr);
    EXPECT_STREQ(State().layerFile[90], "bg/room.bmp");
    EXPECT_TRUE(app->layerMode);
    Frames(1);
    EXPECT_EQ(Var(50), 1);
}

}  // namespace

namespace {

// 0x00BBGGRR to the presented 0x00RRGGBB.
constexpr uint32_t Rgb(uint32_t colorref) {
    return (colorref & 0xFF) << 16 | (colorref & 0xFF00) | (colorref >> 16 & 0xFF);
}
bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}

constexpr uint32_t kName = 0x30C0F0, kLevel = 0x2020E0, kGauge = 0x40D040, kFrame = 0x603020,
                   kPipOdd = 0xF0C000, kPipEven = 0xC000F0, kBar = 0x805030, kDigit = 0xF0F0F0;

class StoryPanelShotTest : public StoryGameTest, public ::testing::WithParamInterface<int> {
  protected:
    void WriteShotPictures() {
        const std::string a = "interface/action/";
        for (int k = 1; k <= 4; ++k) {
            WritePicture(
                a + "sin_name" + std::to_string(k) + ".bmp", 100, 12, [](int, int) { return kName; }, 255);
            WritePicture(
                a + "netap_name" + std::to_string(k) + ".bmp", 60, 12, [](int, int) { return kName; }, 255);
        }
        for (int l = 1; l <= 5; ++l)
            WritePicture(
                a + "sin_" + std::to_string(l) + ".bmp", 40, 14,
                [l](int x, int) { return x < 8 * l ? kLevel : kFrame; }, 255);
        WritePicture(a + "sin_g.bmp", 120, 8, [](int, int) { return kGauge; });
        WritePicture(
            a + "sinyou_g.bmp", 200, 32, [](int, int) { return kFrame; }, 255);
        WritePicture(
            a + "netap_p1.bmp", 8, 8, [](int, int) { return kPipOdd; }, 255);
        WritePicture(
            a + "netap_p2.bmp", 8, 8, [](int, int) { return kPipEven; }, 255);
        WritePicture(
            a + "netap_g.bmp", 210, 32, [](int, int) { return kFrame; }, 255);
        for (const char* n : {"t_bar", "t_gassyuku", "t_nichi", "t_ji", "t_gozen", "t_gogo", "t_yakan"})
            WritePicture(
                a + n + ".bmp", std::string(n) == "t_bar" ? 800 : 40, 16, [](int, int) { return kBar; }, 255);
        for (int d = 0; d < 10; ++d)
            WritePicture(
                a + "t_0" + std::to_string(d) + ".bmp", 16, 16, [](int, int) { return kDigit; }, 255);
    }
    uint32_t At(int x, int y) { return platform.Display().ScreenPixel(x, y); }
    void Expect(int x, int y, uint32_t colour, int tolerance) {
        EXPECT_TRUE(Near(At(x, y), Rgb(colour), tolerance))
            << std::hex << At(x, y) << " wanted " << Rgb(colour) << std::dec << " at " << x << ", " << y;
    }
    void Shot(const std::string& name) {
        std::filesystem::create_directories(std::string(TOVEL_BINARY_DIR) + "/shots");
        EXPECT_TRUE(platform.WriteScreenshot(std::string(TOVEL_BINARY_DIR) + "/shots/" + name + "_" +
                                             std::to_string(GetParam()) + ".png"));
    }
};

TEST_P(StoryPanelShotTest, TrustNetaAndTimeBarAsPresented) {
    platform.SetDesktopDepth(GetParam());
    // Alpha 255 of the alp maps blends to 255/256: one step off at 32 bits.
    const int tolerance = GetParam() == 32 ? 2 : 8;
    WriteShotPictures();
    BeginWith(
        "#show_day\n#show_trust 1 1 1 1\n#update 0\n#wait 100\n#erase_trust\n#show_neta 1 1 1 1\n#update 0\n"
        "#wait 100\n",
        [](GameState& s) {
            s.vars[gs::kVarDay] = 10;
            s.vars[gs::kVarHour] = 14;
            const int level[4] = {1, 2, 4, 5}, points[4] = {10, 0, 40, 0}, neta[4] = {3, 10, 0, 7};
            for (int k = 0; k < 4; ++k) {
                s.vars[gs::VarTrustLevel(k)] = level[k];
                s.vars[gs::VarTrustPoints(k)] = points[k];
                s.vars[gs::VarNeta(k)] = neta[k];
            }
        });
    Frames(3);
    Shot("trust_timebar");
    // Heroine 0: name plate in front, level 1 picture, the gauge 10 x 120 / 14 = 85 pixels, the frame behind.
    Expect(590, 284, kName, tolerance);
    Expect(733, 284, kLevel, tolerance);
    Expect(742, 284, kFrame, tolerance);  // level 1: 8 columns of the level colour
    Expect(597 + 84, 298, kGauge, tolerance);
    Expect(597 + 86, 298, kFrame, tolerance);
    // Heroine 1: 0 points, no gauge; heroine 2 at level 4: 40 x 120 / 60 = 80; heroine 3 at level 5: full.
    Expect(600, 338, kFrame, tolerance);
    Expect(597 + 79, 378, kGauge, tolerance);
    Expect(597 + 81, 378, kFrame, tolerance);
    Expect(597 + 119, 418, kGauge, tolerance);
    Expect(730 + 38, 404, kLevel, tolerance);  // level 5: 40 columns
    // The time bar: day 10 (digits at 124 and 144), hour 14 (312, 332), the afternoon period at 222.
    Expect(130, 20, kDigit, tolerance);
    Expect(150, 20, kDigit, tolerance);
    Expect(318, 20, kDigit, tolerance);
    Expect(230, 20, kBar, tolerance);
    Expect(400, 40, kBar, tolerance);

    RunFor(200);
    Frames(2);
    Shot("neta");
    // Heroine 0 with 3: pips 1-3 only; heroine 1 with 10: pip 10 at 757, the row's y (even).
    Expect(666, 288, kPipOdd, tolerance);
    Expect(679, 283, kPipEven, tolerance);
    Expect(699, 288, kFrame, tolerance);  // pip 4 not drawn
    Expect(759, 322, kPipEven, tolerance);
    Expect(746, 327, kPipOdd, tolerance);
    Expect(666, 368, kFrame, tolerance);  // heroine 2: none
    // The trust panel went with #erase_trust.
    EXPECT_FALSE(Near(At(597 + 84, 298), Rgb(kGauge), 8));
}

INSTANTIATE_TEST_SUITE_P(Depths, StoryPanelShotTest, ::testing::Values(32, 16));

}  // namespace

namespace {

// A save keeps the time bar and the neta panel: they are rebuilt from the record as a loaded slot is.
TEST_F(StoryGameTest, RecordedTimeBarAndNetaPanelComeBackFromTheRecord) {
    for (const char* name : {"t_bar", "t_gassyuku", "t_nichi", "t_ji", "t_02", "t_09", "t_gozen"})
        WritePicture(std::string("interface/action/") + name + ".bmp", 16, 16, Red, 255);
    WritePanelPictures();
    BeginWith("#show_day\n#show_neta 1\nhello\n", [](GameState& s) {
        s.vars[gs::kVarDay] = 2;
        s.vars[gs::kVarHour] = 9;
        s.vars[gs::VarNeta(0)] = 2;
    });
    Frames(1);
    const GameState saved = State();
    for (int b = 2; b <= 58; ++b) app->ReleaseBackdropLayer(b);
    State() = saved;
    app->RestorePresentation();
    const CBackdrop* back = app->Layers()->Backdrop();
    ASSERT_TRUE(back);
    for (int b : {10, 9, 8, 7, 5, 3, 2, 11, 20, 21, 22}) EXPECT_TRUE(back->Layer(b).surface != nullptr) << b;
    for (int b : {6, 4, 19}) EXPECT_EQ(back->Layer(b).surface, nullptr) << b;
    EXPECT_EQ(back->Layer(3).dest.left, 332);
    EXPECT_EQ(back->Layer(20).dest.left, 677);  // pip 2
    EXPECT_EQ(back->Layer(21).dest.left, 664);  // pip 1
}

}  // namespace
