// The game's own files are written as the user set them up: read-only files stay as they are, symbolic
// links are written through to their targets, permission bits are kept. Tests run as any user (also the
// superuser, whom permission bits do not stop): a file without any write bit counts as read-only.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/AtomicFile.h"
#include "save/GlobalData.h"
#include "shell/Config.h"
#include "support/TestPlatform.h"

namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public CPlatformTest {
  protected:
    AtomicFileTest() { TempDir(); }
    static unsigned Mode(const fs::path& p) {
        struct stat st;
        return ::stat(p.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 07777) : 0xFFFFu;
    }
    static void Chmod(const fs::path& p, unsigned mode) { ASSERT_EQ(::chmod(p.c_str(), mode), 0); }
    // No temporary file is left in the folder.
    static bool NoTemporaryIn(const fs::path& folder) {
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().extension() == ".tmp") return false;
        return true;
    }
};

// A file without any write bit is not replaced, whatever its other bits; the game's two files give their
// own messages and the program goes on.
TEST_F(AtomicFileTest, ReadOnlyFilesAreNotReplaced) {
    for (unsigned mode : {0444u, 0400u, 0000u, 0555u}) {
        SCOPED_TRACE(mode);
        WriteFileBytes("old.bin", "old bytes");
        Chmod("old.bin", mode);
        EXPECT_FALSE(WriteFileAtomically("old.bin", "new", 3));
        EXPECT_EQ(ReadFileBytes("old.bin"), "old bytes");
        EXPECT_EQ(Mode("old.bin"), mode);
        EXPECT_TRUE(NoTemporaryIn("."));
        Chmod("old.bin", 0644);
    }
    // Any write bit makes it writable.
    for (unsigned mode : {0200u, 0020u, 0002u, 0644u}) {
        SCOPED_TRACE(mode);
        if (::geteuid() != 0 && (mode & 0200) == 0) continue;  // only the superuser may write through them
        WriteFileBytes("w.bin", "old");
        Chmod("w.bin", mode);
        EXPECT_TRUE(WriteFileAtomically("w.bin", "new", 3));
        Chmod("w.bin", 0644);
        EXPECT_EQ(ReadFileBytes("w.bin"), "new");
    }
}

TEST_F(AtomicFileTest, ReadOnlySettingsAndGlobalDataGiveTheirMessages) {
    fs::create_directories("sav");
    const std::string oldConfig(40, '\x11');
    const std::string oldGlobal(6000, '\x22');
    WriteFileBytes("sav/confing.sav", oldConfig);
    WriteFileBytes("sav/global.sav", oldGlobal);
    Chmod("sav/confing.sav", 0444);
    Chmod("sav/global.sav", 0444);
    Config config;
    EXPECT_FALSE(config.Save());
    GlobalData global;
    EXPECT_FALSE(global.SaveGlobalData());
    ASSERT_EQ(platform.MessageBoxes().size(), 2u);
    EXPECT_EQ(platform.MessageBoxes()[0].text,
              "コンフィングのセーブに失敗しました。\n設定が保存されません。");
    EXPECT_EQ(platform.MessageBoxes()[0].caption, "アプリケーションエラー");
    EXPECT_EQ(platform.MessageBoxes()[1].text, "グローバルデータのセーブに失敗しました。");
    EXPECT_EQ(platform.MessageBoxes()[1].caption, "アプリケーションエラー");
    EXPECT_EQ(ReadFileBytes("sav/confing.sav"), oldConfig);
    EXPECT_EQ(ReadFileBytes("sav/global.sav"), oldGlobal);
    // Made writable again, the next save goes through.
    Chmod("sav/confing.sav", 0644);
    EXPECT_TRUE(config.Save());
    EXPECT_EQ(ReadFileBytes("sav/confing.sav").size(), 40u);
    EXPECT_NE(ReadFileBytes("sav/confing.sav"), oldConfig);
}

// The permission bits of the old file are the new file's; a new file gets the usual ones.
TEST_F(AtomicFileTest, TheFileKeepsItsMode) {
    for (unsigned mode : {0600u, 0640u, 0664u, 0604u, 0200u}) {
        SCOPED_TRACE(mode);
        WriteFileBytes("m.bin", "old");
        Chmod("m.bin", mode);
        EXPECT_TRUE(WriteFileAtomically("m.bin", "new bytes", 9));
        EXPECT_EQ(Mode("m.bin"), mode);
        Chmod("m.bin", 0644);
        EXPECT_EQ(ReadFileBytes("m.bin"), "new bytes");
    }
    const mode_t mask = ::umask(022);
    EXPECT_TRUE(WriteFileAtomically("fresh.bin", "x", 1));
    ::umask(mask);
    EXPECT_EQ(Mode("fresh.bin"), 0644u);
}

// A link (to a synced folder, say) stays a link; its target gets the bytes, the temporary file goes beside
// the target, and the target keeps its mode. Relative links, absolute links and chains of links alike.
TEST_F(AtomicFileTest, SymbolicLinksAreWrittenThroughToTheirTargets) {
    const fs::path synced = fs::current_path() / "synced";
    fs::create_directories(synced / "deeper");
    fs::create_directories("sav");
    struct Case {
        const char* name;
        fs::path target;                                   // the file the bytes must reach
        std::vector<std::pair<fs::path, fs::path>> links;  // link path, what it names
    } cases[] = {
        {"absolute", synced / "global.sav", {{"sav/global.sav", synced / "global.sav"}}},
        {"relative", synced / "global.sav", {{"sav/global.sav", "../synced/global.sav"}}},
        {"a chain",
         synced / "deeper/g.sav",
         {{"sav/global.sav", "../synced/link.sav"}, {"synced/link.sav", "deeper/g.sav"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(c.target, std::string(6000, '\x01'));
        Chmod(c.target, 0640);
        for (const auto& [link, to] : c.links) {
            fs::remove(link);
            fs::create_symlink(to, link);
        }
        GlobalData global;
        global.LoadGlobalData();
        global.SetFlag(7, 9);
        EXPECT_TRUE(global.SaveGlobalData());
        for (const auto& [link, to] : c.links) EXPECT_TRUE(fs::is_symlink(link)) << link;
        const std::string bytes = ReadFileBytes(c.target);
        ASSERT_EQ(bytes.size(), 6000u);
        EXPECT_EQ(bytes[7], 9);
        EXPECT_EQ(bytes[0], 1);
        EXPECT_EQ(Mode(c.target), 0640u);
        EXPECT_TRUE(NoTemporaryIn("sav"));
        EXPECT_TRUE(NoTemporaryIn(synced));
        EXPECT_TRUE(NoTemporaryIn(synced / "deeper"));
        for (const auto& [link, to] : c.links) fs::remove(link);
        fs::remove(c.target);
    }
    EXPECT_TRUE(platform.MessageBoxes().empty());
}

// A link to a file not yet there creates the file; a link to a read-only file is read-only; a loop of
// links and something other than a plain file are refused and left as they are.
TEST_F(AtomicFileTest, LinkEdgesAndFilesThatAreNoFiles) {
    fs::create_directories("t");
    fs::create_symlink("t/new.sav", "dangling.sav");
    EXPECT_TRUE(WriteFileAtomically("dangling.sav", "abc", 3));
    EXPECT_TRUE(fs::is_symlink("dangling.sav"));
    EXPECT_EQ(ReadFileBytes("t/new.sav"), "abc");

    WriteFileBytes("t/ro.sav", "keep");
    Chmod("t/ro.sav", 0444);
    fs::create_symlink("t/ro.sav", "ro-link.sav");
    EXPECT_FALSE(WriteFileAtomically("ro-link.sav", "xyz", 3));
    EXPECT_EQ(ReadFileBytes("t/ro.sav"), "keep");
    EXPECT_TRUE(fs::is_symlink("ro-link.sav"));

    fs::create_symlink("loop-b.sav", "loop-a.sav");
    fs::create_symlink("loop-a.sav", "loop-b.sav");
    EXPECT_FALSE(WriteFileAtomically("loop-a.sav", "x", 1));
    EXPECT_TRUE(fs::is_symlink("loop-a.sav"));
    EXPECT_TRUE(fs::is_symlink("loop-b.sav"));

    ASSERT_EQ(::mkfifo("fifo.sav", 0644), 0);
    EXPECT_FALSE(WriteFileAtomically("fifo.sav", "x", 1));
    EXPECT_TRUE(fs::is_fifo("fifo.sav"));
    fs::create_directories("folder.sav");
    EXPECT_FALSE(WriteFileAtomically("folder.sav", "x", 1));
    EXPECT_TRUE(fs::is_directory("folder.sav"));
    EXPECT_TRUE(NoTemporaryIn("."));
    EXPECT_TRUE(NoTemporaryIn("t"));
}

// The temporary file gets a fresh name each time: whatever a crash or a player left at a temporary name
// (the fixed name of earlier versions included) neither blocks a write nor is written through.
TEST_F(AtomicFileTest, ATemporaryNameLeftBehindBlocksNothing) {
    WriteFileBytes("victim", "untouched");
    const struct {
        const char* what;
        std::function<void()> leave;
    } cases[] = {
        {"folder", [] { fs::create_directories("game.sav.tmp/inner"); }},
        {"link to another file", [] { fs::create_symlink("victim", "game.sav.tmp"); }},
        {"dangling link", [] { fs::create_symlink("nowhere/at/all", "game.sav.tmp"); }},
        {"file", [] { WriteFileBytes("game.sav.tmp", "stale"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes("game.sav", "old");
        c.leave();
        for (const char* bytes : {"first", "second"}) {
            ASSERT_TRUE(WriteFileAtomically("game.sav", bytes, std::strlen(bytes)));
            EXPECT_EQ(ReadFileBytes("game.sav"), bytes);
        }
        EXPECT_EQ(ReadFileBytes("victim"), "untouched");
        EXPECT_TRUE(fs::exists(fs::symlink_status("game.sav.tmp")));  // left as it was
        fs::remove_all("game.sav.tmp");
        EXPECT_TRUE(NoTemporaryIn("."));
    }
}

// The guarded reader: what it reads, what it refuses, and how it tells a missing file from one that
// exists but cannot be read.
TEST_F(AtomicFileTest, TheGuardedReaderTellsWhatItFound) {
    WriteFileBytes("plain", "0123456789");
    ASSERT_EQ(::mkfifo("fifo", 0644), 0);
    fs::create_directories("folder");
    fs::create_symlink("plain", "link");
    fs::create_symlink("nothing", "dangling");
    fs::create_symlink("loop", "loop");
    fs::create_symlink("fifo", "link-to-fifo");
    fs::create_symlink("/proc/self/mem", "read-error");  // opens, then every read at offset 0 fails
    WriteFileBytes("empty", "");
    const struct {
        const char* path;
        size_t limit;
        EFileRead state;
        size_t size;
        bool longer;
    } cases[] = {
        {"plain", 64, EFileRead::Read, 10, false},
        {"plain", 10, EFileRead::Read, 10, false},
        {"plain", 4, EFileRead::Read, 4, true},
        {"empty", 4, EFileRead::Read, 0, false},
        {"link", 64, EFileRead::Read, 10, false},
        {"missing", 64, EFileRead::Missing, 0, false},
        {"dangling", 64, EFileRead::Missing, 0, false},
        {"fifo", 64, EFileRead::NotAFile, 0, false},
        {"link-to-fifo", 64, EFileRead::NotAFile, 0, false},
        {"folder", 64, EFileRead::NotAFile, 0, false},
        {"/dev/zero", 64, EFileRead::NotAFile, 0, false},
        {"loop", 64, EFileRead::Unreadable, 0, false},
        {"read-error", 64, EFileRead::Unreadable, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.limit));
        char buffer[64];
        const CFileReadResult r = ReadFileGuarded(c.path, buffer, c.limit);
        EXPECT_EQ(r.state, c.state);
        EXPECT_EQ(r.size, c.size);
        EXPECT_EQ(r.longer, c.longer);
        EXPECT_EQ(r.ExistsUnread(), c.state == EFileRead::NotAFile || c.state == EFileRead::Unreadable);
        if (c.state != EFileRead::Read) {
            EXPECT_FALSE(ReadFailureReason(r).empty());
        } else {
            EXPECT_EQ(std::string(buffer, r.size), std::string("0123456789", r.size));
        }
    }
    char one;
    EXPECT_EQ(ReadFilePrefix("plain", &one, 1), 1);
    EXPECT_EQ(ReadFilePrefix("fifo", &one, 1), -1);
    EXPECT_EQ(ReadFailureReason(ReadFileGuarded("loop", &one, 1)), "シンボリックリンクがループしています");
}

}  // namespace
