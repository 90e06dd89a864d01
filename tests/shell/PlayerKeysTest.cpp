// The engine's keys beyond the game, on the headless backend with recording scenes: full screen on
// Alt+Enter and F11 through the configuration field and the fall-backs, quick save where saving is
// allowed, screenshots, the message on the clipboard, the idle rest, the settings file.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "base/AtomicFile.h"
#include "base/Encoding.h"
#include "platform/Png.h"
#include "save/QuickSlot.h"
#include "shell/InputRouter.h"
#include "shell/PlayerKeys.h"
#include "story/GameState.h"
#include "support/AppHarness.h"
#include "ui/ScreenMode.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kF5 = 116, kF9 = 120, kF11 = 122, kF12 = 123;

class PlayerKeysTest : public CAppTest {
  protected:
    void Key(uint32_t key) {
        platform.Window().PostMessage(wm::KeyDown, key, 0);
        platform.Window().PostMessage(wm::KeyUp, key, 0);
        Frames(1);
    }
    void AltEnter() {
        platform.Window().PostMessage(wm::SysKeyDown, vk::Return, 0);
        platform.Window().PostMessage(wm::SysKeyUp, vk::Return, 0);
        Frames(1);
    }
    CPlayerKeys& Keys() { return *app->InputRouter()->PlayerKeys(); }
    std::vector<std::string> Events(const std::string& ev) const {
        std::vector<std::string> out;
        for (const std::string& e : platform.Events())
            if (e.find("\"ev\":\"" + ev + "\"") != std::string::npos) out.push_back(e);
        return out;
    }
    // A message on screen, as the story leaves it at a click wait.
    void ShowMessage(const char* nameUtf8, const char* textUtf8) {
        GameState* s = app->GetGameState();
        GameState::CopyField(s->windowName, Utf8ToSjis(nameUtf8).c_str());
        GameState::CopyField(s->windowText, Utf8ToSjis(textUtf8).c_str());
        app->messageShowing = true;
        app->textState = 2;
    }
};

struct ToggleCase {
    const char* name;
    std::set<int> available;  // full-screen depths of the display
    const char* settings;     // the engine's settings file, or nullptr
    int startMode;            // confing.sav's screen mode
    int expectedFull;         // the mode the first toggle enters
};

class FullScreenToggle : public PlayerKeysTest, public ::testing::WithParamInterface<ToggleCase> {};

// Each toggle goes through the configuration field and the application's switch with its fall-backs;
// the second toggle goes back to the window, and a third returns to the depth the game had.
TEST_P(FullScreenToggle, AltEnterAndF11SwitchThroughTheConfigurationField) {
    const ToggleCase& c = GetParam();
    if (c.settings) {
        EnsureFolder("sav");
        WriteFileBytes("sav/tovel.ini", c.settings);
    }
    if (c.startMode != 0) {
        EnsureFolder("sav");
        ConfigRecord r = Config::Defaults();
        r.screenMode = c.startMode;
        WriteFileBytes("sav/confing.sav", std::string(reinterpret_cast<const char*>(&r), sizeof r));
    }
    platform.Display().SetFullScreenModes(c.available);
    Start();
    Frames(2);
    const int start = app->MainWindow()->ScreenMode();
    if (start != 0) {
        AltEnter();  // to the window first
        EXPECT_EQ(app->MainWindow()->ScreenMode(), 0);
        EXPECT_EQ(app->GetConfig().Record().screenMode, 0);
        EXPECT_FALSE(platform.Window().FullScreen());
    }
    Key(kF11);
    EXPECT_EQ(app->MainWindow()->ScreenMode(), c.expectedFull);
    EXPECT_EQ(platform.Display().Mode(), c.expectedFull);
    EXPECT_EQ(app->GetConfig().Record().screenMode, c.expectedFull);
    EXPECT_EQ(platform.Window().FullScreen(), c.expectedFull != 0);
    EXPECT_TRUE(app->frameEnabled);
    AltEnter();
    EXPECT_EQ(app->MainWindow()->ScreenMode(), 0);
    EXPECT_EQ(app->GetConfig().Record().screenMode, 0);
    EXPECT_FALSE(platform.Window().FullScreen());
    EXPECT_TRUE(platform.Window().MenuAttached());
    // The scenes never saw the keys.
    for (const std::string& line : CRecordingScene::log) {
        EXPECT_NE(line, "key 122");
        EXPECT_NE(line, "key 13");
    }
    // The configuration written at the end holds the window.
    app.reset();
    const std::string bytes = ReadFileBytes("sav/confing.sav");
    ASSERT_EQ(bytes.size(), 40u);
    int32_t mode = -1;
    std::memcpy(&mode, bytes.data(), 4);
    EXPECT_EQ(mode, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FullScreenToggle,
    ::testing::Values(ToggleCase{"AllModes", {16, 24, 32}, nullptr, 0, 32},
                      ToggleCase{"FallsBackTo24", {16, 24}, nullptr, 0, 24},
                      ToggleCase{"FallsBackTo16", {16}, nullptr, 0, 16},
                      ToggleCase{"OnlyTheWindow", {}, nullptr, 0, 0},
                      ToggleCase{"DepthFromTheSettings", {16, 24, 32}, "fullscreen_depth = 16\n", 0, 16},
                      ToggleCase{"DepthTheGameStartedIn", {16, 24, 32}, nullptr, 24, 24}),
    [](const auto& info) { return std::string(info.param.name); });

// Back in the window, the menu bar is loaded anew: it shows the enable bytes the screen had set, and a
// command that is enabled works (the About box opens), as a click on the bar delivers it.
TEST_F(PlayerKeysTest, TheMenuBarComesBackFromFullScreenWithItsEnableStates) {
    const struct {
        const char* name;
        bool altEnter;
        CMenuStates menus;
    } cases[] = {
        {"F11, the story", false, screenmenus::kStory},
        {"Alt+Enter, the story", true, screenmenus::kStory},
        {"F11, an overlay", false, screenmenus::kOverlay},
        {"Alt+Enter, the logo", true, screenmenus::kLogo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform.Display().SetFullScreenModes({16, 24, 32});
        Start();
        Frames(2);
        SetMenus(*app, c.menus);
        Frames(1);
        bool before[menu::kCount];
        for (int i = 0; i < menu::kCount; ++i)
            before[i] = platform.Window().MenuItemEnabled(menu::kFirst + i);
        for (int i = 0; i < 2; ++i) {
            if (c.altEnter)
                AltEnter();
            else
                Key(kF11);
        }
        ASSERT_EQ(app->MainWindow()->ScreenMode(), 0);
        ASSERT_TRUE(platform.Window().MenuAttached());
        for (int i = 0; i < menu::kCount; ++i)
            EXPECT_EQ(platform.Window().MenuItemEnabled(menu::kFirst + i), before[i]) << menu::kFirst + i;
        // バージョン情報 from the bar: a grayed item would deliver nothing.
        const size_t boxes = platform.Window().AboutBoxes().size();
        if (platform.Window().MenuItemEnabled(menu::kAbout))
            platform.Window().PostMessage(wm::Command, menu::kAbout, 0);
        Frames(1);
        EXPECT_EQ(platform.Window().AboutBoxes().size(), boxes + 1);
        app.reset();
    }
}

TEST_F(PlayerKeysTest, TheSetupScreenKeepsTheScreenModeToItself) {
    Start();
    Frames(2);
    app->OpenSetup();
    Frames(1);
    Key(kF11);
    EXPECT_EQ(app->MainWindow()->ScreenMode(), 0);
    EXPECT_EQ(app->GetConfig().Record().screenMode, 0);
}

TEST_F(PlayerKeysTest, QuickSaveOnlyWhereTheMenuAllowsSaving) {
    Start();
    Frames(2);
    // The logo's menu bar has no "セーブ": F5 does nothing at all.
    ASSERT_FALSE(app->MainWindow()->MenuEnabled(menu::kSave));
    Key(kF5);
    EXPECT_FALSE(fs::exists(CQuickSlot::kPath));
    EXPECT_TRUE(Events("notice").empty());
    // In the story the slot is written: one record, stamped as the save screen stamps it.
    SetMenus(*app, screenmenus::kStory);
    ShowMessage("茉莉", "おはよう。");
    GameState* live = app->GetGameState();
    GameState::CopyField(live->scriptName, "scr/begin.txt");
    live->scriptLine = 12;
    Key(kF5);
    const std::string bytes = ReadFileBytes(CQuickSlot::kPath);
    ASSERT_EQ(bytes.size(), sizeof(GameState));
    auto saved = std::make_unique<GameState>();
    std::memcpy(saved.get(), bytes.data(), sizeof(GameState));
    EXPECT_EQ(saved->slotUsed, 1);
    EXPECT_EQ(saved->scriptLine, 12);  // a message on screen: the line stays
    EXPECT_EQ(saved->saveMonth, 7);    // the virtual clock's date, 2024-07-07 19:30
    EXPECT_EQ(saved->saveDay, 7);
    EXPECT_EQ(saved->saveHour, 19);
    EXPECT_STREQ(saved->windowText, Utf8ToSjis("おはよう。").c_str());
    EXPECT_FALSE(fs::exists("sav/savedata.sav"));  // the 30 slots are not touched
    EXPECT_TRUE(fs::exists("sav/confing.sav"));    // the settings go with a save
    ASSERT_EQ(Events("notice").size(), 1u);
    EXPECT_EQ(platform.Window().Notice(), Utf8ToSjis("クイックセーブしました（F9でロード）"));
    // The notice leaves the caption after three seconds.
    Frames(200);
    EXPECT_EQ(platform.Window().Notice(), "");
    // Without a message the story stood inside a command: loading runs that line again.
    live->windowText[0] = '\0';
    Key(kF5);
    std::memcpy(saved.get(), ReadFileBytes(CQuickSlot::kPath).data(), sizeof(GameState));
    EXPECT_EQ(saved->scriptLine, 11);
}

TEST_F(PlayerKeysTest, QuickLoadRefusesWhatCannotBeLoaded) {
    Start();
    Frames(2);
    SetMenus(*app, screenmenus::kStory);
    // No quick save yet: a notice, nothing else.
    Key(kF9);
    ASSERT_EQ(Events("notice").size(), 1u);
    EXPECT_NE(Events("notice")[0].find("クイックセーブがありません"), std::string::npos);
    EXPECT_TRUE(platform.MessageBoxes().empty());
    // A damaged file (cut short, or naming a script that does not exist): the game's message, and the
    // live game untouched.
    EnsureFolder("sav");
    WriteFileBytes(CQuickSlot::kPath, std::string(1000, '\1'));
    GameState* live = app->GetGameState();
    live->vars[5] = 77;
    Key(kF9);
    auto record = std::make_unique<GameState>();
    record->Reset();
    record->slotUsed = 1;
    GameState::CopyField(record->scriptName, "scr/none.txt");
    WriteFileBytes(CQuickSlot::kPath,
                   std::string(reinterpret_cast<const char*>(record.get()), sizeof(GameState)));
    Key(kF9);
    ASSERT_EQ(platform.MessageBoxes().size(), 2u);
    for (const auto& box : platform.MessageBoxes()) {
        EXPECT_EQ(box.text, "セーブデータが壊れているため、ロードできません。");
        EXPECT_EQ(box.caption, "エラー");
    }
    EXPECT_EQ(live->vars[5], 77);
    EXPECT_EQ(app->CurrentSceneId(), 1);
    // Where loading is not allowed F9 does nothing at all.
    SetMenus(*app, screenmenus::kReplay);
    Key(kF9);
    EXPECT_EQ(platform.MessageBoxes().size(), 2u);
    EXPECT_EQ(Events("notice").size(), 1u);
}

TEST_F(PlayerKeysTest, F12WritesThePresentedPicture) {
    Start();
    Frames(3);
    Key(kF12);
    const auto shots = Events("screenshot");
    ASSERT_EQ(shots.size(), 1u);
    // The virtual clock's date names the file.
    const std::string path = "sav/screenshots/20240707-193000.png";
    EXPECT_NE(shots[0].find(path), std::string::npos) << shots[0];
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(ReadPngRgb32(path, pixels, w, h));
    ASSERT_EQ(w, 800);
    ASSERT_EQ(h, 600);
    // A second one in the same second gets a name of its own.
    std::string second;
    ASSERT_TRUE(Keys().Screenshot(&second));
    EXPECT_EQ(second, "sav/screenshots/20240707-193000-2.png");
    std::vector<uint32_t> again;
    ASSERT_TRUE(ReadPngRgb32(second, again, w, h));
    EXPECT_EQ(again, platform.Display().Screen());
    EXPECT_EQ(platform.Window().Notice(), Utf8ToSjis("スクリーンショットを保存しました（sav/screenshots）"));
}

TEST_F(PlayerKeysTest, CtrlCCopiesTheMessageAsPlainText) {
    Start();
    Frames(2);
    ShowMessage("茉莉", "「<jump0012>星見坂</end>の上で/n星空<r2>ほしぞら</r>を見た/c」");
    platform.Window().PostMessage(wm::KeyDown, vk::Control, 0);
    Frames(1);
    // Ctrl starts skipping and may turn the page before C comes: the message of Ctrl's press is copied.
    ShowMessage("", "次のページ");
    platform.Window().PostMessage(wm::KeyDown, 'C', 0);
    platform.Window().PostMessage(wm::KeyUp, 'C', 0);
    platform.Window().PostMessage(wm::KeyUp, vk::Control, 0);
    Frames(1);
    EXPECT_EQ(platform.Clipboard(), "【茉莉】「星見坂の上で\n星空を見た」");
    for (const std::string& line : CRecordingScene::log) EXPECT_NE(line, "key 67");
    // C alone is the game's key as before.
    platform.Window().PostMessage(wm::KeyDown, 'C', 0);
    Frames(1);
    EXPECT_NE(std::find(CRecordingScene::log.begin(), CRecordingScene::log.end(), "key 67"),
              CRecordingScene::log.end());
}

TEST_F(PlayerKeysTest, CopyMessagesCopiesEachNewMessageOnce) {
    EnsureFolder("sav");
    WriteFileBytes("sav/tovel.ini", "copy_messages = 1\n");
    Start();
    Frames(2);
    ShowMessage("", "一つ目");
    Frames(3);
    ShowMessage("", "二つ目");
    Frames(3);
    const auto copies = Events("clipboard");
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(copies[0].find("一つ目"), std::string::npos);
    EXPECT_NE(copies[1].find("二つ目"), std::string::npos);
    // While skipping nothing is copied.
    app->skipMode = true;
    ShowMessage("", "三つ目");
    Frames(3);
    EXPECT_EQ(Events("clipboard").size(), 2u);
}

TEST_F(PlayerKeysTest, TheLoopRestsOnlyAtAClickWait) {
    // Frames of 4 ms, as a real window runs them back to back: time is left before the next present.
    platform.Window().SetFrameMs(4);
    Start();
    Frames(2);
    // No message: the screens run as before.
    Frames(8);
    EXPECT_EQ(platform.Window().Rests(), 0);
    // A message being typed at the slowest speed.
    app->GetConfig().Record().textSpeed = 2;
    app->ApplyConfig();
    app->ShowMessage("", Utf8ToSjis("ゆっくりと文字が一つずつ現れていくメッセージです。"));
    Frames(2);
    ASSERT_EQ(app->textState, 0);
    EXPECT_EQ(Keys().RestMs(), 0u);
    EXPECT_EQ(platform.Window().Rests(), 0);
    // A click completes the page: the click-wait mark blinks and nothing else moves. The loop rests
    // until the mark's next frame (its frames last 100 ms).
    app->AdvanceText();
    Frames(1);
    ASSERT_GE(app->textState, 1);
    const uint32_t rest = Keys().RestMs();
    EXPECT_GE(rest, 1u);
    EXPECT_LE(rest, CPlayerKeys::kMarkRestMs);
    Frames(8);
    EXPECT_GE(platform.Window().Rests(), 8);
    EXPECT_GT(platform.Window().LastRest(), 0u);
    EXPECT_LE(platform.Window().LastRest(), CPlayerKeys::kMarkRestMs);
    // The rest ends when the mark moves: after the frames of 4 ms, as much less is left.
    const uint32_t later = Keys().RestMs();
    EXPECT_TRUE(later + 32 == rest || later > rest) << rest << " " << later;
    // Auto-advance keeps its clock: a rest of one present interval, ending by the next present slot.
    app->GetConfig().Record().autoAdvance = 1;
    EXPECT_EQ(Keys().RestMs(), CPlayerKeys::kMaxRestMs);
    Frames(3);
    EXPECT_LE(platform.Window().LastRest(), 12u);
    // A frame as long as the present interval then leaves nothing to rest.
    platform.Window().SetFrameMs(16);
    const int rests = platform.Window().Rests();
    Frames(4);
    EXPECT_EQ(platform.Window().Rests(), rests);
    app->GetConfig().Record().autoAdvance = 0;
    app->skipMode = true;
    EXPECT_EQ(Keys().RestMs(), 0u);
    app->skipMode = false;
    app->OpenSystemMenu();
    EXPECT_EQ(Keys().RestMs(), 0u);
}

// Started in full screen at 16 bits with a file that says 32: the depth of this run is what F11 comes
// back to, so the file takes it when the game ends, also from the window.
TEST_F(PlayerKeysTest, TheFullScreenDepthOfTheRunIsRemembered) {
    EnsureFolder("sav");
    WriteFileBytes("sav/tovel.ini", "fullscreen_depth = 32\n");
    ConfigRecord r = Config::Defaults();
    r.screenMode = 16;
    WriteFileBytes("sav/confing.sav", std::string(reinterpret_cast<const char*>(&r), sizeof r));
    platform.Display().SetFullScreenModes({16, 24, 32});
    Start();
    Frames(2);
    ASSERT_EQ(app->MainWindow()->ScreenMode(), 16);
    Key(kF11);
    ASSERT_EQ(app->MainWindow()->ScreenMode(), 0);
    app.reset();
    EXPECT_NE(ReadFileBytes("sav/tovel.ini").find("fullscreen_depth = 16"), std::string::npos);
    Start();
    Frames(2);
    ASSERT_EQ(app->MainWindow()->ScreenMode(), 0);
    Key(kF11);
    EXPECT_EQ(app->MainWindow()->ScreenMode(), 16);
}

TEST_F(PlayerKeysTest, SettingsFileIsWrittenWhenMissingOrChanged) {
    Start();
    Frames(2);
    EXPECT_EQ(platform.Window().Scaling(), EScaling::Sharp);
    app.reset();
    const std::string text = ReadFileBytes("sav/tovel.ini");
    EXPECT_NE(text.find("copy_messages = 0"), std::string::npos) << text;
    EXPECT_NE(text.find("fullscreen_depth = 32"), std::string::npos);
    EXPECT_NE(text.find("scaling = sharp"), std::string::npos);
    // A hand-edited file is read at start and left as it is while nothing changes.
    const std::string edited = "scaling = pixel # by hand\nfuture_option = 5\n";
    WriteFileBytes("sav/tovel.ini", edited);
    Start();
    Frames(2);
    EXPECT_EQ(platform.Window().Scaling(), EScaling::Pixel);
    app.reset();
    EXPECT_EQ(ReadFileBytes("sav/tovel.ini"), edited);
}

}  // namespace

// ---- the settings file's text

TEST(EngineSettingsTest, ParsesKnownNamesKeepsUnknownOnesAndIgnoresBadValues) {
    struct {
        const char* text;
        bool copy;
        int depth;
        EScaling scaling;
    } cases[] = {
        {"", false, 32, EScaling::Sharp},
        {"copy_messages=1\nfullscreen_depth = 24\nscaling = smooth\n", true, 24, EScaling::Smooth},
        {"  copy_messages = 1   # on\r\n", true, 32, EScaling::Sharp},
        {"copy_messages = yes\nfullscreen_depth = 8\nscaling = blurry\n", false, 32, EScaling::Sharp},
        {"# fullscreen_depth = 16\nfullscreen_depth\n", false, 32, EScaling::Sharp},
        {"scaling = pixel\nscaling = sharp\n", false, 32, EScaling::Sharp},  // the last one counts
    };
    for (const auto& c : cases) {
        CEngineSettings s;
        s.Parse(c.text);
        EXPECT_EQ(s.copyMessages, c.copy) << c.text;
        EXPECT_EQ(s.fullScreenDepth, c.depth) << c.text;
        EXPECT_EQ(s.scaling, c.scaling) << c.text;
    }
    CEngineSettings s;
    s.Parse("later = x y\ncopy_messages = 1\n");
    CEngineSettings again;
    again.Parse(s.Text());
    EXPECT_TRUE(again == s);
    EXPECT_NE(s.Text().find("later = x y"), std::string::npos);
}
