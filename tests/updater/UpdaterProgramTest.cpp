// The built tovel_update as a subprocess (its messages on standard error where no box can be shown, its
// exit codes), and the install step that writes what it reads.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UpdaterTestKit.h"
#include "support/TestPlatform.h"
#include "updater/MessageSink.h"

namespace fs = std::filesystem;

namespace {

const std::string kErrorCaption = "インストールエラー";

class UpdaterProgramTest : public ::testing::Test {
  public:
    // Members are initialised in declaration order: `dir` comes first, so dir.Path() exists when
    // the paths are built, and `config` is set before `xdg` reads config.c_str().
    UpdaterProgramTest()
        : game(dir.Path() / "game"),
          update(dir.Path() / "update"),
          config(dir.Path() / "config"),
          xdg("XDG_CONFIG_HOME", config.c_str()) {
        // The healthy setting: an installed program and archive, the new files without executable
        // bits, and a record naming the installation.
        WriteFileWithMode(game / "tovel", "old program", 0755);
        WriteFileWithMode(game / "scr.dat", "old archive", 0644);
        WriteFileWithMode(update / "data" / "tovel", "new program", 0644);
        WriteFileWithMode(update / "data" / "scr.dat", "new archive", 0644);
        WriteFileWithMode(config / "tovel" / "install.conf",
                          "ExePath=" + (game / "tovel").string() + "\nPath=" + game.string() + "\n", 0644);
    }
    // Entries of `env` either remove a variable ("-NAME") or set one ("NAME=value"), as the cases
    // use them. The updater runs from the update folder, so its "data" is found there.
    CProgramRun Update(const std::vector<std::string>& env = {}) {
        return RunProgram(update, {TOVEL_UPDATE_EXE}, env);
    }
    // The script runs from the temporary folder, so relative arguments such as "built/tovel" and
    // "to/inst" resolve under it.
    CProgramRun Install(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
        std::vector<std::string> command = {"bash", TOVEL_INSTALL_SCRIPT};
        command.insert(command.end(), args.begin(), args.end());
        return RunProgram(dir.Path(), command, env);
    }

    CTempDir dir;
    fs::path game, update, config;
    // XDG_CONFIG_HOME points at `config` for the fixture's whole life, so the child processes read
    // and write the record there.
    CScopedEnv xdg;
};

TEST_F(UpdaterProgramTest, OutcomesWithoutADisplayGoToStandardErrorWithTheirExitCodes) {
    // Each case spoils the setting in `prepare`, changes the environment in `env`, and names the
    // exit status, the one message line and the installed contents expected afterwards.
    const struct {
        const char* what;
        std::function<void(UpdaterProgramTest&)> prepare;
        std::vector<std::string> env;
        int exitCode;
        std::string caption, text, program, archive;
    } cases[] = {
        {"updated",
         [](UpdaterProgramTest&) {},
         {},
         0,
         "完了",
         "インストールが正常に完了しました。",
         "new program",
         "new archive"},
        {"updated, SDL finds no display",
         [](UpdaterProgramTest&) {},
         {"-SDL_VIDEODRIVER"},
         0,
         "完了",
         "インストールが正常に完了しました。",
         "new program",
         "new archive"},
        {"not installed",
         [](UpdaterProgramTest& t) { fs::remove(t.config / "tovel" / "install.conf"); },
         {},
         0,
         kErrorCaption,
         "Tovelのインストールファイルが見つかりません。",
         "old program",
         "old archive"},
        {"record under HOME, not installed",
         [](UpdaterProgramTest& t) { fs::remove(t.config / "tovel" / "install.conf"); },
         {"-XDG_CONFIG_HOME", "HOME=/nonexistent"},
         0,
         kErrorCaption,
         "Tovelのインストールファイルが見つかりません。",
         "old program",
         "old archive"},
        {"new program missing",
         [](UpdaterProgramTest& t) { fs::remove(t.update / "data" / "tovel"); },
         {},
         255,
         kErrorCaption,
         "インストールに失敗しました（data/tovel を読めません: No such file or directory）。"
         "インストールは元のままです。強制終了します。",
         "old program",
         "old archive"},
        // Checked before anything is touched: the program stays the old one.
        {"new archive missing",
         [](UpdaterProgramTest& t) { fs::remove(t.update / "data" / "scr.dat"); },
         {},
         255,
         kErrorCaption,
         "インストールに失敗しました（data/scr.dat を読めません: No such file or directory）。"
         "インストールは元のままです。強制終了します。",
         "old program",
         "old archive"},
        // A relative program path names the updater's own folder, which holds a "tovel" too.
        {"relative program path",
         [](UpdaterProgramTest& t) {
             // A runnable "tovel" that a relative ExePath would resolve to. The final check shows
             // it is left untouched.
             WriteFileWithMode(t.update / "tovel", "not the game", 0755);
             WriteFileWithMode(t.config / "tovel" / "install.conf", "ExePath=tovel\n", 0644);
         },
         {},
         0,
         kErrorCaption,
         "Tovelのインストールファイルが見つかりません。",
         "old program",
         "old archive"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole setting is rewritten before each case, because the previous case may have
        // updated or removed files.
        WriteFileWithMode(game / "tovel", "old program", 0755);
        WriteFileWithMode(game / "scr.dat", "old archive", 0644);
        WriteFileWithMode(update / "data" / "tovel", "new program", 0644);
        WriteFileWithMode(update / "data" / "scr.dat", "new archive", 0644);
        WriteFileWithMode(config / "tovel" / "install.conf",
                          "ExePath=" + (game / "tovel").string() + "\nPath=" + game.string() + "\n", 0644);
        c.prepare(*this);
        const CProgramRun run = Update(c.env);
        EXPECT_EQ(run.exitCode, c.exitCode);
        // MessageLine builds the single standard-error line expected for this caption and text.
        EXPECT_EQ(run.stderrText, MessageLine(c.caption, c.text));
        EXPECT_EQ(run.stdoutText, "");
        EXPECT_EQ(ReadFileBytes(game / "tovel"), c.program);
        // The mode stays 0755 in every case. The new program arrives as 0644, so an update must
        // not take its bits.
        EXPECT_EQ(Mode(game / "tovel"), 0755u);
        EXPECT_EQ(ReadFileBytes(game / "scr.dat"), c.archive);
        // The archive must never land in the updater's own folder.
        EXPECT_FALSE(fs::exists(update / "scr.dat"));
        // Only the relative-path case makes this file.
        if (fs::exists(update / "tovel")) {
            EXPECT_EQ(ReadFileBytes(update / "tovel"), "not the game");
        }
    }
}

TEST_F(UpdaterProgramTest, InstallScriptCopiesTheProgramAndRecordsTheFolder) {
    // The built program is 0700; the installed copy is expected at 0755.
    WriteFileWithMode(dir.Path() / "built" / "tovel", "built program", 0700);
    // A relative folder that does not exist yet is made and recorded as an absolute path; an old
    // program there is replaced.
    WriteFileWithMode(dir.Path() / "to" / "inst" / "tovel", "older", 0600);
    const CProgramRun run = Install({"--binary", "built/tovel", "to/inst"});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    // canonical resolves links in the temporary path, so the strings match the absolute path the
    // script records.
    const fs::path inst = fs::canonical(dir.Path() / "to" / "inst");
    EXPECT_EQ(ReadFileBytes(inst / "tovel"), "built program");
    EXPECT_EQ(Mode(inst / "tovel"), 0755u);
    // Only the program is copied into the folder; nothing else is added.
    EXPECT_EQ(Tree(inst).size(), 1u);
    EXPECT_EQ(ReadFileBytes(config / "tovel" / "install.conf"),
              "# Written by scripts/install; read by tovel_update.\nExePath=" + (inst / "tovel").string() +
                  "\nPath=" + inst.string() + "\n");

    // Without XDG_CONFIG_HOME the record goes under HOME; the updater finds it there.
    const fs::path home = dir.Path() / "home";
    fs::create_directories(home);
    // With XDG_CONFIG_HOME removed, the script falls back to HOME/.config.
    const CProgramRun again =
        Install({"--binary", "built/tovel", "other"}, {"-XDG_CONFIG_HOME", "HOME=" + home.string()});
    ASSERT_EQ(again.exitCode, 0) << again.stderrText;
    const fs::path other = fs::canonical(dir.Path() / "other");
    EXPECT_NE(ReadFileBytes(home / ".config" / "tovel" / "install.conf")
                  .find("ExePath=" + (other / "tovel").string() + "\n"),
              std::string::npos);
    // The same environment leads the updater to the record under HOME, not to the one under
    // `config`. "other" held no scr.dat before, so the archive is created beside the program.
    const CProgramRun updated =
        RunProgram(update, {TOVEL_UPDATE_EXE}, {"-XDG_CONFIG_HOME", "HOME=" + home.string()});
    EXPECT_EQ(updated.exitCode, 0) << updated.stderrText;
    EXPECT_EQ(ReadFileBytes(other / "tovel"), "new program");
    EXPECT_EQ(Mode(other / "tovel"), 0755u);
    EXPECT_EQ(ReadFileBytes(other / "scr.dat"), "new archive");
}

TEST_F(UpdaterProgramTest, InstallScriptRefusesAFolderOrOtherNonFileWhereTheProgramGoes) {
    WriteFileWithMode(dir.Path() / "built" / "tovel", "built program", 0700);
    // A refused install must leave this record byte for byte.
    const std::string before = ReadFileBytes(config / "tovel" / "install.conf");
    const fs::path inst = dir.Path() / "inst";
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"a folder", [&] { fs::create_directories(inst / "tovel"); }},
        {"a link to a folder",
         [&] {
             fs::create_directories(inst / "elsewhere");
             fs::create_directory_symlink(inst / "elsewhere", inst / "tovel");
         }},
        {"a dangling link", [&] { fs::create_symlink(inst / "nothing", inst / "tovel"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty "inst".
        fs::remove_all(inst);
        fs::create_directories(inst);
        c.make();
        // The refusal must leave the prepared folder as it was, links included.
        const auto prepared = Tree(inst);
        const CProgramRun run = Install({"--binary", "built/tovel", "inst"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.stderrText, "install: " + (fs::canonical(inst) / "tovel").string() +
                                      " exists and is not a program file; remove or rename it first\n");
        // "installed" on standard output would report success.
        EXPECT_EQ(run.stdoutText.find("installed"), std::string::npos) << run.stdoutText;
        EXPECT_EQ(Tree(inst), prepared);
        EXPECT_EQ(ReadFileBytes(config / "tovel" / "install.conf"), before);
    }
    // Nor is the record written over a folder of its name.
    fs::remove_all(inst);
    fs::remove(config / "tovel" / "install.conf");
    // The record's path is replaced by a folder of the same name.
    fs::create_directories(config / "tovel" / "install.conf");
    const CProgramRun run = Install({"--binary", "built/tovel", "inst"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.stderrText.find("install.conf exists and is not a file"), std::string::npos)
        << run.stderrText;
    // The refusal leaves nothing installed.
    EXPECT_FALSE(fs::exists(inst / "tovel"));
}

TEST_F(UpdaterProgramTest, InstallScriptRefusesWithoutFolderOrProgram) {
    const std::string before = ReadFileBytes(config / "tovel" / "install.conf");
    const struct {
        const char* what;
        std::vector<std::string> args;
    } cases[] = {
        {"no folder", {"--binary", "missing/tovel"}},
        {"no built program", {"--binary", "missing/tovel", "inst"}},
        {"two folders", {"--binary", "missing/tovel", "a", "b"}},
        {"unknown option", {"--frobnicate", "inst"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CProgramRun run = Install(c.args);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_EQ(run.stderrText.rfind("install: ", 0), 0u) << run.stderrText;
        EXPECT_FALSE(fs::exists(dir.Path() / "inst" / "tovel"));
        EXPECT_EQ(ReadFileBytes(config / "tovel" / "install.conf"), before);
    }
    // make install needs the folder.
    const CProgramRun make = RunProgram(dir.Path(), {"make", "-s", "-C", TOVEL_SOURCE_DIR, "install"});
    // make ends with status 2 when a recipe fails, here for want of DIR=.
    EXPECT_EQ(make.exitCode, 2);
    EXPECT_NE(make.stderrText.find("usage: make install DIR="), std::string::npos) << make.stderrText;
}

}  // namespace
