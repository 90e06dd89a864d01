// Two playthroughs of the sample game in one folder. The first reads the story by clicks from the main
// story ("本編から"), plans the afternoon on the action screen, takes 栞's options at both choices and reads
// on through the epilogue's memories, the staff roll and 栞's notice; "sav/Read.sav" must then mark
// exactly the lines the interpreter read, and "global.sav" hold the catalogue flags of exactly the
// pictures, scenarios and music those lines name, and the roll's own music. The second starts with the
// prologue ("プロローグから"), reads its unread opening, then the conversation bar's skip button (skip
// condition 1, the default) runs through the read text, the player picks 栞 again, a second click on the
// button runs on to the action screen, the same plan is made there, and the skip stops by itself at the
// first unread line: the memory of the camp's first morning that only the prologue's players see.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Png.h"
#include "story/AssetCatalogue.h"
#include "story/GameState.h"
#include "story/StoryLayers.h"
#include "support/GameCopy.h"
#include "support/PlayRun.h"
#include "support/ReadFile.h"
#include "support/TestPlatform.h"

namespace fs = std::filesystem;

#ifdef TOVEL_DEMO_DIR

namespace {

const std::vector<std::string> kPlayOptions = {"--frame-ms", "33"};

// A click at (400, 235) takes 栞 at both choices (option 1 of three, option 1 of four) and elsewhere
// reads on.
constexpr int kPickX = 400, kPickY = 235;
// The skip button: bar button 0 at (728, 456), 72 x 24.
constexpr int kSkipX = 764, kSkipY = 468;

// Logo, warning and title clicked, the start column opened and one of its items clicked: "プロローグから"
// (y 130) or "本編から" (y 170). The story comes at about 14.7 s.
std::string ToTheStory(bool prologue) {
    const std::string y = prologue ? "130" : "170";
    return "200 lclick 400 300\n2000 lclick 400 300\n6700 lclick 400 300\n10200 move 150 130\n11000 move "
           "420 " +
           y + "\n11400 lclick 420 " + y + "\n";
}
constexpr int kStoryFrom = 15000;

// The planning block's action screen: four clicks on main item 4, one for each hour (no one is met
// there), then "decide".
std::string PlanTheAfternoon(int at) {
    std::string in = std::to_string(at) + " move 54 285\n";
    for (int i = 1; i <= 4; ++i) in += std::to_string(at + 300 * i) + " lclick 54 285\n";
    return in + std::to_string(at + 1500) + " lclick 300 426\n";
}
std::string Clicks(int from, int to, int x, int y) {
    std::string in;
    for (int t = from; t < to; t += 450)
        in += std::to_string(t) + " lclick " + std::to_string(x) + " " + std::to_string(y) + "\n";
    return in;
}

std::vector<std::string> ScriptLines(const std::string& name) {
    std::ifstream in(std::string(TOVEL_SOURCE_DIR) + "/demo/" + name, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> Fields(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> fields;
    std::string f;
    while (in >> f) fields.push_back(f);
    return fields;
}
std::string Field(const std::string& line, size_t i) {
    const auto f = Fields(line);
    return i < f.size() ? f[i] : std::string();
}

// The structure of a script as the interpreter meets it: line numbers from 1.
class CScriptModel {
  public:
    explicit CScriptModel(const std::string& name) : m_Name(name), m_Lines(ScriptLines(name)) {}
    int Count() const { return static_cast<int>(m_Lines.size()); }
    const std::string& Line(int n) const { return m_Lines.at(n - 1); }
    // The first line from `from` on that begins with `text`.
    int Find(const std::string& text, int from = 1) const {
        for (int n = from; n <= Count(); ++n)
            if (Line(n).rfind(text, 0) == 0) return n;
        ADD_FAILURE() << m_Name << ": no line " << text;
        return Count();
    }
    // The lines message, choice and synopsis blocks read (after their command, up to their closing line).
    std::set<int> Blocks() const {
        std::set<int> in;
        for (int n = 1; n <= Count(); ++n) {
            const std::string f0 = Field(Line(n), 0);
            const bool text = f0 == "#text" || f0 == "#text_nw" || f0 == "#scenario";
            if (!text && f0 != "#select") continue;
            int m = n + 1;
            for (; m <= Count(); ++m) {
                in.insert(m);
                const std::string g = Field(Line(m), 0);
                if (text ? g.rfind("#", 0) == 0 : g == "##") break;
            }
            n = m;
        }
        return in;
    }
    // The lines a jump from line `from` to #label `label` passes over; the label line it lands on is read.
    std::set<int> Jump(int from, const std::string& label) const {
        std::set<int> passed;
        for (int n = from + 1; n <= Count(); ++n) {
            if (Field(Line(n), 0) == "#label" && Field(Line(n), 1) == label) return passed;
            passed.insert(n);
        }
        ADD_FAILURE() << m_Name << ": no label " << label;
        return passed;
    }
    std::set<int> After(int line) const {
        std::set<int> rest;
        for (int n = line + 1; n <= Count(); ++n) rest.insert(n);
        return rest;
    }
    // Every line but the unread ones.
    std::set<int> ReadExcept(std::set<int> unread) const {
        for (int n : Blocks()) unread.insert(n);
        std::set<int> read;
        for (int n = 1; n <= Count(); ++n)
            if (!unread.count(n)) read.insert(n);
        return read;
    }

  private:
    std::string m_Name;
    std::vector<std::string> m_Lines;
};

std::set<int> Union(std::initializer_list<std::set<int>> sets) {
    std::set<int> all;
    for (const auto& s : sets) all.insert(s.begin(), s.end());
    return all;
}

// The catalogue flags the read lines of a script name: #load back (event pictures), #load at a character
// position (sprites), #play on channels 1-3 and 10 (music), and the script's own #end (scenarios).
std::set<int> NamedFlags(const std::string& script, const std::set<int>& read) {
    const CScriptModel model(script);
    std::set<int> flags;
    auto add = [&](ECatalogue c, const std::string& name) {
        const int flag = CAssetCatalogue::Get(c).Flag(name);
        if (flag >= 0) flags.insert(flag);
    };
    for (int n : read) {
        if (n < 1 || n > model.Count()) continue;
        const auto f = Fields(model.Line(n));
        if (f.empty()) continue;
        if (f[0] == "#load" && f.size() >= 3) {
            const std::string name = story_layers::CompletePictureName(f[2]);
            if (f[1] == "back") add(ECatalogue::EventPicture, name);
            if (f[1] == "center" || f[1] == "left" || f[1] == "right") add(ECatalogue::Sprite, name);
        } else if (f[0] == "#play" && f.size() >= 3) {
            const int ch = std::stoi(f[1]);
            if ((ch >= 1 && ch <= 3) || ch == 10) add(ECatalogue::Music, f[2]);
        } else if (f[0] == "#end") {
            add(ECatalogue::Scenario, script);
        }
    }
    return flags;
}

std::vector<long long> Scenes(const CPlayResult& r) {
    std::vector<long long> ids;
    for (const auto& line : r.Events("scene")) ids.push_back(CPlayResult::IntField(line, "id"));
    return ids;
}
// The times (ms) a channel's sound was played in the story.
std::vector<long long> Plays(const CPlayResult& r, int channel) {
    std::vector<long long> t;
    for (const auto& line : r.Events("sound"))
        if (CPlayResult::IntField(line, "ch") == channel && CPlayResult::StrField(line, "op") == "play" &&
            CPlayResult::IntField(line, "t") > kStoryFrom)
            t.push_back(CPlayResult::IntField(line, "t"));
    return t;
}
int Count(const std::vector<uint32_t>& pixels, int l, int t, int r, int b,
          const std::function<bool(int, int, int)>& f) {
    int n = 0;
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * 800 + x];
            n += f((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF) ? 1 : 0;
        }
    return n;
}

}  // namespace

TEST(SkipE2e, ASecondPlaythroughSkipsTheReadTextAndStopsAtTheFirstUnreadLine) {
    CGameCopy game(TOVEL_DEMO_DIR);
    // ---- the first playthrough: clicks until the action screen (from about 79.8 s), the plan made there,
    // clicks again until after the second choice (about 110 s), then Space through the epilogue and its
    // memories; the staff roll (from about 133 s, some 131 s long) cannot be skipped on a first
    // playthrough; 栞's notice (from about 266 s) waits for a click from about 275 s and leads to the title,
    // which ignores Space.
    constexpr int kPlanAt = 81000, kNoticeClick = 278000, kUntil = kNoticeClick + 5000;
    {
        std::string in = ToTheStory(false) + Clicks(kStoryFrom, 80000, kPickX, kPickY) +
                         PlanTheAfternoon(kPlanAt) + Clicks(kPlanAt + 2500, 113000, kPickX, kPickY);
        for (int t = 113000; t < kUntil; t += 450) in += std::to_string(t) + " key 32\n";
        in += std::to_string(kNoticeClick) + " lclick 400 300\n";
        std::vector<std::string> options = kPlayOptions;
        options.insert(options.end(), {"--until-ms", std::to_string(kUntil)});
        const CPlayResult r = RunTovelPlay(game.Path(), in, options);
        EXPECT_EQ(Scenes(r), (std::vector<long long>{1, 2, 5, 3, 17, 3, 9, 3, 7, 2}))
            << "logo, title, main menu, story, action screen, story, staff roll, story, notice, title";
        for (const auto& box : r.Events("msgbox")) ADD_FAILURE() << "message box: " << box;
        EXPECT_EQ(r.exitCode, 0);
    }
    const std::string global = game.Global();
    ASSERT_EQ(global.size(), 6000u);
    EXPECT_EQ(global[1512], 1) << "栞 helped in the afternoon";
    EXPECT_EQ(global[1502], 1) << "栞's ending";
    const CReadFile read(game);
    ASSERT_EQ(read.Size(), 2662000u);
    EXPECT_EQ(read.Scripts(),
              (std::vector<std::string>{"scr/begin.txt", "scr/sub_intro.txt", "scr/plan.txt",
                                        "scr/montage.txt", "scr/sinario/sio_h_00_01.txt", "scr/epilogue.txt",
                                        "scr/sinario/mat_h_01_01.txt", "scr/sinario/sio_h_01_01.txt",
                                        "scr/sinario/yos_h_01_01.txt", "scr/sinario/nag_h_02_01.txt",
                                        "scr/kokuti.txt"}));
    // Exactly the lines read: every line but the blocks' and those the jumps passed over.
    const CScriptModel begin("scr/begin.txt"), plan("scr/plan.txt"), montage("scr/montage.txt"),
        route("scr/sinario/sio_h_00_01.txt"), epilogue("scr/epilogue.txt");
    const int helpSio = begin.Find("#label help_sio");
    const std::set<int> beginRead = begin.ReadExcept(Union({
        begin.Jump(begin.Find("#if_flag_cons 1000 == 1 then prologue_done"), "prologue_done"),
        begin.Jump(begin.Find("#select"), "help_sio"),
        begin.Jump(begin.Find("#goto after_choice1", helpSio), "after_choice1"),
        begin.Jump(begin.Find("#if_var_cons 102 >= 2 then with_sio"), "with_sio"),
        begin.After(begin.Find("#exec scr/montage.txt")),
    }));
    // The plan: main item 4 at every hour, where no one is met: every visit is passed over.
    std::set<int> placeRows;  // the sixteen rows of each #set_selectplace_char are its data, not lines run
    for (int places = plan.Find("#set_selectplace_char"), n = 0; n < 2;
         ++n, places = plan.Find("#set_selectplace_char", places + 17))
        for (int row = places + 1; row <= places + 16; ++row) placeRows.insert(row);
    const std::set<int> planRead = plan.ReadExcept(Union({
        placeRows,
        plan.Jump(plan.Find("#if_var_cons 37 != 3 then not_mat"), "not_mat"),
        plan.Jump(plan.Find("#if_var_cons 38 != 2 then not_sio"), "not_sio"),
        plan.Jump(plan.Find("#if_var_cons 38 != 23 then not_nag_slope"), "not_nag_slope"),
        plan.Jump(plan.Find("#if_var_cons 40 != 22 then not_nag"), "not_nag"),
        plan.Jump(plan.Find("#if_var_cons 40 != 23 then not_mat_slope"), "not_mat_slope"),
        plan.Jump(plan.Find("#goto afternoon_end"), "afternoon_end"),
    }));
    // The montage: with the planned afternoon 栞's time no longer stands out from the average, so the plain
    // line is read and no memory of the afternoon.
    // The choice of 栞 calls her route; back from it, her afternoon goes on to the notice, which never
    // comes back.
    const std::set<int> montageRead = montage.ReadExcept(Union({
        montage.Jump(montage.Find("#goto hill_night"), "hill_night"),
        montage.Jump(montage.Find("#goto choose_side"), "choose_side"),
        montage.Jump(montage.Find("#select"), "side_sio"),
        montage.Jump(montage.Find("#goto story_end", montage.Find("#label side_sio")), "story_end"),
        montage.After(montage.Find("#exec scr/kokuti.txt")),
    }));
    // The epilogue: the line after #ending is passed over when the roll returns.
    const std::set<int> epilogueRead = epilogue.ReadExcept({epilogue.Find("#ending") + 1});
    EXPECT_EQ(read.Lines("scr/begin.txt"), beginRead);
    EXPECT_EQ(read.Lines("scr/plan.txt"), planRead);
    EXPECT_EQ(read.Lines("scr/montage.txt"), montageRead);
    EXPECT_EQ(read.Lines("scr/epilogue.txt"), epilogueRead);
    // 栞's route calls the epilogue and ends with its #end, which records the scenario.
    EXPECT_EQ(read.Lines("scr/sinario/sio_h_00_01.txt"), route.ReadExcept({}));
    for (const char* linear :
         {"scr/sub_intro.txt", "scr/sinario/mat_h_01_01.txt", "scr/sinario/sio_h_01_01.txt",
          "scr/sinario/yos_h_01_01.txt", "scr/sinario/nag_h_02_01.txt", "scr/kokuti.txt"})
        EXPECT_EQ(read.Lines(linear), CScriptModel(linear).ReadExcept({})) << linear;
    // The catalogue flags: those the read lines name, the staff roll's music (the roll plays it, no line
    // names it), and no other.
    std::set<int> named;
    for (const std::string& script : read.Scripts()) {
        const std::set<int> f = NamedFlags(script, read.Lines(script));
        named.insert(f.begin(), f.end());
    }
    const int rollMusic = CAssetCatalogue::Get(ECatalogue::Music).Flag("snd/bgm10.ogg");
    EXPECT_EQ(rollMusic, 610);
    EXPECT_FALSE(named.count(rollMusic)) << "no line read names the roll's music";
    std::set<int> expected = named;
    expected.insert(rollMusic);
    std::set<int> set;
    for (int f = 1; f < 700; ++f)
        if (global.at(f) == 1) set.insert(f);
    EXPECT_EQ(set, expected);
    for (const char* memory : {"scr/sinario/mat_h_01_01.txt", "scr/sinario/sio_h_01_01.txt",
                               "scr/sinario/yos_h_01_01.txt", "scr/sinario/nag_h_02_01.txt"}) {
        const int flag = CAssetCatalogue::Get(ECatalogue::Scenario).Flag(memory);
        EXPECT_GE(flag, 0) << memory;
        EXPECT_TRUE(named.count(flag)) << "the memory's scenario: " << memory;
    }
    EXPECT_TRUE(named.count(101)) << "her event picture";

    // ---- the second playthrough, with the prologue: Space reads its unread opening; from about 37 s the
    // text is read text. The skip button at 40 s; the skip stops at the first choice (about 45 s); the pick
    // at 50 s; the skip button again at 52 s runs on to the action screen, which ends the skip; the same
    // plan there, and the skip button once more on the plan's read text.
    constexpr int kFirstSkip = 40000, kPick = 50000, kSecondSkip = 52000, kPlanAgain = 60000,
                  kThirdSkip = 64000, kStopped = 84000;
    {
        std::string in = ToTheStory(true);
        for (int t = kStoryFrom; t < kFirstSkip - 500; t += 450) in += std::to_string(t) + " key 32\n";
        in += std::to_string(kFirstSkip) + " lclick " + std::to_string(kSkipX) + " " +
              std::to_string(kSkipY) + "\n";
        in += std::to_string(kFirstSkip + 1000) + " shot skipping.png\n";
        in +=
            std::to_string(kPick) + " lclick " + std::to_string(kPickX) + " " + std::to_string(kPickY) + "\n";
        in += std::to_string(kSecondSkip) + " lclick " + std::to_string(kSkipX) + " " +
              std::to_string(kSkipY) + "\n";
        in += PlanTheAfternoon(kPlanAgain);
        in += std::to_string(kThirdSkip) + " lclick " + std::to_string(kSkipX) + " " +
              std::to_string(kSkipY) + "\n";
        in += std::to_string(kStopped) + " shot stopped.png\n";
        std::vector<std::string> options = kPlayOptions;
        options.insert(options.end(), {"--until-ms", std::to_string(kStopped + 500)});
        const CPlayResult r = RunTovelPlay(game.Path(), in, options);
        EXPECT_EQ(Scenes(r), (std::vector<long long>{1, 2, 5, 3, 17, 3}));
        for (const auto& box : r.Events("msgbox")) ADD_FAILURE() << "message box: " << box;
        // The bar's click sound at the skip clicks, the pick sound at the pick.
        std::vector<long long> skips;
        for (long long t : Plays(r, 53)) skips.push_back(t / 1000);
        EXPECT_EQ(skips, (std::vector<long long>{kFirstSkip / 1000, kSecondSkip / 1000, kThirdSkip / 1000}));
        std::vector<long long> picks;
        for (long long t : Plays(r, 50)) picks.push_back(t / 1000);
        EXPECT_EQ(picks, (std::vector<long long>{kPick / 1000}));
    }
    // The skip stopped before the first unread message was passed: it was read (marked), the next line not.
    const CReadFile again(game);
    const int memory = montage.Find("夢の終わりに");
    const std::set<int> lines = again.Lines("scr/montage.txt");
    EXPECT_TRUE(lines.count(memory));
    EXPECT_FALSE(lines.count(memory + 1));
    EXPECT_FALSE(again.Lines("scr/begin.txt").count(begin.Find("#label help_mat") + 1)) << "茉莉's afternoon";
    // While skipping the skip button shows its pressed frame (pink), the others stay; at the stop the
    // message is on screen.
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(ReadPngRgb32((game.Path() / "skipping.png").string(), pixels, w, h));
    ASSERT_EQ(w * h, 800 * 600);
    auto pink = [](int r, int g, int b) { return r > 200 && g < 170 && b > 120; };
    EXPECT_GT(Count(pixels, 730, 458, 798, 478, pink), 600) << "the skip button pressed";
    EXPECT_EQ(Count(pixels, 730, 482, 798, 598, pink), 0) << "the other buttons";
    ASSERT_TRUE(ReadPngRgb32((game.Path() / "stopped.png").string(), pixels, w, h));
    EXPECT_GT(
        Count(pixels, 40, 490, 720, 540, [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; }),
        300)
        << "the memory's first line";
}

// Ctrl (or the controller's X) goes down while the story's first transition runs, before any message, and
// is held: the messages that come are skipped up to the first choice. Let go there and held again while
// the choice is on screen (no message), the pick made with it held reads on by itself to the action
// screen. The program is then closed with the key still held (by the window with its quit question, or
// by the runner's end): "confing.sav" keeps the player's skip condition, not Ctrl's 0. Keyboard at 32
// bits, controller at 16.
TEST(SkipE2e, HeldCtrlOrPadSkipsEveryMessageShownWhileHeldAndNeverReachesTheSettings) {
    for (const bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "controller X at 16 bits" : "Ctrl at 32 bits");
        CGameCopy game(TOVEL_DEMO_DIR);
        const std::string down = pad ? " pad x down\n" : " keydown 17\n";
        const std::string up = pad ? " pad x up\n" : " keyup 17\n";
        constexpr int kHold = 15300, kAtChoice = 22000, kLetGo = 22500, kHoldAgain = 23500, kPick = 24500,
                      kAtPlan = 33000, kEnd = 34000;
        std::string in = ToTheStory(false);
        in += std::to_string(kHold) + down;
        in += std::to_string(kHold + 100) + " shot held.png\n";
        in += std::to_string(kAtChoice) + " shot choice.png\n";
        in += std::to_string(kLetGo) + up;
        in += std::to_string(kHoldAgain) + down;
        in +=
            std::to_string(kPick) + " lclick " + std::to_string(kPickX) + " " + std::to_string(kPickY) + "\n";
        in += std::to_string(kPick + 300) + " shot picked.png\n";
        in += std::to_string(kAtPlan) + " shot plan.png\n";
        in += std::to_string(kEnd) + (pad ? " quit\n" : " close\n");
        std::vector<std::string> options = kPlayOptions;
        options.insert(options.end(),
                       {"--until-ms", std::to_string(kEnd + 500), "--depth", pad ? "16" : "32"});
        const CPlayResult r = RunTovelPlay(game.Path(), in, options);
        EXPECT_EQ(r.exitCode, 0) << r.stderrText;
        // No click read a message: the story went from its first transition to the action screen.
        EXPECT_EQ(Scenes(r), (std::vector<long long>{1, 2, 5, 3, 17}));
        // The choice was on screen before the key was let go (the hover sound of its option under the
        // pointer), and the pick was made at it (the pick sound), while the key was held again.
        const std::vector<long long> choiceSounds = Plays(r, 50);
        ASSERT_EQ(choiceSounds.size(), 2u);
        EXPECT_LT(choiceSounds[0], kLetGo);
        EXPECT_EQ(choiceSounds[1] / 100, kPick / 100);
        // Only the quit question, and only when the window was closed.
        const auto boxes = r.Events("msgbox");
        EXPECT_EQ(boxes.size(), pad ? 0u : 1u);
        // Read on both sides of the choice: the message before it, 栞's afternoon after it, and the walk
        // on the slope on the way to the plan.
        const CReadFile read(game);
        const CScriptModel begin("scr/begin.txt");
        EXPECT_TRUE(read.Read("scr/begin.txt", begin.Find("放課後。"))) << "the message before the choice";
        EXPECT_TRUE(read.Read("scr/begin.txt", begin.Find("#label help_sio") + 1));
        EXPECT_TRUE(read.Read("scr/begin.txt", begin.Find("七十年前の夜を")));
        EXPECT_FALSE(read.Read("scr/begin.txt", begin.Find("#label help_mat") + 1));
        // The player's condition (the default, read text only) is what the settings file holds.
        const std::string config = ReadFileBytes(game.Path() / "sav/confing.sav");
        ASSERT_EQ(config.size(), 40u);
        EXPECT_EQ(config[16], 1);
    }
}

// Skipping to the first choice with "次の選択肢まで進む" reaches what reading there by clicks reaches: the
// quick save taken at the choice (GameState, its date aside), "global.sav" and "Read.sav" are the same.
TEST(SkipE2e, SkippingToTheFirstChoiceEqualsReadingThereByClicks) {
    struct CRun {
        std::string state, global, read;
    };
    auto run = [](bool skip) {
        CGameCopy game(TOVEL_DEMO_DIR);
        constexpr int kSave = 70000;
        std::string in = ToTheStory(false);
        if (skip)
            in += "17500 menu 40005\n";
        else
            // Above the options: every click reads on, none picks.
            in += Clicks(kStoryFrom, kSave - 2000, 400, 30);
        in += std::to_string(kSave) + " shot choice.png\n";
        in += std::to_string(kSave + 100) + " key 116\n";  // F5, the quick save
        in += std::to_string(kSave + 1000) + " quit\n";
        std::vector<std::string> options = kPlayOptions;
        options.insert(options.end(), {"--until-ms", std::to_string(kSave + 1500)});
        const CPlayResult r = RunTovelPlay(game.Path(), in, options);
        EXPECT_EQ(r.exitCode, 0) << r.stderrText;
        EXPECT_EQ(Scenes(r), (std::vector<long long>{1, 2, 5, 3}));
        CRun out{ReadFileBytes(game.Path() / "sav/quick.sav"), game.Global(),
                 ReadFileBytes(game.Path() / "sav/Read.sav")};
        return out;
    };
    const CRun played = run(false), skipped = run(true);
    // Both saved at the choice, nothing picked.
    ASSERT_EQ(played.state.size(), sizeof(GameState));
    EXPECT_EQ(played.state[offsetof(GameState, choicePending)], 1);
    // The slot's used bytes and its date and time come first: the record from its view bytes on.
    constexpr size_t kStory = 28;
    ASSERT_GT(played.state.size(), kStory);
    ASSERT_EQ(played.state.size(), skipped.state.size());
    EXPECT_TRUE(played.state.compare(kStory, std::string::npos, skipped.state, kStory, std::string::npos) ==
                0);
    for (size_t i = kStory; i < played.state.size(); ++i)
        if (played.state[i] != skipped.state[i]) {
            ADD_FAILURE() << "GameState differs first at byte " << i;
            break;
        }
    EXPECT_EQ(played.global.size(), 6000u);
    EXPECT_TRUE(played.global == skipped.global);
    EXPECT_EQ(played.read.size(), 2662000u);
    EXPECT_TRUE(played.read == skipped.read);
    // Saved at the choice: the #select line is read again on loading (the choice keeps its line less one,
    // and a save without a message takes one more line back).
    int32_t line = 0;
    std::memcpy(&line, played.state.data() + offsetof(GameState, scriptLine), sizeof line);
    EXPECT_EQ(line, CScriptModel("scr/begin.txt").Find("#select") - 2);
}

#endif  // TOVEL_DEMO_DIR
