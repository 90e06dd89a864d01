// The scene replay gallery: its tables, what a fresh and an unlocked global
// record show, the captions, the start of a replay (the fade to black and the
// story) and the ways back to the main menu.
#include <gtest/gtest.h>

#include <set>

#include "ReplayMusicTest.h"
#include "base/Encoding.h"
#include "gallery/ReplayGalleryScene.h"
#include "gallery/ThumbnailGrid.h"
#include "shell/Application.h"
#include "story/AssetCatalogue.h"
#include "story/GameState.h"
#include "text/MessageWindow.h"

using namespace replaymusicfixture;
using R = CReplayGalleryScene;
using G = CThumbnailGrid;

namespace {

// Gallery() returns null whenever the current scene is not a replay gallery, which is why each
// test asserts it before use.
class ReplayGalleryTest : public CReplayMusicTest {
  protected:
    R* Gallery() { return dynamic_cast<R*>(app->CurrentScene()); }
    // Enters the gallery and lets its menu glide in.
    void Enter(std::initializer_list<int> flags = {}) {
        StartAt(kSceneReplayGallery, flags);
        // 150 more frames after StartAt, so the main menu has finished gliding in before anything
        // is pointed at.
        Frames(150);
    }
    void Point(CMenuSet& set, int item) {
        // The menu set supplies the item's rectangle; the pointer goes to its centre, and one
        // frame lets the hover take effect.
        int l = 0, t = 0, r = 0, b = 0;
        set.ItemRect(item, l, t, r, b);
        Move((l + r) / 2, (t + b) / 2);
        Frames(1);
    }
    // The heroine's item, then (once her pages have glided in) the page.
    void OpenPage(int category, int page) {
        Point(Gallery()->MainMenu(), category);
        // The 90 frames let the heroine's page items glide in, so the page item is under its final
        // rectangle when it is pointed at.
        Frames(90);
        Point(Gallery()->PageMenu(category), page);
    }
    int EntryMidX(int e) { return G::EntryX(e) + kThumbWidth / 2; }
    int EntryMidY(int e) { return G::EntryY(e) + 20; }
    GameState& State() { return *app->GetGameState(); }
};

// The table lookups are static, so this test needs no application. Example: category 0, page 2,
// entry 1 maps to flag 472, thumbnail tok400p and script tok_h_00_01.
TEST(ReplayGalleryTables, EntriesFlagsThumbnailsAndScenarios) {
    struct Case {
        int category, page, entry, flag;
        const char* thumbnail;
        const char* stem;
    };
    const Case cases[] = {
        {0, 0, 0, 441, "mat006p", "mat_h_00_01"},   {0, 0, 1, 442, "mat019_2p", "mat_h_01_01"},
        {0, 2, 1, 472, "tok400p", "tok_h_00_01"},   {1, 0, 2, 483, "sio213p", "sio_h_00_03"},
        {1, 2, 2, 513, "tok402p", "tok_h_00_03"},   {2, 1, 0, 536, "yos106_3p", "yos_h_07_01"},
        {2, 2, 2, 553, "tok401p", "tok_h_00_02"},   {3, 0, 14, 575, "nag306_3p", "nag_h_07_03"},
        {3, 1, 0, 576, "nag306_3p", "nag_h_07_04"}, {3, 2, 2, 593, "nag307_3p", "nag_h_16_02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem);
        EXPECT_EQ(R::UnlockFlag(c.category, c.page, c.entry), c.flag);
        EXPECT_EQ(R::Thumbnail(c.category, c.page, c.entry),
                  std::string("interface/appreciation/") + c.thumbnail + ".bmp");
        EXPECT_EQ(R::ScenarioScript(c.category, c.page, c.entry),
                  std::string("scr/sinario/") + c.stem + ".txt");
        // true selects the ".title" key and false the ".kind" key of the same stem.
        EXPECT_EQ(R::CaptionKey(c.category, c.page, c.entry, true),
                  std::string("replay.") + c.stem + ".title");
        EXPECT_EQ(R::CaptionKey(c.category, c.page, c.entry, false),
                  std::string("replay.") + c.stem + ".kind");
    }
    // Pages of 15, 15 and 2 (the first heroine) or 3 entries; one flag and one
    // scenario an entry, each the one the scenario catalogue links.
    std::set<std::string> scripts;
    int entries = 0;
    // The total works out as 15 + 15 + 2 = 32 for the first heroine plus 15 + 15 + 3 = 33 for each
    // of three others, 131 in all. The set reaching the same size shows that no two entries share
    // a scenario.
    for (int c = 0; c < R::kCategories; ++c)
        for (int p = 0; p < R::kPages; ++p) {
            EXPECT_EQ(R::EntryCount(c, p), p < 2 ? 15 : (c == 0 ? 2 : 3));
            for (int e = 0; e < R::EntryCount(c, p); ++e, ++entries) {
                const std::string script = R::ScenarioScript(c, p, e);
                // Each entry's flag must equal the one the scenario catalogue links to its script.
                EXPECT_EQ(CAssetCatalogue::Get(ECatalogue::Scenario).Flag(script), R::UnlockFlag(c, p, e));
                EXPECT_FALSE(R::Thumbnail(c, p, e).empty());
                scripts.insert(script);
            }
        }
    EXPECT_EQ(entries, 131);
    EXPECT_EQ(scripts.size(), 131u);
    // Each case is one step past a range: entry 2 of a two-entry page, entry 3 of a three-entry
    // page, category 4, page 3, and entry −1. Every one yields −1 and empty strings.
    const int outside[][3] = {{0, 2, 2}, {1, 2, 3}, {4, 0, 0}, {0, 3, 0}, {0, 0, -1}};
    for (const auto& [c, p, e] : outside) {
        EXPECT_EQ(R::UnlockFlag(c, p, e), -1);
        EXPECT_EQ(R::Thumbnail(c, p, e), "");
        EXPECT_EQ(R::ScenarioScript(c, p, e), "");
    }
}

TEST_F(ReplayGalleryTest, EnteringShowsTheTitleAndTheMenu) {
    Enter();
    ASSERT_TRUE(Gallery());
    // 20 is the value the gallery holds while it waits in its menu. No grid exists until a page is
    // opened.
    EXPECT_EQ(R::State(), 20);
    EXPECT_TRUE(HasPicture(481));
    EXPECT_EQ(Layer(481).dest.top, 18);
    EXPECT_TRUE(HasPicture(482));
    EXPECT_TRUE(HasPicture(999));
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(HasPicture(485 + i)) << i;
    EXPECT_EQ(SoundEvents(R::kHoverChannel, "load", "snd/sys/se01.ogg"), 1);
    EXPECT_EQ(SoundEvents(R::kClickChannel, "load", "snd/sys/se02.ogg"), 1);
    EXPECT_TRUE(app->helpWindowVisible);
    EXPECT_FALSE(app->layerMode);
    EXPECT_EQ(Gallery()->Grid(), nullptr);
}

TEST_F(ReplayGalleryTest, AFreshGlobalRecordShowsOnlyLockedEntriesAndStartsNothing) {
    Enter();
    ASSERT_TRUE(Gallery());
    for (int page = 0; page < R::kPages; ++page) {
        SCOPED_TRACE(page);
        OpenPage(0, page);
        ASSERT_NE(Gallery()->Grid(), nullptr);
        const G& grid = *Gallery()->Grid();
        // Entries up to the page's count are locked and show the one-frame empty.bmp; the rest are
        // empty and have no picture. No entry has counter digits.
        for (int e = 0; e < G::kEntries; ++e) {
            const bool listed = e < R::EntryCount(0, page);
            EXPECT_EQ(grid.Entry(e).state, listed ? G::kLocked : G::kEmpty) << e;
            EXPECT_EQ(HasPicture(grid.ThumbnailLayer(e)), listed) << e;
            if (listed) {
                EXPECT_EQ(PictureHeight(grid.ThumbnailLayer(e)), kThumbFrame) << "empty.bmp";
            }
            for (int d = 0; d < G::kDigitPositions; ++d) EXPECT_FALSE(HasPicture(grid.DigitLayer(e, d)));
        }
        // Clicking a locked entry changes nothing: the state stays 20 and the replay flag stays
        // clear.
        Click(EntryMidX(0), EntryMidY(0));
        Frames(2);
        EXPECT_EQ(R::State(), 20);
        EXPECT_EQ(State().flags[gs::kFlagReplay], 0);
    }
    EXPECT_EQ(app->CurrentSceneId(), kSceneReplayGallery);
}

TEST_F(ReplayGalleryTest, Flag472UnlocksTheSecondEntryOfTheFirstHeroinesThirdPage) {
    // According to the table, flag 472 belongs to category 0, page 2, entry 1.
    Enter({472});
    ASSERT_TRUE(Gallery());
    OpenPage(0, 2);
    ASSERT_NE(Gallery()->Grid(), nullptr);
    const G& grid = *Gallery()->Grid();
    EXPECT_EQ(grid.Entry(0).state, G::kLocked);
    EXPECT_EQ(grid.Entry(1).state, G::kUnlocked);
    EXPECT_EQ(grid.Entry(1).seen, 1);
    EXPECT_EQ(grid.Entry(1).total, 1);
    EXPECT_EQ(grid.Entry(1).picture, "interface/appreciation/tok400p.bmp");
    // The counter 1 / 1: the units of both counts and the slash; no tens.
    for (int d = 0; d < G::kDigitPositions; ++d)
        EXPECT_EQ(HasPicture(grid.DigitLayer(1, d)), d == 1 || d == 2 || d == 4) << d;
    EXPECT_EQ(Layer(grid.DigitLayer(1, 1)).dest.left, G::EntryX(1) + G::kCounterDx + kDigitWidth);
    EXPECT_EQ(Layer(grid.DigitLayer(1, 1)).dest.top, G::EntryY(1) + G::kCounterDy);
    // The pointer on it: the hovered frame and its caption pair; off it, an empty
    // help window.
    Move(EntryMidX(1), EntryMidY(1));
    EXPECT_EQ(grid.Entry(1).state, G::kHovered);
    // The kind in the name's place, the title as the text.
    EXPECT_STREQ(app->HelpWindow()->GetName(), Utf8ToSjis("みんな　思い出").c_str());
    EXPECT_EQ(HelpLine(0), Utf8ToSjis("彗星の夜"));
    Move(EntryMidX(0), EntryMidY(0));
    EXPECT_EQ(grid.Entry(1).state, G::kUnlocked);
    EXPECT_STREQ(app->HelpWindow()->GetName(), "");
    EXPECT_EQ(HelpLine(0), "");
    // The other pages of that heroine have nothing unlocked.
    Point(Gallery()->PageMenu(0), 0);
    for (int e = 0; e < G::kEntries; ++e) EXPECT_EQ(Gallery()->Grid()->Entry(e).state, G::kLocked) << e;
}

TEST_F(ReplayGalleryTest, AReplayFadesToBlackWithin1300MsAndStartsTheStoryOnItsScenario) {
    Enter({442});
    ASSERT_TRUE(Gallery());
    // What a game played before left in the record does not carry into the
    // replay.
    State().vars[50] = 7;
    State().callUsed[0] = 1;
    GameState::CopyField(State().callScript[0], "scr/begin.txt");
    OpenPage(0, 0);
    Move(EntryMidX(1), EntryMidY(1));
    // The click count is taken as a baseline, so only the click that starts the replay is counted
    // afterwards.
    const int clicks = SoundEvents(R::kClickChannel, "play");
    const uint32_t clicked = Now();
    Click(EntryMidX(1), EntryMidY(1));
    // The state becomes 400 and the story state is set up during the click itself; the sound, the
    // grid's removal and the hidden help window come one frame later.
    EXPECT_EQ(R::State(), 400);
    EXPECT_STREQ(State().scriptName, "scr/sinario/mat_h_01_01.txt");
    EXPECT_EQ(State().scriptLine, 0);
    EXPECT_EQ(State().flags[gs::kFlagReplay], 1);
    EXPECT_EQ(State().vars[50], 0);
    EXPECT_EQ(State().callUsed[0], 0);
    Frames(1);
    EXPECT_EQ(SoundEvents(R::kClickChannel, "play"), clicks + 1);
    EXPECT_EQ(Gallery()->Grid(), nullptr);
    EXPECT_FALSE(app->helpWindowVisible);
    ASSERT_TRUE(RunUntil([&] { return app->CurrentSceneId() == kSceneStory; }, 200));
    EXPECT_GE(Now() - clicked, 1300u);
    // The allowance is 4 × 16 = 64 ms after the 1300 ms fade.
    EXPECT_LE(Now() - clicked, 1300u + 4 * 16);
    // Faded out and gone; the story's frame mode; the black ground.
    for (int n : {481, 482, 999}) EXPECT_FALSE(HasPicture(n)) << n;
    EXPECT_TRUE(app->layerMode);
    EXPECT_EQ(R::State(), 0);
    // After the switch the gallery's layers are gone, layer mode is on and the save menu item is
    // disabled.
    EXPECT_FALSE(platform.Window().MenuItemEnabled(menu::kSave));
}

TEST_F(ReplayGalleryTest, TheReturnItemGoesBackToTheMainMenuAfterHalfASecond) {
    Enter();
    ASSERT_TRUE(Gallery());
    Point(Gallery()->MainMenu(), R::kReturnItem);
    EXPECT_EQ(HelpLine(0), Utf8ToSjis("もどる"));
    int l = 0, t = 0, r = 0, b = 0;
    Gallery()->MainMenu().ItemRect(R::kReturnItem, l, t, r, b);
    const uint32_t clicked = Now();
    Click((l + r) / 2, (t + b) / 2);
    ASSERT_TRUE(RunUntil([&] { return app->CurrentSceneId() == kSceneMainMenu; }, 200));
    EXPECT_GE(Now() - clicked, 500u);
    // The return item waits 500 ms before switching, with the same 64 ms allowance.
    EXPECT_LE(Now() - clicked, 500u + 4 * 16);
    EXPECT_FALSE(HasPicture(481));
    EXPECT_FALSE(HasPicture(482));
    EXPECT_EQ(R::State(), 0);
}

// The right button needs no wait: two frames are enough to reach the main menu.
TEST_F(ReplayGalleryTest, TheRightButtonLeavesAtOnce) {
    Enter();
    ASSERT_TRUE(Gallery());
    RightClick(400, 300);
    Frames(2);
    EXPECT_EQ(app->CurrentSceneId(), kSceneMainMenu);
    EXPECT_EQ(R::State(), 0);
}

TEST_F(ReplayGalleryTest, AnotherHeroineDiscardsTheGridAndTheSamePageIsNotRebuilt) {
    Enter({441});
    ASSERT_TRUE(Gallery());
    OpenPage(0, 0);
    const G* grid = Gallery()->Grid();
    ASSERT_NE(grid, nullptr);
    Point(Gallery()->PageMenu(0), 0);
    // Pointing at the page already shown keeps the very same grid object.
    EXPECT_EQ(Gallery()->Grid(), grid);
    EXPECT_EQ(Gallery()->Page(0), 0);
    // Hovering another heroine's item discards the grid and records her as the hovered category.
    Point(Gallery()->MainMenu(), 1);
    EXPECT_EQ(Gallery()->Grid(), nullptr);
    EXPECT_EQ(Gallery()->HoveredCategory(), 1);
}

}  // namespace
