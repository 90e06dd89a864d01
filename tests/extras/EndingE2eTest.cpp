// The staff roll and the notice screen in the sample game through tovel-play: the story reaches #ending,
// the roll plays to its end and the story goes on to the title; a second playthrough skips the roll with
// a click; the branch of 栞's afternoon ends on the notice wall, which a click leads to the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/AtomicFile.h"
#include "platform/Png.h"
#include "support/GameCopy.h"
#include "support/PlayRun.h"
#include "support/Shot.h"
#include "support/TestPlatform.h"

namespace fs = std::filesystem;

#ifdef TOVEL_DEMO_DIR

namespace {

// 100 ms frames keep the runs short: every timed step of the story and of the two screens goes by the
// clock (the credits then move five pixels a frame, the rest of each frame dropped).
const std::vector<std::string> kPlayOptions = {"--frame-ms", "100"};

// Where the choices stand (option i of n at y = (i + 1) * 445 / (n + 1) + 11, 48 high).
int OptionMiddle(int option, int count) {
    return (option + 1) * 445 / (count + 1) + 11 + 24;
}
constexpr int kFirstPick = 25500;   // with these frames the afternoon's choice is on screen from 24.1 s
constexpr int kPlanAt = 33000;      // the afternoon's action screen from about 32.0 s
constexpr int kSecondPick = 44000;  // the night's choice from about 42.5 s
constexpr int kStoryFrom = 15000;

// The afternoon's plan on the action screen: four times the first place, then "decide".
std::string PlanTheAfternoon(int at) {
    std::string in = std::to_string(at) + " move 54 285\n";
    for (int i = 1; i <= 4; ++i) in += std::to_string(at + 300 * i) + " lclick 54 285\n";
    return in + std::to_string(at + 1500) + " lclick 300 426\n";
}

// To the main story from the logo, then Ctrl held (a key-down every half second) up to `until`, with
// the two picks: `afternoon` of three (2 芳乃, 1 栞), `night` of four, and the afternoon's plan between.
std::string SkipThroughTheStory(int afternoon, int night, int until) {
    std::string in =
        "200 lclick 400 300\n"
        "2000 lclick 400 300\n"
        "6700 lclick 400 300\n"
        "10200 move 150 130\n"
        "11000 move 420 170\n"
        "11400 lclick 420 170\n";
    for (int t = kStoryFrom; t < until; t += 500) in += std::to_string(t) + " keydown 17\n";
    in += std::to_string(kFirstPick) + " lclick 400 " + std::to_string(OptionMiddle(afternoon, 3)) + "\n";
    in += PlanTheAfternoon(kPlanAt);
    in += std::to_string(kSecondPick) + " lclick 400 " + std::to_string(OptionMiddle(night, 4)) + "\n";
    return in;
}

struct CSceneAt {
    long long id, t;
};
std::vector<CSceneAt> Scenes(const CPlayResult& r) {
    std::vector<CSceneAt> s;
    for (const auto& line : r.Events("scene"))
        s.push_back({CPlayResult::IntField(line, "id"), CPlayResult::IntField(line, "t")});
    return s;
}
std::vector<long long> Ids(const std::vector<CSceneAt>& s) {
    std::vector<long long> ids;
    for (const auto& e : s) ids.push_back(e.id);
    return ids;
}
long long SceneTime(const std::vector<CSceneAt>& s, long long id, int nth = 0) {
    for (const auto& e : s)
        if (e.id == id && nth-- == 0) return e.t;
    return -1;
}

void ExpectNoMessageBox(const CPlayResult& r) {
    for (const auto& box : r.Events("msgbox")) ADD_FAILURE() << "message box: " << box;
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
}

bool White(int r, int g, int b) {
    return r > 215 && g > 215 && b > 215;
}
bool Black(int r, int g, int b) {
    return r < 8 && g < 8 && b < 8;
}
bool Grey(int r, int g, int b) {
    return r > 40 && std::abs(r - g) < 6 && std::abs(g - b) < 6;
}
bool Colourful(int r, int g, int b) {
    return std::max({r, g, b}) - std::min({r, g, b}) > 60;
}
bool Gold(int r, int g, int b) {
    return r > 200 && g > 160 && b < 150;
}

// The slideshow's place and the credits' column.
constexpr int kSlideL = 32, kSlideT = 126, kSlideR = 352, kSlideB = 366;

}  // namespace

// 芳乃's afternoon and night: her ending picture unlocks the slideshow's slot 3 (yos100_0, global flags
// 201-205). The first playthrough cannot skip: the roll plays its two minutes and the story goes on to
// the title. The second skips it with a click, at 16 bits.
TEST(EndingE2e, TheRollPlaysThroughOnceAndIsSkippedTheSecondTime) {
    CGameCopy game(TOVEL_DEMO_DIR);
    const fs::path dir = game.Path();
    constexpr int kRollAt = 51400;             // #ending after the epilogue's memory scenes
    constexpr int kRollFrom = kRollAt + 1100;  // what the input expects
    // Slot 3: grey from 1 + 3 x 13.8 s after the roll starts (faded in 3 s later), cross-faded into
    // colour from 46.9 s to 49.9 s, gone from 51.6 s.
    constexpr int kGreyShot = kRollAt + 46000, kColourShot = kRollAt + 50800;
    constexpr int kUntil = kRollAt + 130400;
    std::string in = SkipThroughTheStory(2, 2, kRollFrom - 1000);
    in += std::to_string(kRollFrom + 20000) + " lclick 400 300\n";  // not yet completed: nothing happens
    in += std::to_string(kGreyShot) + " shot " + (dir / "grey.png").string() + "\n";
    in += std::to_string(kColourShot) + " shot " + (dir / "colour.png").string() + "\n";
    std::vector<std::string> options = kPlayOptions;
    options.insert(options.end(), {"--until-ms", std::to_string(kUntil)});
    const CPlayResult first = RunTovelPlay(dir, in, options);
    ExpectNoMessageBox(first);
    const auto scenes = Scenes(first);
    ASSERT_EQ(Ids(scenes), (std::vector<long long>{1, 2, 5, 3, 17, 3, 9, 3, 2}))
        << "logo, title, main menu, story, the afternoon's plan, story, staff roll, story again, title";
    const long long rollAt = SceneTime(scenes, 9), backAt = SceneTime(scenes, 3, 2);
    EXPECT_LT(rollAt, kRollFrom) << "the input expects the roll by then";
    EXPECT_GT(backAt - rollAt, 115000) << "the whole roll, about two minutes";
    EXPECT_LT(backAt - rollAt, 130000);
    EXPECT_LT(SceneTime(scenes, 2, 1) - backAt, 8000) << "the story goes on to its end";
    int music = 0;
    for (const auto& line : first.Events("sound"))
        if (CPlayResult::IntField(line, "ch") == 3 && CPlayResult::StrField(line, "op") == "load") {
            EXPECT_EQ(CPlayResult::StrField(line, "file"), "snd/bgm10.ogg");
            EXPECT_EQ(CPlayResult::IntField(line, "ok"), 1);
            ++music;
        }
    EXPECT_EQ(music, 1);
    std::string global = game.Global();
    ASSERT_EQ(global.size(), 6000u);
    EXPECT_EQ(global[0], 1) << "the story completed";
    EXPECT_EQ(global[610], 1) << "the ending theme heard: track 10 in the music room";
    EXPECT_EQ(global[201], 1) << "芳乃's ending picture seen";
    {
        // Slot 3 in grey, then in colour, in its frame; the credits' white names on the right.
        const CShot grey(dir / "grey.png"), colour(dir / "colour.png");
        ASSERT_TRUE(grey.Ok() && colour.Ok());
        const int area = (kSlideR - kSlideL) * (kSlideB - kSlideT);
        EXPECT_GT(grey.Count(kSlideL, kSlideT, kSlideR, kSlideB, Grey), area * 4 / 10);
        EXPECT_LT(grey.Count(kSlideL, kSlideT, kSlideR, kSlideB, Colourful), area / 50);
        EXPECT_GT(colour.Count(kSlideL, kSlideT, kSlideR, kSlideB, Colourful), area / 20);
        for (const CShot* s : {&grey, &colour}) {
            EXPECT_GT(s->Count(384, 60, 784, 420, White), 400) << "names of the credits";
            EXPECT_GT(s->Count(20, 110, 365, 380, Gold), 600) << "the slideshow's frame";
            EXPECT_GT(s->Count(0, 0, 800, 11, Black), 8000) << "the top band";
            EXPECT_GT(s->Count(0, 460, 800, 600, Black), 110000) << "the bottom band";
        }
    }

    // Again, at 16 bits: a click 5 s into the roll ends it at once.
    const int skipAt = kRollAt + 5400;
    in = SkipThroughTheStory(2, 2, kRollFrom - 1000);
    in += std::to_string(skipAt - 500) + " shot " + (dir / "roll16.png").string() + "\n";
    in += std::to_string(skipAt) + " lclick 400 300\n";
    options = kPlayOptions;
    options.insert(options.end(), {"--depth", "16", "--until-ms", std::to_string(skipAt + 9000)});
    const CPlayResult second = RunTovelPlay(dir, in, options);
    ExpectNoMessageBox(second);
    const auto again = Scenes(second);
    ASSERT_EQ(Ids(again), (std::vector<long long>{1, 2, 5, 3, 17, 3, 9, 3, 2}));
    EXPECT_LT(SceneTime(again, 3, 2) - skipAt, 200) << "the click ends the roll at once";
    int stops = 0;
    for (const auto& line : second.Events("sound"))
        stops += CPlayResult::IntField(line, "ch") == 3 && CPlayResult::StrField(line, "op") == "stop";
    EXPECT_EQ(stops, 1);
    const CShot roll16(dir / "roll16.png");
    ASSERT_TRUE(roll16.Ok());
    // Slot 0 (茉莉's mat002_0 is locked in the sample game): her fixed ending picture, in colour.
    EXPECT_GT(roll16.Count(kSlideL, kSlideT, kSlideR, kSlideB, Colourful), 2000);
    EXPECT_GT(roll16.Count(384, 60, 784, 460, White), 300);
}

// 栞's afternoon: after the roll (skipped: the story was completed before) the story calls #kokuti. The
// wall of screens dims under the notices, waits for a click and leads to the title; at 32 and 16 bits.
TEST(EndingE2e, TheNoticeWallEndsTheBranchOfShioriAndLeadsToTheTitle) {
    for (const char* depth : {"32", "16"}) {
        SCOPED_TRACE(std::string("depth ") + depth);
        CGameCopy game(TOVEL_DEMO_DIR);
        const fs::path dir = game.Path();
        // The story was completed once, so that the roll can be skipped.
        std::string completed(6000, '\0');
        completed[0] = 1;
        fs::create_directories(dir / "sav");
        ASSERT_TRUE(
            WriteFileAtomically((dir / "sav/global.sav").string(), completed.data(), completed.size()));
        // The roll from about 51.4 s, the notice screen from about 58.1 s, waiting for the click from 71 s.
        constexpr int kSkipRoll = 56000, kShot = 72500, kClick = 73500, kUntil = 78500;
        std::string in = SkipThroughTheStory(1, 1, kShot - 1000);
        in += std::to_string(kSkipRoll) + " lclick 400 300\n";
        in += std::to_string(kShot) + " shot " + (dir / "wall.png").string() + "\n";
        in += std::to_string(kClick) + " lclick 400 300\n";
        std::vector<std::string> options = kPlayOptions;
        options.insert(options.end(), {"--depth", depth, "--until-ms", std::to_string(kUntil)});
        const CPlayResult r = RunTovelPlay(dir, in, options);
        ExpectNoMessageBox(r);
        const auto scenes = Scenes(r);
        ASSERT_EQ(Ids(scenes), (std::vector<long long>{1, 2, 5, 3, 17, 3, 9, 3, 7, 2}))
            << "story, the afternoon's plan, story, staff roll, story, notice, title";
        const long long noticeAt = SceneTime(scenes, 7);
        EXPECT_LT(noticeAt + 11500, kShot) << "the input expects the notices on screen by then";
        const long long titleAt = SceneTime(scenes, 2, 1);
        EXPECT_GT(titleAt - kClick, 2500) << "the wall fades away first";
        EXPECT_LT(titleAt - kClick, 3400);
        int hiss = 0;
        for (const auto& line : r.Events("sound"))
            if (CPlayResult::IntField(line, "ch") == 9 && CPlayResult::StrField(line, "op") == "load") {
                EXPECT_EQ(CPlayResult::StrField(line, "file"), "snd/sys/noise.ogg");
                EXPECT_EQ(CPlayResult::IntField(line, "ok"), 1);
                ++hiss;
            }
        EXPECT_EQ(hiss, 1);
        const std::string global = game.Global();
        ASSERT_EQ(global.size(), 6000u);
        EXPECT_EQ(global[610], 1);
        const CShot wall(dir / "wall.png");
        ASSERT_TRUE(wall.Ok());
        // The notices' white letters and gold edges over the dimmed screens; the dimmed screens show
        // pictures (colour) at half strength: nothing on them is as bright as the notices.
        EXPECT_GT(wall.Count(272, 16, 528, 80, White), 300) << "お知らせ";
        EXPECT_GT(wall.Count(112, 232, 688, 286, White), 600) << "the third notice";
        EXPECT_GT(wall.Count(0, 0, 800, 600, Gold), 600) << "the notices' edges";
        EXPECT_GT(wall.Count(700, 100, 800, 400, Colourful), 1000) << "pictures on the screens";
        EXPECT_EQ(wall.Count(700, 100, 800, 400, White), 0) << "dimmed";
    }
}

#endif  // TOVEL_DEMO_DIR
