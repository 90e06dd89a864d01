// Saving and loading the sample game through tovel-play: read into the story, save into page 1, row 2 from
// the menu bar, quit; start again in the same folder and load that slot from the main menu. The story
// comes back as it was saved (message, background, character, music) and the slot row shows the date.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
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

int Channel(uint32_t p, int shift) {
    return static_cast<int>((p >> shift) & 0xFF);
}

// The share of pixels of the rectangle whose channels differ by at most `tolerance` between two shots.
double SameShare(const CShot& a, const CShot& b, int left, int top, int right, int bottom, int tolerance) {
    int same = 0, all = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const uint32_t p = a.At(x, y), q = b.At(x, y);
            bool close = true;
            for (int s : {0, 8, 16}) close = close && std::abs(Channel(p, s) - Channel(q, s)) <= tolerance;
            same += close;
            ++all;
        }
    return all ? static_cast<double>(same) / all : 0.0;
}

bool Bright(uint32_t p) {
    return Channel(p, 16) + Channel(p, 8) + Channel(p, 0) > 500;
}

// How a digit cell of the screenshot matches frame 0 of a digit picture: the share of the picture's bright
// (glyph) pixels that are bright on screen, and the bright screen pixels the glyph does not explain.
struct CDigitMatch {
    double covered = 0;
    int stray = 0;
    int glyph = 0;
};
CDigitMatch MatchDigit(const CShot& shot, const CBmpImage& digit, int cellX, int cellY) {
    CDigitMatch m;
    const int h = digit.Height() / 3;
    int hit = 0;
    auto bright = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= digit.Width() || y >= h) return false;
        const uint8_t* row = digit.Row24(y);
        return Bright(static_cast<uint32_t>(row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16));
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < digit.Width(); ++x) {
            const bool onScreen = Bright(shot.At(cellX + x, cellY + y));
            // The glyph's core (its edges are blended with the row by the alpha map).
            if (bright(x, y) && bright(x - 1, y) && bright(x + 1, y) && bright(x, y - 1) &&
                bright(x, y + 1)) {
                ++m.glyph;
                hit += onScreen;
            } else if (!bright(x, y)) {
                m.stray += onScreen;
            }
        }
    m.covered = m.glyph ? static_cast<double>(hit) / m.glyph : 0.0;
    return m;
}

int BrightCount(const CShot& shot, int left, int top, int w, int h) {
    int n = 0;
    for (int y = top; y < top + h; ++y)
        for (int x = left; x < left + w; ++x) n += Bright(shot.At(x, y));
    return n;
}

// The main story's start from the title (as the walk-through does), then eleven clicks: 茉莉 stands in
// the classroom, saying her second line, with the classroom music on channel 1.
std::string IntoTheStory() {
    std::string in =
        "200 lclick 400 300\n2000 lclick 400 300\n6700 lclick 400 300\n10200 move 150 130\n"
        "11000 move 420 170\n11400 lclick 420 170\n";
    for (int i = 0; i < 11; ++i) in += std::to_string(16000 + 1500 * i) + " lclick 400 180\n";
    return in;
}

// Page item 1 and row 2 of the slot screens.
constexpr int kPageX = 100, kPageY = 125;
constexpr int kRowX = 500, kRowY = 98 + 2 * 56 + 24;
constexpr int kRowDy = 2 * 56;

class SaveLoadE2e : public ::testing::TestWithParam<int> {};

TEST_P(SaveLoadE2e, ASaveFromTheMenuBarLoadsFromTheMainMenuAfterARestart) {
    const int depth = GetParam();
    const std::vector<std::string> options = {"--frame-ms",          "33",     "--depth",
                                              std::to_string(depth), "--date", "2025-03-05 09:04"};
    CGameCopy game(TOVEL_DEMO_DIR);
    const fs::path dir = game.Path();
    const std::string story = (dir / "story.png").string(), save = (dir / "save.png").string(),
                      load = (dir / "load.png").string(), loaded = (dir / "loaded.png").string();

    std::string in = IntoTheStory();
    in += "32400 shot " + story + "\n32500 menu 40003\n";
    in += "34000 move " + std::to_string(kPageX) + " " + std::to_string(kPageY) + "\n";
    in += "34400 move " + std::to_string(kRowX) + " " + std::to_string(kRowY) + "\n";
    in += "34900 lclick " + std::to_string(kRowX) + " " + std::to_string(kRowY) + "\n";
    in += "35300 move 500 290\n35700 shot " + save + "\n35800 rclick 500 290\n37000 quit\n";
    const CPlayResult first = RunTovelPlay(dir, in, options);
    ASSERT_EQ(first.exitCode, 0) << first.stderrText;
    EXPECT_TRUE(first.BoxesBesideMissingFiles().empty());
    // The music of the saved scene.
    std::string savedMusic;
    for (const std::string& e : first.Events("sound"))
        if (CPlayResult::IntField(e, "ch") == 1 && CPlayResult::StrField(e, "op") == "load")
            savedMusic = CPlayResult::StrField(e, "file");
    EXPECT_EQ(savedMusic, "snd/bgm01.ogg");
    const std::string bytes = ReadFileBytes(dir / "sav/savedata.sav");
    ASSERT_EQ(bytes.size(), 30u * 312580u);
    EXPECT_EQ(bytes[312580u * 2], 1);

    // Start again: the main menu's load item, page 1, row 2.
    std::string in2 =
        "200 lclick 400 300\n2000 lclick 400 300\n6700 lclick 400 300\n10200 move 150 170\n10600 lclick 150 "
        "170\n";
    in2 += "12500 move " + std::to_string(kPageX) + " " + std::to_string(kPageY) + "\n";
    in2 += "13000 move " + std::to_string(kRowX) + " " + std::to_string(kRowY) + "\n";
    in2 +=
        "13400 shot " + load + "\n13500 lclick " + std::to_string(kRowX) + " " + std::to_string(kRowY) + "\n";
    in2 += "18500 shot " + loaded + "\n19000 quit\n";
    const CPlayResult second = RunTovelPlay(dir, in2, options);
    ASSERT_EQ(second.exitCode, 0) << second.stderrText;
    EXPECT_TRUE(second.BoxesBesideMissingFiles().empty());
    bool storyAfterLoad = false, musicAgain = false;
    for (const std::string& e : second.log) {
        const std::string ev = CPlayResult::StrField(e, "ev");
        if (ev == "scene" && CPlayResult::IntField(e, "id") == 3) storyAfterLoad = true;
        if (storyAfterLoad || ev != "sound") continue;
        if (CPlayResult::IntField(e, "ch") == 1 && CPlayResult::StrField(e, "op") == "load" &&
            CPlayResult::StrField(e, "file") == savedMusic)
            musicAgain = true;
    }
    EXPECT_TRUE(storyAfterLoad);
    EXPECT_TRUE(musicAgain);

    // The same picture as before saving: the background left and right, the character in the middle,
    // the message (the click-wait mark, which moves, left out).
    const CShot before(story), after(loaded);
    ASSERT_TRUE(before.Ok() && after.Ok());
    EXPECT_GT(SameShare(before, after, 0, 20, 250, 440, 2), 0.99);
    EXPECT_GT(SameShare(before, after, 550, 20, 800, 440, 2), 0.99);
    EXPECT_GT(SameShare(before, after, 300, 20, 500, 440, 2), 0.99);
    EXPECT_GT(SameShare(before, after, 40, 460, 640, 560, 2), 0.99);
    // ... and not a picture both runs share by chance: the save screen differs there.
    const CShot saveScreen(save);
    ASSERT_TRUE(saveScreen.Ok());
    EXPECT_LT(SameShare(before, saveScreen, 300, 20, 500, 440, 2), 0.5);

    // The saved row (frame 0 after the save) shows 3 5 9 4 with blank tens places.
    const fs::path cwd = fs::current_path();
    fs::current_path(dir);
    struct {
        int digit, x;
    } ones[] = {{3, 280}, {5, 354}, {9, 426}, {4, 497}};
    for (const auto& o : ones) {
        CBmpImage digit;
        ASSERT_TRUE(digit.Load("interface/data/b_" + std::to_string(o.digit) + ".bmp"));
        const CDigitMatch m = MatchDigit(saveScreen, digit, o.x, 118 + kRowDy);
        EXPECT_GT(m.glyph, 10) << o.digit;
        EXPECT_GT(m.covered, 0.95) << o.digit;
        EXPECT_LT(m.stray, m.glyph / 5) << o.digit;
        // Another digit's picture does not fit the cell.
        CBmpImage other;
        ASSERT_TRUE(other.Load("interface/data/b_" + std::to_string((o.digit + 5) % 10) + ".bmp"));
        const CDigitMatch n = MatchDigit(saveScreen, other, o.x, 118 + kRowDy);
        EXPECT_TRUE(n.covered < 0.9 || n.stray > n.glyph / 5) << o.digit;
        // The tens place is blank.
        EXPECT_EQ(BrightCount(saveScreen, o.x - 24, 118 + kRowDy, 24, 26), 0) << o.digit;
    }
    fs::current_path(cwd);
}

// A save that cannot be written (the slot file is read-only) says so, and the row goes on showing what
// the file holds: no date of the save that failed, no "new" mark.
TEST_P(SaveLoadE2e, AFailedSaveShowsTheSlotAsTheFileHoldsIt) {
    const int depth = GetParam();
    const std::vector<std::string> options = {"--frame-ms",          "33",     "--depth",
                                              std::to_string(depth), "--date", "2025-03-05 09:04"};
    CGameCopy game(TOVEL_DEMO_DIR);
    const fs::path dir = game.Path();
    fs::create_directories(dir / "sav");
    const std::string empty(30u * 312580u, '\0');
    WriteFileBytes(dir / "sav/savedata.sav", empty);
    fs::permissions(dir / "sav/savedata.sav", fs::perms::owner_read | fs::perms::group_read);
    const std::string save = (dir / "save.png").string(), after = (dir / "after.png").string();
    std::string in = IntoTheStory();
    in += "32500 menu 40003\n";
    in += "34000 move " + std::to_string(kPageX) + " " + std::to_string(kPageY) + "\n";
    in += "34400 move " + std::to_string(kRowX) + " " + std::to_string(kRowY) + "\n";
    in += "34900 lclick " + std::to_string(kRowX) + " " + std::to_string(kRowY) + "\n";
    in += "35300 move 500 290\n35700 shot " + save + "\n35800 rclick 500 290\n37500 shot " + after +
          "\n38000 quit\n";
    const CPlayResult run = RunTovelPlay(dir, in, options);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    int failures = 0;
    for (const std::string& e : run.Events("msgbox"))
        failures += CPlayResult::StrField(e, "text") == "セーブデータの書き込みに失敗しました。";
    EXPECT_EQ(failures, 1);
    fs::permissions(dir / "sav/savedata.sav", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadFileBytes(dir / "sav/savedata.sav"), empty);
    const CShot shot(save);
    ASSERT_TRUE(shot.Ok());
    const fs::path cwd = fs::current_path();
    fs::current_path(dir);
    // The date cells hold the hyphens of an empty slot, not 3 5 9 4.
    CBmpImage hyphen;
    ASSERT_TRUE(hyphen.Load("interface/data/b_hyphen.bmp"));
    for (int x : {280, 354, 426, 497}) {
        const CDigitMatch h = MatchDigit(shot, hyphen, x, 118 + kRowDy);
        EXPECT_GT(h.covered, 0.95) << x;
    }
    struct {
        int digit, x;
    } ones[] = {{3, 280}, {5, 354}, {9, 426}, {4, 497}};
    for (const auto& o : ones) {
        CBmpImage digit;
        ASSERT_TRUE(digit.Load("interface/data/b_" + std::to_string(o.digit) + ".bmp"));
        const CDigitMatch m = MatchDigit(shot, digit, o.x, 118 + kRowDy);
        EXPECT_TRUE(m.covered < 0.9 || m.stray > m.glyph / 5) << o.digit;
    }
    fs::current_path(cwd);
}

INSTANTIATE_TEST_SUITE_P(Depths, SaveLoadE2e, ::testing::Values(32, 16));

}  // namespace

#endif
