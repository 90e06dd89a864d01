// The sav files are read only when they are regular files (or links to one): a FIFO, a folder or a
// device in their place is taken as no file, and reading never waits.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "save/GlobalData.h"
#include "shell/Config.h"
#include "shell/EngineSettings.h"
#include "story/ReadMarks.h"
#include "support/TestPlatform.h"

namespace fs = std::filesystem;

namespace {

// Runs `load` while watching the FIFO at `path`: should a reader open it (and so wait for a writer),
// the watcher opens the writing end, which lets that reader go on to an empty read. Answers whether a
// reader ever opened the FIFO.
bool ReaderOpened(const std::string& path, const std::function<void()>& load) {
    std::atomic<bool> done{false};
    std::atomic<bool> opened{false};
    std::thread watcher([&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done && std::chrono::steady_clock::now() < until) {
            // Opening the writing end without waiting succeeds only while a reader has it open.
            const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                opened = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    load();
    // Long enough for the watcher to look at least once more after the load.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    done = true;
    watcher.join();
    return opened;
}

class SavFileTest : public CPlatformTest {
  protected:
    SavFileTest() {
        TempDir();
        fs::create_directories("sav");
    }
};

// A regular file's first bytes, as written by the game.
std::string ConfigBytes(int32_t screenMode, int32_t transparency) {
    std::string bytes(40, '\0');
    std::memcpy(&bytes[0], &screenMode, 4);
    std::memcpy(&bytes[4], &transparency, 4);
    return bytes;
}

TEST_F(SavFileTest, FifoInPlaceOfTheSettingsGivesTheDefaultsWithoutWaiting) {
    ASSERT_EQ(::mkfifo("sav/confing.sav", 0600), 0);
    Config c;
    c.Set(std::vector<int32_t>(10, 7).data());
    EXPECT_FALSE(ReaderOpened("sav/confing.sav", [&] { c.Load(); }));
    const ConfigRecord got = c.Get(), defaults = Config::Defaults();
    EXPECT_EQ(std::memcmp(&got, &defaults, sizeof defaults), 0);
}

TEST_F(SavFileTest, FifoInPlaceOfTheGlobalDataGivesAFreshRecordWithoutWaiting) {
    ASSERT_EQ(::mkfifo("sav/global.sav", 0600), 0);
    GlobalData g;
    g.SetFlag(5, 1);
    EXPECT_FALSE(ReaderOpened("sav/global.sav", [&] { g.LoadGlobalData(); }));
    GlobalData fresh;
    EXPECT_EQ(g.Flag(5), 0);
    for (int v = 0; v < 672; ++v) ASSERT_EQ(g.Variable(v), fresh.Variable(v)) << v;
}

TEST_F(SavFileTest, LinksToAFifoOrADeviceAndFoldersAreNoFile) {
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"link to a FIFO", [](const std::string& p) { fs::create_symlink(fs::absolute("pipe"), p); }},
        {"link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
        {"folder", [](const std::string& p) { fs::create_directory(p); }},
    };
    for (const Case& c : cases) {
        fs::remove_all("sav/confing.sav");
        fs::remove_all("sav/global.sav");
        c.make("sav/confing.sav");
        c.make("sav/global.sav");
        Config config;
        config.Set(std::vector<int32_t>(10, 7).data());
        GlobalData global;
        global.SetVariable(900, 5);
        EXPECT_FALSE(ReaderOpened("pipe", [&] {
            config.Load();
            global.LoadGlobalData();
        })) << c.what;
        const ConfigRecord got = config.Get(), defaults = Config::Defaults();
        EXPECT_EQ(std::memcmp(&got, &defaults, sizeof defaults), 0) << c.what;
        EXPECT_EQ(global.Variable(900), 0) << c.what;
        EXPECT_EQ(global.Variable(3), 8) << c.what;  // the fresh calendar
    }
}

TEST_F(SavFileTest, LinksToRegularFilesAreRead) {
    fs::create_directories("synced");
    WriteFileBytes("synced/confing.sav", ConfigBytes(16, 75));
    fs::create_symlink(fs::absolute("synced/confing.sav"), "sav/confing.sav");
    std::string global(6000, '\0');
    global[7] = 1;
    WriteFileBytes("synced/global.sav", global);
    fs::create_symlink(fs::absolute("synced/global.sav"), "sav/global.sav");
    Config c;
    c.Load();
    EXPECT_EQ(c.Get().screenMode, 16);
    EXPECT_EQ(c.Get().transparency, 75);
    GlobalData g;
    g.LoadGlobalData();
    EXPECT_EQ(g.Flag(7), 1);
    EXPECT_EQ(g.Variable(3), 0);  // the file's, not the fresh calendar
}

// The engine's settings and the read marks go through the same reader: a FIFO in their place is
// reported at once and never waited on, nor written over.
TEST_F(SavFileTest, FifoInPlaceOfTheEngineSettingsOrTheReadMarksIsNeverWaitedOn) {
    ASSERT_EQ(::mkfifo(CEngineSettings::kPath, 0600), 0);
    CEngineSettings settings;
    bool found = true;
    EXPECT_FALSE(ReaderOpened(CEngineSettings::kPath, [&] { found = settings.Load(); }));
    EXPECT_FALSE(found);
    EXPECT_FALSE(settings.Save());
    EXPECT_TRUE(fs::is_fifo(CEngineSettings::kPath));

    ASSERT_EQ(::mkfifo(CReadMarks::kPath, 0600), 0);
    auto marks = std::make_unique<CReadMarks>();
    marks->MarkRead("scr/a.txt", 3);
    EXPECT_FALSE(ReaderOpened(CReadMarks::kPath, [&] { marks->LoadReadMarks(); }));
    EXPECT_EQ(marks->UsedEntries(), 0);
    EXPECT_FALSE(marks->SaveReadMarks());
    EXPECT_TRUE(fs::is_fifo(CReadMarks::kPath));
    size_t said = 0;
    for (const auto& m : platform.MessageBoxes())
        said += m.text.find("を読み込めませんでした") != std::string::npos;
    EXPECT_EQ(said, 2u);
}

}  // namespace
