// The install record: its format, where it is looked for, and what a reader refuses.
#include <gtest/gtest.h>

#include <string>

#include "UpdaterTestKit.h"
#include "support/TestPlatform.h"
#include "updater/InstallRecord.h"

namespace fs = std::filesystem;

// Lines split on LF or CRLF, and only exact key names at the start of a line count. A later key
// overwrites an earlier one, the first '=' splits the line so values may contain '=', and values
// keep their spaces.
TEST(InstallRecord, ParsesKeysLinesAndComments) {
    const struct {
        const char* what;
        std::string text, exePath, path;
    } cases[] = {
        {"both", "ExePath=/opt/g/tovel\nPath=/opt/g\n", "/opt/g/tovel", "/opt/g"},
        {"any order, CRLF, no final line break", "Path=/a b/c\r\nExePath=/a b/c/tovel", "/a b/c/tovel",
         "/a b/c"},
        {"comments, blanks, unknown keys, junk", "# ExePath=/no\n\nOther=1\njunk\nExePath=/x=y/t\n", "/x=y/t",
         ""},
        {"empty Path", "ExePath=/g/tovel\nPath=\n", "/g/tovel", ""},
        {"last value wins", "ExePath=/one\nExePath=/two\n", "/two", ""},
        {"keys are exact", "exepath=/x\n ExePath=/y\nPATH=/z\n", "", ""},
        {"value kept as written", "ExePath= /s p/ \n", " /s p/ ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CInstallRecord r = CInstallRecord::Parse(c.text);
        EXPECT_EQ(r.exePath, c.exePath);
        EXPECT_EQ(r.path, c.path);
    }
}

// When Path is empty or absent, the folder holding the program is used: /g/bin for /g/bin/tovel.
TEST(InstallRecord, InstallFolderIsPathElseTheProgramsFolder) {
    EXPECT_EQ(CInstallRecord::Parse("ExePath=/g/bin/tovel\nPath=/g\n").InstallFolder(), fs::path("/g"));
    EXPECT_EQ(CInstallRecord::Parse("ExePath=/g/bin/tovel\nPath=\n").InstallFolder(), fs::path("/g/bin"));
    EXPECT_EQ(CInstallRecord::Parse("ExePath=/g/bin/tovel\n").InstallFolder(), fs::path("/g/bin"));
}

// XDG_CONFIG_HOME is used only when it is absolute and not empty; otherwise HOME/.config is used.
// With neither usable, the path is empty.
TEST(InstallRecord, FileIsInTheUsersConfigurationFolder) {
    const struct {
        const char *xdg, *home;
        fs::path expected;
    } cases[] = {
        {"/x/cfg", "/home/u", "/x/cfg/tovel/install.conf"},
        {nullptr, "/home/u", "/home/u/.config/tovel/install.conf"},
        {"", "/home/u", "/home/u/.config/tovel/install.conf"},
        {"relative/cfg", "/home/u", "/home/u/.config/tovel/install.conf"},
        {"/x/cfg", nullptr, "/x/cfg/tovel/install.conf"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        EXPECT_EQ(CInstallRecord::FileFor(c.xdg, c.home), c.expected);
        // DefaultFile must give the same answer from the environment, with both variables set from
        // this case's pair for this iteration.
        CScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        CScopedEnv home("HOME", c.home);
        EXPECT_EQ(CInstallRecord::DefaultFile(), c.expected);
    }
}

// A missing file and a folder are refused. A 65553-byte file (a 17-byte key line plus 64 KiB of
// '#') is refused, while a 1017-byte one is read.
TEST(InstallRecord, ReaderRefusesWhatIsNoRecord) {
    CTempDir dir;
    EXPECT_FALSE(CInstallRecord::Read("missing.conf"));
    fs::create_directories("folder.conf");
    EXPECT_FALSE(CInstallRecord::Read("folder.conf"));
    WriteFileBytes("huge.conf", "ExePath=/g/tovel\n" + std::string(64 * 1024, '#'));
    EXPECT_FALSE(CInstallRecord::Read("huge.conf"));
    WriteFileBytes("ok.conf", "ExePath=/g/tovel\n" + std::string(1000, '#'));
    const auto ok = CInstallRecord::Read("ok.conf");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->exePath, "/g/tovel");
}
