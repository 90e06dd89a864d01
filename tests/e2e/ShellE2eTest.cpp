// tovel-play on a game folder that holds only the click-wait mark: the shell alone.
#include <gtest/gtest.h>

#include "platform/InstanceLock.h"
#include "support/PlayRun.h"
#include "support/TestPictures.h"
#include "support/TestPlatform.h"

namespace fs = std::filesystem;

TEST(ShellE2e, CloseWithOkEndsTheGameAndLeavesTheSaveFiles) {
    CTempDir dir;
    WriteMarkPicture();  // the message windows load it at start; without it each shows a message
    CPlayResult r = RunTovelPlay(dir.Path(), "100 close\n100 answer ok\n");
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    auto boxes = r.BoxesBesideMissingFiles();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(CPlayResult::StrField(boxes[0], "text"), "ゲームを終了しますか？");
    EXPECT_EQ(CPlayResult::StrField(boxes[0], "caption"), "Tovel");
    EXPECT_EQ(CPlayResult::StrField(boxes[0], "answer"), "ok");
    auto scenes = r.Events("scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(CPlayResult::IntField(scenes[0], "id"), 1);
    auto exits = r.Events("exit");
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(CPlayResult::IntField(exits[0], "code"), 0);
    EXPECT_EQ(fs::file_size(dir.Path() / "sav/confing.sav"), 40u);
    EXPECT_EQ(fs::file_size(dir.Path() / "sav/global.sav"), 6000u);
}

TEST(ShellE2e, CancelKeepsTheGameRunningUntilTheEndOfTheInput) {
    CTempDir dir;
    WriteMarkPicture();  // the message windows load it at start; without it each shows a message
    CPlayResult r = RunTovelPlay(dir.Path(), "100 answer cancel\n100 close\n", {"--until-ms", "500"});
    EXPECT_EQ(r.exitCode, 0);
    auto boxes = r.BoxesBesideMissingFiles();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(CPlayResult::StrField(boxes[0], "answer"), "cancel");
    auto exits = r.Events("exit");
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_GE(CPlayResult::IntField(exits[0], "t"), 500);
}

TEST(ShellE2e, LowColourDesktopShowsTheMessageAndWritesNothing) {
    CTempDir dir;
    CPlayResult r = RunTovelPlay(dir.Path(), "", {"--depth", "8"});
    EXPECT_EQ(r.exitCode, 0);
    auto boxes = r.BoxesBesideMissingFiles();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(CPlayResult::StrField(boxes[0], "text"), "ハイカラー（65536色以上）でプレイしてください");
    EXPECT_EQ(CPlayResult::StrField(boxes[0], "caption"), "Tovel");
    EXPECT_TRUE(r.Events("scene").empty());
    EXPECT_FALSE(fs::exists(dir.Path() / "sav"));
}

TEST(ShellE2e, F4EndsWithoutTheQuestionAndShotsArePictures) {
    CTempDir dir;
    WriteMarkPicture();  // the message windows load it at start; without it each shows a message
    CPlayResult r = RunTovelPlay(dir.Path(), "50 shot shot.png\n100 syskey 115\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.BoxesBesideMissingFiles().empty());
    auto exits = r.Events("exit");
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_LT(CPlayResult::IntField(exits[0], "t"), 200);
    auto shots = r.Events("shot");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(CPlayResult::IntField(shots[0], "ok"), 1);
    std::string png = ReadFileBytes(dir.Path() / "shot.png");
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST(ShellE2e, BadInputIsRefusedWithTheLine) {
    CTempDir dir;
    CPlayResult r = RunTovelPlay(dir.Path(), "100 move 1\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.stderrText.find("line 1"), std::string::npos) << r.stderrText;
    CPlayResult r2 = RunTovelPlay(dir.Path(), "abc close\n");
    EXPECT_EQ(r2.exitCode, 2);
    CPlayResult r3 = RunTovelPlay(dir.Path(), "10 dance\n");
    EXPECT_EQ(r3.exitCode, 2);
    EXPECT_NE(r3.stderrText.find("dance"), std::string::npos);
}

// tovel-play holds the game's single-instance lock where the game keeps it, in the user's runtime folder:
// while another copy holds it there, the run ends as a second copy of the game does, whatever the game
// folder; a lock in the game folder is nothing to it.
TEST(ShellE2e, SecondInstanceEndsSilently) {
    CTempDir dir;
    CTempDir runtime;
    // This process holds the lock a first copy of the game would hold.
    int held = AcquireInstanceLockFile(runtime.Path().string(), "Tovel");
    ASSERT_GE(held, 0);
    CPlayResult r = RunTovelPlay(dir.Path(), "100 close\n", {}, runtime.Path());
    ReleaseInstanceLock(held);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.Events("msgbox").empty());
    EXPECT_TRUE(r.Events("scene").empty());
    EXPECT_FALSE(fs::exists(dir.Path() / "sav"));
    // Once the lock is free the game runs; a lock held in the game folder does not stop it.
    int inGameFolder = AcquireInstanceLockFile(dir.Path().string(), "Tovel");
    ASSERT_GE(inGameFolder, 0);
    CPlayResult again = RunTovelPlay(dir.Path(), "100 syskey 115\n", {}, runtime.Path());
    ReleaseInstanceLock(inGameFolder);
    EXPECT_EQ(again.exitCode, 0) << again.stderrText;
    EXPECT_FALSE(again.Events("scene").empty());
    EXPECT_TRUE(fs::exists(runtime.Path() / "Tovel.lock"));
}

// A lock file that cannot be made is an error of the runner, said on standard error, not a second copy.
TEST(ShellE2e, LockThatCannotBeMadeIsReported) {
    CTempDir dir;
    CTempDir runtime;
    WriteFileBytes(runtime.Path() / "file", "a file where the runtime folder should be");
    for (const fs::path& where : {runtime.Path() / "missing", runtime.Path() / "file"}) {
        SCOPED_TRACE(where.string());
        CPlayResult r = RunTovelPlay(dir.Path(), "100 close\n", {}, where);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.stderrText.find("lock"), std::string::npos) << r.stderrText;
        EXPECT_NE(r.stderrText.find((where / "Tovel.lock").string()), std::string::npos) << r.stderrText;
        EXPECT_TRUE(r.Events("scene").empty());
        EXPECT_FALSE(fs::exists(dir.Path() / "sav"));
    }
}

// The menu commands of the input are the menu bar's: a grayed command does nothing, and the log shows the
// seven enable bytes (commands 40001-40007) whenever they change.
TEST(ShellE2e, GrayedMenuCommandsDoNothingAndTheMenuStateIsLogged) {
    CTempDir dir;
    WriteMarkPicture();
    CPlayResult r = RunTovelPlay(dir.Path(),
                                 "100 menu 40001\n"  // "タイトルに戻る": grayed at the logo
                                 "150 menu 40003\n"  // "セーブ": grayed
                                 "200 menu 40005\n"  // "次の選択肢まで進む": grayed
                                 "300 answer cancel\n"
                                 "300 menu 40002\n"  // "ゲーム終了": asks
                                 "400 menu 40002\n"
                                 "400 answer ok\n");
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    auto boxes = r.BoxesBesideMissingFiles();
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& box : boxes) EXPECT_EQ(CPlayResult::StrField(box, "text"), "ゲームを終了しますか？");
    EXPECT_EQ(CPlayResult::StrField(boxes[0], "answer"), "cancel");
    EXPECT_GE(CPlayResult::IntField(boxes[0], "t"), 300);
    EXPECT_GE(CPlayResult::IntField(boxes[1], "t"), 400);
    auto scenes = r.Events("scene");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(CPlayResult::IntField(scenes[0], "id"), 1);
    // The menu's states: each line differs from the one before, and at the logo only "ゲーム終了",
    // "環境設定" and "バージョン情報" are offered.
    auto menus = r.Events("menu");
    ASSERT_FALSE(menus.empty());
    std::string last;
    for (const auto& line : menus) {
        const std::string state = CPlayResult::StrField(line, "enabled");
        EXPECT_EQ(state.size(), 7u) << line;
        EXPECT_EQ(state.find_first_not_of("01"), std::string::npos) << line;
        EXPECT_NE(state, last) << line;
        last = state;
        if (CPlayResult::IntField(line, "t") <= 100) {
            EXPECT_EQ(state[0], '0') << line;
        }
    }
    EXPECT_EQ(last, "0100011");
}

TEST(ShellE2e, UnwritableSaveFolderIsReportedAndTheGameGoesOn) {
    CTempDir dir;
    // A plain file named "sav" stands where the folder should be.
    WriteFileBytes(dir.Path() / "sav", "not a folder");
    CPlayResult r = RunTovelPlay(dir.Path(), "100 close\n100 answer ok\n");
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    auto boxes = r.BoxesBesideMissingFiles();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(CPlayResult::StrField(boxes[0], "text"), "ゲームを終了しますか？");
    // The settings are saved first, then the engine's own settings, the global data last; no failure
    // stops the shut-down, and each file's failure is said once.
    EXPECT_EQ(CPlayResult::StrField(boxes[1], "text"),
              "コンフィングのセーブに失敗しました。\n設定が保存されません。");
    EXPECT_EQ(CPlayResult::StrField(boxes[2], "text"), "Tovelの設定（sav/tovel.ini）の保存に失敗しました。");
    EXPECT_EQ(CPlayResult::StrField(boxes[3], "text"), "グローバルデータのセーブに失敗しました。");
    auto exits = r.Events("exit");
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(CPlayResult::IntField(exits[0], "code"), 0);
    EXPECT_EQ(ReadFileBytes(dir.Path() / "sav"), "not a folder");
}
