// Round trips from the story of the sample game through tovel-play: every overlay and screen that a story
// page opens is left by one of its ways out, and the page afterwards must be the page that a run which
// never left shows at the same moment, pixel for pixel outside the click-wait mark (it turns on its own
// clock). Each row also shows that it did open what it names (the log's overlay, scene, sound and menu
// events, or a frame in between that differs from the page).
//
// The pages are saved once by a run through the story (a save holds no pixels, so one run serves both
// depths): each run of the table puts one as sav/quick.sav and loads it with F9 at the title. Rows share a
// run where they follow one another on the same page, each in a slot of its own; a row that leaves
// something behind also spoils the rows after it in its run, and their failure says that their page
// already differed when they began.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "support/GameCopy.h"
#include "support/PlayRun.h"
#include "support/Shot.h"
#include "support/TestPlatform.h"

namespace fs = std::filesystem;

#ifdef TOVEL_DEMO_DIR

namespace {

// The click-wait mark: one 32 x 32 frame at (678, 558).
const CRect kMark{678, 558, 710, 590};
// Where the pointer rests between rows: over the picture, on no button, link or choice.
const std::string kRest = "move 400 300";
constexpr size_t kRecord = 312580;  // a save record

// ---- the pages

struct CPages {
    std::string voice, link, plan;  // save records
};

// Logo, warning and title clicked, "本編から"; nine clicks every 1.5 s from 16 s reach the classroom's first
// line, just before 茉莉's voiced greeting (saved into page 1, row 2: a load brings back no voice, so the
// bar's rows read the greeting after the load), four more her "何がって、彗星だよ！ミナセ彗星！" waiting at
// its marker, with the dictionary link "彗星" (row 3); Ctrl then skips to the afternoon choice (芳乃) and
// on to the action screen, where F5 saves.
const CPages& Pages() {
    static const CPages pages = [] {
        CPages p;
        CGameCopy game(TOVEL_DEMO_DIR);
        std::string in =
            "200 lclick 400 300\n2000 lclick 400 300\n6700 lclick 400 300\n10200 move 150 130\n"
            "11000 move 420 170\n11400 lclick 420 170\n";
        for (int i = 0; i < 9; ++i) in += std::to_string(16000 + 1500 * i) + " lclick 400 180\n";
        in += "29500 menu 40003\n31000 move 100 125\n31400 move 500 234\n31900 lclick 500 234\n";
        in += "32500 rclick 500 560\n";
        for (int t : {33500, 35000, 36500, 38000}) in += std::to_string(t) + " lclick 400 180\n";
        in += "39500 menu 40003\n41000 move 100 125\n41400 move 500 290\n41900 lclick 500 290\n";
        in += "42500 rclick 500 560\n";
        for (int t = 44000; t <= 55000; t += 500) in += std::to_string(t) + " keydown 17\n";
        in += "51000 lclick 400 368\n55500 keyup 17\n57000 key 116\n57500 quit\n";
        const CPlayResult r = RunTovelPlay(game.Path(), in, {"--frame-ms", "33"});
        EXPECT_EQ(r.exitCode, 0) << r.stderrText;
        const std::string slots = ReadFileBytes(game.Path() / "sav/savedata.sav");
        if (slots.size() >= 4 * kRecord) {
            p.voice = slots.substr(2 * kRecord, kRecord);
            p.link = slots.substr(3 * kRecord, kRecord);
        }
        p.plan = ReadFileBytes(game.Path() / "sav/quick.sav");
        return p;
    }();
    return pages;
}

// F9 at the title (from 3.5 s) loads the page; it stands still from `from`.
struct CPage {
    const char* name;
    const std::string& (*record)();
    std::string then;  // input after the load
    int from;
};
const std::string& VoiceRecord() {
    return Pages().voice;
}
const std::string& LinkRecord() {
    return Pages().link;
}
const std::string kFromTheTitle = "200 lclick 400 300\n2000 lclick 400 300\n4500 key 120\n";

// ---- the rows

struct CStep {
    int t;  // in the row's slot
    std::string what;
};

// A check of the run's log over one row's slot [from, to).
using CLogCheck = std::function<void(const CPlayResult&, long long from, long long to)>;

struct CRow {
    const char* name;
    std::vector<CStep> steps;
    int openAt;  // a moment when what the row opened is on screen (it must differ from the page), or -1
    CLogCheck check;
};

struct CGroup {
    const char* name;
    int slot;  // ms a row has, from its first step until its frame is compared
    std::vector<CRow> rows;
};

long long T(const std::string& line) {
    return CPlayResult::IntField(line, "t");
}

std::vector<std::string> Within(const CPlayResult& r, const std::string& ev, long long from, long long to) {
    std::vector<std::string> out;
    for (const auto& line : r.Events(ev))
        if (T(line) >= from && T(line) < to) out.push_back(line);
    return out;
}

// Each of the overlays opened and closed again within the slot (the system menu is traced as closed only
// after a slot screen it opened has closed).
CLogCheck Overlays(std::vector<std::string> names) {
    return [names](const CPlayResult& r, long long from, long long to) {
        for (const std::string& which : names) {
            std::vector<long long> states;
            for (const auto& line : Within(r, "overlay", from, to))
                if (CPlayResult::StrField(line, "which") == which)
                    states.push_back(CPlayResult::IntField(line, "open"));
            EXPECT_EQ(states, (std::vector<long long>{1, 0})) << which << " opened and closed";
        }
    };
}

// The scenes entered within the slot.
CLogCheck Scenes(std::vector<long long> expected) {
    return [expected](const CPlayResult& r, long long from, long long to) {
        std::vector<long long> ids;
        for (const auto& line : Within(r, "scene", from, to))
            ids.push_back(CPlayResult::IntField(line, "id"));
        EXPECT_EQ(ids, expected) << "scenes";
    };
}

// A sound event of the slot whose file contains `file`.
CLogCheck Sound(std::string op, std::string file) {
    return [op, file](const CPlayResult& r, long long from, long long to) {
        int n = 0;
        for (const auto& line : Within(r, "sound", from, to))
            n += CPlayResult::StrField(line, "op") == op &&
                 CPlayResult::StrField(line, "file").find(file) != std::string::npos;
        EXPECT_GT(n, 0) << op << " " << file;
    };
}

// The menu bar's enable states at the end of the slot are the story's: every item on.
CLogCheck MenuAsBefore() {
    return [](const CPlayResult& r, long long from, long long to) {
        std::string before, after, seen;
        for (const auto& line : r.Events("menu")) {
            if (T(line) < from) before = CPlayResult::StrField(line, "enabled");
            if (T(line) < to) after = CPlayResult::StrField(line, "enabled");
            if (T(line) >= from && T(line) < to) seen += " " + CPlayResult::StrField(line, "enabled");
        }
        EXPECT_EQ(after, "1111111") << "the story's menu bar after the round trip (before: " << before
                                    << ", in the slot:" << seen << ")";
    };
}

// Row i's slot: [from + i × slot, from + (i + 1) × slot); the pointer comes to rest 1.5 s before its end
// and the frame is taken 0.3 s before it.
int SlotStart(const CPage& page, const CGroup& g, size_t i) {
    return page.from + static_cast<int>(i * g.slot);
}
int ShotTime(const CPage& page, const CGroup& g, size_t i) {
    return SlotStart(page, g, i + 1) - 300;
}

std::string Shot(const fs::path& dir, const std::string& name, int t) {
    return std::to_string(t) + " shot " + (dir / (name + ".png")).string() + "\n";
}

// The pixels outside the mark that differ between two shots.
int Differing(const CShot& a, const CShot& b) {
    int n = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            n += !(x >= kMark.left && x < kMark.right && y >= kMark.top && y < kMark.bottom) &&
                 a.At(x, y) != b.At(x, y);
    return n;
}

std::vector<std::string> Options(int depth) {
    return {"--frame-ms", "33", "--depth", std::to_string(depth)};
}

// A game folder with the page's record as its quick save.
void PutPage(const CGameCopy& game, const CPage& page) {
    ASSERT_EQ(page.record().size(), kRecord) << page.name << ": the page was not saved";
    fs::create_directories(game.Path() / "sav");
    WriteFileBytes(game.Path() / "sav/quick.sav", page.record());
}

// The never-left run of a page: its frames at the moments every group compares.
void NeverLeft(const CPage& page, const std::vector<CGroup>& groups, int depth, const fs::path& shots) {
    CGameCopy game(TOVEL_DEMO_DIR);
    PutPage(game, page);
    std::string in = kFromTheTitle + page.then + std::to_string(page.from - 1500) + " " + kRest + "\n";
    int end = 0;
    for (const CGroup& g : groups)
        for (size_t i = 0; i < g.rows.size(); ++i) {
            in += Shot(shots, std::string(g.name) + "-" + std::to_string(i), ShotTime(page, g, i));
            end = std::max(end, ShotTime(page, g, i));
        }
    in += std::to_string(end + 200) + " quit\n";
    const CPlayResult r = RunTovelPlay(game.Path(), in, Options(depth));
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
}

// One run of a group's rows, compared with the never-left frames in `shots`.
void RunGroup(const CPage& page, const CGroup& g, int depth, const fs::path& shots) {
    CGameCopy game(TOVEL_DEMO_DIR);
    PutPage(game, page);
    const fs::path dir = game.Path();
    std::string in = kFromTheTitle + page.then + std::to_string(page.from - 1500) + " " + kRest + "\n";
    for (size_t i = 0; i < g.rows.size(); ++i) {
        const int start = SlotStart(page, g, i);
        for (const CStep& s : g.rows[i].steps) in += std::to_string(start + s.t) + " " + s.what + "\n";
        if (g.rows[i].openAt >= 0) in += Shot(dir, "open-" + std::to_string(i), start + g.rows[i].openAt);
        in += std::to_string(SlotStart(page, g, i + 1) - 1500) + " " + kRest + "\n";
        in += Shot(dir, "after-" + std::to_string(i), ShotTime(page, g, i));
    }
    in += std::to_string(ShotTime(page, g, g.rows.size() - 1) + 200) + " quit\n";
    const CPlayResult r = RunTovelPlay(dir, in, Options(depth));
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_TRUE(r.BoxesBesideMissingFiles().empty());

    bool clean = true;  // the page was the never-left run's when the row began
    for (size_t i = 0; i < g.rows.size(); ++i) {
        const CRow& row = g.rows[i];
        SCOPED_TRACE(std::string(g.name) + ", row \"" + row.name + "\" at " + std::to_string(depth) +
                     " bits");
        const CShot after(dir / ("after-" + std::to_string(i) + ".png")),
            never(shots / (std::string(g.name) + "-" + std::to_string(i) + ".png"));
        ASSERT_TRUE(after.Ok() && never.Ok());
        if (row.openAt >= 0) {
            const CShot open(dir / ("open-" + std::to_string(i) + ".png"));
            ASSERT_TRUE(open.Ok());
            EXPECT_GT(Differing(open, never), 200) << "what the row opens is on screen";
        }
        if (row.check) row.check(r, SlotStart(page, g, i), SlotStart(page, g, i + 1));
        const int differing = Differing(after, never);
        EXPECT_EQ(differing, 0) << "pixels that differ from the never-left run after returning"
                                << (clean ? "" : " (the page already differed when the row began)");
        clean = differing == 0;
    }
    // Keep the pictures for a look.
    const fs::path keep = fs::path(TOVEL_BINARY_DIR) / "roundtrip-shots" / std::to_string(depth) / g.name;
    fs::create_directories(keep);
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".png")
            fs::copy_file(entry.path(), keep / entry.path().filename(), fs::copy_options::overwrite_existing);
}

// The slot screens' page column: page 1 at (100, 125), "戻る" (item 5) at (100, 405); a slot row at
// (500, 234). The system menu's items at x 150: load 130, save 170, setup 210, resume 250, quit 290; the
// quit column's resume at (420, 288). Setup's OK at (740, 425), Cancel at (740, 385).
std::vector<CStep> SystemMenuThen(int x, int y) {
    return {{0, "key 27"},
            {1000, "move " + std::to_string(x) + " " + std::to_string(y)},
            {1300, "lclick " + std::to_string(x) + " " + std::to_string(y)}};
}
std::vector<CStep> Plus(std::vector<CStep> a, const std::vector<CStep>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
std::vector<CStep> Setup(const char* button) {
    return Plus(SystemMenuThen(150, 210), {{3200, std::string("move ") + button},
                                           {3500, std::string("lclick ") + button},
                                           {5200, "move 150 250"},
                                           {5500, "lclick 150 250"}});
}

// The link "彗星" in the first row of the message: units 6-7 at 22 pixels from x 60.
const std::string kLink = "214 508";

const std::vector<CGroup>& LinkPageGroups() {
    static const std::vector<CGroup> groups = {
        {"slots-and-keys",
         7000,
         {
             {"save screen from the menu bar, right click",
              {{0, "menu 40003"}, {2500, "rclick 400 300"}},
              1800,
              Overlays({"save"})},
             {"save screen from the system menu, 戻る",
              Plus(SystemMenuThen(150, 170), {{3500, "move 100 405"}, {4000, "lclick 100 405"}}), 3000,
              Overlays({"sysmenu", "save"})},
             {"save screen, a slot saved, then 戻る",
              {{0, "menu 40003"},
               {1500, "move 100 125"},
               {1900, "move 500 234"},
               {2400, "lclick 500 234"},
               {3400, "move 100 405"},
               {3800, "lclick 100 405"}},
              3000,
              Overlays({"save"})},
             {"load screen from the menu bar, right click",
              {{0, "menu 40004"}, {2500, "rclick 400 300"}},
              1800,
              Overlays({"load"})},
             {"load screen from the system menu, 戻る",
              Plus(SystemMenuThen(150, 130), {{3500, "move 100 405"}, {4000, "lclick 100 405"}}), 3000,
              Overlays({"sysmenu", "load"})},
             {"F5, then F9", {{0, "key 116"}, {1000, "key 120"}}, -1, Scenes({3})},
             {"F11 twice", {{0, "key 122"}, {2000, "key 122"}}, -1, MenuAsBefore()},
         }},
        {"system-menu",
         8000,
         {
             {"system menu, ゲームを再開する", SystemMenuThen(150, 250), 900, Overlays({"sysmenu"})},
             {"system menu, the quit column's ゲームを再開する",
              {{0, "key 27"}, {1000, "move 150 290"}, {2200, "move 420 288"}, {3000, "lclick 420 288"}},
              2600,
              Overlays({"sysmenu"})},
             {"system menu, right click",
              {{0, "key 27"}, {1500, "rclick 400 300"}},
              1000,
              Overlays({"sysmenu"})},
             {"setup from the system menu, OK", Setup("740 425"), 3000, Overlays({"sysmenu", "setup"})},
             {"setup from the system menu, Cancel", Setup("740 385"), 3000, Overlays({"sysmenu", "setup"})},
         }},
        {"dictionary-and-guide",
         10000,
         {
             {"dictionary from a link, leave button",
              {{0, "move " + kLink},
               {300, "lclick " + kLink},
               {3500, "move 216 436"},
               {4000, "lclick 216 436"}},
              3000,
              Scenes({18, 3})},
             {"dictionary from a link, right click",
              {{0, "move " + kLink}, {300, "lclick " + kLink}, {3500, "rclick 400 300"}},
              3000,
              Scenes({18, 3})},
             {"guide from the dictionary's link icon, leave button",
              {{0, "move " + kLink},
               {300, "lclick " + kLink},
               {3000, "move 710 100"},
               {3300, "lclick 710 100"},
               {6000, "move 216 436"},
               {6300, "lclick 216 436"}},
              5500,
              Scenes({18, 19, 3})},
             {"guide from the dictionary's link icon, right click",
              {{0, "move " + kLink},
               {300, "lclick " + kLink},
               {3000, "move 710 100"},
               {3300, "lclick 710 100"},
               {6000, "rclick 400 300"}},
              5500,
              Scenes({18, 19, 3})},
         }},
    };
    return groups;
}

// The conversation bar: buttons at x 728-800, y 456 + 24 i (skip, auto, voice, back, forward, menu).
const std::vector<CGroup>& VoicePageGroups() {
    static const std::vector<CGroup> groups = {
        {"conversation-bar",
         4000,
         {
             {"voice replay", {{0, "move 764 516"}, {300, "lclick 764 516"}}, -1, Sound("load", "mat_0001")},
             {"auto on, auto off",
              {{0, "move 764 492"}, {300, "lclick 764 492"}, {900, "lclick 764 492"}},
              600,
              nullptr},
             {"backlog back, then forward",
              {{0, "move 764 540"},
               {300, "lclick 764 540"},
               {1200, "move 764 564"},
               {1500, "lclick 764 564"}},
              1000,
              nullptr},
             // With the default skip condition (read text only) on a first playthrough, the button starts
             // nothing here: pressed twice, it must leave the page and its own frame as they were.
             {"skip pressed twice",
              {{0, "move 764 468"}, {300, "lclick 764 468"}, {400, "lclick 764 468"}},
              -1,
              nullptr},
             {"menu button, then right click",
              {{0, "move 764 588"}, {300, "lclick 764 588"}, {2000, "rclick 400 300"}},
              1500,
              Overlays({"sysmenu"})},
         }},
    };
    return groups;
}

const CPage kLinkPage{"link", LinkRecord, "", 7500};
// A click after the load reads 茉莉's greeting, with its voice.
const CPage kVoicePage{"voice", VoiceRecord, "6500 lclick 400 180\n", 9500};

class RoundTripE2e : public ::testing::TestWithParam<int> {};

TEST_P(RoundTripE2e, OverlaysScreensAndKeysFromAStoryPage) {
    const int depth = GetParam();
    CTempDir shots;
    NeverLeft(kLinkPage, LinkPageGroups(), depth, shots.Path());
    for (const CGroup& g : LinkPageGroups()) RunGroup(kLinkPage, g, depth, shots.Path());
}

TEST_P(RoundTripE2e, TheConversationBarsButtons) {
    const int depth = GetParam();
    CTempDir shots;
    NeverLeft(kVoicePage, VoicePageGroups(), depth, shots.Path());
    for (const CGroup& g : VoicePageGroups()) RunGroup(kVoicePage, g, depth, shots.Path());
}

// The action screen cannot be left without deciding: its row compares the story's first page after
// "決定" with the same page as a load rebuilds it from the save of that moment (F5, then F9, which starts
// the story scene afresh with nothing of the screen before it), each 3 s after the story came back. The
// plan: "部屋で休む" for the first three hours, the library (the school menu's first place) for the last,
// decided at once, while the sub-menus still fade.
TEST_P(RoundTripE2e, TheActionScreensDecide) {
    const int depth = GetParam();
    CGameCopy game(TOVEL_DEMO_DIR);
    const fs::path dir = game.Path();
    fs::create_directories(dir / "sav");
    ASSERT_EQ(Pages().plan.size(), kRecord);
    WriteFileBytes(dir / "sav/quick.sav", Pages().plan);
    std::string in = kFromTheTitle + "7000 move 54 285\n7300 lclick 54 285\n7600 lclick 54 285\n";
    in += "7900 lclick 54 285\n8200 move 54 125\n9000 move 172 165\n9500 lclick 172 165\n";
    in += "9800 lclick 300 426\n";  // decide
    in += "12800 " + kRest + "\n" + Shot(dir, "decided", 12800);
    in += "13000 key 116\n13500 key 120\n" + Shot(dir, "loaded", 16500) + "16700 quit\n";
    const CPlayResult r = RunTovelPlay(dir, in, Options(depth));
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    std::vector<std::pair<long long, long long>> scenes;
    for (const auto& line : r.Events("scene"))
        scenes.emplace_back(T(line), CPlayResult::IntField(line, "id"));
    // Logo, title, the story loaded (which plans again), the action screen, the story, the story loaded.
    ASSERT_EQ(scenes.size(), 6u);
    EXPECT_EQ(scenes[3].second, 17);
    EXPECT_EQ(scenes[4].second, 3);
    EXPECT_EQ(scenes[5].second, 3);
    EXPECT_NEAR(scenes[4].first, 9800, 400) << "decided";
    EXPECT_NEAR(scenes[5].first, 13500, 100) << "loaded";
    const CShot decided(dir / "decided.png"), loaded(dir / "loaded.png");
    ASSERT_TRUE(decided.Ok() && loaded.Ok());
    EXPECT_EQ(Differing(decided, loaded), 0) << "the story after 決定 at " << depth << " bits";
    const fs::path keep = fs::path(TOVEL_BINARY_DIR) / "roundtrip-shots" / std::to_string(depth) / "action";
    fs::create_directories(keep);
    for (const char* name : {"decided.png", "loaded.png"})
        fs::copy_file(dir / name, keep / name, fs::copy_options::overwrite_existing);
}

INSTANTIATE_TEST_SUITE_P(Depths, RoundTripE2e, ::testing::Values(32, 16));

}  // namespace

#endif
