// tovel-play on the sample game: the setup screen from the main menu writes its settings to the file and
// the story reads with them; Escape opens the system menu over the story and leads back to the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Png.h"
#include "support/GameCopy.h"
#include "support/PlayRun.h"
#include "support/TestPlatform.h"

namespace fs = std::filesystem;

#ifdef TOVEL_DEMO_DIR

namespace {

struct CShot {
    explicit CShot(const fs::path& png) { ok = ReadPngRgb32(png.string(), pixels, width, height); }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // The mean of r + g + b over every second pixel of the rectangle.
    double Brightness(int left, int top, int right, int bottom) const {
        double sum = 0;
        int n = 0;
        for (int y = top; y < bottom; y += 2)
            for (int x = left; x < right; x += 2, ++n) {
                const uint32_t p = At(x, y);
                sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
            }
        return n ? sum / n : 0;
    }
    // Pixels of the message rows bright enough to be text.
    int TextPixels() const {
        int n = 0;
        for (int y = 480; y < 600; ++y)
            for (int x = 40; x < 720; ++x) {
                const uint32_t p = At(x, y);
                n += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200;
            }
        return n;
    }
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    bool ok = false;
};

const std::string kToMainMenu =
    "200 lclick 400 300\n"
    "2000 lclick 400 300\n"
    "6700 lclick 400 300\n";
// The story's first message comes about 2 s after the story scene (about 14.6 s): a shot every frame.
constexpr int kFirstShot = 16500, kLastShot = 16800, kShotStep = 16;
std::string StoryWithShots() {
    std::string in = kToMainMenu +
                     "10200 move 150 130\n"
                     "11000 move 420 170\n"
                     "11400 lclick 420 170\n";
    for (int t = kFirstShot; t <= kLastShot; t += kShotStep)
        in += std::to_string(t) + " shot s" + std::to_string(t) + ".png\n";
    in += "18000 shot whole.png\n";
    return in;
}
// The text pixels of the first shot that shows any text, and of the page when it is whole.
void FirstAndWhole(const fs::path& dir, int& first, int& whole) {
    first = 0;
    for (int t = kFirstShot; t <= kLastShot && first == 0; t += kShotStep) {
        CShot s(dir / ("s" + std::to_string(t) + ".png"));
        ASSERT_TRUE(s.ok) << t;
        first = s.TextPixels();
    }
    CShot w(dir / "whole.png");
    ASSERT_TRUE(w.ok);
    whole = w.TextPixels();
}

}  // namespace

TEST(SystemScreensE2e, SetupWritesTheFileAndTheStoryShowsTheWholePageAtOnce) {
    CGameCopy game(TOVEL_DEMO_DIR);
    // Main menu: setup (left item 3); transparency 0; text speed instant; OK.
    const std::string setup = kToMainMenu +
                              "10200 move 150 250\n"
                              "10800 lclick 150 250\n"
                              "12000 lclick 290 210\n"
                              "12200 lclick 390 254\n"
                              "12400 shot setup.png\n"
                              "13300 lclick 740 425\n";
    CPlayResult r = RunTovelPlay(game.Path(), setup, {"--until-ms", "15000"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.Events("overlay").size(), 2u);
    // The defaults with transparency 0 and text speed 0, byte for byte.
    const unsigned char expected[40] = {0, 0, 0, 0, 0,   0, 0, 0, 0,   0, 0, 0, 1,   0, 0, 0, 1, 0, 0, 0,
                                        1, 0, 0, 0, 100, 0, 0, 0, 100, 0, 0, 0, 100, 0, 0, 0, 0, 1, 0, 0};
    const std::string saved = ReadFileBytes(game.Path() / "sav/confing.sav");
    ASSERT_EQ(saved.size(), 40u);
    EXPECT_EQ(saved, std::string(reinterpret_cast<const char*>(expected), 40));

    // Started again: the first frame with text already holds the whole page, over an opaque black band.
    const std::string story = StoryWithShots() +
                              "18500 key 27\n"
                              "19300 shot menu.png\n"
                              "19800 move 150 290\n"
                              "20600 move 420 370\n"
                              "20800 lclick 420 370\n";
    r = RunTovelPlay(game.Path(), story, {"--until-ms", "22500"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    int first = 0, whole = 0;
    FirstAndWhole(game.Path(), first, whole);
    EXPECT_GT(whole, 500);
    EXPECT_EQ(first, whole);
    CShot page(game.Path() / "whole.png");
    for (int x = 0; x < 728; x += 7) {  // the conversation bar stands right of x 728
        const uint32_t p = page.At(x, 470);
        EXPECT_LE(std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}), 2u) << x;
    }

    // Escape: the story dimmed to about half under the menu, outside the menu's pictures.
    CShot menu(game.Path() / "menu.png");
    ASSERT_TRUE(menu.ok);
    const double ratio = menu.Brightness(320, 100, 800, 420) / page.Brightness(320, 100, 800, 420);
    EXPECT_GT(ratio, 0.4);
    EXPECT_LT(ratio, 0.6);
    // "タイトルに戻る" in the quit column: the title scene follows.
    std::vector<long long> scenes;
    for (const auto& line : r.Events("scene")) scenes.push_back(CPlayResult::IntField(line, "id"));
    ASSERT_GE(scenes.size(), 5u);
    EXPECT_EQ(scenes[3], 3);
    EXPECT_EQ(scenes[4], 2);
    const auto overlays = r.Events("overlay");
    ASSERT_EQ(overlays.size(), 2u);
    EXPECT_EQ(CPlayResult::StrField(overlays[0], "which"), "sysmenu");
    // At the frame that takes the key.
    EXPECT_NEAR(CPlayResult::IntField(overlays[0], "t"), 18500, 16);

    const fs::path keep = fs::path(TOVEL_BINARY_DIR) / "ui-shots";
    fs::create_directories(keep);
    for (const char* shot : {"setup.png", "menu.png"})
        fs::copy_file(game.Path() / shot, keep / (std::string("system-") + shot),
                      fs::copy_options::overwrite_existing);
}

TEST(SystemScreensE2e, WithTheDefaultSpeedThePageIsTyped) {
    CGameCopy game(TOVEL_DEMO_DIR);
    CPlayResult r = RunTovelPlay(game.Path(), StoryWithShots(), {"--until-ms", "18100"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    int first = 0, whole = 0;
    FirstAndWhole(game.Path(), first, whole);
    EXPECT_GT(whole, 500);
    EXPECT_GT(first, 0);
    EXPECT_LT(first, whole / 2);
}

namespace {

// A channel value that a 5- or 6-bit channel widened by repeating its high bits can give.
bool FromBits(uint32_t v, int bits) {
    const uint32_t high = v >> (8 - bits);
    return v == ((high << (8 - bits)) | (high >> (2 * bits - 8)));
}
bool IsSixteenBitPicture(const CShot& s) {
    for (uint32_t p : s.pixels)
        if (!FromBits((p >> 16) & 0xFF, 5) || !FromBits((p >> 8) & 0xFF, 6) || !FromBits(p & 0xFF, 5))
            return false;
    return true;
}
// Pixels that differ between two shots, outside the page mark's corner (the mark animates on its own
// clock, so two runs show it in different frames).
int DifferentPixels(const CShot& a, const CShot& b) {
    int n = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) n += !(x >= 660 && y >= 540) && a.At(x, y) != b.At(x, y);
    return n;
}

}  // namespace

// Setup's colours row switches the running story to full screen at 16 bits and its screen-size row back
// to the window at 32: every picture and the message are remade at the new depth, and what the player
// sees is what a game started at that depth shows.
TEST(SystemScreensE2e, DepthSwitchDuringTheStoryKeepsThePicturesAndTheMessage) {
    CGameCopy game(TOVEL_DEMO_DIR);
    const std::string toStory = kToMainMenu +
                                "10200 move 150 130\n"
                                "11000 move 420 170\n"
                                "11400 lclick 420 170\n";
    // Escape, setup (main item 2), the row's button, OK, resume (main item 3).
    auto throughSetup = [](int t, int x, int y) {
        auto at = [&](int dt) { return std::to_string(t + dt) + " "; };
        return "" + at(0) + "key 27\n" + at(1000) + "move 150 210\n" + at(1200) + "lclick 150 210\n" +
               at(2700) + "lclick " + std::to_string(x) + " " + std::to_string(y) + "\n" + at(2900) +
               "lclick 740 425\n" + at(4700) + "move 150 250\n" + at(4900) + "lclick 150 250\n";
    };
    const std::string input = toStory + "18000 shot before32.png\n" + throughSetup(18500, 420, 160) +
                              "25000 shot at16.png\n" + throughSetup(25500, 380, 116) +
                              "32000 shot back32.png\n";
    CPlayResult r = RunTovelPlay(game.Path(), input, {"--until-ms", "32100"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    // Two rounds of the system menu and setup, each closed again.
    const auto overlays = r.Events("overlay");
    ASSERT_EQ(overlays.size(), 8u);
    for (size_t i = 0; i < overlays.size(); ++i)
        EXPECT_EQ(CPlayResult::IntField(overlays[i], "open"), i % 4 < 2 ? 1 : 0) << overlays[i];
    // The file holds the last choice: the window.
    const std::string saved = ReadFileBytes(game.Path() / "sav/confing.sav");
    ASSERT_EQ(saved.size(), 40u);
    EXPECT_EQ(static_cast<unsigned char>(saved[0]), 0);

    // The same page in games started at each depth.
    CGameCopy fresh16(TOVEL_DEMO_DIR);
    ASSERT_EQ(RunTovelPlay(fresh16.Path(), toStory + "18000 shot fresh.png\n",
                           {"--until-ms", "18100", "--depth", "16"})
                  .exitCode,
              0);

    CShot before32(game.Path() / "before32.png"), at16(game.Path() / "at16.png"),
        back32(game.Path() / "back32.png"), fresh(fresh16.Path() / "fresh.png");
    ASSERT_TRUE(before32.ok && at16.ok && back32.ok && fresh.ok);
    EXPECT_FALSE(IsSixteenBitPicture(before32));
    EXPECT_TRUE(IsSixteenBitPicture(at16));
    EXPECT_TRUE(IsSixteenBitPicture(fresh));
    EXPECT_FALSE(IsSixteenBitPicture(back32));
    EXPECT_GT(at16.TextPixels(), 500);
    EXPECT_EQ(DifferentPixels(at16, fresh), 0);
    EXPECT_GT(back32.TextPixels(), 500);
    EXPECT_EQ(DifferentPixels(back32, before32), 0);
}

#endif
