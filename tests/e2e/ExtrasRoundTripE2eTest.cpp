// The extras leave nothing behind, through tovel-play on the sample game at 32 and 16 bits. From the main
// menu a tour visits every extra: the guide, the event-picture viewer (next, zoom, second variant), a
// scene replay in sepia left early with "回想終了", the viewer again, the music room, the dictionary and
// the guide again; then it starts a new game. The second visits show what the first showed, and the new
// game's first frames and its record (a quick save) equal those of a run that starts a new game at once,
// with the same input timing from the click on "本編から".
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/AtomicFile.h"
#include "support/GameCopy.h"
#include "support/PlayRun.h"
#include "support/Shot.h"
#include "support/TestPlatform.h"

namespace fs = std::filesystem;

#ifdef TOVEL_DEMO_DIR

namespace {

constexpr int kFrameMs = 33;

// Global flags the tour needs: 栞's ending pictures (her gallery entry: two pictures, the first with its
// zoom and second variant), her memory "放課後の星図" (which the sample game shows in sepia) and four
// tracks of the music room.
const int kUnlocked[] = {101, 102, 484, 601, 603, 604, 605};

void WriteGlobal(const CGameCopy& game) {
    std::string global(6000, '\0');
    for (int f : kUnlocked) global[f] = 1;
    fs::create_directories(game.Path() / "sav");
    ASSERT_TRUE(WriteFileAtomically((game.Path() / "sav/global.sav").string(), global.data(), global.size()));
}

// An input script written along a clock that the visits move on.
class CInput {
  public:
    int t = 0;
    std::string text;
    CInput& At(int ms, const std::string& what) {
        text += std::to_string(ms) + " " + what + "\n";
        return *this;
    }
    CInput& Move(int ms, int x, int y) {
        return At(ms, "move " + std::to_string(x) + " " + std::to_string(y));
    }
    CInput& Click(int ms, int x, int y) {
        return At(ms, "lclick " + std::to_string(x) + " " + std::to_string(y));
    }
    CInput& Shot(int ms, const CGameCopy& game, const std::string& name) {
        return At(ms, "shot " + (game.Path() / (name + ".png")).string());
    }
};

// The logo, the warning and the title passed by clicks: the main menu takes input from 10.2 s.
void ToTheMainMenu(CInput& in) {
    in.Click(200, 400, 300).Click(2000, 400, 300).Click(6700, 400, 300);
    in.t = 10200;
}

// Main menu: left item `left` opens its column, whose item at `y` is clicked 1.2 s later.
void MainMenuItem(CInput& in, int left, int y) {
    in.Move(in.t, 150, 110 + 40 * left + 18).Move(in.t + 800, 420, y).Click(in.t + 1200, 420, y);
    in.t += 1200;
}

// The guide from the main menu's 辞典 column: its notice (shot 2.6 s in), the guide, a right click back.
void VisitGuide(CInput& in, const CGameCopy& game, const std::string& shot) {
    MainMenuItem(in, 4, 328);
    in.Shot(in.t + 2600, game, shot);
    in.At(in.t + 8500, "rclick 400 300");
    in.t += 8500 + 2500;
}

// The event-picture viewer on 栞's entry: the next picture twice (round to the first), its zoom panned to
// a corner, its second variant; a right click closes the viewer, another leaves the gallery.
void VisitViewer(CInput& in, const CGameCopy& game, const std::string& prefix) {
    MainMenuItem(in, 2, 208);
    const int t = in.t, next = 186, zoom = 308, variant = 430, buttons = 584;
    in.Move(t + 3100, 120, 165).Move(t + 4400, 290, 165).Move(t + 5100, 514, 88).Click(t + 5600, 514, 88);
    in.Shot(t + 6800, game, prefix + "picture");
    in.Move(t + 7000, next, buttons).Click(t + 7100, next, buttons).Click(t + 8400, next, buttons);
    in.Move(t + 9800, zoom, buttons).Click(t + 9900, zoom, buttons).Move(t + 10800, 799, 599);
    in.Shot(t + 10900, game, prefix + "zoom");
    in.Move(t + 11000, variant, buttons).Click(t + 11100, variant, buttons);
    in.Shot(t + 12100, game, prefix + "both");
    in.At(t + 12300, "rclick 400 300").At(t + 13500, "rclick 400 300");
    in.t = t + 13500 + 2000;
}

// The replay gallery: 栞's memory (her first page, entry 3) replayed; its first message shown in sepia,
// then "回想終了" (the bar's sixth button) and a right click back to the main menu.
void VisitReplay(CInput& in, const CGameCopy& game) {
    MainMenuItem(in, 2, 248);
    const int t = in.t;
    in.Move(t + 2500, 134, 166).Move(t + 3500, 318, 166).Move(t + 4500, 514, 162).Click(t + 6000, 514, 162);
    in.Shot(t + 9500, game, "replay");
    in.Move(t + 9800, 764, 588).Click(t + 10000, 764, 588);
    in.Shot(t + 10400, game, "left");
    in.At(t + 12500, "rclick 400 300");
    in.t = t + 12500 + 2000;
}

// The music room: the first track played, then the return button (the music fades out over a second).
void VisitMusicRoom(CInput& in) {
    MainMenuItem(in, 2, 328);
    in.Move(in.t + 4000, 100, 147).Click(in.t + 4300, 278, 550).Click(in.t + 6000, 494, 550);
    in.t += 6000 + 3000;
}

// The dictionary from the main menu's 辞典 column, left by a right click.
void VisitDictionary(CInput& in) {
    MainMenuItem(in, 4, 288);
    in.At(in.t + 2500, "rclick 400 300");
    in.t += 2500 + 2500;
}

// "本編から" clicked at `at`, then the messages read by clicks every 1.5 s up to 茉莉's second line in the
// classroom; shots of the new game's frames along the way and a quick save (F5) at the end.
const int kNewGameShots[] = {4200, 5000, 6500, 9000, 12500, 16800, 19600, 21000};
constexpr int kQuickSaveAt = 21100;
constexpr int kNewGameMs = 22500;
void NewGame(CInput& in, const CGameCopy& game, int at) {
    in.Move(at - 1200, 150, 130).Move(at - 400, 420, 170).Click(at, 420, 170);
    for (int i = 0; i < 11; ++i) in.Click(at + 4600 + 1500 * i, 400, 180);
    for (int ms : kNewGameShots) in.Shot(at + ms, game, "new" + std::to_string(ms));
    in.At(at + kQuickSaveAt, "key 116");
    in.t = at + kNewGameMs;
}

// The first time from `t` on at which a click falls on the same frame phase as one at 11.4 s.
int AlignedToFirstRun(int t) {
    constexpr int kFirst = 11400;
    return kFirst + (t - kFirst + kFrameMs - 1) / kFrameMs * kFrameMs;
}

std::vector<long long> Scenes(const CPlayResult& r) {
    std::vector<long long> ids;
    for (const auto& line : r.Events("scene")) ids.push_back(CPlayResult::IntField(line, "id"));
    return ids;
}

// Two shots the same but for at most the click-wait mark: every differing pixel lies in one 32 x 32 box.
::testing::AssertionResult SameOutsideTheMark(const CShot& a, const CShot& b) {
    int left = 800, top = 600, right = -1, bottom = -1, differ = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (a.At(x, y) != b.At(x, y)) {
                ++differ;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (differ == 0 || (right - left < 32 && bottom - top < 32)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differ << " pixels differ within (" << left << ", " << top
                                         << ")-(" << right << ", " << bottom << ")";
}

// Sepia: red at least green, green at least blue, as the filter's curve gives for every grey (a little
// slack for the 16-bit fields).
bool Sepia(int r, int g, int b) {
    return r + 4 >= g && g + 4 >= b;
}
bool Black(int r, int g, int b) {
    return r < 16 && g < 16 && b < 16;
}

class ExtrasRoundTripE2e : public ::testing::TestWithParam<int> {
  protected:
    std::vector<std::string> Options(int until) const {
        return {"--frame-ms", std::to_string(kFrameMs), "--depth", std::to_string(GetParam()),
                "--until-ms", std::to_string(until)};
    }
};

TEST_P(ExtrasRoundTripE2e, AfterEveryExtraANewGameStartsAsAFreshOne) {
    // The tour.
    CGameCopy toured(TOVEL_DEMO_DIR);
    WriteGlobal(toured);
    CInput tour;
    ToTheMainMenu(tour);
    VisitGuide(tour, toured, "notice1");
    VisitViewer(tour, toured, "viewer1");
    VisitReplay(tour, toured);
    VisitViewer(tour, toured, "viewer2");
    VisitMusicRoom(tour);
    VisitDictionary(tour);
    VisitGuide(tour, toured, "notice2");
    const int tourNewGame = AlignedToFirstRun(tour.t);
    NewGame(tour, toured, tourNewGame);
    const CPlayResult r = RunTovelPlay(toured.Path(), tour.text, Options(tour.t + 500));
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    for (const auto& box : r.Events("msgbox")) ADD_FAILURE() << "message box: " << box;
    EXPECT_EQ(Scenes(r), (std::vector<long long>{1, 2,  5, 20, 19, 5,  13, 5,  16, 3, 16,
                                                 5, 13, 5, 10, 5,  18, 5,  20, 19, 5, 3}));

    // A new game at once, with the same timing from the click on "本編から".
    CGameCopy fresh(TOVEL_DEMO_DIR);
    WriteGlobal(fresh);
    CInput first;
    ToTheMainMenu(first);
    NewGame(first, fresh, AlignedToFirstRun(11400));
    const CPlayResult f = RunTovelPlay(fresh.Path(), first.text, Options(first.t + 500));
    ASSERT_EQ(f.exitCode, 0) << f.stderrText;
    EXPECT_EQ(Scenes(f), (std::vector<long long>{1, 2, 5, 3}));

    // The replay: the memory's classroom and 栞 in sepia, over her background (not a black ground), and
    // the gallery's screen at once after "回想終了".
    const CShot replay(toured.Path() / "replay.png");
    ASSERT_TRUE(replay.Ok());
    EXPECT_GT(replay.Count(0, 0, 180, 440, Sepia), 180 * 440 * 98 / 100);
    EXPECT_LT(replay.Count(0, 0, 180, 440, Black), 180 * 440 / 20);
    EXPECT_GT(replay.Bright(0, 456, 700, 600), 200) << "its first message";

    // The second visits show what the first showed: the viewer's pictures in colour, the notice with no
    // message over it.
    for (const char* name : {"picture", "zoom", "both"}) {
        SCOPED_TRACE(name);
        const CShot one(toured.Path() / (std::string("viewer1") + name + ".png"));
        const CShot two(toured.Path() / (std::string("viewer2") + name + ".png"));
        ASSERT_TRUE(one.Ok() && two.Ok());
        EXPECT_TRUE(SameOutsideTheMark(one, two));
        EXPECT_LT(one.Count(0, 0, 800, 560, Black), 800 * 560 / 2) << "the picture, not the black ground";
    }
    const CShot notice1(toured.Path() / "notice1.png"), notice2(toured.Path() / "notice2.png");
    ASSERT_TRUE(notice1.Ok() && notice2.Ok());
    int differ = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) differ += notice1.At(x, y) != notice2.At(x, y);
    EXPECT_EQ(differ, 0);
    EXPECT_LT(notice1.Count(0, 0, 800, 600, Black), 800 * 600 / 2) << "the notice, not the black ground";

    // The new game: its frames, and its record but the date of the save.
    for (int ms : kNewGameShots) {
        SCOPED_TRACE(ms);
        const std::string name = "new" + std::to_string(ms) + ".png";
        const CShot a(toured.Path() / name), b(fresh.Path() / name);
        ASSERT_TRUE(a.Ok() && b.Ok());
        EXPECT_TRUE(SameOutsideTheMark(a, b));
    }
    const std::string saved = ReadFileBytes(toured.Path() / "sav/quick.sav");
    const std::string expected = ReadFileBytes(fresh.Path() / "sav/quick.sav");
    ASSERT_EQ(saved.size(), 312580u);
    ASSERT_EQ(expected.size(), 312580u);
    constexpr size_t kAfterTheDate = 28;
    EXPECT_TRUE(saved.compare(kAfterTheDate, std::string::npos, expected, kAfterTheDate, std::string::npos) ==
                0)
        << "the records differ";
}

INSTANTIATE_TEST_SUITE_P(Depths, ExtrasRoundTripE2e, ::testing::Values(32, 16),
                         [](const auto& info) { return "Depth" + std::to_string(info.param); });

}  // namespace

#endif  // TOVEL_DEMO_DIR
