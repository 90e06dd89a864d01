// Skipping never changes the story: a script that uses every command the skip runner knows is played by
// clicks to its choice, skipped there with "次の選択肢まで進む", and jumped there by the skip button with
// skip condition 2 (the skip runner); GameState, the global data and the read marks must come out the same.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../sound/OggTestFiles.h"
#include "shell/InputRouter.h"
#include "shell/MainWindow.h"
#include "story/ReadMarks.h"
#include "story/StoryFixture.h"

namespace {

constexpr int kRate = 22050;

// The script: a first message, then every command the runner carries out, passes over or stops at, across
// a called script, a called scenario and a script switch, to a choice.
const char* const kBegin =
    "start\n"
    "#title test\n"
    "#scenario\nsynopsis of the scene\n"
    "#zoom_non\n#zoom_ok\n"
    "#set_var 50 7\n#add_var 50 5\n#set_var_var 51 50\n#set_var 52 3\n#set_var 53 20\n"
    "#set_flag 20 1\n#set_flag 21 0\n"
    "#global_set_var 5 3\n#global_add_var 5 4\n#global_set_flag 700 1\n"
    "#if_var_var 50 == 51 then same\nnot_same\n#label same\n"
    "#if_var_cons 50 >= 12 then big\nnot_big\n#label big\n"
    "#if_flag_cons 20 == 1 then flagged\nnot_flagged\n#label flagged\n"
    "#if_flag_flag 20 != 21 then differ\nnot_differ\n#label differ\n"
    "#if_ver_ver 50 > 52 then v1\nnot_v1\n#label v1\n"
    "#if_ver_cons 52 != 0 then v2\nnot_v2\n#label v2\n"
    "#goto forward\nskipped_over\n#label forward\n"
    "#avr 50 51 52 53 54\n#nyo 55 50 53\n"
    "#auto\n#auto_off\n#auto\n"
    "#play 1 snd/bgm01.ogg loop\n"
    "#load back bg/b1\n#load left sc/sio_1_0\n#update 0\n"
    "one\n"
    "#add_trust 3 30\n#add_neta 1 3\n#add_day\n#add_day\n#add_day\n#add_day\n"
    "#show_day\n#show_trust 1 1 1 1\n#show_neta 1 0 1 0\n"
    // Heroine 0 from level 1 with 0 points and heroine 2 from level 2 with 0 points (the #set_var below):
    // counted point by point they end at level 3 with 6 points and level 1 with 0 points.
    "#set_var 5 2\n"
    "#add_and_show_trust 50 0 -20 0\n"
    "#add_and_show_neta 3 -2 12 0\n"
    "#erase_day\n#erase_trust\n#erase_neta\n"
    "#set_selectplace_char\n"
    "-1 x x 0 0\n-1 x x 0 0\n-1 x x 0 0\n-1 x x 0 0\n"
    "4 bg/b1.bmp sc/mat_0_1.bmp 12 1\n-1 x x 0 0\n-1 x x 0 0\n-1 x x 0 0\n"
    "-1 x x 0 0\n2 bg/b1.bmp sc/sio_1_0.bmp 7 2\n-1 x x 0 0\n-1 x x 0 0\n"
    "-1 x x 0 0\n-1 x x 0 0\n-1 x x 0 0\n-1 x x 0 0\n"
    "#set_selectplace_char_plate 2 3 0 7 1\n"
    "#load back cg/mat019_0\n#load center sc/mat_0_1\n#delete left\n"
    "#load_sp 30 10 20 ef/sp a\n#load_sp 31 5 6 ef/sp\n#delete_sp 31\n"
    "#play 2 snd/bgm02.ogg loop\n#play 3 snd/bgm03.ogg\n#stop 3\n#play 5 snd/bgm05.ogg loop\n"
    "#voice v.ogg\n"
    "two\n"
    "#text\nname\nthree\n##\n"
    "#text_nw\nname\nfour\n#\n"
    "#call scr/sub.txt\n"
    "#wait 500\n"
    "#call scr/sinario/mat_h_00_01.txt\n"
    "#exec scr/next.txt\n";

// (No later trust command: a second one would resolve a single call's leftover points by itself.)
const char* const kSub = "#set_var 60 1\nsub_text\n#end\n";
const char* const kScenario = "in_the_scenario\n#end\n";

// The views: both offered, waited for (the player engages them), withdrawn; a background passed over by
// #delete back; then the choice.
const char* const kNext =
    "#delete back\n"
    "#load back hai/room\n#delete center\n"
    "#zoom_on\n#trans_on\n#update 0\n"
    "#trans_wait\n#zoom_wait\n"
    "five\n"
    "#load center sc/mat_1_0\n#update 0\n"
    "#zoom_off\n#trans_off\n"
    "#update_nw 0\n"
    "six\n"
    "#select\nsys/o.bmp label A\nsys/o.bmp label B\n##\n"
    "#label A\nafter_a\n#label B\nafter_b\n";

enum class EWay { Play, MenuSkip, Runner };

// The record as the story means it: without the date and time of a save, and with its texts compared as
// texts (an emptied field keeps the bytes of an older text after its terminator).
template <size_t N>
void ClearAfterText(char (&field)[N]) {
    const size_t length = strnlen(field, N);
    if (length < N) std::memset(field + length, 0, N - length);
}
GameState Canonical(const GameState& live) {
    GameState s = live;
    s.saveYear = s.saveMonth = s.saveDay = s.saveHour = s.saveMinute = s.saveSecond = 0;
    ClearAfterText(s.scriptName);
    ClearAfterText(s.windowName);
    ClearAfterText(s.windowText);
    for (auto& f : s.layerFile) ClearAfterText(f);
    for (auto& f : s.channelFile) ClearAfterText(f);
    for (auto& f : s.callScript) ClearAfterText(f);
    for (auto& f : s.choicePicture) ClearAfterText(f);
    for (auto& f : s.choiceTarget) ClearAfterText(f);
    for (auto& row : s.placeBackground)
        for (auto& f : row) ClearAfterText(f);
    for (auto& row : s.placeFigure)
        for (auto& f : row) ClearAfterText(f);
    return s;
}

struct CRun {
    GameState state;
    std::string global;
    std::vector<uint8_t> marks;
};

class SkipEqualsPlayTest : public CStoryTest {
  protected:
    void WriteGame() {
        WritePicture("bg/b1.bmp", 800, 600, [](int, int) { return 0x102030u; });
        WritePicture("cg/mat019_0.bmp", 800, 600, [](int, int) { return 0x304050u; });
        WritePicture(
            "sc/mat_0_1.bmp", 200, 400, [](int, int) { return 0x506070u; }, 255);
        WritePicture(
            "sc/sio_1_0.bmp", 300, 400, [](int, int) { return 0x607080u; }, 255);
        WritePicture(
            "ef/sp.bmp", 50, 40, [](int, int) { return 0x708090u; }, 255);
        WritePicture("sys/o.bmp", 200, 90, [](int, int) { return 0x404040u; });
        WritePicture("interface/black.bmp", 800, 600, [](int, int) { return 0u; });
        // The views' pictures (the double-size sets are installed).
        WritePicture("hai/room.bmp", 800, 600, [](int, int) { return 0x203040u; });
        WritePicture("hai/rooms.bmp", 800, 600, [](int, int) { return 0x304050u; });
        WritePicture("hai_b/roomz.bmp", 1600, 1200, [](int, int) { return 0x405060u; });
        WritePicture("hai_b/roomzs.bmp", 1600, 1200, [](int, int) { return 0x506070u; });
        WritePicture(
            "sc/mat_1_0.bmp", 400, 600, [](int, int) { return 0x0000F0u; }, 255);
        WritePicture(
            "sc/mat_1_0s.bmp", 400, 600, [](int, int) { return 0xF00000u; }, 255);
        WritePicture(
            "sc_b/mat_1_0z.bmp", 800, 1200, [](int, int) { return 0x0000A0u; }, 255);
        WritePicture(
            "sc_b/mat_1_0zs.bmp", 800, 1200, [](int, int) { return 0xA00000u; }, 255);
        // The panels of the heroines and the time bar.
        std::vector<std::string> panels = {"sin_g",   "sinyou_g", "netap_p1",   "netap_p2",
                                           "netap_g", "t_bar",    "t_gassyuku", "t_nichi",
                                           "t_ji",    "t_gozen",  "t_gogo",     "t_yakan"};
        for (int i = 1; i <= 5; ++i) panels.push_back("sin_" + std::to_string(i));
        for (int i = 1; i <= 4; ++i) {
            panels.push_back("sin_name" + std::to_string(i));
            panels.push_back("netap_name" + std::to_string(i));
        }
        for (int i = 0; i <= 9; ++i) panels.push_back("t_0" + std::to_string(i));
        for (const std::string& p : panels)
            WritePicture(
                "interface/action/" + p + ".bmp", 20, 10, [](int, int) { return 0x808080u; }, 255);
        for (const char* sound :
             {"snd/bgm01.ogg", "snd/bgm02.ogg", "snd/bgm03.ogg", "snd/bgm05.ogg", "voice/v.ogg",
              "snd/sys/se01.ogg", "snd/sys/se02.ogg", "snd/sys/se03.ogg", "snd/sys/se04.ogg",
              "snd/sys/se05.ogg", "snd/sys/se06.ogg", "snd/sys/se07.ogg", "snd/sys/se09.ogg"}) {
            std::filesystem::create_directories(std::filesystem::path(sound).parent_path());
            WriteFileBytes(sound, EncodeOgg(1, kRate, MakeTone(1, kRate, kRate / 10)));
        }
        Script("scr/begin.txt", kBegin);
        Script("scr/sub.txt", kSub);
        Script("scr/sinario/mat_h_00_01.txt", kScenario);
        Script("scr/next.txt", kNext);
    }

    // One run from a new installation (nothing read, no global data) to the choice.
    CRun RunToChoice(EWay way) {
        app.reset();
        std::filesystem::remove_all("sav");
        Start();
        app->GetConfig().Record().skipCondition = way == EWay::Runner ? 2 : 1;
        Begin();
        for (int guard = 0; guard < 100 && !app->messageShowing; ++guard) Frames(1);
        EXPECT_STREQ(State().windowText, "start");
        if (way == EWay::MenuSkip) Post(wm::Command, menu::kSkipToChoice, 0, 0);
        if (way == EWay::Runner) Click(764, 468);  // the bar's skip button
        // The player: engages the views the script waits for, and reads on by clicks when playing.
        for (int guard = 0; guard < 4000 && !Story()->choiceShown; ++guard) {
            CStoryScene* s = Story();
            if (s->altWait && !s->AltViewEngaged() && !s->ViewChanging())
                Click(693, 11);
            else if (s->zoomWait && !s->ZoomViewEngaged() && !s->ViewChanging())
                Click(581, 11);
            else if (way != EWay::MenuSkip && app->messageShowing)
                Click(300, 540);
            else if (way == EWay::MenuSkip && app->messageShowing && !app->skipMode)
                Post(wm::Command, menu::kSkipToChoice, 0, 0);  // a click on a view button stopped it
            else
                Frames(1);
        }
        EXPECT_TRUE(Story()->choiceShown) << "held at " << State().scriptName << ":" << State().scriptLine;
        CRun run;
        run.state = Canonical(State());
        run.global.assign(reinterpret_cast<const char*>(Global().Bytes()), GlobalData::kSize);
        const uint8_t* marks = Story()->ReadMarks().Bytes();
        run.marks.assign(marks, marks + CReadMarks::kSize);
        return run;
    }
};

// The fields of GameState that differ, by name, for the failure message.
std::string Differences(const GameState& a, const GameState& b) {
    std::string out;
    auto field = [&](const char* name, const void* pa, const void* pb, size_t size) {
        if (std::memcmp(pa, pb, size) != 0) out += std::string(name) + " ";
    };
#define TOVEL_FIELD(f) field(#f, &a.f, &b.f, sizeof a.f)
    TOVEL_FIELD(zoomEnabled);
    TOVEL_FIELD(altViewEnabled);
    TOVEL_FIELD(zoomViewActive);
    for (int n = 0; n < GameState::kVariableCount; ++n)
        if (a.vars[n] != b.vars[n])
            out += "var" + std::to_string(n) + "(" + std::to_string(a.vars[n]) + "/" +
                   std::to_string(b.vars[n]) + ") ";
    for (int n = 0; n < GameState::kFlagCount; ++n)
        if (a.flags[n] != b.flags[n]) out += "flag" + std::to_string(n) + " ";
    TOVEL_FIELD(scriptName);
    TOVEL_FIELD(scriptLine);
    for (int n = 0; n < GameState::kLayerCount; ++n)
        if (a.layerShown[n] != b.layerShown[n] || a.layerAlpha[n] != b.layerAlpha[n] ||
            a.layerX[n] != b.layerX[n] || a.layerY[n] != b.layerY[n] ||
            std::strcmp(a.layerFile[n], b.layerFile[n]) != 0)
            out += "layer" + std::to_string(n) + " ";
    TOVEL_FIELD(channelLooping);
    TOVEL_FIELD(channelFile);
    TOVEL_FIELD(callUsed);
    TOVEL_FIELD(callScript);
    TOVEL_FIELD(callLine);
    TOVEL_FIELD(choicePending);
    TOVEL_FIELD(choicePicture);
    TOVEL_FIELD(choiceCount);
    TOVEL_FIELD(choiceToLabel);
    TOVEL_FIELD(choiceTarget);
    TOVEL_FIELD(windowName);
    TOVEL_FIELD(windowText);
    TOVEL_FIELD(placeBackground);
    TOVEL_FIELD(placeFigure);
#undef TOVEL_FIELD
    if (out.empty() && std::memcmp(&a, &b, sizeof a) != 0) out = "(bytes outside the named fields)";
    return out;
}

TEST_F(SkipEqualsPlayTest, SkippingToTheChoiceReachesWhatPlayingReaches) {
    WriteGame();
    const CRun played = RunToChoice(EWay::Play);
    // What the script does is there: the values counted point by point, the called scripts, the choice.
    EXPECT_EQ(played.state.vars[gs::VarTrustLevel(0)], 3);
    EXPECT_EQ(played.state.vars[gs::VarTrustPoints(0)], 6);
    EXPECT_EQ(played.state.vars[gs::VarTrustLevel(2)], 1);
    EXPECT_EQ(played.state.vars[gs::VarTrustPoints(2)], 0);
    EXPECT_EQ(played.state.vars[60], 1);
    EXPECT_STREQ(played.state.scriptName, "scr/next.txt");
    EXPECT_EQ(played.state.choiceCount, 2);

    for (EWay way : {EWay::MenuSkip, EWay::Runner}) {
        SCOPED_TRACE(way == EWay::MenuSkip ? "次の選択肢まで進む" : "the skip runner");
        const CRun skipped = RunToChoice(way);
        EXPECT_EQ(std::memcmp(&played.state, &skipped.state, sizeof(GameState)), 0)
            << Differences(played.state, skipped.state);
        std::string global = skipped.global;
        if (way == EWay::Runner) {
            // The runner sets event-picture flag 301 for every background it passes, whatever the picture;
            // no picture of this game stands for it.
            EXPECT_EQ(global[301], 1);
            EXPECT_EQ(played.global[301], 0);
            global[301] = 0;
        }
        std::string differ;
        for (size_t i = 0; i < global.size(); ++i)
            if (global[i] != played.global[i]) differ += std::to_string(i) + " ";
        EXPECT_EQ(differ, "") << "bytes of the global data";
        // The runner marks nothing read; skipping reads what playing reads.
        if (way == EWay::MenuSkip) {
            EXPECT_TRUE(skipped.marks == played.marks);
        }
    }
}

}  // namespace
