// The sample game's planning block through tovel-play: the story (skipped with Ctrl, 芳乃's afternoon)
// reaches #selectplace; on the action screen four places are chosen by clicks (the first, 茉莉, through
// "部員に会う"), one of them with a save made on the screen, the last row taken back and chosen again, and
// the plan decided. On the way the explanations of closed items stay readable under the open sub-menus. The
// story goes on with the heroine met, and global.sav holds the plates of the meetings. A second run loads the
// save made on the action screen: the story resumes after #selectplace without a plan and plans again.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/Png.h"
#include "resources/BitmapImage.h"
#include "support/GameCopy.h"
#include "support/PlayRun.h"
#include "support/Shot.h"
#include "support/TestPlatform.h"

namespace fs = std::filesystem;

#ifdef TOVEL_DEMO_DIR

namespace {

bool Bright(int r, int g, int b) {
    return r > 200 && g > 200 && b > 200;
}
bool OrangeHair(int r, int g, int b) {
    return r > 170 && g > 70 && g < 140 && b < 80;
}
bool Gold(int r, int g, int b) {
    return r > 200 && g > 160 && b < 150;
}
bool SkyBlue(int r, int, int b) {
    return b > 170 && b > r + 40;
}

// The logo and warning skipped, the title clicked, "本編から" chosen; Ctrl skips the story to the afternoon
// choice, where 芳乃 (the third option) is taken; the planning block comes at about 23.8 s.
std::string ToThePlanningBlock() {
    std::string in =
        "200 lclick 400 300\n2000 lclick 400 300\n6700 lclick 400 300\n10200 move 150 130\n"
        "11000 move 420 170\n11400 lclick 420 170\n";
    for (int t = 15000; t <= 23000; t += 500) in += std::to_string(t) + " keydown 17\n";
    // Held Ctrl skips every message shown while it is held: let go on the action screen, so that the
    // story after it is read.
    in += "22000 lclick 400 368\n25800 keyup 17\n";
    return in;
}

// Places on screen (the middle of their menu items at rest): M0 at (34, 110), M1 at (152, 110), M3 at
// (152, 190), M5 at (283, 110), 40 pixels apart.
constexpr int kMainX = 54, kSubX = 172, kTownX = 303;
int MainY(int i) {
    return 125 + 40 * i;
}
int SubY(int top, int i) {
    return top + 15 + 40 * i;
}
const std::string kDecide = "300 426";

std::string Line(int t, const std::string& verb, int x, int y) {
    return std::to_string(t) + " " + verb + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// The calendar cell of day index d, hour index s and heroine k in global.sav.
int Cell(const std::string& global, int d, int s, int k) {
    const size_t at = 2000 + 4 * static_cast<size_t>(d * 48 + s * 4 + k);
    int32_t v = 0;
    std::memcpy(&v, global.data() + at, 4);
    return v;
}

// Explanation n ("interface/action/tNNN.bmp" at 24, 382) as the shot shows it: its text pixels (bright in
// the picture) that are dark on screen, where something covers them. -1 when the picture is missing.
int HiddenTextOfExplanation(const CShot& shot, const fs::path& gameDir, int n) {
    char name[40];
    std::snprintf(name, sizeof name, "interface/action/t%03d.bmp", n);
    const fs::path cwd = fs::current_path();
    fs::current_path(gameDir);
    CBmpImage picture;
    const bool loaded = picture.Load(name);
    fs::current_path(cwd);
    if (!loaded) return -1;
    int hidden = 0, text = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const uint8_t* p = picture.Row24(y) + 3 * x;
            if (p[0] + p[1] + p[2] <= 500) continue;
            ++text;
            hidden += shot.R(24 + x, 382 + y) + shot.G(24 + x, 382 + y) + shot.B(24 + x, 382 + y) <= 400;
        }
    return text > 100 ? hidden : -1;
}

std::vector<long long> Scenes(const CPlayResult& r) {
    std::vector<long long> ids;
    for (const auto& line : r.Events("scene")) ids.push_back(CPlayResult::IntField(line, "id"));
    return ids;
}

long long FirstTime(const CPlayResult& r, const std::string& ev,
                    const std::function<bool(const std::string&)>& pred, long long after = 0) {
    for (const auto& line : r.Events(ev))
        if (CPlayResult::IntField(line, "t") >= after && pred(line)) return CPlayResult::IntField(line, "t");
    return -1;
}

class ActionE2e : public ::testing::TestWithParam<int> {};

TEST_P(ActionE2e, PlanTheAfternoonSaveOnTheScreenAndLoadItAgain) {
    const int depth = GetParam();
    const std::vector<std::string> options = {"--frame-ms",          "33",     "--depth",
                                              std::to_string(depth), "--date", "2025-03-05 09:04"};
    CGameCopy game(TOVEL_DEMO_DIR);
    const fs::path dir = game.Path();
    auto shot = [&](int t, const char* name) {
        return std::to_string(t) + " shot " + (dir / name).string() + "\n";
    };

    std::string in = ToThePlanningBlock();
    // The neta panel (main item 1), then the trust panel with the school menu (item 0).
    in += Line(25000, "move", kMainX, MainY(1)) + shot(26300, "neta.png");
    in += Line(26500, "move", kMainX, MainY(0)) + shot(27800, "trust.png");
    // 13:00 the rooftop, where 茉莉 is: her figure over the rooftop's preview.
    in += Line(28000, "move", kSubX, SubY(110, 2)) + shot(28600, "preview.png");
    // "部活動" (main item 3) rests all afternoon: its items are closed and explain why, in a line that
    // the open sub-menu leaves readable.
    in += Line(29000, "move", kMainX, MainY(3)) + Line(30000, "move", kSubX, SubY(230, 3)) +
          shot(30500, "club.png");
    // "部員に会う" → 茉莉 (the sub-menu of main item 1): her figure over the rooftop, where she is; chosen.
    in += Line(31000, "move", kMainX, MainY(1)) + Line(32000, "move", kSubX, SubY(150, 0)) +
          shot(32600, "member.png") + Line(33000, "lclick", kSubX, SubY(150, 0));
    in += Line(33500, "move", kMainX, MainY(0));
    // 14:00: the rooftop is closed in this hour (its explanation; a click does nothing); the library.
    in += Line(34500, "move", kSubX, SubY(110, 1)) + Line(34800, "move", kSubX, SubY(110, 2));
    in += shot(35100, "closed.png") + Line(35300, "lclick", kSubX, SubY(110, 2));
    in += Line(35600, "move", kSubX, SubY(110, 1)) + Line(35900, "lclick", kSubX, SubY(110, 1));
    // 15:00: the station is closed; its explanation under the open town menu. 芳乃's secret place (the
    // special places' menu, item 2).
    in += Line(36500, "move", kSubX, SubY(110, 0)) + Line(37500, "move", kTownX, SubY(110, 1)) +
          shot(38500, "town.png");
    in += Line(39000, "move", kMainX, MainY(2)) + Line(40000, "move", kSubX, SubY(190, 2));
    in += Line(40500, "lclick", kSubX, SubY(190, 2));
    // 16:00 the beach through the town menu.
    in += Line(41000, "move", kMainX, MainY(0)) + Line(42000, "move", kSubX, SubY(110, 0));
    in += Line(43000, "move", kTownX, SubY(110, 5)) + shot(43500, "submenu.png");
    in += Line(43700, "lclick", kTownX, SubY(110, 5));
    // A save from the menu bar into page 1, row 2, back to the screen.
    in += "44200 menu 40003\n45700 move 100 125\n46100 move 500 234\n46600 lclick 500 234\n";
    in += "47000 move 500 290\n47500 rclick 500 290\n";
    // The last row taken back and chosen again: 星見坂, where 茉莉 is too; then decide.
    in += Line(49000, "rclick", 600, 300);
    in += Line(49500, "move", kMainX, MainY(0)) + Line(50500, "move", kSubX, SubY(110, 0));
    in += Line(51500, "move", kTownX, SubY(110, 6)) + Line(52000, "lclick", kTownX, SubY(110, 6));
    in += "52500 move " + kDecide + "\n" + shot(53500, "decide.png") + "53700 lclick " + kDecide + "\n";
    // The story goes on: 茉莉 on the rooftop.
    for (int t = 54500; t < 59500; t += 700) in += Line(t, "lclick", 400, 180);
    in += shot(56100, "met.png") + "60000 quit\n";
    const CPlayResult first = RunTovelPlay(dir, in, options);
    ASSERT_EQ(first.exitCode, 0) << first.stderrText;
    EXPECT_TRUE(first.BoxesBesideMissingFiles().empty());
    for (const auto& box : first.Events("msgbox")) ADD_FAILURE() << "message box: " << box;
    EXPECT_EQ(Scenes(first), (std::vector<long long>{1, 2, 5, 3, 17, 3}));
    const long long planAt =
        FirstTime(first, "scene", [](const std::string& l) { return CPlayResult::IntField(l, "id") == 17; });
    const long long backAt = FirstTime(
        first, "scene", [](const std::string& l) { return CPlayResult::IntField(l, "id") == 3; }, planAt);
    ASSERT_GT(planAt, 23000);
    ASSERT_LT(planAt, 24800);
    EXPECT_GE(backAt, 53700);
    // The choices, the take-back's new choice and the decide played channel 57: six, not seven (the
    // click on the closed rooftop chose nothing).
    int chosen = 0;
    for (const auto& e : first.Events("sound"))
        if (CPlayResult::IntField(e, "ch") == 57 && CPlayResult::StrField(e, "op") == "play") ++chosen;
    EXPECT_EQ(chosen, 6);
    // The script resumed after #selectplace: its chime after the screen.
    EXPECT_GT(FirstTime(
                  first, "sound",
                  [](const std::string& l) {
                      return CPlayResult::IntField(l, "ch") == 11 &&
                             CPlayResult::StrField(l, "op") == "load" &&
                             CPlayResult::StrField(l, "file") == "snd/se/chime.ogg";
                  },
                  backAt),
              0);
    // The calendar of day 1 (index 0): 茉莉 at 13:00 plate 1, 栞 at 14:00 plate 2, 芳乃 at 15:00 plate 3,
    // 茉莉 at 16:00 plate 6 (the beach was taken back: 渚's cell keeps the fresh calendar's 8).
    const std::string global = game.Global();
    ASSERT_EQ(global.size(), 6000u);
    EXPECT_EQ(Cell(global, 0, 4, 0), 1);
    EXPECT_EQ(Cell(global, 0, 5, 1), 2);
    EXPECT_EQ(Cell(global, 0, 6, 2), 3);
    EXPECT_EQ(Cell(global, 0, 7, 0), 6);
    EXPECT_EQ(Cell(global, 0, 7, 3), 8);
    EXPECT_EQ(Cell(global, 0, 4, 1), 8);
    // Byte offsets: 茉莉 at 16:00 is word 500 + 28, bytes 2112-2115.
    EXPECT_EQ(static_cast<uint8_t>(global[2112]), 6);
    EXPECT_EQ(global[2113] | global[2114] | global[2115], 0);
    const std::string saves = ReadFileBytes(dir / "sav/savedata.sav");
    ASSERT_EQ(saves.size(), 30u * 312580u);
    EXPECT_EQ(saves[312580u * 2], 1);

    {
        CShot s(dir / "neta.png"), t(dir / "trust.png");
        ASSERT_TRUE(s.Ok() && t.Ok());
        EXPECT_GT(s.Count({576, 280, 800, 440}, Bright), 200) << "the neta panel's names";
        EXPECT_GT(t.Count({584, 280, 800, 440}, Bright), 200) << "the trust panel";
        EXPECT_GT(t.Count({152, 110, 270, 270}, Bright), 300) << "the school menu open";
    }
    {
        CShot s(dir / "preview.png");
        ASSERT_TRUE(s.Ok());
        EXPECT_GT(s.Count({322, 152, 440, 250}, SkyBlue), 3000) << "the rooftop's sky in the preview";
        EXPECT_GT(s.Count({445, 0, 595, 340}, OrangeHair), 1500) << "茉莉's figure";
    }
    {
        // The closed club activities (explanation 3) and the closed station (11), each under its open
        // sub-menu: every text pixel of the explanation shows.
        CShot club(dir / "club.png"), town(dir / "town.png");
        ASSERT_TRUE(club.Ok() && town.Ok());
        EXPECT_EQ(HiddenTextOfExplanation(club, dir, 3), 0) << "the club's explanation under its menu";
        EXPECT_GT(club.Count({152, 230, 264, 386}, [](int r, int g, int b) { return r + g + b > 250; }), 2000)
            << "the club's menu open";
        EXPECT_EQ(HiddenTextOfExplanation(town, dir, 11), 0)
            << "the station's explanation under the town menu";
        EXPECT_GT(town.Count({283, 110, 400, 386}, Bright), 600) << "the town menu open";
    }
    {
        // "部員に会う" → 茉莉 at 13:00 previews her where she is.
        CShot s(dir / "member.png");
        ASSERT_TRUE(s.Ok());
        EXPECT_GT(s.Count({322, 152, 440, 250}, SkyBlue), 3000) << "the rooftop's sky in the preview";
        EXPECT_GT(s.Count({445, 0, 595, 340}, OrangeHair), 1500) << "茉莉's figure";
    }
    {
        CShot s(dir / "closed.png");
        ASSERT_TRUE(s.Ok());
        EXPECT_GT(s.Count({24, 392, 552, 412}, Bright), 150) << "an explanation";
        // The library's preview stays (栞's); the closed rooftop shows nothing of its own.
        EXPECT_EQ(s.Count({445, 0, 595, 340}, OrangeHair), 0) << "no 茉莉 on the closed rooftop";
    }
    {
        CShot s(dir / "submenu.png"), d(dir / "decide.png");
        ASSERT_TRUE(s.Ok() && d.Ok());
        EXPECT_GT(s.Count({283, 110, 400, 390}, Bright), 600) << "the town menu";
        EXPECT_GT(s.Count({648, 50, 800, 164}, Bright), 300) << "three rows planned";
        EXPECT_LT(s.Count({648, 168, 800, 202}, Bright), 40) << "the fourth row free (a few stars)";
        EXPECT_GT(d.Count({648, 164, 800, 202}, Bright), 100) << "the fourth row planned again";
        EXPECT_GT(d.Count({280, 416, 404, 446}, Gold), 600) << "decide under the pointer";
        EXPECT_LT(d.Count({283, 110, 400, 390}, Bright), 60) << "the sub-menus closed (a few stars)";
    }
    {
        CShot s(dir / "met.png");
        ASSERT_TRUE(s.Ok());
        EXPECT_GT(s.Count({300, 50, 520, 250}, OrangeHair), 8000) << "茉莉 on the rooftop";
        EXPECT_GT(s.Count({0, 470, 800, 590}, Bright), 300) << "her words";
    }

    // Again: the main menu's load item, page 1, row 2. The story resumes after #selectplace with no plan,
    // goes back to the block's start and calls the action screen again; place 1 four times and decide.
    std::string in2 =
        "200 lclick 400 300\n2000 lclick 400 300\n6700 lclick 400 300\n10200 move 150 170\n10600 lclick 150 "
        "170\n12500 move 100 125\n13000 move 500 234\n13500 lclick 500 234\n";
    for (int t = 15000; t < 18000; t += 500) in2 += std::to_string(t) + " keydown 17\n";
    in2 += shot(19500, "again.png") + Line(19600, "move", kMainX, MainY(4));
    for (int t = 20000; t < 21600; t += 400) in2 += Line(t, "lclick", kMainX, MainY(4));
    in2 += "22000 lclick " + kDecide + "\n23500 quit\n";
    const CPlayResult second = RunTovelPlay(dir, in2, options);
    ASSERT_EQ(second.exitCode, 0) << second.stderrText;
    EXPECT_TRUE(second.BoxesBesideMissingFiles().empty());
    const std::vector<long long> scenes = Scenes(second);
    EXPECT_EQ(scenes, (std::vector<long long>{1, 2, 5, 3, 17, 3}));
    CShot again(dir / "again.png");
    ASSERT_TRUE(again.Ok());
    EXPECT_GT(again.Count({34, 110, 150, 310}, Bright), 400) << "the main menu of the action screen";
    EXPECT_LT(again.Count({648, 50, 800, 202}, Bright), 60) << "a new plan (a few stars)";
    // Place 1 has no meetings: the cells of the first run stay.
    const std::string global2 = game.Global();
    EXPECT_EQ(Cell(global2, 0, 4, 0), 1);
    EXPECT_EQ(Cell(global2, 0, 7, 0), 6);

    // Keep the pictures for a look.
    const fs::path keep = fs::path(TOVEL_BINARY_DIR) / "action-shots" / std::to_string(depth);
    fs::create_directories(keep);
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".png")
            fs::copy_file(entry.path(), keep / entry.path().filename(), fs::copy_options::overwrite_existing);
}

INSTANTIATE_TEST_SUITE_P(Depths, ActionE2e, ::testing::Values(32, 16));

}  // namespace

#endif
