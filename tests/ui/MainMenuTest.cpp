// The main menu: set-up, the hover table, the click rules and every way out.
#include "UiTest.h"
#include "story/GameState.h"
#include "ui/MainMenuScene.h"

namespace {

// Centre of left item i and of item j of a column whose first item is at y.
int LeftY(int i) {
    // Left items sit 40 pixels apart from y = 110, and +20 is the middle of an item's 40 rows. For
    // example, LeftY(2) = 110 + 80 + 20 = 210.
    return 110 + 40 * i + 20;
}
int ColumnY(int columnY, int j) {
    // Column items use the same 40-pixel pitch. For example, ColumnY(kStartY, 1) = 110 + 40 + 20 =
    // 170.
    return columnY + 40 * j + 20;
}
// kLeftX lies inside the left column and kColumnX inside the columns. The Y values are the
// first-item tops of the start, extras, dictionary and quit columns.
constexpr int kLeftX = 150, kColumnX = 420;
constexpr int kStartY = 110, kExtrasY = 190, kDictionaryY = 270, kQuitY = 310;

class MainMenuTest : public CUiTest {
  protected:
    // This dereferences the cast result, so call it only while the main menu is the current scene.
    CMainMenuScene& Menu() { return *dynamic_cast<CMainMenuScene*>(app->CurrentScene()); }
    // Enters the menu and waits until the left column has glided in.
    void EnterMenu() {
        StartAt(kSceneMainMenu);
        // State 20 is the first state that takes input. The 60 extra frames let the left column
        // finish gliding in.
        ASSERT_TRUE(RunUntil([&] { return CMainMenuScene::State() == 20; }, 200));
        Frames(60);
    }
    // Hovers left item i and waits until its column has glided in.
    void OpenColumn(int i) {
        Move(kLeftX, LeftY(i));
        // The hover opens the column, and 60 frames let it glide in before its items are used.
        Frames(60);
    }
    // Hovers play on channel 50 (se01) and clicks on channel 51 (se02), both loaded during set-up.
    int HoverSounds() { return SoundEvents(50, "play"); }
    int ClickSounds() { return SoundEvents(51, "play"); }
};

// After two frames the menu is in state 5, with background 999, page title 481 and decoration 482
// placed over the window effect. The left column starts showing only at state 20, no earlier than
// 300 ms.
TEST_F(MainMenuTest, SetUpShowsTheBackgroundTitleDecorationAndHelpOverTheBacking) {
    StartAt(kSceneMainMenu);
    Frames(2);
    EXPECT_EQ(CMainMenuScene::State(), 5);
    EXPECT_FALSE(app->layerMode);
    EXPECT_TRUE(Layers().fullRedraw);
    EXPECT_TRUE(app->effectInPlainMode);
    EXPECT_TRUE(app->helpWindowVisible);
    EXPECT_NE(app->WindowEffect(), nullptr);
    EXPECT_TRUE(HasPicture(999));
    EXPECT_TRUE(HasPicture(481));
    EXPECT_EQ(Layer(481).dest.top, 18);
    EXPECT_TRUE(HasPicture(482));
    EXPECT_EQ(Layer(482).dest.left, 20);
    EXPECT_EQ(Layer(482).dest.top, 104);
    EXPECT_EQ(SoundEvents(50, "load", "snd/sys/se01.ogg"), 1);
    EXPECT_EQ(SoundEvents(51, "load", "snd/sys/se02.ogg"), 1);
    EXPECT_FALSE(Menu().Left().Showing());
    ASSERT_TRUE(RunUntil([&] { return CMainMenuScene::State() == 20; }, 100));
    EXPECT_GE(Now(), 300u);
    EXPECT_TRUE(Menu().Left().Showing());
}

// Clicks and moves in states 0, 5 and 10 change nothing: no overlay opens, no sound plays and
// LastLeft stays -1.
TEST_F(MainMenuTest, AClickWhileTheMenuAppearsDoesNothing) {
    StartAt(kSceneMainMenu);
    Frames(1);
    for (int state : {0, 5, 10}) {
        ASSERT_TRUE(RunUntil([&] { return CMainMenuScene::State() == state; }, 100)) << state;
        Click(kLeftX, LeftY(1));
        Move(kLeftX, LeftY(0));
        EXPECT_EQ(CMainMenuScene::State(), state);
    }
    EXPECT_FALSE(app->OverlayOpen(kOverlayLoad));
    EXPECT_EQ(ClickSounds(), 0);
    EXPECT_EQ(HoverSounds(), 0);
    EXPECT_EQ(Menu().LastLeft(), -1);
}

// Moving from item 2 across item 3 to item 4 plays two hover sounds. Going straight from 2 to 4
// plays one, and the extras column hides while the dictionary column shows.
TEST_F(MainMenuTest, FromLeftItemTwoToFourTheColumnsSwapWithOneHoverSound) {
    EnterMenu();
    OpenColumn(2);
    CMainMenuScene& m = Menu();
    EXPECT_EQ(m.LastLeft(), 2);
    EXPECT_TRUE(HasPicture(563));  // extras item 0
    EXPECT_EQ(m.Left().Frame(2), 1);
    const int sounds = HoverSounds();
    Move(kLeftX, LeftY(3) + 5);  // over item 3 on the way
    Move(kLeftX, LeftY(4));
    EXPECT_EQ(HoverSounds(), sounds + 2);
    const int before = HoverSounds();
    // Straight from 2 to 4 in a fresh menu: one sound.
    app.reset();
    CMainMenuScene(nullptr).ResetSequence();
    platform.Window().SetFrameMs(16);
    EnterMenu();
    OpenColumn(2);
    // s2 counts the one sound played when item 2 opened its column. `before` takes out the sounds
    // from the first run.
    const int s2 = HoverSounds() - before;
    EXPECT_EQ(s2, 1);
    Move(kLeftX, LeftY(4));
    EXPECT_EQ(HoverSounds() - before, 2);
    CMainMenuScene& m2 = Menu();
    EXPECT_TRUE(m2.Column(CMainMenuScene::kExtras).Hiding());
    EXPECT_TRUE(m2.Column(CMainMenuScene::kDictionary).Showing());
    EXPECT_EQ(m2.Left().Frame(4), 1);
    EXPECT_EQ(m2.Left().Frame(2), 0);
    EXPECT_TRUE(m2.Left().Hovered(4));
    EXPECT_TRUE(m2.Left().LeaveFlag(2));
    // Moving on within item 4 plays nothing more.
    Move(kLeftX + 30, LeftY(4) + 5);
    EXPECT_EQ(HoverSounds() - before, 2);
    Frames(60);
    EXPECT_FALSE(HasPicture(563));
    EXPECT_TRUE(HasPicture(623));
    EXPECT_TRUE(HasPicture(643));  // the dictionary column's frame picture
}

// Load (1) and Setup (3) are lit only under the mouse and clear LastLeft when it leaves. An item
// that opened a column keeps frame 1 and stays LastLeft.
TEST_F(MainMenuTest, LoadAndSetupStayLitOnlyWhileHovered) {
    EnterMenu();
    Move(kLeftX, LeftY(1));
    EXPECT_EQ(Menu().Left().Frame(1), 1);
    Move(700, 500);
    EXPECT_EQ(Menu().Left().Frame(1), 0);
    EXPECT_EQ(Menu().LastLeft(), -1);
    OpenColumn(0);
    Move(700, 500);
    // An item that opened a column stays lit while the mouse is away from the left column.
    EXPECT_EQ(Menu().Left().Frame(0), 1);
    EXPECT_EQ(Menu().LastLeft(), 0);
    EXPECT_TRUE(Menu().Column(CMainMenuScene::kStart).HitTest(kColumnX, ColumnY(kStartY, 1)) == 1);
}

// Two moves inside column item 1 play one sound. Moving to item 0 moves the lit frame, and leaving
// resets LastColumnItem to -1.
TEST_F(MainMenuTest, ColumnItemsLightWithOneSoundAndTheirHelp) {
    EnterMenu();
    OpenColumn(0);
    const int sounds = HoverSounds();
    Move(kColumnX, ColumnY(kStartY, 1));
    Move(kColumnX + 10, ColumnY(kStartY, 1));
    EXPECT_EQ(HoverSounds(), sounds + 1);
    EXPECT_EQ(Menu().LastColumnItem(), 1);
    EXPECT_EQ(Menu().Column(CMainMenuScene::kStart).Frame(1), 1);
    Move(kColumnX, ColumnY(kStartY, 0));
    EXPECT_EQ(Menu().Column(CMainMenuScene::kStart).Frame(1), 0);
    EXPECT_EQ(Menu().Column(CMainMenuScene::kStart).Frame(0), 1);
    Move(700, 500);
    EXPECT_EQ(Menu().LastColumnItem(), -1);
}

// Continue (quit column item 0) hides only that column. It puts left item 5 back to frame 0 and
// clears LastLeft, while the state stays 20. After 100 frames layers 593 and 613 are gone and left
// items 503–508 remain.
TEST_F(MainMenuTest, ContinueClosesOnlyTheQuitColumn) {
    EnterMenu();
    OpenColumn(5);
    ASSERT_TRUE(HasPicture(593));
    const int clicks = ClickSounds();
    Move(kColumnX, ColumnY(kQuitY, 0));
    Click(kColumnX, ColumnY(kQuitY, 0));
    CMainMenuScene& m = Menu();
    EXPECT_EQ(CMainMenuScene::State(), 20);
    EXPECT_EQ(ClickSounds(), clicks + 1);
    EXPECT_TRUE(m.Column(CMainMenuScene::kQuitColumn).Hiding());
    EXPECT_FALSE(m.Left().Hiding());
    EXPECT_EQ(m.LastLeft(), -1);
    EXPECT_EQ(m.Left().Frame(5), 0);
    Frames(100);
    EXPECT_FALSE(HasPicture(593));
    EXPECT_FALSE(HasPicture(613));
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(HasPicture(503 + i)) << i;
    // Hovering item 5 again opens the column again.
    Move(kLeftX, LeftY(5));
    EXPECT_TRUE(m.Column(CMainMenuScene::kQuitColumn).Showing());
}

// A new game runs through states 100, 110, 120 and 140 to the story. It resets vars[1] to 1 and
// fades the title, the left column and then background 999.
TEST_F(MainMenuTest, ANewGameLeavesIn2000And1100MsAndStartsTheFirstScript) {
    EnterMenu();
    GameState& gs = *app->GetGameState();
    gs.vars[1] = 7;
    GameState::CopyField(gs.scriptName, "scr/other.txt");
    OpenColumn(0);
    Move(kColumnX, ColumnY(kStartY, 0));
    Click(kColumnX, ColumnY(kStartY, 0));
    EXPECT_EQ(CMainMenuScene::State(), 100);
    Frames(1);
    EXPECT_EQ(CMainMenuScene::State(), 110);
    EXPECT_EQ(gs.vars[1], 1);  // reset for a new game
    EXPECT_FALSE(app->helpWindowVisible);
    EXPECT_EQ(Menu().Column(CMainMenuScene::kStart).Frame(0), 2);
    EXPECT_EQ(ClickSounds(), 1);
    Frames(1);
    EXPECT_EQ(CMainMenuScene::State(), 120);
    // The 2000 ms wait began in state 110, a 16 ms frame earlier, so that frame is taken off.
    const uint32_t t = Now() - 16;  // the wait began in the frame before
    EXPECT_EQ(Layer(481).state, CLayerTable::kLayerVanishing);
    EXPECT_TRUE(Menu().Left().Hiding());
    ASSERT_TRUE(RunUntil([&] { return CMainMenuScene::State() == 140; }, 500));
    EXPECT_EQ(app->WindowEffect(), nullptr);
    EXPECT_FALSE(app->effectInPlainMode);
    EXPECT_EQ(Layer(999).state, CLayerTable::kLayerVanishing);
    ASSERT_TRUE(RunUntil([&] { return app->CurrentSceneId() == kSceneStory; }, 500));
    const uint32_t took = Now() - t;
    // 2000 + 1100 = 3100 ms, with four 16 ms frames of slack.
    EXPECT_GE(took, 3100u);
    EXPECT_LE(took, 3100u + 4 * 16);
    EXPECT_STREQ(gs.scriptName, "scr/begin.txt");
    EXPECT_EQ(gs.scriptLine, 0);
    EXPECT_EQ(gs.flags[1000], 0);
    EXPECT_EQ(gs.windowText[0], '\0');
    EXPECT_TRUE(app->layerMode);
    EXPECT_FALSE(Layers().fullRedraw);
    ASSERT_NE(Layers().Backdrop(), nullptr);
    EXPECT_EQ(CMainMenuScene::State(), 0);
}

// The start column's second item goes by state 200. It sets flag 1000 but keeps vars[1] at 7.
TEST_F(MainMenuTest, TheMainStorySetsFlag1000AndKeepsTheState) {
    EnterMenu();
    GameState& gs = *app->GetGameState();
    gs.vars[1] = 7;
    OpenColumn(0);
    Click(kColumnX, ColumnY(kStartY, 1));
    EXPECT_EQ(CMainMenuScene::State(), 200);
    ASSERT_TRUE(RunUntil([&] { return app->CurrentSceneId() == kSceneStory; }, 500));
    EXPECT_EQ(gs.flags[1000], 1);
    EXPECT_EQ(gs.vars[1], 7);
    EXPECT_STREQ(gs.scriptName, "scr/begin.txt");
}

// Each case gives the left item, the column's top, the column item, the scene expected, and
// whether the window effect stays. Only the music room drops it. flags[999] is set first:
// dictionary entries (left 4) clear it and extras keep it.
TEST_F(MainMenuTest, ExtrasAndDictionariesCallTheirScreens) {
    struct Case {
        int left, columnY, item, scene;
        bool keepsBacking;
    } cases[] = {
        {2, kExtrasY, 0, kSceneCgGallery, true},       {2, kExtrasY, 1, kSceneReplayGallery, true},
        {2, kExtrasY, 2, kSceneSwimsuitGallery, true}, {2, kExtrasY, 3, kSceneMusicRoom, false},
        {4, kDictionaryY, 0, kSceneDictionary, true},  {4, kDictionaryY, 1, kSceneGuideDisclaimer, true},
    };
    for (const Case& c : cases) {
        app.reset();
        CMainMenuScene(nullptr).ResetSequence();
        EnterMenu();
        app->GetGameState()->flags[999] = 1;
        OpenColumn(c.left);
        Click(kColumnX, ColumnY(c.columnY, c.item));
        Frames(1);
        EXPECT_EQ(app->CurrentSceneId(), c.scene) << c.scene;
        EXPECT_FALSE(HasPicture(481));
        EXPECT_FALSE(HasPicture(482));
        EXPECT_FALSE(app->helpWindowVisible);
        EXPECT_EQ(app->WindowEffect() != nullptr, c.keepsBacking) << c.scene;
        EXPECT_EQ(app->GetGameState()->flags[999], c.left == 4 ? 0 : 1) << c.scene;
        EXPECT_EQ(CMainMenuScene::State(), 0);
    }
}

// Clicks on left items 1 and 3 open the load and setup overlays, with one click sound each, and
// the menu stays in state 20. The load overlay is closed and a frame run before the second click.
TEST_F(MainMenuTest, LoadAndSetupOpenAsOverlays) {
    EnterMenu();
    Move(kLeftX, LeftY(1));
    Click(kLeftX, LeftY(1));
    EXPECT_TRUE(app->OverlayOpen(kOverlayLoad));
    EXPECT_EQ(ClickSounds(), 1);
    app->CloseLoad();
    Frames(1);
    Move(kLeftX, LeftY(3));
    Click(kLeftX, LeftY(3));
    EXPECT_TRUE(app->OverlayOpen(kOverlaySetup));
    EXPECT_EQ(ClickSounds(), 2);
    EXPECT_EQ(CMainMenuScene::State(), 20);
}

// Quit goes from 800 to 820 within two frames, hiding only the quit column. The program ends at
// least 1000 ms later.
TEST_F(MainMenuTest, QuitHidesTheColumnsAndEndsTheProgramASecondLater) {
    EnterMenu();
    OpenColumn(5);
    Click(kColumnX, ColumnY(kQuitY, 1));
    EXPECT_EQ(CMainMenuScene::State(), 800);
    Frames(2);
    EXPECT_EQ(CMainMenuScene::State(), 820);
    EXPECT_EQ(Menu().Column(CMainMenuScene::kQuitColumn).Frame(1), 2);
    EXPECT_TRUE(Menu().Column(CMainMenuScene::kQuitColumn).Hiding());
    EXPECT_FALSE(Menu().Left().Hiding());
    const uint32_t t = Now();
    bool running = true;
    // Frames returns false once the program has ended. Two hundred 16 ms frames, 3200 ms, bound
    // the loop well past the expected second.
    for (int i = 0; i < 200 && running; ++i) running = Frames(1);
    EXPECT_FALSE(running);
    EXPECT_GE(Now() - t, 1000u);
    EXPECT_LE(Now() - t, 1000u + 4 * 16);
}

}  // namespace
