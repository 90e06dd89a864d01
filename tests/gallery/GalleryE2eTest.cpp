// The picture galleries through tovel-play on the sample game: with a fresh "sav" the event-picture
// gallery shows only locked entries; after the story was played once (栞's ending) her entries are
// unlocked, the viewer opens, steps, zooms, pans and shows the second variant, a right click closes it
// and another returns to the main menu; the swimsuit gallery steps through her costumes. At 32 and 16
// bits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/Png.h"
#include "support/GameCopy.h"
#include "support/PlayRun.h"
#include "support/Shot.h"
#include "support/TestPlatform.h"

namespace fs = std::filesystem;

#ifdef TOVEL_DEMO_DIR

namespace {

const std::vector<std::string> kPlayOptions = {"--frame-ms", "33"};

// Grid entry e's thumbnail (96 x 72) on the screen.
CRect Entry(int e) {
    const int x = 466 + 104 * (e % 3), y = 52 + 80 * (e / 3);
    return {x, y, x + 96, y + 72};
}
// The viewer's buttons: previous, next, zoom, second variant, close.
int ButtonX(int b) {
    return 8 + 122 * b + 56;
}
constexpr int kButtonY = 584;
// The picture above the buttons.
const CRect kPicture{0, 0, 800, 560};

std::vector<long long> Scenes(const CPlayResult& r) {
    std::vector<long long> ids;
    for (const auto& line : r.Events("scene")) ids.push_back(CPlayResult::IntField(line, "id"));
    return ids;
}

// From the logo to the main menu, then "おまけ" and its item `extra` (0 the event pictures, 2 the
// costumes): the gallery comes at about 11.4 s.
std::string ToTheGallery(int extra) {
    const int y = 190 + 40 * extra + 15;
    return "200 lclick 400 300\n2000 lclick 400 300\n6700 lclick 400 300\n10200 move 120 190\n"
           "11000 move 400 " +
           std::to_string(y) + "\n11400 lclick 400 " + std::to_string(y) + "\n";
}

// The heroines' column item h and the page item p of heroine h.
std::string Hover(int t, int x, int y) {
    return std::to_string(t) + " move " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
std::string Click(int t, int x, int y) {
    return std::to_string(t) + " lclick " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
std::string Shot(int t, const std::string& name) {
    return std::to_string(t) + " shot " + name + "\n";
}

// The planning block before the night: the action screen comes up and "部屋で休む" (its last item) is
// chosen for the four hours, then decided.
std::string PlanTheAfternoon(int at) {
    std::string in = Hover(at, 54, 285);
    for (int i = 1; i <= 4; ++i) in += Click(at + 300 * i, 54, 285);
    return in + Click(at + 1500, 300, 426);
}

// Plays the story once with Ctrl held, helping 栞 (heroine 1) in the afternoon and choosing her at night:
// option 1 of the three, then of the four (option i of n at y = (i + 1) * 445 / (n + 1) + 11, 48 high).
// Between the choices the planning block opens the action screen; the epilogue ends in the staff roll,
// which a first playthrough cannot skip, and her afternoon adds the notice screen, which waits for a click
// before the title.
void PlayTheStoryForHeroine1(const CGameCopy& game) {
    constexpr int kFirstPick = 22000;     // on screen from about 19.2 s
    constexpr int kPlanAt = 25800;        // the action screen from about 24.7 s
    constexpr int kSecondPick = 36500;    // on screen from about 34.5 s
    constexpr int kNoticeClick = 184500;  // the notice (from about 171.2 s) waits for it from about 182.7 s
    constexpr int kUntil = kNoticeClick + 4500;  // the title about 3 s after the click
    std::string in =
        "200 lclick 400 300\n2000 lclick 400 300\n6700 lclick 400 300\n10200 move 150 130\n"
        "11000 move 420 170\n11400 lclick 420 170\n";
    for (int t = 15000; t < kUntil - 1000; t += 500) in += std::to_string(t) + " keydown 17\n";
    in += Click(kFirstPick, 400, 2 * 445 / 4 + 11 + 24);
    in += PlanTheAfternoon(kPlanAt);
    in += Click(kSecondPick, 400, 2 * 445 / 5 + 11 + 24);
    in += Click(kNoticeClick, 400, 300);
    std::vector<std::string> options = kPlayOptions;
    options.insert(options.end(), {"--until-ms", std::to_string(kUntil)});
    const CPlayResult r = RunTovelPlay(game.Path(), in, options);
    ASSERT_EQ(Scenes(r), (std::vector<long long>{1, 2, 5, 3, 17, 3, 9, 3, 7, 2}))
        << "logo, title, main menu, story, action screen, story, staff roll, story, notice, title\n"
        << r.stderrText;
    ASSERT_TRUE(r.Events("msgbox").empty());
    const std::string global = game.Global();
    ASSERT_EQ(global.size(), 6000u);
    ASSERT_EQ(global[1502], 1) << "栞's ending";
    ASSERT_EQ(global[101], 1) << "cg/sio200_0.bmp";
    ASSERT_EQ(global[102], 1) << "cg/sio200_1h.bmp";
}

TEST(GalleryE2e, WithAFreshSavTheEventPictureGalleryShowsOnlyLockedEntries) {
    for (const char* depth : {"32", "16"}) {
        SCOPED_TRACE(std::string("depth ") + depth);
        CGameCopy game(TOVEL_DEMO_DIR);
        std::string in = ToTheGallery(0) + Hover(14500, 120, 125) + Hover(15800, 290, 125) +
                         Hover(16200, 618, 88) + Shot(16500, "fresh.png") + Click(16700, 618, 88) +
                         Shot(17500, "fresh2.png") + std::to_string(17600) + " rclick 400 300\n";
        std::vector<std::string> options = kPlayOptions;
        options.insert(options.end(), {"--until-ms", "19000", "--depth", depth});
        const CPlayResult r = RunTovelPlay(game.Path(), in, options);
        EXPECT_EQ(Scenes(r), (std::vector<long long>{1, 2, 5, 13, 5})) << r.stderrText;
        EXPECT_TRUE(r.Events("msgbox").empty());
        const CShot shot(game.Path() / "fresh.png"), after(game.Path() / "fresh2.png");
        ASSERT_TRUE(shot.Ok() && after.Ok());
        // Every entry shows the same locked card, under the pointer too (entry 1); the click opened nothing.
        // (The page items' translucent frame reaches over the left edge of entries 0 and 3.)
        for (int e = 2; e < 15; ++e) {
            if (e == 3) continue;
            EXPECT_LT(shot.Difference(Entry(1), shot, Entry(e)), 1.0) << e;
        }
        EXPECT_LT(shot.Difference({500, 52, 562, 124}, shot, {604, 52, 666, 124}), 1.0)
            << "entry 0's right part";
        EXPECT_LT(shot.Difference(kPicture, after, kPicture), 1.0);
        // The locked card is dark blue with its faint star.
        EXPECT_GT(shot.Count(Entry(4), [](int r, int, int b) { return b > r + 15 && r < 90; }), 5000);
    }
}

TEST(GalleryE2e, AfterOnePlaythroughTheShownPicturesAreUnlockedAndTheViewerWorks) {
    CGameCopy played(TOVEL_DEMO_DIR);
    PlayTheStoryForHeroine1(played);
    if (HasFatalFailure()) return;
    for (const char* depth : {"32", "16"}) {
        SCOPED_TRACE(std::string("depth ") + depth);
        CGameCopy game(TOVEL_DEMO_DIR);
        fs::create_directories(game.Path() / "sav");
        fs::copy_file(played.Path() / "sav/global.sav", game.Path() / "sav/global.sav");
        const int next = ButtonX(1), zoom = ButtonX(2), variant = ButtonX(3);
        std::string in = ToTheGallery(0) + Hover(14500, 120, 165) + Hover(15800, 290, 165) +
                         Hover(16500, 514, 88) + Shot(16800, "grid.png") + Click(17000, 514, 88) +
                         Shot(18200, "viewer0.png") + Hover(18400, next, kButtonY) +
                         Click(18500, next, kButtonY) + Shot(19600, "viewer1.png") +
                         Click(19800, next, kButtonY) + Shot(21000, "viewer2.png") +
                         Hover(21200, zoom, kButtonY) + Click(21300, zoom, kButtonY) + Hover(22200, 0, 0) +
                         Shot(22300, "zoom00.png") + Hover(22500, 799, 599) + Shot(22600, "zoom99.png") +
                         Hover(22700, variant, kButtonY) + Click(22800, variant, kButtonY) +
                         Shot(23800, "both.png") + "24000 rclick 400 300\n" + Hover(24900, 400, 300) +
                         Shot(25000, "closed.png") + "25200 rclick 400 300\n" + Shot(26500, "menu.png");
        std::vector<std::string> options = kPlayOptions;
        options.insert(options.end(), {"--until-ms", "27000", "--depth", depth});
        const CPlayResult r = RunTovelPlay(game.Path(), in, options);
        EXPECT_EQ(Scenes(r), (std::vector<long long>{1, 2, 5, 13, 5})) << r.stderrText;
        EXPECT_TRUE(r.Events("msgbox").empty());
        std::map<std::string, CShot> shots;
        for (const char* name :
             {"grid", "viewer0", "viewer1", "viewer2", "zoom00", "zoom99", "both", "closed"}) {
            shots.emplace(name, CShot(game.Path() / (std::string(name) + ".png")));
            ASSERT_TRUE(shots.at(name).Ok()) << name;
        }
        const CShot& grid = shots.at("grid");
        // Entry 0 (sio200p, 2 of 5 seen) shows her picture, the others the locked card.
        EXPECT_GT(grid.Difference(Entry(0), grid, Entry(1)), 20.0);
        EXPECT_LT(grid.Difference(Entry(1), grid, Entry(2)), 1.0);
        // Her face and her lilac sweater in the thumbnail; the gold frame of the entry under the pointer.
        EXPECT_GT(grid.Count(Entry(0), [](int r, int g, int b) { return r > 170 && g > 140 && b > 190; }),
                  300);
        EXPECT_GT(
            grid.Count({466, 52, 562, 55}, [](int r, int g, int b) { return r > 200 && g > 160 && b < 160; }),
            100);
        // The viewer: her ending picture, then the second picture, then round to the first again.
        const CShot& v0 = shots.at("viewer0");
        EXPECT_GT(v0.Difference(kPicture, grid, kPicture), 20.0) << "the gallery's screen is gone";
        EXPECT_GT(v0.Difference(kPicture, shots.at("viewer1"), kPicture), 3.0);
        EXPECT_LT(v0.Difference(kPicture, shots.at("viewer2"), kPicture), 1.0);
        // The zoom at the pointer's corners: two different quarters of a larger picture.
        EXPECT_GT(shots.at("zoom00").Difference(kPicture, v0, kPicture), 10.0);
        EXPECT_GT(shots.at("zoom00").Difference(kPicture, shots.at("zoom99"), kPicture), 10.0);
        EXPECT_GT(shots.at("both").Difference(kPicture, shots.at("zoom99"), kPicture), 3.0);
        // The right click closed the viewer only: the grid again.
        EXPECT_LT(shots.at("closed").Difference(Entry(1), grid, Entry(1)), 1.0);
        EXPECT_GT(shots.at("closed").Difference(Entry(0), shots.at("closed"), Entry(1)), 20.0);
    }
}

TEST(GalleryE2e, TheSwimsuitGalleryStepsThroughTheCostumesTheStoryShowed) {
    CGameCopy played(TOVEL_DEMO_DIR);
    PlayTheStoryForHeroine1(played);
    if (HasFatalFailure()) return;
    CGameCopy& game = played;
    const int next = ButtonX(1), variant = ButtonX(3);
    std::string in = ToTheGallery(2) + Hover(14500, 120, 165) + Hover(15500, 618, 88) +
                     Shot(15800, "suits.png") + Click(16000, 618, 88) + Shot(17200, "suit1.png") +
                     Hover(17400, next, kButtonY) + Click(17500, next, kButtonY) + Shot(18600, "suit0.png") +
                     Hover(18800, variant, kButtonY) + Click(18900, variant, kButtonY) +
                     Shot(19800, "suit0s.png") + "20000 rclick 400 300\n" + "21000 rclick 400 300\n";
    std::vector<std::string> options = kPlayOptions;
    options.insert(options.end(), {"--until-ms", "22500"});
    const CPlayResult r = RunTovelPlay(game.Path(), in, options);
    EXPECT_EQ(Scenes(r), (std::vector<long long>{1, 2, 5, 15, 5})) << r.stderrText;
    const CShot suits(game.Path() / "suits.png"), s1(game.Path() / "suit1.png"),
        s0(game.Path() / "suit0.png"), s0s(game.Path() / "suit0s.png");
    ASSERT_TRUE(suits.Ok() && s1.Ok() && s0.Ok() && s0s.Ok());
    // Costumes 0 and 1 are unlocked, 2-7 locked, 8-14 empty.
    EXPECT_GT(suits.Difference(Entry(0), suits, Entry(2)), 20.0);
    EXPECT_GT(suits.Difference(Entry(1), suits, Entry(2)), 20.0);
    for (int e = 3; e < 8; ++e) EXPECT_LT(suits.Difference(Entry(2), suits, Entry(e)), 1.0) << e;
    EXPECT_GT(suits.Difference(Entry(8), suits, Entry(2)), 10.0);
    // The viewer: costume 1, then (over the locked ones) costume 0, then its second variant.
    EXPECT_GT(s1.Difference(kPicture, s0, kPicture), 3.0);
    EXPECT_GT(s0.Difference(kPicture, s0s, kPicture), 3.0);
    // The beach behind her: sky blue at the top corners.
    EXPECT_GT(s0.Count({0, 0, 150, 150}, [](int r, int, int b) { return b > 150 && b > r + 30; }), 10000);
}

}  // namespace

#endif
