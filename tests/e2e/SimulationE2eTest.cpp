// The simulation's displays in the sample game through tovel-play: started "from the beginning", the story
// plays the staff names, then counts the four heroines' trust up on the animated panel (its sounds, the
// third heroine's level picture rising between two screenshots) and their neta, and stops on a message with
// the time bar and the neta panel. A save made there, loaded after the story went on, brings both back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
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

struct CArea {
    int left, top, right, bottom;
};

// How many pixels of the area differ by more than 2 in a channel between two shots.
int Differing(const CShot& a, const CShot& b, const CArea& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const uint32_t p = a.At(x, y), q = b.At(x, y);
            for (int s : {0, 8, 16})
                if (std::abs(static_cast<int>(p >> s & 0xFF) - static_cast<int>(q >> s & 0xFF)) > 2) {
                    ++n;
                    break;
                }
        }
    return n;
}

// The share of the area's pixels whose channels differ by at most 2 between two shots.
double SameShare(const CShot& a, const CShot& b, const CArea& r) {
    int same = 0, all = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const uint32_t p = a.At(x, y), q = b.At(x, y);
            bool close = true;
            for (int s : {0, 8, 16})
                close =
                    close && std::abs(static_cast<int>(p >> s & 0xFF) - static_cast<int>(q >> s & 0xFF)) <= 2;
            same += close;
            ++all;
        }
    return all ? static_cast<double>(same) / all : 0.0;
}

// The panels' places: heroine k's row at y = 280 + 40 k; the level picture at x 730, the name plate at 586.
constexpr CArea kThirdLevel{730, 360, 784, 374};
constexpr CArea kThirdName{586, 360, 700, 374};
constexpr CArea kTimeBar{0, 0, 420, 56};
constexpr CArea kNetaPanel{576, 280, 790, 436};

// Shots every 100 ms over the story's opening, where both animated displays run.
constexpr int kFirstShot = 26000, kLastShot = 34000, kShotStep = 100;
std::string ShotName(int t) {
    return "anim_" + std::to_string(t) + ".png";
}

TEST(SimulationE2e, AnimatedTrustRunsAndASaveBringsBackTheTimeBarAndTheNetaPanel) {
    CGameCopy game(TOVEL_DEMO_DIR);
    const fs::path dir = game.Path();
    // The logo and the warning skipped, the title clicked, the start column opened and its first item
    // ("from the beginning", with the staff names) clicked: the story comes at about 14.7 s.
    std::string in =
        "200 lclick 400 300\n2000 lclick 400 300\n6700 lclick 400 300\n10200 move 150 130\n"
        "11000 move 420 130\n11400 lclick 420 130\n";
    for (int t = kFirstShot; t <= kLastShot; t += kShotStep)
        in += std::to_string(t) + " shot " + ShotName(t) + "\n";
    // The message with the time bar and the neta panel is on from about 34.9 s: save into page 1, row 2.
    in +=
        "37000 shot before.png\n37100 menu 40003\n38600 move 100 125\n39000 move 500 234\n39500 lclick 500 "
        "234\n"
        "39900 move 500 290\n40400 rclick 500 290\n";
    // Read on (the panels go), then load the row again.
    in +=
        "42000 lclick 400 180\n45500 shot after.png\n46000 menu 40004\n47500 move 100 125\n48000 move 500 "
        "234\n"
        "48500 lclick 500 234\n54000 shot loaded.png\n54500 quit\n";
    const CPlayResult r = RunTovelPlay(dir, in, {"--frame-ms", "33"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_TRUE(r.BoxesBesideMissingFiles().empty());

    // The trust display: se06 counts on channel 70, se05 on 71 at the one rise (the third heroine, 10
    // points against her threshold of 8); then the neta display: se07, played at each of its three steps.
    long long countStart = -1, rise = -1, rises = 0, netaLoad = -1, netaPlays = 0;
    std::string menus, menusAtRise;  // the menu bytes: return, quit, save, load, skip, setup, about
    for (const std::string& e : r.log) {
        const std::string ev = CPlayResult::StrField(e, "ev");
        const long long t = CPlayResult::IntField(e, "t");
        if (ev == "menu") menus = CPlayResult::StrField(e, "enabled");
        if (ev != "sound") continue;
        const long long ch = CPlayResult::IntField(e, "ch");
        const std::string op = CPlayResult::StrField(e, "op"), file = CPlayResult::StrField(e, "file");
        if (ch == 70 && op == "load" && file == "snd/sys/se07.ogg") netaLoad = t;
        if (ch == 70 && op == "play" && countStart < 0) countStart = t;
        if (ch == 70 && op == "play" && netaLoad >= 0) ++netaPlays;
        if (ch == 71 && op == "load") {
            EXPECT_EQ(file, "snd/sys/se05.ogg");
        }
        if (ch == 71 && op == "play") {
            ++rises;
            if (rise < 0) {
                rise = t;
                menusAtRise = menus;
            }
        }
    }
    ASSERT_GT(countStart, 0);
    ASSERT_GT(rise, countStart);
    EXPECT_EQ(rises, 1);
    EXPECT_GT(netaLoad, rise);
    EXPECT_EQ(netaPlays, 3);
    // "セーブ" and "ロード" are off while the display counts, on again at the message.
    ASSERT_EQ(menusAtRise.size(), 7u);
    EXPECT_EQ(menusAtRise.substr(2, 2), "00");
    EXPECT_EQ(menus.substr(2, 2), "11");

    // The level picture of the third heroine before the rise and after it; her name plate stays.
    int before = -1, after = -1;
    for (int t = kFirstShot; t <= kLastShot; t += kShotStep) {
        if (t - kShotStep > countStart && t < rise) before = t;
        if (after < 0 && t >= rise + kShotStep) after = t;
    }
    ASSERT_GT(before, 0) << "the count started at " << countStart << ", outside the shots";
    ASSERT_GT(after, 0) << "the rise came at " << rise << ", outside the shots";
    const CShot earlier(dir / ShotName(before - kShotStep)), lower(dir / ShotName(before)),
        higher(dir / ShotName(after));
    ASSERT_TRUE(earlier.Ok() && lower.Ok() && higher.Ok());
    // "Lv1" with one mark becomes "Lv2" with two: a few dozen pixels; steady before the rise.
    EXPECT_GT(Differing(lower, higher, kThirdLevel), 30);
    EXPECT_EQ(Differing(earlier, lower, kThirdLevel), 0);
    EXPECT_EQ(Differing(lower, higher, kThirdName), 0);

    // The save: its row was written; after loading, the time bar and the neta panel are as they were,
    // and they were gone meanwhile.
    const std::string bytes = ReadFileBytes(dir / "sav/savedata.sav");
    ASSERT_EQ(bytes.size(), 30u * 312580u);
    EXPECT_EQ(bytes[312580u * 2], 1);
    const CShot saved(dir / "before.png"), gone(dir / "after.png"), loaded(dir / "loaded.png");
    ASSERT_TRUE(saved.Ok() && gone.Ok() && loaded.Ok());
    EXPECT_GT(SameShare(saved, loaded, kTimeBar), 0.99);
    EXPECT_GT(SameShare(saved, loaded, kNetaPanel), 0.99);
    EXPECT_LT(SameShare(saved, gone, kTimeBar), 0.8);
    EXPECT_LT(SameShare(saved, gone, kNetaPanel), 0.8);
}

}  // namespace

#endif
