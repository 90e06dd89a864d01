// End to end: the install step (make install) puts the built game program into a temporary folder, which then
// receives the sample game's data; tovel_update, run from a folder whose "data" holds a newer build and a new
// "scr.dat", updates it; the installed program still runs, and the game reads the new archive.
#include <gtest/gtest.h>

#include <string>

#include "UpdaterTestKit.h"
#include "support/PlayRun.h"
#include "support/TestPlatform.h"
#include "updater/MessageSink.h"

namespace fs = std::filesystem;

#ifdef TOVEL_DEMO_DIR

namespace {

// The logo and the warning skipped, the title clicked, the start column opened and "本編から" clicked:
// the story scene comes at about 14.7 s and reads "scr/begin.txt" at once.
const char kToTheMainStory[] =
    "200 lclick 400 300\n"
    "2000 lclick 400 300\n"
    "6700 lclick 400 300\n"
    "10200 move 150 130\n"
    "11000 move 420 170\n"
    "11400 lclick 420 170\n";

// The new archive's "scr/begin.txt" opens with a sound on a channel that no script of the old archive
// uses, so the log tells which archive the story was read from.
const char kMarkerChannel[] = "15";
const char kMarkerLine[] = "#play 15 snd/se/chime.ogg";

CProgramRun Pack(const fs::path& folder, const std::vector<std::string>& args) {
    std::vector<std::string> command = {TOVEL_PACK_EXE};
    command.insert(command.end(), args.begin(), args.end());
    return RunProgram(folder, command);
}

}  // namespace

TEST(UpdaterE2e, InstalledGameRunsAndReadsTheNewArchiveAfterTheUpdate) {
    CTempDir dir;
    const fs::path game = dir.Path() / "game", update = dir.Path() / "update", work = dir.Path() / "work";
    const std::string config = (dir.Path() / "config").string();
    CScopedEnv xdg("XDG_CONFIG_HOME", config.c_str());

    // The install step, with the program of this build rather than a release build of its own.
    const CProgramRun install = RunProgram(dir.Path(), {"make", "-s", "-C", TOVEL_SOURCE_DIR, "install",
                                                        "DIR=" + game.string(), "BINARY=" TOVEL_GAME_EXE});
    ASSERT_EQ(install.exitCode, 0) << install.stderrText;
    const std::string built = ReadFileBytes(TOVEL_GAME_EXE);
    ASSERT_EQ(ReadFileBytes(game / "tovel"), built);
    // The game's data as shipped beside it: the sample game with its archive "scr.dat".
    for (const auto& entry : fs::directory_iterator(TOVEL_DEMO_DIR)) {
        if (entry.path().filename() == "sav") continue;
        fs::copy(entry.path(), game / entry.path().filename(), fs::copy_options::recursive);
    }
    const std::string oldArchive = ReadFileBytes(game / "scr.dat");

    // The update: a newer build (this one with bytes appended: still the same runnable program) that
    // arrives without its executable bits, and the old archive with a new first line in begin.txt.
    const std::string newProgram = built + "\nupdated build\n";
    WriteFileWithMode(update / "data" / "tovel", newProgram, 0644);
    fs::create_directories(work);
    ASSERT_EQ(Pack(work, {"unpack", (game / "scr.dat").string(), "scr"}).exitCode, 0);
    const std::string begin = ReadFileBytes(work / "scr" / "begin.txt");
    ASSERT_FALSE(begin.empty());
    for (const auto& entry : fs::recursive_directory_iterator(work / "scr")) {
        if (!entry.is_regular_file()) continue;
        fs::path plain = entry.path();
        if (plain.extension() == ".scr") {
            plain = work / "plain.txt";
            ASSERT_EQ(Pack(work, {"unscramble", entry.path().string(), plain.string()}).exitCode, 0);
        }
        EXPECT_EQ(ReadFileBytes(plain).find(std::string("#play ") + kMarkerChannel + " "), std::string::npos)
            << entry.path();
    }
    fs::remove(work / "plain.txt");
    const std::string eol = begin.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    WriteFileBytes(work / "scr" / "begin.txt", kMarkerLine + eol + begin);
    ASSERT_EQ(Pack(work, {"pack", (update / "data" / "scr.dat").string(), "scr"}).exitCode, 0);
    const std::string newArchive = ReadFileBytes(update / "data" / "scr.dat");
    ASSERT_NE(newArchive, oldArchive);

    const CProgramRun updated = RunProgram(update, {TOVEL_UPDATE_EXE});
    EXPECT_EQ(updated.exitCode, 0);
    EXPECT_EQ(updated.stderrText, MessageLine("完了", "インストールが正常に完了しました。"));
    EXPECT_EQ(ReadFileBytes(game / "tovel"), newProgram);
    EXPECT_EQ(Mode(game / "tovel"), 0755u);
    EXPECT_EQ(ReadFileBytes(game / "scr.dat"), newArchive);

    // The installed program starts: on SDL's dummy video driver it gets through the SDL start-up (which a
    // broken program would not pass) to the display check, which refuses a driver that shows nothing with
    // its message and status 1, before it takes the lock or writes anything.
    const fs::path runtime = dir.Path() / "runtime";
    fs::create_directories(runtime);
    const CProgramRun started =
        RunProgram(game, {"timeout", "60", (game / "tovel").string()},
                   {"XDG_RUNTIME_DIR=" + runtime.string(), "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=dummy"});
    EXPECT_EQ(started.exitCode, 1) << started.stderrText;
    EXPECT_NE(started.stderrText.find("tovel: no display"), std::string::npos) << started.stderrText;
    EXPECT_FALSE(fs::exists(game / "sav"));

    // The game in the installation folder reads the story from the new archive.
    CPlayResult play = RunTovelPlay(game, kToTheMainStory, {"--frame-ms", "33", "--until-ms", "16500"});
    EXPECT_EQ(play.exitCode, 0) << play.stderrText;
    bool marker = false;
    for (const auto& line : play.Events("sound")) {
        if (CPlayResult::IntField(line, "ch") == 15 &&
            CPlayResult::StrField(line, "file").find("chime") != std::string::npos)
            marker = true;
    }
    EXPECT_TRUE(marker) << "no sound on channel 15; scenes: " << play.Events("scene").size();
    EXPECT_TRUE(play.BoxesBesideMissingFiles().empty());
}

#endif
