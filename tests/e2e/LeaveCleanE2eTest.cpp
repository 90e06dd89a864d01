// Leaving a screen leaves nothing on the story's picture, through tovel-play on the sample game: the save
// and load screens left every way (right click, the back item, after saving; opened from the menu bar and
// from the system menu) and the action screen left with 決定. The first frame after leaving is compared
// with the story's frame before the screen was opened, outside the message window (whose click-wait mark
// moves).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/GameCopy.h"
#include "support/PlayRun.h"
#include "support/Shot.h"

namespace fs = std::filesystem;

#ifdef TOVEL_DEMO_DIR

namespace {

constexpr int kFrameMs = 33;
// Above the message window: the page column (y 110-420) and the action screen's menus lie here.
const CRect kAboveText{0, 0, 800, 456};

std::string At(int t, const std::string& what) {
    return std::to_string(t) + " " + what + "\n";
}

// A shot in every frame of [from, to], named after its time.
std::string ShotsEveryFrame(const fs::path& dir, int from, int to) {
    std::string in;
    for (int t = from; t <= to; t += kFrameMs)
        in += At(t, "shot " + (dir / ("f" + std::to_string(t) + ".png")).string());
    return in;
}

// The shot that shows the frame composed at `t` (taken in the next frame), or an empty path.
fs::path ShotOfFrame(const CPlayResult& r, long long t) {
    for (const std::string& line : r.Events("shot"))
        if (CPlayResult::IntField(line, "t") == t + kFrameMs) return CPlayResult::StrField(line, "path");
    return {};
}

// The time of the first event `ev` at or after `after` whose field `key` is `value` (and whose "open"
// is `open`, for overlays); -1 if none.
long long EventTime(const CPlayResult& r, const std::string& ev, const std::string& key,
                    const std::string& value, long long after, int open = -1) {
    for (const std::string& line : r.Events(ev)) {
        if (CPlayResult::IntField(line, "t") < after) continue;
        const std::string got =
            key == "id" ? std::to_string(CPlayResult::IntField(line, key)) : CPlayResult::StrField(line, key);
        if (got != value) continue;
        if (open >= 0 && CPlayResult::IntField(line, "open") != open) continue;
        return CPlayResult::IntField(line, "t");
    }
    return -1;
}

int Differing(const CShot& a, const CShot& b, const CRect& box) {
    int n = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) n += a.At(x, y) != b.At(x, y);
    return n;
}

void Keep(const fs::path& dir, const std::string& name, int depth) {
    const fs::path keep = fs::path(TOVEL_BINARY_DIR) / "leave-shots" / std::to_string(depth);
    fs::create_directories(keep);
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".png")
            fs::copy_file(entry.path(), keep / (name + "-" + entry.path().filename().string()),
                          fs::copy_options::overwrite_existing);
}

// The main story's start from the title, then eleven clicks: 茉莉 in the classroom, at a click wait.
std::string IntoTheStory() {
    std::string in =
        "200 lclick 400 300\n2000 lclick 400 300\n6700 lclick 400 300\n10200 move 150 130\n"
        "11000 move 420 170\n11400 lclick 420 170\n";
    for (int i = 0; i < 11; ++i) in += At(16000 + 1500 * i, "lclick 400 180");
    return in;
}

class LeaveCleanE2e : public ::testing::TestWithParam<int> {
  protected:
    std::vector<std::string> Options() const {
        return {"--frame-ms", std::to_string(kFrameMs), "--depth", std::to_string(GetParam()),
                "--date",     "2025-03-05 09:04"};
    }
};

// A way out of a slot screen: its input and the overlay whose closing ends it.
struct CWay {
    const char* name;
    int start;
    std::string input;
    const char* overlay;
};

// Reads into the story, takes its picture at 32.4 s, goes through the ways, with a shot in every frame of
// the windows; the first frame after each way out shows the story as it was.
void LeaveEachWay(const std::vector<CWay>& ways, const std::vector<std::pair<int, int>>& windows, int quitAt,
                  const std::vector<std::string>& options, int depth) {
    CGameCopy game(TOVEL_DEMO_DIR);
    const fs::path dir = game.Path();
    std::string in = IntoTheStory() + At(32400, "shot " + (dir / "story.png").string());
    for (const CWay& w : ways) in += w.input;
    for (const auto& [from, to] : windows) in += ShotsEveryFrame(dir, from, to);
    in += At(quitAt, "quit");
    const CPlayResult r = RunTovelPlay(dir, in, options);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_TRUE(r.BoxesBesideMissingFiles().empty());
    Keep(dir, std::string("slots-") + ways.front().overlay + std::to_string(ways.size()), depth);
    const CShot story(dir / "story.png");
    ASSERT_TRUE(story.Ok());
    // The story ran on under the screens: no scene switch after the reference shot.
    for (const std::string& line : r.Events("scene"))
        EXPECT_LT(CPlayResult::IntField(line, "t"), 32400) << line;
    for (const CWay& w : ways) {
        SCOPED_TRACE(w.name);
        const long long closed = EventTime(r, "overlay", "which", w.overlay, w.start, 0);
        ASSERT_GT(closed, 0);
        const fs::path first = ShotOfFrame(r, closed);
        ASSERT_FALSE(first.empty()) << "no shot of the frame at " << closed;
        const CShot after(first);
        ASSERT_TRUE(after.Ok());
        EXPECT_EQ(Differing(story, after, kAboveText), 0) << first;
    }
}

TEST_P(LeaveCleanE2e, TheSlotScreensFromTheMenuBarLeaveTheStoryAsItWas) {
    const std::vector<CWay> ways = {
        {"save, right click", 32500,
         At(32500, "menu 40003") + At(34000, "move 500 290") + At(34300, "rclick 500 290"), "save"},
        {"load, back item", 35500,
         At(35500, "menu 40004") + At(37000, "move 100 405") + At(37300, "lclick 100 405"), "load"},
        {"save, after saving", 38500,
         At(38500, "menu 40003") + At(40000, "move 100 125") + At(40400, "move 500 234") +
             At(40800, "lclick 500 234") + At(41200, "move 500 290") + At(41500, "rclick 500 290"),
         "save"},
    };
    LeaveEachWay(ways, {{34250, 34450}, {37800, 38000}, {41450, 41650}}, 42000, Options(), GetParam());
}

TEST_P(LeaveCleanE2e, TheSlotScreensFromTheSystemMenuLeaveTheStoryAsItWas) {
    const std::vector<CWay> ways = {
        {"save, right click", 32500,
         At(32500, "key 27") + At(33500, "move 150 170") + At(33800, "lclick 150 170") +
             At(35500, "rclick 500 290"),
         "save"},
        {"load, back item", 36500,
         At(36500, "key 27") + At(37500, "move 150 130") + At(37800, "lclick 150 130") +
             At(39300, "move 100 405") + At(39600, "lclick 100 405"),
         "load"},
    };
    LeaveEachWay(ways, {{35450, 35650}, {40050, 40300}}, 40800, Options(), GetParam());
}

// The afternoon's planning block (as the action test reaches it): 芳乃 chosen, Ctrl skipping the story.
std::string ToThePlanningBlock() {
    std::string in =
        "200 lclick 400 300\n2000 lclick 400 300\n6700 lclick 400 300\n10200 move 150 130\n"
        "11000 move 420 170\n11400 lclick 420 170\n";
    for (int t = 15000; t <= 23000; t += 500) in += At(t, "keydown 17");
    return in + At(22000, "lclick 400 368");
}

TEST_P(LeaveCleanE2e, TheStoryResumesAfterDecidingWithoutTheActionScreensMenus) {
    CGameCopy game(TOVEL_DEMO_DIR);
    const fs::path dir = game.Path();
    // Main item 4 (a place of its own) for the four hours, then 決定.
    std::string in = ToThePlanningBlock() + At(25000, "move 54 285");
    for (int t = 25500; t <= 27000; t += 500) in += At(t, "lclick 54 285");
    in += At(27500, "move 300 426") + At(28000, "lclick 300 426");
    // The story's last frame before the screen, and the first ones after it.
    in += ShotsEveryFrame(dir, 23100, 24900) + ShotsEveryFrame(dir, 27950, 28400) + At(29000, "quit");
    const CPlayResult r = RunTovelPlay(dir, in, Options());
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_TRUE(r.BoxesBesideMissingFiles().empty());
    Keep(dir, "action", GetParam());
    const long long planAt = EventTime(r, "scene", "id", "17", 0);
    const long long backAt = EventTime(r, "scene", "id", "3", planAt);
    ASSERT_GT(planAt, 0);
    ASSERT_GT(backAt, 28000);
    // The frame composed when the action screen was asked for is the story's last; the one composed when
    // the story was asked for again is the first that resumes it.
    const fs::path before = ShotOfFrame(r, planAt), resumed = ShotOfFrame(r, backAt);
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(resumed.empty());
    const CShot story(before), after(resumed);
    ASSERT_TRUE(story.Ok() && after.Ok());
    EXPECT_EQ(Differing(story, after, kAboveText), 0) << resumed;
    // And the following frames stay so while the story draws only what changes.
    const fs::path later = ShotOfFrame(r, backAt + 4 * kFrameMs);
    ASSERT_FALSE(later.empty());
    EXPECT_EQ(Differing(story, CShot(later), kAboveText), 0) << later;
}

INSTANTIATE_TEST_SUITE_P(Depths, LeaveCleanE2e, ::testing::Values(32, 16));

}  // namespace

#endif
