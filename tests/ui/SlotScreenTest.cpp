// The save and load screens: the page follows the hover, the row pictures and digits, saving, loading and
// the ways out.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "UiTest.h"
#include "base/Encoding.h"
#include "media/Backdrop.h"
#include "save/SaveSlots.h"
#include "save/SlotScreen.h"
#include "shell/InputRouter.h"
#include "story/GameState.h"
#include "support/TestPictures.h"
#include "ui/LogoScene.h"
#include "ui/MainMenuScene.h"
#include "ui/ScreenMode.h"
#include "ui/TitleScene.h"

namespace fs = std::filesystem;

namespace {

// Every picture of the page tells itself by its frame height: the digit sets, the hyphen, the marks.
constexpr int kSlotDigitH = 20;  // s_d: 20 + d
constexpr int kDigitH = 40;      // b_d: 40 + d
// The hyphen's 39 sits below the b_ digits (40 to 49) and above the s_ digits (20 to 29), so
// PictureOf tells these pictures apart.
constexpr int kHyphenH = 39;
// The marks take 50 to 53, above every digit height.
constexpr int kGozenH = 50, kGogoH = 51, kYakanH = 52, kNewH = 53;
constexpr int kRowH = 30;

// The centre of page item i (0-4, 5 back) and of row r.
int ItemY(int i) {
    // Item 5 is the back item: 110 + 280 + 15 = 405.
    return 110 + 56 * i + 15;
}
constexpr int kItemX = 100;
int RowY(int r) {
    // For example, row 2 has its centre at 98 + 112 + 24 = 234.
    return 98 + 56 * r + 24;
}
constexpr int kRowX = 500;

// Writes a picture three frames tall, with frameH rows per frame. Each frame's colour is raised by
// 0x202020 so the frames differ, and PictureOf divides the height by 3 to recover frameH.
void WriteFramed(const fs::path& path, int w, int frameH, uint32_t colour) {
    WritePicture(
        path.string(), w, frameH * 3, [&](int, int y) { return colour + (y / frameH) * 0x202020; }, 255);
}

void WriteSlotPictures(const fs::path& root) {
    const fs::path data = root / "interface/data";
    for (int i = 1; i <= 5; ++i) WriteFramed(data / ("page" + std::to_string(i) + ".bmp"), 120, 30, 0x403020);
    WriteFramed(data / "back.bmp", 120, 30, 0x203040);
    WriteFramed(data / "tutorial02.bmp", 20, 10, 0x00C0FF);
    // Its 400-pixel frame is the source height that layer 239 is checked against.
    WriteFramed(data / "tutorial04.bmp", 16, 400, 0x101010);
    for (const char* n : {"subhead", "tsuki", "nichi", "ji", "fun", "gassyuku", "bar"})
        WriteFramed(data / (std::string(n) + ".bmp"), 40, kRowH, 0x606060);
    for (int d = 0; d < 10; ++d) {
        WriteFramed(data / ("s_" + std::to_string(d) + ".bmp"), 16, kSlotDigitH + d, 0xF0F0F0);
        WriteFramed(data / ("b_" + std::to_string(d) + ".bmp"), 24, kDigitH + d, 0xE0E0E0);
    }
    WriteFramed(data / "b_hyphen.bmp", 24, kHyphenH, 0x808080);
    WriteFramed(data / "gozen.bmp", 40, kGozenH, 0x00FFFF);
    WriteFramed(data / "gogo.bmp", 40, kGogoH, 0x00FF00);
    WriteFramed(data / "yakan.bmp", 40, kYakanH, 0xFF0000);
    WriteFramed(data / "new.bmp", 16, kNewH, 0x0000FF);
    WriteFramed(data / "page_title_save.bmp", 400, 60, 0x302010);
    WriteFramed(data / "page_title_load.bmp", 400, 60, 0x102030);
    // The screens play se03 and se04, so copies of se01 give them files to load.
    WriteFileBytes(root / "snd/sys/se03.ogg", ReadFileBytes(root / "snd/sys/se01.ogg"));
    WriteFileBytes(root / "snd/sys/se04.ogg", ReadFileBytes(root / "snd/sys/se01.ogg"));
    // The game text the slot summary reads its names and labels from, stored in Shift-JIS.
    WriteFileBytes(
        root / "scr/gametext.txt",
        Utf8ToSjis("heroine.1=茉莉\nheroine.2=楓\nheroine.3=柚\nheroine.4=葵\nslot.summary.label3=脱落\n"));
}

// Maps the logo, title, main menu, load and save ids to the real screens. Other ids from 1 to 21
// get a recording scene that logs its calls, and any other id gets null.
CScene* SlotFactory(CApplication* app, int id) {
    switch (id) {
        case kSceneLogo:
            return new CLogoScene(app);
        case kSceneTitle:
            return new CTitleScene(app);
        case kSceneMainMenu:
            return new CMainMenuScene(app);
        case kSceneLoad:
            return new CLoadScreen(app);
        case kSceneSave:
            return new CSaveScreen(app);
        default:
            return id >= 1 && id <= 21 ? new CRecordingScene(app, id) : nullptr;
    }
}

class SlotScreenTest : public CUiTest {
  protected:
    // The save and load screens keep their state in the class, so it is reset before each test and
    // again in the destructor. This keeps a later test from starting at a leftover state.
    SlotScreenTest() {
        WriteSlotPictures(TempDir());
        CApplication::SetSceneFactory(SlotFactory);
        CSaveScreen::ResetClassState();
        CLoadScreen::ResetClassState();
    }
    ~SlotScreenTest() override {
        CSaveScreen::ResetClassState();
        CLoadScreen::ResetClassState();
    }

    // Starts the story (a recording scene) and opens the save or load screen over it.
    void OpenOverStory(bool save) {
        // Opens the screen two frames into the story and expects state 10 two frames later. Forty
        // more frames let the page column glide in.
        StartAt(kSceneStory);
        Frames(2);
        if (save)
            app->OpenSave();
        else
            app->OpenLoad();
        Frames(2);
        ASSERT_EQ(save ? CSaveScreen::State() : CLoadScreen::State(), 10);
        Frames(40);
    }
    // The open overlay cast to its screen type. The tests use it only while the overlay is open.
    CSaveScreen& Save() { return *dynamic_cast<CSaveScreen*>(app->Overlay(kOverlaySave)); }
    CLoadScreen& Load() { return *dynamic_cast<CLoadScreen*>(app->Overlay(kOverlayLoad)); }
    // The frame height of the picture in layer n, 0 when empty.
    int PictureOf(int n) {
        const CLayerTable::CLayer& l = Layer(n);
        // Frame heights are unique among the digit, hyphen and mark pictures, so this tells which
        // one a layer holds.
        return l.surface ? l.surface->Height() / 3 : 0;
    }
    // Layer of row r's picture at offset o of the sixteen from 140 + 16 r.
    static int Digit(int r, int o) { return 140 + 16 * r + o; }
    // Hovers the page item first, because a click on a row before any page is hovered does
    // nothing, as a later test shows. Then it hovers the row and clicks it, two frames each.
    void SaveInto(int page, int row) {
        Move(kItemX, ItemY(page));
        Frames(2);
        Move(kRowX, RowY(row));
        Frames(2);
        Click(kRowX, RowY(row));
        Frames(2);
    }
    // Writes a slot file whose slot k holds `record`.
    void WriteSlotFile(int k, const GameState& record) {
        // Reads the slots, overwrites slot k with the raw bytes of the whole record, and writes
        // all of them back.
        CSaveSlots slots;
        slots.ReadSlots();
        std::memcpy(&slots.Slot(k), &record, sizeof(GameState));
        ASSERT_TRUE(slots.WriteSlots());
    }
    // Counts the message boxes the platform has shown with this caption.
    int MessagesWith(const std::string& caption) const {
        int n = 0;
        for (const auto& m : platform.MessageBoxes()) n += m.caption == caption;
        return n;
    }
};

TEST_F(SlotScreenTest, AFreshInstallationLeftByRightClickGetsThirtyEmptySlotsAtOnce) {
    OpenOverStory(true);
    // Opening the screen writes no file.
    EXPECT_FALSE(fs::exists(CSaveSlots::kPath));
    EXPECT_FALSE(app->layerMode);
    EXPECT_TRUE(HasPicture(299));
    EXPECT_TRUE(HasPicture(298));
    EXPECT_TRUE(HasPicture(297));
    EXPECT_EQ(SoundEvents(61, "load", "snd/sys/se04.ogg"), 1);
    const uint32_t before = Now();
    // A right click leaves the screen.
    RightClick(kRowX, RowY(0));
    Frames(2);
    EXPECT_FALSE(app->OverlayOpen(kOverlaySave));
    EXPECT_EQ(app->Overlay(kOverlaySave), nullptr);
    // Under 100 ms, so the screen leaves without a timed sequence.
    EXPECT_LT(Now() - before, 100u);
    EXPECT_EQ(CSaveScreen::State(), 0);
    EXPECT_TRUE(app->layerMode);
    EXPECT_FALSE(HasPicture(299));
    const std::string bytes = ReadFileBytes(CSaveSlots::kPath);
    // Thirty records of 312580 bytes each.
    ASSERT_EQ(bytes.size(), 30u * 312580u);
    // The first byte of each record is 0 on a fresh install, so every slot is empty.
    for (int k = 0; k < 30; ++k) EXPECT_EQ(bytes[312580u * k], 0) << k;
}

TEST_F(SlotScreenTest, NoPageUntilAPageItemIsHoveredAndAClickBeforeDoesNothing) {
    OpenOverStory(true);
    // Page -1 means no page has been chosen yet.
    EXPECT_EQ(Save().Page(), -1);
    Move(kRowX, RowY(2));
    Frames(2);
    Click(kRowX, RowY(2));
    Frames(2);
    EXPECT_FALSE(fs::exists(CSaveSlots::kPath));
    EXPECT_FALSE(Save().Slots().Slot(2).slotUsed);
    // Layer 239 holds the tutorial04 column, which appears only once a page is shown.
    EXPECT_FALSE(HasPicture(239));
    EXPECT_EQ(SoundEvents(61, "play"), 0);
    // Hovering page 2 draws it: slot 7 in row 0 reads "07", empty rows show twelve hyphens.
    Move(kItemX, ItemY(1));
    Frames(2);
    EXPECT_EQ(Save().Page(), 1);
    EXPECT_TRUE(HasPicture(239));
    EXPECT_EQ(Layer(239).source.bottom - Layer(239).source.top, 400);
    EXPECT_EQ(SoundEvents(58, "play"), 1);
    // Slot numbers are 6 * page + row + 1. Page 1 row 0 reads 07 and row 5 reads 12, each drawn as
    // two small digits at offsets 1 and 2.
    EXPECT_EQ(PictureOf(Digit(0, 1)), kSlotDigitH + 0);
    EXPECT_EQ(PictureOf(Digit(0, 2)), kSlotDigitH + 7);
    // The two slot digits stand 16 pixels apart, the width of an s_ picture.
    EXPECT_EQ(Layer(Digit(0, 1)).dest.left, 218);
    EXPECT_EQ(Layer(Digit(0, 2)).dest.left, 234);
    EXPECT_EQ(Layer(Digit(0, 2)).dest.top, 122);
    EXPECT_EQ(PictureOf(Digit(5, 1)), kSlotDigitH + 1);
    EXPECT_EQ(PictureOf(Digit(5, 2)), kSlotDigitH + 2);
    // An empty row shows hyphens at offsets 3 to 12 and 14 to 15; offsets 13 and 0 stay empty.
    for (int o = 3; o <= 12; ++o) EXPECT_EQ(PictureOf(Digit(0, o)), kHyphenH) << o;
    EXPECT_EQ(PictureOf(Digit(0, 14)), kHyphenH);
    EXPECT_EQ(PictureOf(Digit(0, 15)), kHyphenH);
    EXPECT_EQ(PictureOf(Digit(0, 13)), 0);
    EXPECT_EQ(PictureOf(Digit(0, 0)), 0);
    // Leaving the items keeps the page.
    Move(kRowX, RowY(3));
    Frames(2);
    EXPECT_EQ(Save().Page(), 1);
    EXPECT_EQ(Save().HoveredRow(), 3);
    // The hovered row shows frame 1, so its row picture's source starts one row frame down.
    EXPECT_EQ(Save().RowFrame(3), 1);
    EXPECT_EQ(Layer(240 + 27).source.top, kRowH);
    std::string name, text;
    // An empty slot gives the no-data name and an empty text.
    Save().SlotSummary(9, name, text);
    EXPECT_EQ(name, Utf8ToSjis("ＮＯ　ＤＡＴＡ"));
    EXPECT_EQ(text, "");
}

TEST_F(SlotScreenTest, ASaveOnFiveMarchAtNineOFourShowsBlankTensAndIsInTheFileAtOnce) {
    CLocalTime date{.year = 2025, .month = 3, .day = 5, .hour = 9, .minute = 4, .second = 0};
    // The platform clock starts at this local time, which the saved digits show.
    ASSERT_TRUE(platform.Clock().SetStartDate(date));
    OpenOverStory(true);
    GameState& live = *app->GetGameState();
    // Saving at story hour 13 and then at 12 (the clock never gives 12).
    struct {
        int row, storyHour, timeOfDay;
    } cases[] = {{2, 13, kGogoH}, {4, 12, 0}, {1, 8, kGozenH}, {5, 21, kYakanH}};
    for (const auto& c : cases) {
        // vars[2] carries the story hour; the cases vary only it and the row.
        live.vars[1] = 3;
        live.vars[2] = c.storyHour;
        SaveInto(0, c.row);
        // In the file before the screen closes.
        const std::string bytes = ReadFileBytes(CSaveSlots::kPath);
        ASSERT_EQ(bytes.size(), 30u * 312580u);
        // The record's first byte is 1 as soon as the click's frames have run.
        EXPECT_EQ(bytes[312580u * c.row], 1);
        const int r = c.row;
        // Single-digit values leave their tens blank. Offsets 4, 6, 8 and 10 show 3, 5, 9 and 4
        // from the start time's month, day, hour and minute.
        EXPECT_EQ(PictureOf(Digit(r, 3)), 0);
        EXPECT_EQ(PictureOf(Digit(r, 4)), kDigitH + 3);
        EXPECT_EQ(PictureOf(Digit(r, 5)), 0);
        EXPECT_EQ(PictureOf(Digit(r, 6)), kDigitH + 5);
        EXPECT_EQ(PictureOf(Digit(r, 7)), 0);
        EXPECT_EQ(PictureOf(Digit(r, 8)), kDigitH + 9);
        EXPECT_EQ(PictureOf(Digit(r, 9)), 0);
        EXPECT_EQ(PictureOf(Digit(r, 10)), kDigitH + 4);
        EXPECT_EQ(PictureOf(Digit(r, 11)), 0);
        EXPECT_EQ(PictureOf(Digit(r, 12)), kDigitH + 3);
        // The mark follows the story hour: 13 gives gogo, 8 gives gozen, 21 gives yakan, and 12
        // gives no mark.
        EXPECT_EQ(PictureOf(Digit(r, 13)), c.timeOfDay) << c.storyHour;
        // The tens show only for hours of ten or more: 8 leaves offset 14 empty, while 21 shows a
        // 2.
        EXPECT_EQ(PictureOf(Digit(r, 14)), c.storyHour / 10 ? kDigitH + c.storyHour / 10 : 0);
        EXPECT_EQ(PictureOf(Digit(r, 15)), kDigitH + c.storyHour % 10);
        // The large digits start at x 280, and row r's top is 118 + 56 * r.
        EXPECT_EQ(Layer(Digit(r, 4)).dest.left, 280);
        EXPECT_EQ(Layer(Digit(r, 4)).dest.top, 118 + 56 * r);
        // Only the newest slot has the mark.
        EXPECT_EQ(PictureOf(Digit(r, 0)), kNewH);
        // Saving clears the hover.
        EXPECT_EQ(Save().HoveredRow(), -1);
    }
    // Row 2 was saved first, so it lost the newest mark to the later saves.
    EXPECT_EQ(PictureOf(Digit(2, 0)), 0);
    // Each of the four saves played one sound on 61.
    EXPECT_EQ(SoundEvents(61, "play"), 4);
    // The configuration and the global data are written with each save.
    EXPECT_TRUE(fs::exists("sav/confing.sav"));
    EXPECT_TRUE(fs::exists("sav/global.sav"));
    // The summary of the used slot: heroine names from the game text, trust, points, the third label.
    live.vars[3] = 4;
    live.vars[11] = 10;
    live.flags[2] = 1;
    live.vars[4] = 3;
    SaveInto(0, 0);
    std::string name, text;
    Save().SlotSummary(0, name, text);
    EXPECT_EQ(name, Utf8ToSjis("茉莉・・・信用ＬＶ４，ネタＰ１０，脱落ＮＯ"));
    // The text is compared only up to its first "/n".
    EXPECT_EQ(text.substr(0, text.find("/n")), Utf8ToSjis("楓・・・信用ＬＶ０，ネタＰ００，脱落ＯＫ"));
}

TEST_F(SlotScreenTest, LoadingAnEmptySlotDoesNothingAndADamagedOneIsRefusedWhileTheScreenStays) {
    auto record = std::make_unique<GameState>();
    record->Reset();
    record->slotUsed = 1;
    // The script file does not exist, so loading this slot is refused.
    GameState::CopyField(record->scriptName, "scr/nothere.txt");
    WriteSlotFile(1, *record);
    OpenOverStory(false);
    GameState& live = *app->GetGameState();
    live.vars[1] = 42;
    Move(kItemX, ItemY(0));
    Frames(2);
    Move(kRowX, RowY(0));
    Frames(2);
    Click(kRowX, RowY(0));
    // Slot 0 on page 0 is empty: the click leaves the state at 10 and plays nothing.
    Frames(3);
    EXPECT_EQ(CLoadScreen::State(), 10);
    EXPECT_EQ(SoundEvents(61, "play"), 0);
    Move(kRowX, RowY(1));
    Frames(2);
    Click(kRowX, RowY(1));
    Frames(3);
    // The damaged slot brings one message box. The screen stays open, the live state is untouched,
    // and no slot is chosen.
    EXPECT_EQ(MessagesWith("エラー"), 1);
    EXPECT_EQ(CLoadScreen::State(), 10);
    EXPECT_TRUE(app->OverlayOpen(kOverlayLoad));
    EXPECT_EQ(live.vars[1], 42);
    EXPECT_EQ(Load().ChosenSlot(), -1);
}

TEST_F(SlotScreenTest, LoadingFromTheMainMenuRunsTheSequenceAndReturnsToTheStory) {
    auto record = std::make_unique<GameState>();
    record->Reset();
    record->slotUsed = 1;
    record->vars[1] = 5;
    GameState::CopyField(record->scriptName, "scr/begin.txt");
    // Slot 8 is page 1, row 2: 6 * 1 + 2.
    WriteSlotFile(8, *record);
    StartAt(kSceneMainMenu);
    // The main menu must reach its state 20 before the load screen opens over it.
    ASSERT_TRUE(RunUntil([&] { return CMainMenuScene::State() == 20; }, 200));
    Frames(60);
    app->OpenLoad();
    ASSERT_TRUE(RunUntil([&] { return CLoadScreen::State() == 10; }, 10));
    Frames(40);
    Move(kItemX, ItemY(1));
    Frames(2);
    Move(kRowX, RowY(2));
    Frames(2);
    Click(kRowX, RowY(2));
    // The click moves the load screen to state 200 within the same frame, and the chosen row shows
    // frame 2.
    EXPECT_EQ(CLoadScreen::State(), 200);
    EXPECT_EQ(Load().RowFrame(2), 2);
    EXPECT_EQ(SoundEvents(61, "play"), 1);
    // The state each step is reached at.
    uint32_t at[300] = {};
    for (int s : {210, 220, 230, 240, 250, 260, 265, 266, 270}) {
        ASSERT_TRUE(RunUntil([&] { return CLoadScreen::State() == s; }, 200)) << s;
        at[s] = Now();
        // By state 230 the slot is loaded into the live state, picture 300 is up and the bar is
        // hidden.
        if (s == 230) {
            EXPECT_TRUE(HasPicture(300));
            EXPECT_EQ(app->GetGameState()->vars[1], 5);
            EXPECT_FALSE(app->barVisible);
        }
    }
    // Each step's wait is checked with a 40 ms window: about 100 ms from 210 to 220, 900 ms from
    // 230 to 240, and 700 ms from 266 to 270.
    EXPECT_GE(at[220] - at[210], 100u);
    EXPECT_LT(at[220] - at[210], 140u);
    EXPECT_GE(at[240] - at[230], 900u);
    EXPECT_LT(at[240] - at[230], 940u);
    EXPECT_GE(at[270] - at[266], 700u);
    EXPECT_LT(at[270] - at[266], 740u);
    ASSERT_TRUE(RunUntil([&] { return app->CurrentSceneId() == kSceneStory; }, 5));
    EXPECT_FALSE(app->OverlayOpen(kOverlayLoad));
    EXPECT_TRUE(app->layerMode);
    EXPECT_EQ(CLoadScreen::State(), 0);
    // Both screens' class states are back at 0 after the return.
    EXPECT_EQ(CMainMenuScene::State(), 0);
    EXPECT_STREQ(app->GetGameState()->scriptName, "scr/begin.txt");
}

TEST_F(SlotScreenTest, TheBackItemLeavesAfterHalfASecondAndGivesBackTheMenusAndFrameFlags) {
    StartAt(kSceneStory);
    Frames(2);
    // The story's menus, layer mode and a hidden help window, set up to check that the screen
    // gives them back.
    SetMenus(*app, screenmenus::kStory);
    app->layerMode = true;
    app->helpWindowVisible = false;
    app->OpenSave();
    Frames(2);
    // Opening the screen switches to its own menus and shows the help window.
    EXPECT_FALSE(app->MainWindow()->MenuEnabled(menu::kSave));
    EXPECT_FALSE(app->MainWindow()->MenuEnabled(menu::kReturnToTitle));
    EXPECT_TRUE(app->MainWindow()->MenuEnabled(menu::kQuit));
    EXPECT_TRUE(app->helpWindowVisible);
    Frames(40);
    Move(kItemX, ItemY(5));
    Frames(2);
    EXPECT_EQ(Save().Page(), 5);
    // Hovering the back item sets page 5 but draws no page column.
    EXPECT_FALSE(HasPicture(239));
    Click(kItemX, ItemY(5));
    Frames(1);
    const uint32_t chosen = Now();
    // The back item moves the state to 105 and shows its frame 2.
    EXPECT_EQ(CSaveScreen::State(), 105);
    EXPECT_EQ(Save().Menu().Frame(5), 2);
    EXPECT_EQ(SoundEvents(59, "play"), 1);
    ASSERT_TRUE(RunUntil([&] { return !app->OverlayOpen(kOverlaySave); }, 100));
    // The screen closes between 500 and 560 ms after the click.
    EXPECT_GE(Now() - chosen, 500u);
    EXPECT_LT(Now() - chosen, 560u);
    EXPECT_TRUE(app->layerMode);
    EXPECT_FALSE(app->helpWindowVisible);
    EXPECT_TRUE(app->MainWindow()->MenuEnabled(menu::kSave));
    EXPECT_TRUE(app->MainWindow()->MenuEnabled(menu::kReturnToTitle));
    // Nothing was saved, but a fresh installation gets its file when the screen goes (in the frame that
    // closes it).
    EXPECT_EQ(ReadFileBytes(CSaveSlots::kPath).size(), 30u * 312580u);
}

TEST_F(SlotScreenTest, LoadingFromTheStoryStartsANewStorySceneFromTheSlot) {
    auto record = std::make_unique<GameState>();
    record->Reset();
    record->slotUsed = 1;
    record->vars[2] = 15;
    // Layer 90's picture and shown flag are stored in the slot, so loading it puts the background
    // back.
    record->layerShown[90] = 1;
    GameState::CopyField(record->layerFile[90], "interface/title/bg.bmp");
    GameState::CopyField(record->scriptName, "scr/begin.txt");
    WriteSlotFile(0, *record);
    OpenOverStory(false);
    // Clears the log so that only the load's scene calls are counted.
    CRecordingScene::log.clear();
    Move(kItemX, ItemY(0));
    Frames(2);
    Move(kRowX, RowY(0));
    Frames(2);
    Click(kRowX, RowY(0));
    ASSERT_TRUE(RunUntil([&] { return !app->OverlayOpen(kOverlayLoad); }, 200));
    Frames(2);
    EXPECT_EQ(app->CurrentSceneId(), kSceneStory);
    EXPECT_EQ(app->GetGameState()->vars[2], 15);
    // The old story scene was reset and replaced.
    int resets = 0, made = 0;
    for (const std::string& line : CRecordingScene::log) {
        resets += line == "reset 3";
        made += line == "ctor 3";
    }
    // The log must show at least one reset of scene 3 and exactly one new construction of it.
    EXPECT_GE(resets, 1);
    EXPECT_EQ(made, 1);
    // The background came back from the slot; the screen's own pictures are gone.
    ASSERT_NE(Layers().Backdrop(), nullptr);
    EXPECT_NE(Layers().Backdrop()->Layer(90).surface, nullptr);
    EXPECT_FALSE(HasPicture(299));
    EXPECT_FALSE(HasPicture(300));
    EXPECT_TRUE(app->layerMode);
}

// ---- leaving: the page column goes with the screen

TEST_F(SlotScreenTest, EveryWayOutShowsTheStoryWithoutThePageColumnInTheFirstFrame) {
    // kAfterSaving saves into row 1 and then right-clicks. Only the save screen has this case.
    enum EWay { kRightClick, kBackItem, kAfterSaving, kMenuBarThenRightClick };
    const struct {
        bool save;
        EWay way;
        const char* name;
    } cases[] = {
        {true, kRightClick, "save, right click"},          {true, kBackItem, "save, back item"},
        {true, kAfterSaving, "save, after saving"},        {true, kMenuBarThenRightClick, "save, menu bar"},
        {false, kRightClick, "load, right click"},         {false, kBackItem, "load, back item"},
        {false, kMenuBarThenRightClick, "load, menu bar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass starts a new application, so the screens' class states are reset first.
        CSaveScreen::ResetClassState();
        CLoadScreen::ResetClassState();
        // The story: a picture on the backdrop, drawn in layer mode (only changes are drawn).
        StartAt(kSceneStory);
        Frames(2);
        SetMenus(*app, screenmenus::kStory);
        // Layer mode draws only what changes, so any trace of the column left behind would stay on
        // screen.
        EnterScreenMode(*app, EScreenMode::LayersBare);
        Layers().CreateBackdropLayer(50, 800, 600, false, false);
        Layers().Backdrop()->Layer(50).surface->Fill(0, 0, 800, 600, 0x3070B0);
        Layers().ShowBackdropLayer(50);
        Layers().StartTransition(1, 0);
        Frames(3);
        // The screen as the story shows it, before the overlay opens.
        const std::vector<uint32_t> story = platform.Display().Screen();
        // The menu-bar path sends the command through the input router instead of calling OpenSave
        // or OpenLoad.
        if (c.way == kMenuBarThenRightClick)
            app->InputRouter()->OnCommand(app->MainWindow(), c.save ? menu::kSave : menu::kLoad);
        else if (c.save)
            app->OpenSave();
        else
            app->OpenLoad();
        Frames(40);
        ASSERT_TRUE(app->OverlayOpen(c.save ? kOverlaySave : kOverlayLoad));
        // The column has glided in and stands drawn.
        for (int i = 0; i < 6; ++i) ASSERT_TRUE(HasPicture(CSaveScreen::kMenuBase + i)) << i;
        if (c.way == kAfterSaving) SaveInto(0, 1);
        if (c.way == kBackItem) {
            Move(kItemX, ItemY(5));
            Frames(2);
            Click(kItemX, ItemY(5));
        } else {
            // Right click is the way out for every case except the back item, including after
            // saving and after the menu bar.
            RightClick(kRowX, RowY(0));
        }
        ASSERT_TRUE(RunUntil(
            [&] { return !app->OverlayOpen(kOverlaySave) && !app->OverlayOpen(kOverlayLoad); }, 100));
        // The frame that closed the screen is the first one of the story again: nothing of the column.
        for (int n = CSaveScreen::kMenuBase; n < CSaveScreen::kMenuBase + CMenuSet::kLayers; ++n)
            EXPECT_FALSE(HasPicture(n)) << n;
        EXPECT_EQ(app->Overlay(c.save ? kOverlaySave : kOverlayLoad), nullptr);
        // Counts the pixels that differ from the story snapshot.
        int differing = 0;
        for (size_t i = 0; i < story.size(); ++i) differing += platform.Display().Screen()[i] != story[i];
        EXPECT_EQ(differing, 0);
        // And it stays so while the story draws only what changes.
        Frames(10);
        // Ten more frames must leave the screen unchanged.
        EXPECT_TRUE(platform.Display().Screen() == story);
        // The application is dropped at the end of each case, before the next StartAt.
        app.reset();
    }
}

}  // namespace
