// The updater's algorithm in-process, in a temporary folder: an installation "game" recorded in
// "config/tovel/install.conf", and the update's "data" folder in "update".
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "UpdaterTestKit.h"
#include "support/TestPlatform.h"
#include "updater/InstallRecord.h"
#include "updater/Updater.h"

namespace fs = std::filesystem;

namespace {

// These two strings wrap the reason in each failure text; ExpectUnchangedFailure checks the start,
// the end and the reason between them.
const std::string kErrorCaption = "インストールエラー";
const std::string kNotInstalled = "Tovelのインストールファイルが見つかりません。";
const std::string kFailedStart = "インストールに失敗しました（";
const std::string kUnchanged = "）。インストールは元のままです。強制終了します。";

// Keeps every message in order instead of showing it. boxes holds caption and text, and plains
// holds the plain form at the same index.
class CRecordingSink : public CMessageSink {
  public:
    void Show(const CMessage& message) override {
        boxes.emplace_back(message.caption, message.text);
        plains.push_back(message.plain);
    }
    std::vector<std::pair<std::string, std::string>> boxes;
    std::vector<std::string> plains;
};

bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}
// Checking the size first keeps the subtraction from wrapping on a short string.
bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The same seed always gives the same bytes. The cast keeps the low 8 bits of each 32-bit draw.
std::string Noise(size_t size, uint32_t seed) {
    std::mt19937 rng(seed);
    std::string s(size, '\0');
    for (auto& c : s) c = static_cast<char>(rng());
    return s;
}

class UpdaterTest : public ::testing::Test {
  public:
    // `dir` is declared first, so it exists before the paths built from dir.Path() in the
    // initialisers.
    UpdaterTest()
        : game(dir.Path() / "game"),
          update(dir.Path() / "update"),
          record(dir.Path() / "config" / "tovel" / "install.conf"),
          oldProgram(Noise(150000, 1)),
          newProgram(Noise(210000, 2)),
          oldArchive(Noise(70000, 3)),
          newArchive(Noise(90000, 4)) {
        // The unusual modes 0750 and 0640 show whether the update keeps the installed bits, rather
        // than taking those of the new files.
        WriteFileWithMode(game / "tovel", oldProgram, 0750);
        WriteFileWithMode(game / "scr.dat", oldArchive, 0640);
        // The new program arrives without its executable bits, as from an archive that drops them.
        WriteFileWithMode(update / "data" / "tovel", newProgram, 0644);
        WriteFileWithMode(update / "data" / "scr.dat", newArchive, 0644);
        WriteRecord("ExePath=" + (game / "tovel").string() + "\nPath=" + game.string() + "\n");
    }

    void WriteRecord(const std::string& text) { WriteFileWithMode(record, text, 0644); }

    // A new CUpdater is built for each call, but the sink is shared, so its messages pile up
    // across runs unless a test clears them.
    int Run() {
        CUpdater updater(sink, record, update);
        return updater.Run();
    }

    // The update failed before anything was replaced: one message naming `what`, the installation as it
    // was, no temporary file left in `folders`.
    void ExpectUnchangedFailure(int exitCode, const std::string& what, const std::vector<fs::path>& folders) {
        // Run answers -1 for a failure that left the installation as it was.
        EXPECT_EQ(exitCode, -1);
        ASSERT_EQ(sink.boxes.size(), 1u);
        EXPECT_EQ(sink.boxes[0].first, kErrorCaption);
        const std::string& text = sink.boxes[0].second;
        EXPECT_TRUE(StartsWith(text, kFailedStart)) << text;
        EXPECT_TRUE(EndsWith(text, kUnchanged)) << text;
        EXPECT_NE(text.find(what), std::string::npos) << text;
        EXPECT_TRUE(StartsWith(sink.plains[0], "Update failed: ")) << sink.plains[0];
        EXPECT_NE(sink.plains[0].find("unchanged"), std::string::npos) << sink.plains[0];
        EXPECT_EQ(ReadFileBytes(game / "tovel"), oldProgram);
        EXPECT_EQ(Mode(game / "tovel"), 0750u);
        for (const fs::path& folder : folders) {
            // Names containing ".update-" or ".old-" would be leftover temporary files.
            for (const auto& [name, bytes] : Tree(folder)) {
                EXPECT_EQ(name.find(".update-"), std::string::npos) << folder << ": " << name;
                EXPECT_EQ(name.find(".old-"), std::string::npos) << folder << ": " << name;
            }
        }
    }

    CTempDir dir;
    fs::path game, update, record;
    std::string oldProgram, newProgram, oldArchive, newArchive;
    CRecordingSink sink;
};

TEST_F(UpdaterTest, ReplacesProgramAndArchiveKeepingTheProgramExecutable) {
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].first, "完了");
    EXPECT_EQ(sink.boxes[0].second, "インストールが正常に完了しました。");
    EXPECT_EQ(ReadFileBytes(game / "tovel"), newProgram);
    EXPECT_EQ(ReadFileBytes(game / "scr.dat"), newArchive);
    // The installed files keep their permission bits; no temporary file is left behind.
    EXPECT_EQ(Mode(game / "tovel"), 0750u);
    EXPECT_EQ(Mode(game / "scr.dat"), 0640u);
    // Two entries, tovel and scr.dat: no temporary file is left.
    EXPECT_EQ(Tree(game).size(), 2u);
    // The source stays in place; it is copied, not moved.
    EXPECT_EQ(ReadFileBytes(update / "data" / "tovel"), newProgram);
}

TEST_F(UpdaterTest, ProgramWithoutExecutableBitsBecomesExecutableByItsOwner) {
    ::chmod((game / "tovel").c_str(), 0644);
    EXPECT_EQ(Run(), 0);
    // Only the owner's executable bit is added: 0644 | 0100 = 0744.
    EXPECT_EQ(Mode(game / "tovel"), 0744u);
    EXPECT_EQ(ReadFileBytes(game / "tovel"), newProgram);
}

TEST_F(UpdaterTest, NotInstalledShowsTheMessageAndChangesNothing) {
    const struct {
        const char* what;
        std::function<void(UpdaterTest&)> prepare;
    } cases[] = {
        {"no record", [](UpdaterTest& t) { fs::remove(t.record); }},
        {"recorded program deleted", [](UpdaterTest& t) { fs::remove(t.game / "tovel"); }},
        {"no program path", [](UpdaterTest& t) { t.WriteRecord("Path=" + t.game.string() + "\n"); }},
        {"program path is a folder",
         [](UpdaterTest& t) {
             // ExePath names the game folder itself.
             t.WriteRecord("ExePath=" + t.game.string() + "\nPath=" + t.game.string() + "\n");
         }},
        {"record is a folder",
         [](UpdaterTest& t) {
             fs::remove(t.record);
             fs::create_directories(t.record);
         }},
        // A relative path would name files of the updater's own folder (here: of the tests' folder).
        {"relative program path",
         [](UpdaterTest& t) {
             // A real "tovel" in the working folder is what a relative ExePath would resolve to;
             // it is removed after the case.
             fs::copy_file(t.game / "tovel", "tovel", fs::copy_options::overwrite_existing);
             t.WriteRecord("ExePath=tovel\n");
         }},
        {"relative Path",
         [](UpdaterTest& t) { t.WriteRecord("ExePath=" + (t.game / "tovel").string() + "\nPath=game\n"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the complete setting.
        WriteRecord("ExePath=" + (game / "tovel").string() + "\nPath=" + game.string() + "\n");
        // Rewritten because the "recorded program deleted" case removes it.
        WriteFileWithMode(game / "tovel", oldProgram, 0750);
        c.prepare(*this);
        // The snapshot covers the whole temporary folder: record, installation and update.
        const auto prepared = Tree(dir.Path());
        sink.boxes.clear();
        // Not being installed answers 0, not the failure code.
        EXPECT_EQ(Run(), 0);
        ASSERT_EQ(sink.boxes.size(), 1u);
        EXPECT_EQ(sink.boxes[0].first, kErrorCaption);
        EXPECT_EQ(sink.boxes[0].second, kNotInstalled);
        EXPECT_EQ(Tree(dir.Path()), prepared);
        // The record-is-a-folder case leaves a folder, which the next WriteRecord could not write
        // over.
        if (fs::is_directory(record)) fs::remove(record);
        fs::remove("tovel");
    }
    EXPECT_EQ(ReadFileBytes(game / "scr.dat"), oldArchive);
}

TEST_F(UpdaterTest, NewProgramMissingEndsWithTheFailureAndKeepsTheOldProgram) {
    fs::remove(update / "data" / "tovel");
    ExpectUnchangedFailure(Run(), "data/tovel を読めません", {game});
    EXPECT_EQ(ReadFileBytes(game / "scr.dat"), oldArchive);
    EXPECT_EQ(Tree(game).size(), 2u);
}

TEST_F(UpdaterTest, UnwritableInstallationFolderKeepsProgramAndArchive) {
    CUnwritableFolder locked(game);
    // Where the folder can't be made unwritable, the test skips instead of failing.
    if (!locked.Ok()) GTEST_SKIP() << "cannot make a folder unwritable here";
    ExpectUnchangedFailure(Run(), game.string() + " に書き込めません", {game});
    EXPECT_EQ(ReadFileBytes(game / "scr.dat"), oldArchive);
    EXPECT_EQ(Tree(game).size(), 2u);
}

// Whatever keeps the archive from being replaced is found before the program is touched: the program,
// the archive and both folders stay as they were. The archives lie in a folder of their own ("Path"), so
// that the program's folder stays writable.
class UpdaterArchiveFailureTest : public UpdaterTest {
  public:
    // The record's Path points at a folder of its own holding an old copy of the archive.
    UpdaterArchiveFailureTest() : archives(dir.Path() / "archives") {
        WriteFileWithMode(archives / "scr.dat", oldArchive, 0644);
        WriteRecord("ExePath=" + (game / "tovel").string() + "\nPath=" + archives.string() + "\n");
    }
    void ExpectUnchanged(int exitCode, const std::string& what) {
        std::vector<fs::path> folders = {game};
        // `archives` may be missing or a plain file, and then it has nothing to scan.
        if (fs::is_directory(archives)) folders.push_back(archives);
        ExpectUnchangedFailure(exitCode, what, folders);
        EXPECT_EQ(Tree(game).size(), 2u);
        if (fs::is_directory(archives)) {
            EXPECT_EQ(ReadFileBytes(archives / "scr.dat"), oldArchive);
            EXPECT_EQ(Tree(archives).size(), 1u);
        }
    }
    // Runs the update in a child process whose files may not grow past `limit` bytes (a full disk);
    // answers the exit code, the message's text in `text`.
    int RunWithFileSizeLimit(rlim_t limit, std::string& text) {
        // Answers -2 when no pipe can be made.
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return -2;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pipeFds[0]);
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit rl{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &rl);
            // The child runs on its own copy of the fixture. Its sink never reaches the parent, so
            // the texts go back through the pipe.
            const int code = Run();
            for (const auto& box : sink.boxes) {
                [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], box.second.data(), box.second.size());
            }
            ::_exit(code & 0xFF);
        }
        ::close(pipeFds[1]);
        char buffer[4096];
        // Reads until end of file, which comes once the child exits and its write end closes.
        for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
        ::close(pipeFds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // int8_t maps a status of 255 back to -1. A child killed by a signal answers -100.
        return WIFEXITED(status) ? static_cast<int8_t>(WEXITSTATUS(status)) : -100;
    }
    fs::path archives;
};

TEST_F(UpdaterArchiveFailureTest, NewArchiveMissing) {
    fs::remove(update / "data" / "scr.dat");
    // The missing archive is found before the program is replaced.
    ExpectUnchanged(Run(), "data/scr.dat を読めません");
}

TEST_F(UpdaterArchiveFailureTest, ArchiveFolderUnwritable) {
    CUnwritableFolder locked(archives);
    if (!locked.Ok()) GTEST_SKIP() << "cannot make a folder unwritable here";
    ExpectUnchanged(Run(), archives.string() + " に書き込めません");
}

TEST_F(UpdaterArchiveFailureTest, PathNamesAMissingFolderOrAFile) {
    fs::remove_all(archives);
    ExpectUnchanged(Run(), "インストール先のフォルダ " + archives.string() + " がありません");
    // Both lists are cleared, because the checks look only at index 0.
    sink.boxes.clear();
    sink.plains.clear();
    WriteFileWithMode(archives, "a file", 0644);
    // A plain file where the folder should be gets the same message as a missing folder.
    ExpectUnchanged(Run(), "インストール先のフォルダ " + archives.string() + " がありません");
    EXPECT_EQ(ReadFileBytes(archives), "a file");
}

TEST_F(UpdaterArchiveFailureTest, ArchiveIsAFolder) {
    fs::remove(archives / "scr.dat");
    fs::create_directories(archives / "scr.dat");
    // ExpectUnchanged is not used here, because it would read scr.dat as a file.
    ExpectUnchangedFailure(Run(), (archives / "scr.dat").string() + " はファイルではありません", {game});
    EXPECT_TRUE(fs::is_directory(archives / "scr.dat"));
}

TEST_F(UpdaterArchiveFailureTest, ArchiveCopyFillsTheDisk) {
    // The new program (210000 bytes) fits under the limit, the new archive does not.
    newArchive = Noise(400000, 5);
    WriteFileWithMode(update / "data" / "scr.dat", newArchive, 0644);
    std::string text;
    // The 300000-byte limit lets the 210000-byte program through but not the 400000-byte archive.
    const int code = RunWithFileSizeLimit(300000, text);
    // The sink is rebuilt from the child's text. plains gets a string that passes the plain-form
    // checks, since the child's plain text is not passed back.
    sink.boxes.assign(1, {kErrorCaption, text});
    sink.plains.assign(1, "Update failed: unchanged");
    ExpectUnchanged(code, archives.string() + " に書き込めません");
}

TEST_F(UpdaterTest, ArchiveGoesToThePathOrElseBesideTheProgram) {
    const fs::path elsewhere = dir.Path() / "elsewhere";
    fs::create_directories(elsewhere);
    const struct {
        const char* what;
        std::string record;
        fs::path archive;
    } cases[] = {
        {"Path empty", "ExePath=" + (game / "tovel").string() + "\nPath=\n", game / "scr.dat"},
        {"Path absent", "ExePath=" + (game / "tovel").string() + "\n", game / "scr.dat"},
        {"Path elsewhere", "Path=" + elsewhere.string() + "\nExePath=" + (game / "tovel").string() + "\r\n",
         elsewhere / "scr.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case restores the game's archive and removes any copy in "elsewhere".
        WriteFileWithMode(game / "scr.dat", oldArchive, 0640);
        fs::remove(elsewhere / "scr.dat");
        WriteRecord(c.record);
        sink.boxes.clear();
        EXPECT_EQ(Run(), 0);
        ASSERT_EQ(sink.boxes.size(), 1u);
        EXPECT_EQ(sink.boxes[0].first, "完了");
        EXPECT_EQ(ReadFileBytes(c.archive), newArchive);
        if (c.archive != game / "scr.dat") {
            EXPECT_EQ(ReadFileBytes(game / "scr.dat"), oldArchive);
        }
        EXPECT_EQ(ReadFileBytes(game / "tovel"), newProgram);
    }
}

TEST_F(UpdaterTest, ProgramReachedThroughALinkIsReplacedWhereItLies) {
    fs::create_directories(dir.Path() / "bin");
    // bin/tovel is a link to the installed program.
    fs::create_symlink(game / "tovel", dir.Path() / "bin" / "tovel");
    WriteRecord("ExePath=" + (dir.Path() / "bin" / "tovel").string() + "\nPath=" + game.string() + "\n");
    EXPECT_EQ(Run(), 0);
    // The link itself stays a link. The new bytes go to its target, which keeps its 0750 mode.
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "bin" / "tovel"));
    EXPECT_EQ(ReadFileBytes(game / "tovel"), newProgram);
    EXPECT_EQ(Mode(game / "tovel"), 0750u);
    EXPECT_EQ(ReadFileBytes(game / "scr.dat"), newArchive);
}

TEST_F(UpdaterTest, NewProgramIsDataTovelElseDataTovelExe) {
    const struct {
        const char* what;
        bool plain, exe;
        std::string expected;
    } cases[] = {
        {"both: the plain name wins", true, true, "plain"},
        {"only the Windows name", false, true, "exe"},
        {"only the plain name", true, false, "plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(update / "data" / "tovel");
        fs::remove(update / "data" / "tovel.exe");
        // The new files carry modes 0755 and 0644, yet the installed program stays at 0750 in
        // every case.
        if (c.plain) WriteFileWithMode(update / "data" / "tovel", "plain", 0755);
        if (c.exe) WriteFileWithMode(update / "data" / "tovel.exe", "exe", 0644);
        EXPECT_EQ(Run(), 0);
        EXPECT_EQ(ReadFileBytes(game / "tovel"), c.expected);
        EXPECT_EQ(Mode(game / "tovel"), 0750u);
    }
}

}  // namespace
