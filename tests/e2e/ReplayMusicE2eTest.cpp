// The scene replay gallery and the music room on the sample game through tovel-play: one playthrough
// unlocks scenes and tracks; a second run opens the gallery, replays a scene to its end and comes back,
// then plays music in the music room (play, pause, resume, continuous play moving on after the track's
// length). Both screens are looked at in 32 and 16 bits.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cstdint>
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

const std::vector<std::string> kPlayOptions = {"--frame-ms", "33"};

std::string Line(int t, const std::string& what) {
    return std::to_string(t) + " " + what + "\n";
}

// The logo and the warning skipped, the title clicked; the main menu's left column is in place from
// about 10 s.
std::string ToTheMainMenu() {
    return Line(200, "lclick 400 300") + Line(2000, "lclick 400 300") + Line(6700, "lclick 400 300");
}

// From the main menu: "おまけ" opens the extras column; item 1 is the replay gallery, item 3 the music
// room.
std::string ExtrasItem(int t, int item) {
    const int y = 190 + 40 * item + 18;
    return Line(t, "move 150 208") + Line(t + 800, "move 420 " + std::to_string(y)) +
           Line(t + 1200, "lclick 420 " + std::to_string(y));
}

// The staff roll of #ending at the end of the epilogue plays about two minutes on a first playthrough (a
// click cannot shorten it before the story was completed once).
constexpr int kRollMs = 131000;

// The planning block before the night: the action screen comes up and "部屋で休む" (the main menu's last
// item) is chosen for the four hours, then decided; the story goes on about 2.5 s after `at`.
std::string PlanTheAfternoon(int at) {
    std::string in = Line(at, "move 54 285");
    for (int i = 1; i <= 4; ++i) in += Line(at + 300 * i, "lclick 54 285");
    return in + Line(at + 1500, "lclick 300 426");
}

// A playthrough with Ctrl held (skipping), taking the second option of both choices (栞 in the afternoon
// and at night) when they are on screen (from about 19.2 s and 33.5 s), the action screen of the planning
// block in between (from about 24.7 s). 栞's afternoon ends after the staff roll on the notice screen
// (from about 170 s), which takes a click from about 13 s later and leads to the title 3 s after it.
constexpr int kNoticeClick = 40500 + kRollMs + 15000;
constexpr int kPlaythroughUntil = kNoticeClick + 5000;
std::string Playthrough() {
    std::string in = ToTheMainMenu() + Line(10200, "move 150 130") + Line(11000, "move 420 170") +
                     Line(11400, "lclick 420 170");
    for (int t = 15000; t < kNoticeClick - 1000; t += 500) in += Line(t, "keydown 17");
    in += Line(22000, "lclick 400 257") + PlanTheAfternoon(24800) + Line(35500, "lclick 400 213");
    return in + Line(kNoticeClick - 1000, "keyup 17") + Line(kNoticeClick, "lclick 400 300");
}

std::vector<long long> Scenes(const CPlayResult& r) {
    std::vector<long long> ids;
    for (const auto& line : r.Events("scene")) ids.push_back(CPlayResult::IntField(line, "id"));
    return ids;
}

// The times of the scene events of that id.
std::vector<long long> SceneTimes(const CPlayResult& r, int id) {
    std::vector<long long> times;
    for (const auto& line : r.Events("scene"))
        if (CPlayResult::IntField(line, "id") == id) times.push_back(CPlayResult::IntField(line, "t"));
    return times;
}

// The sound events of a channel with that operation (and file), as their times.
std::vector<long long> SoundTimes(const CPlayResult& r, int ch, const std::string& op,
                                  const std::string& file = "") {
    std::vector<long long> times;
    for (const auto& line : r.Events("sound"))
        if (CPlayResult::IntField(line, "ch") == ch && CPlayResult::StrField(line, "op") == op &&
            (file.empty() || CPlayResult::StrField(line, "file") == file))
            times.push_back(CPlayResult::IntField(line, "t"));
    return times;
}

// The decoded length of an Ogg Vorbis file in milliseconds (truncated).
long long OggLengthMs(const fs::path& path) {
    OggVorbis_File vf;
    if (ov_fopen(path.string().c_str(), &vf) != 0) return -1;
    const long long frames = ov_pcm_total(&vf, -1);
    const long rate = ov_info(&vf, -1)->rate;
    ov_clear(&vf);
    return frames * 1000 / rate;
}

// Global flags: the scenes of 栞 (481 her ending, 484 her memory) and the others' memories.
constexpr int kSioEnding = 481, kSioMemory = 484;
// Global flags of the event pictures of 栞's ending.
const int kSioEndingPictures[] = {101, 102};
const int kMemories[] = {442, 484, 524, 563};

// The gallery's places: heroine item c, her page p, entry e of the grid.
int HeroineY(int c) {
    return 110 + 40 * c + 16;
}
int PageY(int c, int p) {
    return 110 + 40 * c + 40 * p + 16;
}
int EntryX(int e) {
    return 466 + 104 * (e % 3) + 48;
}
int EntryY(int e) {
    return 52 + 80 * (e / 3) + 30;
}

// The second run: the gallery (栞's first page), a replay of her memory to its end and back, the return
// to the main menu, the music room: play, pause, resume, continuous play. Shots of both screens.
struct CSecondRun {
    int galleryAt = 11000;
    int replayClick = 17000;
    int backShot = 27000;
    int roomAt = 31000;
    int play = 35000;
    int pause = 40000;
    int resume = 42000;
    int continuous = 43000;
    int until = 66000;
    std::string Input() const {
        const std::string sy = std::to_string(PageY(1, 0));
        std::string in = ToTheMainMenu() + ExtrasItem(10000, 1);
        in += Line(13500, "move 134 " + std::to_string(HeroineY(1)));
        in += Line(14500, "move 318 " + sy);
        in += Line(15500, "move " + std::to_string(EntryX(3)) + " " + std::to_string(EntryY(3)));
        in += Line(16000, "shot gallery.png");
        in += Line(replayClick, "lclick " + std::to_string(EntryX(3)) + " " + std::to_string(EntryY(3)));
        in += Line(replayClick + 700, "shot fading.png");
        for (int t = replayClick + 2500; t < replayClick + 8000; t += 600) in += Line(t, "lclick 400 300");
        in += Line(replayClick + 2300, "shot replay.png");
        in += Line(backShot, "shot back.png");
        in += Line(backShot + 500, "rclick 400 300");  // back to the main menu
        in += ExtrasItem(roomAt - 1500, 3);
        in += Line(play - 1000, "move 100 147");  // the pointer on the list
        in += Line(play, "lclick 278 550");
        in += Line(play + 1000, "shot room.png");
        in += Line(pause, "lclick 278 550");
        in += Line(resume, "lclick 278 550");
        in += Line(continuous, "lclick 374 550");
        in += Line(until - 1000, "lclick 494 550");  // return
        return in;
    }
};

TEST(ReplayMusicE2e, APlaythroughUnlocksScenesThatReplayAndTracksThatPlay) {
    CGameCopy game(TOVEL_DEMO_DIR);
    {
        std::vector<std::string> options = kPlayOptions;
        options.insert(options.end(), {"--until-ms", std::to_string(kPlaythroughUntil)});
        const CPlayResult r = RunTovelPlay(game.Path(), Playthrough(), options);
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        for (const auto& box : r.Events("msgbox")) ADD_FAILURE() << "message box: " << box;
        EXPECT_EQ(Scenes(r), (std::vector<long long>{1, 2, 5, 3, 17, 3, 9, 3, 7, 2}))
            << "logo, title, main menu, story, action screen, story, staff roll, story, notice, title";
        const std::string global = game.Global();
        ASSERT_EQ(global.size(), 6000u);
        // 栞's ending was seen (its two event pictures) and its scenario recorded, although her afternoon
        // goes on to the notice after it.
        for (int f : kSioEndingPictures) EXPECT_EQ(global[f], 1) << f;
        EXPECT_EQ(global[kSioEnding], 1);
        for (int f : kMemories) EXPECT_EQ(global[f], 1) << f;
        // Tracks 1, 3, 4 and 5 (bgm02 plays only on the other afternoons).
        for (int f = 601; f <= 605; ++f) EXPECT_EQ(global[f], f == 602 ? 0 : 1) << f;
    }
    for (const int depth : {32, 16}) {
        SCOPED_TRACE(depth);
        const CSecondRun run;
        std::vector<std::string> options = kPlayOptions;
        options.insert(options.end(),
                       {"--until-ms", std::to_string(run.until), "--depth", std::to_string(depth)});
        const CPlayResult r = RunTovelPlay(game.Path(), run.Input(), options);
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        for (const auto& box : r.Events("msgbox")) ADD_FAILURE() << "message box: " << box;
        // The gallery, the replayed scene, the gallery again, the main menu, the music room, the main menu.
        EXPECT_EQ(Scenes(r), (std::vector<long long>{1, 2, 5, 16, 3, 16, 5, 10, 5}));
        const auto gallery = SceneTimes(r, 16);
        const auto story = SceneTimes(r, 3);
        ASSERT_EQ(gallery.size(), 2u);
        ASSERT_EQ(story.size(), 1u);
        // The fade to black takes 1.3 s (and a few frames to run the states after it).
        EXPECT_GE(story[0] - run.replayClick, 1300);
        EXPECT_LE(story[0] - run.replayClick, 1300 + 5 * 33);
        EXPECT_LT(gallery[1], run.backShot);
        // The replay's scene is still unlocked; nothing else of the record changed what the gallery shows.
        EXPECT_EQ(game.Global()[kSioMemory], 1);

        // The music room: the first unlocked track plays, pauses, resumes; continuous play moves on to
        // the next track once the rest of the track has played, 380 ms later.
        const auto loads = SoundTimes(r, 3, "load", "snd/bgm01.ogg");
        ASSERT_EQ(loads.size(), 1u);
        const long long played = loads[0];
        const auto pauses = SoundTimes(r, 3, "fadeout");
        const auto resumes = SoundTimes(r, 3, "resume");
        ASSERT_GE(pauses.size(), 1u);
        ASSERT_EQ(resumes.size(), 1u);
        const long long paused = pauses[0];
        const long long length = OggLengthMs(game.Path() / "snd/bgm01.ogg");
        ASSERT_GT(length, 10000);
        const auto next = SoundTimes(r, 3, "load", "snd/bgm03.ogg");  // the next unlocked track
        ASSERT_EQ(next.size(), 1u);
        const long long expected = resumes[0] + (length - (paused - played)) + 380;
        EXPECT_GE(next[0], expected);
        EXPECT_LE(next[0], expected + 33);
        EXPECT_EQ(SoundTimes(r, 3, "play").size(), 2u);

        CShot shot(game.Path() / "gallery.png");
        ASSERT_TRUE(shot.Ok());
        EXPECT_GT(shot.Bright(0, 470, 800, 600), 150) << "the caption pair in the help window";
        CShot fading(game.Path() / "fading.png");
        CShot replay(game.Path() / "replay.png");
        CShot back(game.Path() / "back.png");
        CShot room(game.Path() / "room.png");
        for (const CShot* s : {&fading, &replay, &back, &room}) ASSERT_TRUE(s->Ok());
        EXPECT_GT(room.Bright(50, 86, 400, 220), 200) << "the list of the five tracks";
        EXPECT_GT(room.Bright(58, 485, 740, 521), 200) << "the large title";
    }
}

}  // namespace

#endif  // TOVEL_DEMO_DIR
