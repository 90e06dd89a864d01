// Runs the built tovel-pack and checks what it writes.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ArchiveBuilder.h"
#include "base/Encoding.h"
#include "resources/File.h"
#include "support/TestPlatform.h"

namespace fs = std::filesystem;

namespace {

struct CRun {
    int status;
    std::string out;
    std::string err;
};

// Runs tovel-pack in the current folder; `limitKb` > 0 runs it with files limited to that many kilobytes
// (a full disk: writes past it fail with EFBIG).
CRun Pack(const std::string& args, int limitKb = 0) {
    const std::string tool = std::string("'") + TOVEL_PACK_EXE + "' " + args;
    const std::string command = (limitKb > 0 ? "bash -c \"trap '' XFSZ; ulimit -f " +
                                                   std::to_string(limitKb) + "; exec " + tool + "\""
                                             : tool) +
                                " >pack.out 2>pack.err";
    const int raw = std::system(command.c_str());
    CRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFileBytes("pack.out"), ReadFileBytes("pack.err")};
    fs::remove("pack.out");
    fs::remove("pack.err");
    return run;
}

std::string Noise(size_t size, uint32_t seed) {
    std::mt19937 rng(seed);
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>(rng() % 7 == 0 ? rng() : (i / 300) % 11);
    return s;
}

class PackToolTest : public CPlatformTest {
  protected:
    PackToolTest() { TempDir(); }
    void Write(const fs::path& p, const std::string& bytes) {
        if (p.has_parent_path()) fs::create_directories(p.parent_path());
        WriteFileBytes(p, bytes);
    }
    // Every regular file under dir with its content, by relative path.
    static std::map<std::string, std::string> Tree(const fs::path& dir) {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            if (e.is_regular_file()) files[fs::relative(e.path(), dir).string()] = ReadFileBytes(e.path());
        }
        return files;
    }
};

TEST_F(PackToolTest, PackThenUnpackGivesBackEveryFileByteForByte) {
    Write("in/top.txt", "top level");
    Write("in/empty.bin", "");
    Write("in/a/b/c/deep.bmp", Noise(3000, 1));
    Write("in/a/large.ogg", Noise(1500000, 2));
    Write("in/a/random.bin", Noise(1100000, 3));
    Write("in/a/b/empty2", "");
    Write("in/名前/開始.txt", "sjis name");
    const CRun pack = Pack("pack out.dat in");
    ASSERT_EQ(pack.status, 0) << pack.err;
    EXPECT_EQ(pack.err, "");
    const CRun unpack = Pack("unpack out.dat back");
    ASSERT_EQ(unpack.status, 0) << unpack.err;
    EXPECT_EQ(Tree("back"), Tree("in"));
}

TEST_F(PackToolTest, PackedArchiveServesTheGamesLookup) {
    Write("snd/sys/se01.ogg", Noise(70000, 4));
    Write("snd/bgm/b01.ogg", "bgm");
    ASSERT_EQ(Pack("pack snd.dat snd").status, 0);
    const std::string se = ReadFileBytes("snd/sys/se01.ogg");
    fs::remove_all("snd");
    CFile file;
    ASSERT_TRUE(file.Open("snd/sys/se01.ogg"));
    std::string bytes(static_cast<size_t>(file.GetSize()), '\0');
    ASSERT_TRUE(file.ReadExact(bytes.data(), bytes.size()));
    EXPECT_EQ(bytes, se);
    EXPECT_TRUE(file.Open("snd/bgm/b01.ogg"));
}

TEST_F(PackToolTest, ListShowsNameAndBothSizes) {
    Write("in/x/y.bin", std::string(5000, 'z'));
    Write("in/e", "");
    ASSERT_EQ(Pack("pack o.dat in").status, 0);
    const CRun list = Pack("list o.dat");
    ASSERT_EQ(list.status, 0) << list.err;
    std::istringstream lines(list.out);
    std::string name;
    long unpacked = -1, packed = -1;
    ASSERT_TRUE(lines >> name >> unpacked >> packed);
    EXPECT_EQ(name, "e");
    EXPECT_EQ(unpacked, 0);
    EXPECT_EQ(packed, 0);
    ASSERT_TRUE(lines >> name >> unpacked >> packed);
    EXPECT_EQ(name, "x\\y.bin");
    EXPECT_EQ(unpacked, 5000);
    EXPECT_GT(packed, 0);
    EXPECT_LT(packed, 1000);
    const long archiveSize = static_cast<long>(fs::file_size("o.dat"));
    EXPECT_EQ(archiveSize, 3 * 272 + packed);
    EXPECT_FALSE(lines >> name);
}

TEST_F(PackToolTest, ScrambledScriptsAreReadBackByTheGame) {
    std::string text;
    for (int i = 0; i < 256; ++i) text += static_cast<char>(i);
    Write("scr/begin.txt", text);
    ASSERT_EQ(Pack("scramble scr/begin.txt scr/begin.scr").status, 0);
    EXPECT_NE(ReadFileBytes("scr/begin.scr"), text);
    ASSERT_EQ(Pack("unscramble scr/begin.scr plain.txt").status, 0);
    EXPECT_EQ(ReadFileBytes("plain.txt"), text);
    fs::remove("scr/begin.txt");
    CScriptText script;
    ASSERT_TRUE(OpenScriptFile("scr/begin.txt", script));
    EXPECT_TRUE(script.scrambled);
    EXPECT_EQ(std::string(script.buffer.data(), script.size), text);
}

TEST_F(PackToolTest, ErrorsGiveOneLineAndAFailingStatus) {
    Write("in/a", "a");
    std::string noEnd = BuildArchive({{"a", "a"}}, false);
    Write("noend.dat", noEnd);
    std::string outside = BuildArchive({{"a", "abc"}});
    PatchEntry(outside, 0, 100000, 3, 4);
    Write("outside.dat", outside);
    Write("evil.dat", BuildArchive({{"..\\evil", "x"}}));
    Write("abs.dat", BuildArchive({{"\\abs", "x"}}));
    Write("short.dat", BuildArchive({{"a",
                                      std::string("\x01"
                                                  "A",
                                                  2),
                                      false, 5}}));
    const char* commands[] = {
        "",
        "pack",
        "frobnicate a b",
        "pack o.dat missing-folder",
        "unpack missing.dat out",
        "list missing.dat",
        "list noend.dat",
        "list outside.dat",
        "unpack evil.dat out",
        "unpack abs.dat out",
        "unpack short.dat out",
        "scramble missing.txt out.scr",
        "pack no/such/folder/o.dat in",
    };
    for (const char* args : commands) {
        const CRun run = Pack(args);
        EXPECT_NE(run.status, 0) << args;
        EXPECT_EQ(run.err.rfind("tovel-pack: ", 0), 0u) << args << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << args << ": " << run.err;
    }
    EXPECT_FALSE(fs::exists("evil"));
    EXPECT_FALSE(fs::exists("abs"));
}

// Names of the files in the current folder, hidden ones (temporary files) included.
std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Every output is written through the atomic writer: a run that fills the disk leaves the old file whole,
// says which file failed, and leaves no temporary file.
TEST_F(PackToolTest, OutputsThatFillTheDiskLeaveTheOldFilesWhole) {
    Write("small/a.txt", "old archive's member");
    ASSERT_EQ(Pack("pack out.dat small").status, 0);
    std::mt19937 rng(9);
    std::string random(600000, '\0');
    for (char& c : random) c = static_cast<char>(rng());
    Write("big/noise.bin", random);
    Write("big.dat", BuildArchive({{"noise.bin", random}}));
    Write("back/noise.bin", "old unpacked file");
    Write("old.scr", "old scrambled file");
    const struct {
        const char* what;
        std::string args;
        std::string output;
    } cases[] = {
        {"pack", "pack out.dat big", "out.dat"},
        {"unpack", "unpack big.dat back", "back/noise.bin"},
        {"scramble", "scramble big/noise.bin old.scr", "old.scr"},
        {"unscramble", "unscramble big/noise.bin old.scr", "old.scr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = ReadFileBytes(c.output);
        const auto folder =
            Listing(fs::path(c.output).parent_path().empty() ? "." : fs::path(c.output).parent_path());
        const CRun run = Pack(c.args, 256);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err.rfind("tovel-pack: cannot write ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.output), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(ReadFileBytes(c.output), before);
        EXPECT_EQ(Listing(fs::path(c.output).parent_path().empty() ? "." : fs::path(c.output).parent_path()),
                  folder);
    }
    const CRun list = Pack("list out.dat");
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.out.rfind("a.txt\t", 0), 0u) << list.out;
}

// The peak resident memory of one run of tovel-pack, in kilobytes: /usr/bin/time forks it from a small
// process (a child forked from this test would count the test's own pages).
long PeakKb(const std::string& args) {
    // Freed blocks held back by the address sanitizer would count as the tool's own.
    const std::string command =
        "ASAN_OPTIONS=quarantine_size_mb=0:detect_leaks=0 /usr/bin/time -f %M -o peak.txt '" +
        std::string(TOVEL_PACK_EXE) + "' " + args + " >/dev/null 2>&1";
    const int raw = std::system(command.c_str());
    if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0) return -1;
    return std::stol(ReadFileBytes("peak.txt"));
}

// Members stream through a bounded buffer: packing 24 MB takes no more memory than packing a few bytes
// (it took about ten times the largest file, and all packed members together).
TEST_F(PackToolTest, PackingTakesMemoryThatDoesNotGrowWithTheData) {
    Write("tiny/a.txt", "a few bytes");
    Write("large/zeros.bin", std::string(24 << 20, '\0'));
    Write("large/noise.bin", Noise(200000, 5));
    const long tiny = PeakKb("pack tiny.dat tiny");
    const long large = PeakKb("pack large.dat large");
    ASSERT_GT(tiny, 0);
    ASSERT_GT(large, 0);
    EXPECT_LT(large - tiny, 8 * 1024) << "tiny " << tiny << " kB, large " << large << " kB";
    const CRun unpack = Pack("unpack large.dat back");
    ASSERT_EQ(unpack.status, 0) << unpack.err;
    EXPECT_EQ(Tree("back"), Tree("large"));
}

// A damaged archive's member name reaches the terminal as one readable line: Shift-JIS decoded, control
// bytes, line feeds and escape sequences written as \xNN.
TEST_F(PackToolTest, DamagedArchiveNamesItsMemberOnOneReadableLine) {
    const std::string name = "\x1B[31m" + Utf8ToSjis("名前") + "\n\x07\x80\xFF.txt";
    std::string archive = BuildArchive({{name, "abc"}});
    PatchEntry(archive, 0, 100000, 3, 4);
    Write("bad.dat", archive);
    for (const char* verb : {"list", "unpack"}) {
        SCOPED_TRACE(verb);
        const CRun run = Pack(std::string(verb) + " bad.dat" + (std::string(verb) == "unpack" ? " out" : ""));
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err,
                  "tovel-pack: bad.dat: member \"\\x1B[31m名前\\x0A\\x07\\x80\\xFF.txt\" lies outside the "
                  "archive\n");
    }
    EXPECT_EQ(ReadableMemberName(Utf8ToSjis("ｶﾀｶﾅ\\表")), "ｶﾀｶﾅ\\表");
    // A lead byte without its trail byte, and a trail byte that no character has.
    EXPECT_EQ(ReadableMemberName(std::string("a\x82", 2)), "a\\x82");
    EXPECT_EQ(ReadableMemberName(std::string("\x82\x20", 2)), "\\x82 ");
}

}  // namespace
