// The updater's algorithm in-process, in a temporary folder: an installation "game" recorded in
// "config/tovel/install.conf", and the update's "data" folder in "update".
#include <gtest/gtest.h>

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

const std::string kErrorCaption = "インストールエラー";
const std::string kNotInstalled = "Tovelのインストールファイルが見つかりません。";
const std::string kProgramFailed = "インストールに失敗しました。強制終了します。";

class CRecordingSink : public CMessageSink {
  public:
    void Show(const std::string& caption, const std::string& text) override {
        boxes.emplace_back(caption, text);
    }
    std::vector<std::pair<std::string, std::string>> boxes;
};

std::string Noise(size_t size, uint32_t seed) {
    std::mt19937 rng(seed);
    std::string s(size, '\0');
    for (auto& c : s) c = static_cast<char>(rng());
    return s;
}

class UpdaterTest : public ::testing::Test {
  public:
    UpdaterTest()
        : game(dir.Path() / "game"),
          update(dir.Path() / "update"),
          record(dir.Path() / "config" / "tovel" / "install.conf"),
          oldProgram(Noise(150000, 1)),
          newProgram(Noise(210000, 2)),
          oldArchive(Noise(70000, 3)),
          newArchive(Noise(90000, 4)) {
        WriteFileWithMode(game / "tovel", oldProgram, 0750);
        WriteFileWithMode(game / "scr.dat", oldArchive, 0640);
        // The new program arrives without its executable bits, as from an archive that drops them.
        WriteFileWithMode(update / "data" / "tovel", newProgram, 0644);
        WriteFileWithMode(update / "data" / "scr.dat", newArchive, 0644);
        WriteRecord("ExePath=" + (game / "tovel").string() + "\nPath=" + game.string() + "\n");
    }

    void WriteRecord(const std::string& text) { WriteFileWithMode(record, text, 0644); }

    int Run() {
        CUpdater updater(sink, record, update);
        return updater.Run();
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
    EXPECT_EQ(Tree(game).size(), 2u);
    EXPECT_EQ(ReadFileBytes(update / "data" / "tovel"), newProgram);
}

TEST_F(UpdaterTest, ProgramWithoutExecutableBitsBecomesExecutableByItsOwner) {
    ::chmod((game / "tovel").c_str(), 0644);
    EXPECT_EQ(Run(), 0);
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
             t.WriteRecord("ExePath=" + t.game.string() + "\nPath=" + t.game.string() + "\n");
         }},
        {"record is a folder",
         [](UpdaterTest& t) {
             fs::remove(t.record);
             fs::create_directories(t.record);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the complete setting.
        WriteRecord("ExePath=" + (game / "tovel").string() + "\nPath=" + game.string() + "\n");
        WriteFileWithMode(game / "tovel", oldProgram, 0750);
        c.prepare(*this);
        const auto prepared = Tree(dir.Path());
        sink.boxes.clear();
        EXPECT_EQ(Run(), 0);
        ASSERT_EQ(sink.boxes.size(), 1u);
        EXPECT_EQ(sink.boxes[0].first, kErrorCaption);
        EXPECT_EQ(sink.boxes[0].second, kNotInstalled);
        EXPECT_EQ(Tree(dir.Path()), prepared);
        if (fs::is_directory(record)) fs::remove(record);
    }
    EXPECT_EQ(ReadFileBytes(game / "scr.dat"), oldArchive);
}

TEST_F(UpdaterTest, NewProgramMissingEndsWithTheFailureAndKeepsTheOldProgram) {
    fs::remove(update / "data" / "tovel");
    EXPECT_EQ(Run(), -1);
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].first, kErrorCaption);
    EXPECT_EQ(sink.boxes[0].second, kProgramFailed);
    EXPECT_EQ(ReadFileBytes(game / "tovel"), oldProgram);
    EXPECT_EQ(Mode(game / "tovel"), 0750u);
    EXPECT_EQ(ReadFileBytes(game / "scr.dat"), oldArchive);
    EXPECT_EQ(Tree(game).size(), 2u);
}

TEST_F(UpdaterTest, UnwritableInstallationFolderKeepsProgramAndArchive) {
    CUnwritableFolder locked(game);
    if (!locked.Ok()) GTEST_SKIP() << "cannot make a folder unwritable here";
    EXPECT_EQ(Run(), -1);
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].first, kErrorCaption);
    EXPECT_EQ(sink.boxes[0].second, kProgramFailed);
    EXPECT_EQ(ReadFileBytes(game / "tovel"), oldProgram);
    EXPECT_EQ(ReadFileBytes(game / "scr.dat"), oldArchive);
    EXPECT_EQ(Tree(game).size(), 2u);
}

// The program is replaced, then the archive cannot be: the message names the archive and says the
// program is already updated; the old archive stays whole. The archives lie in a folder of their own
// ("Path"), so that the program's folder stays writable.
class UpdaterArchiveFailureTest : public UpdaterTest {
  public:
    UpdaterArchiveFailureTest() : archives(dir.Path() / "archives") {
        WriteFileWithMode(archives / "scr.dat", oldArchive, 0644);
        WriteRecord("ExePath=" + (game / "tovel").string() + "\nPath=" + archives.string() + "\n");
    }
    void ExpectReportedFailure() {
        EXPECT_EQ(Run(), -1);
        ASSERT_EQ(sink.boxes.size(), 1u);
        EXPECT_EQ(sink.boxes[0].first, kErrorCaption);
        EXPECT_NE(sink.boxes[0].second.find("scr.dat"), std::string::npos) << sink.boxes[0].second;
        EXPECT_NE(sink.boxes[0].second.find("プログラムは更新されました"), std::string::npos);
        EXPECT_EQ(ReadFileBytes(game / "tovel"), newProgram);
        EXPECT_EQ(Mode(game / "tovel"), 0750u);
        EXPECT_EQ(ReadFileBytes(archives / "scr.dat"), oldArchive);
        EXPECT_EQ(Tree(archives).size(), 1u);
    }
    fs::path archives;
};

TEST_F(UpdaterArchiveFailureTest, NewArchiveMissing) {
    fs::remove(update / "data" / "scr.dat");
    ExpectReportedFailure();
}

TEST_F(UpdaterArchiveFailureTest, ArchiveFolderUnwritable) {
    CUnwritableFolder locked(archives);
    if (!locked.Ok()) GTEST_SKIP() << "cannot make a folder unwritable here";
    ExpectReportedFailure();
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
    fs::create_symlink(game / "tovel", dir.Path() / "bin" / "tovel");
    WriteRecord("ExePath=" + (dir.Path() / "bin" / "tovel").string() + "\nPath=" + game.string() + "\n");
    EXPECT_EQ(Run(), 0);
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
        if (c.plain) WriteFileWithMode(update / "data" / "tovel", "plain", 0755);
        if (c.exe) WriteFileWithMode(update / "data" / "tovel.exe", "exe", 0644);
        EXPECT_EQ(Run(), 0);
        EXPECT_EQ(ReadFileBytes(game / "tovel"), c.expected);
        EXPECT_EQ(Mode(game / "tovel"), 0750u);
    }
}

}  // namespace
