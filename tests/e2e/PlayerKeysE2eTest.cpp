// The engine's keys beyond the game, driven through tovel-play on the sample game: F5 refused in the
// main menu and taken in the story, F12 beside the runner's own shot, Ctrl+C, F9 bringing back the
// pictures, the message and the music of the quick save; and a game controller through the pad verbs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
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

struct CPicture {
    explicit CPicture(const fs::path& png) { ok = ReadPngRgb32(png.string(), pixels, width, height); }
    bool Ok() const { return ok && width == 800 && height == 600; }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    bool ok = false;
};

// The share of pixels of the rectangle whose channels differ by at most 2 between two pictures.
double SameShare(const CPicture& a, const CPicture& b, int left, int top, int right, int bottom) {
    int same = 0, all = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const uint32_t p = a.At(x, y), q = b.At(x, y);
            bool close = true;
            for (int s : {0, 8, 16})
                close = close &&
                        std::abs(static_cast<int>((p >> s) & 0xFF) - static_cast<int>((q >> s) & 0xFF)) <= 2;
            same += close;
            ++all;
        }
    return all ? static_cast<double>(same) / all : 0.0;
}

// The main story's start from the title, as the walk-through does, then eleven clicks: 茉莉 in the
// classroom saying her second line, the classroom music on channel 1.
std::string IntoTheStory() {
    std::string in =
        "200 lclick 400 300\n2000 lclick 400 300\n6700 lclick 400 300\n10200 move 150 130\n"
        "11000 move 420 170\n11400 lclick 420 170\n";
    for (int i = 0; i < 11; ++i) in += std::to_string(16000 + 1500 * i) + " lclick 400 180\n";
    return in;
}

long long FirstTime(const CPlayResult& r, const std::string& ev) {
    const auto events = r.Events(ev);
    return events.empty() ? -1 : CPlayResult::IntField(events.front(), "t");
}

class PlayerKeysE2e : public ::testing::TestWithParam<int> {};

TEST_P(PlayerKeysE2e, QuickSaveScreenshotClipboardAndQuickLoad) {
    const std::vector<std::string> options = {
        "--frame-ms", "33", "--depth", std::to_string(GetParam()), "--date", "2025-03-05 09:04"};
    CGameCopy game(TOVEL_DEMO_DIR);
    const fs::path dir = game.Path();
    const std::string saved = (dir / "saved.png").string(), shot = (dir / "shot.png").string(),
                      later = (dir / "later.png").string(), loaded = (dir / "loaded.png").string();
    std::string in = IntoTheStory();
    in += "9000 key 116\n";  // F5 in the main menu, where "セーブ" is gray: nothing
    in += "32400 shot " + saved + "\n32400 key 123\n32400 shot " + shot + "\n";
    in += "32500 key 116\n";
    in += "33000 keydown 17\n33000 key 67\n33000 keyup 17\n";
    in += "34000 lclick 400 180\n35500 lclick 400 180\n37000 lclick 400 180\n38400 shot " + later + "\n";
    in += "38500 key 120\n41000 shot " + loaded + "\n41500 quit\n";
    const CPlayResult r = RunTovelPlay(dir, in, options);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_TRUE(r.BoxesBesideMissingFiles().empty());

    // F5: only in the story; one record of the slot layout in its own file, the 30 slots untouched.
    const auto notices = r.Events("notice");
    ASSERT_GE(notices.size(), 4u);
    EXPECT_GT(FirstTime(r, "notice"), 30000);
    EXPECT_EQ(CPlayResult::StrField(notices[1], "text"), "クイックセーブしました（F9でロード）");
    EXPECT_EQ(fs::file_size(dir / "sav/quick.sav"), 312580u);
    EXPECT_FALSE(fs::exists(dir / "sav/savedata.sav"));

    // F12: the presented picture, the same as the runner's shot of that frame.
    const auto shots = r.Events("screenshot");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(CPlayResult::StrField(shots[0], "path"), "sav/screenshots/20250305-090432.png");
    const CPicture f12(dir / CPlayResult::StrField(shots[0], "path")), runner(shot);
    ASSERT_TRUE(f12.Ok() && runner.Ok());
    EXPECT_EQ(f12.pixels, runner.pixels);

    // Ctrl+C: the line on screen, as plain UTF-8 with the speaker.
    const auto clip = r.Events("clipboard");
    ASSERT_EQ(clip.size(), 1u);
    EXPECT_EQ(CPlayResult::StrField(clip[0], "text"), "【茉莉】「ねえねえ、知ってる？今夜だよ、今夜！」");

    // F9: the story again from the quick save, with its music.
    std::string music;
    bool storyAgain = false, musicAgain = false;
    for (const std::string& e : r.log) {
        const std::string ev = CPlayResult::StrField(e, "ev");
        const long long t = CPlayResult::IntField(e, "t");
        if (ev == "sound" && CPlayResult::IntField(e, "ch") == 1 &&
            CPlayResult::StrField(e, "op") == "load") {
            if (t < 32500) music = CPlayResult::StrField(e, "file");
            if (t >= 38500) musicAgain = musicAgain || CPlayResult::StrField(e, "file") == music;
        }
        if (ev == "scene" && t >= 38500 && CPlayResult::IntField(e, "id") == 3) storyAgain = true;
    }
    EXPECT_EQ(music, "snd/bgm01.ogg");
    EXPECT_TRUE(storyAgain);
    EXPECT_TRUE(musicAgain);
    const CPicture before(saved), after(loaded), moved(later);
    ASSERT_TRUE(before.Ok() && after.Ok() && moved.Ok());
    // The background, the character and the message as saved (the click-wait mark, which moves, left out).
    EXPECT_GT(SameShare(before, after, 0, 20, 250, 440), 0.99);
    EXPECT_GT(SameShare(before, after, 550, 20, 800, 440), 0.99);
    EXPECT_GT(SameShare(before, after, 300, 20, 500, 440), 0.99);
    EXPECT_GT(SameShare(before, after, 40, 460, 640, 560), 0.99);
    // ... which the three clicks had moved on from.
    EXPECT_LT(SameShare(before, moved, 40, 460, 640, 560), 0.95);
}

INSTANTIATE_TEST_SUITE_P(Depths, PlayerKeysE2e, ::testing::Values(32, 16));

// A controller in the story: Start opens the system menu and B leaves it, A reads on, X skips while held.
TEST(PlayerKeysE2eTest, GamepadDrivesTheStory) {
    CGameCopy game(TOVEL_DEMO_DIR);
    const fs::path dir = game.Path();
    const std::string a0 = (dir / "a0.png").string(), a1 = (dir / "a1.png").string();
    std::string in = IntoTheStory();
    in += "32400 pad start press\n34000 pad b press\n36000 shot " + a0 + "\n";
    in += "36100 pad stick 32767 -32767\n36600 pad stick 0 0\n";
    in += "37000 pad a press\n38500 shot " + a1 + "\n";
    in += "39000 pad x down\n41000 pad disconnect\n42000 quit\n";
    const CPlayResult r = RunTovelPlay(dir, in, {"--frame-ms", "33"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    std::vector<std::pair<long long, std::string>> overlays;
    for (const std::string& e : r.Events("overlay"))
        if (CPlayResult::IntField(e, "t") > 32000)
            overlays.emplace_back(CPlayResult::IntField(e, "open"), CPlayResult::StrField(e, "which"));
    ASSERT_GE(overlays.size(), 2u);
    EXPECT_EQ(overlays[0], std::make_pair(1LL, std::string("sysmenu")));
    EXPECT_EQ(overlays[1], std::make_pair(0LL, std::string("sysmenu")));
    const CPicture p0(a0), p1(a1);
    ASSERT_TRUE(p0.Ok() && p1.Ok());
    EXPECT_LT(SameShare(p0, p1, 40, 460, 640, 560), 0.95);  // A turned the page
    // X held skips page after page (each stops the voice channel, 21) until the controller goes away,
    // which lets go of X: the skipping ends.
    int whileHeld = 0, afterwards = 0;
    for (const std::string& e : r.Events("sound")) {
        if (CPlayResult::IntField(e, "ch") != 21 || CPlayResult::StrField(e, "op") != "fadeout") continue;
        const long long t = CPlayResult::IntField(e, "t");
        whileHeld += t > 39000 && t < 41000;
        afterwards += t > 41100;
    }
    EXPECT_GE(whileHeld, 5);
    EXPECT_EQ(afterwards, 0);
}

// A quick save taken while the prologue's second staff name (at 400, 340) is shown resumes with that
// sequence: after F9 the staff name comes back, not the story after it.
TEST(PlayerKeysE2eTest, QuickSaveDuringTheStaffNamesBringsThemBack) {
    CGameCopy game(TOVEL_DEMO_DIR);
    const fs::path dir = game.Path();
    const std::string saved = (dir / "saved.png").string(), later = (dir / "later.png").string(),
                      loaded = (dir / "loaded.png").string();
    // "プロローグから": the story from about 14.7 s; the second sequence's name shows from about 23.5 s.
    std::string in =
        "200 lclick 400 300\n2000 lclick 400 300\n6700 lclick 400 300\n10200 move 150 130\n"
        "11000 move 420 130\n11400 lclick 420 130\n";
    in += "24000 shot " + saved + "\n24010 key 116\n";
    // F9 once the story went on, before its trust display holds the load item.
    in += "28100 shot " + later + "\n28200 key 120\n";
    in += "31700 shot " + loaded + "\n32000 quit\n";
    const CPlayResult r = RunTovelPlay(dir, in, {"--frame-ms", "33"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_TRUE(r.BoxesBesideMissingFiles().empty());
    const auto notices = r.Events("notice");
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(CPlayResult::StrField(notices[0], "text"), "クイックセーブしました（F9でロード）");
    const CPicture before(saved), after(loaded), moved(later);
    ASSERT_TRUE(before.Ok() && after.Ok() && moved.Ok());
    // The staff name over the prologue's ground, gone once the story went on, and back after the load.
    EXPECT_LT(SameShare(before, moved, 400, 340, 700, 450), 0.9);
    // After the load the prologue's ground and a staff name are on screen again, not the story after it.
    // (The sequence shown is the first one, at 40, 40: the load resumes a line earlier than the save.)
    EXPECT_GT(SameShare(before, after, 0, 0, 800, 600), 0.9);
    EXPECT_LT(SameShare(moved, after, 0, 0, 800, 600), 0.5);
}

}  // namespace

#endif
