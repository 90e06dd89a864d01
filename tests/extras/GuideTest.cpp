/*
 * Drives the illustrated guide with clicks at fixed button coordinates, treating state 10 as ready
 * for input. It covers opening on a page, the paging limits, the contents list with its heading
 * rows, link rows and scroll bar, leaving to the story or the main menu, and the dictionary
 * button. It also checks how contents titles and page fragments are parsed from the game text, and
 * that the disclaimer gives way to the guide after about four seconds or on a click.
 */
#include <gtest/gtest.h>

#include "ExtrasTest.h"
#include "base/Encoding.h"
#include "extras/GuideDisclaimerScene.h"
#include "extras/GuideText.h"
#include "extras/IllustratedGuideScene.h"
#include "resources/GameText.h"
#include "story/GameState.h"

namespace {

using G = CIllustratedGuideScene;

// Every bottom-row button is clicked at y 442, each at its own x.
constexpr int kButtonY = 442;
constexpr int kDictionaryX = 94, kLeaveX = 246, kPreviousX = 402, kNextX = 558, kContentsX = 656;
// Contents line i is y 97 + 31 i to 121 + 31 i.
int RowY(int line) {
    return 109 + 31 * line;
}

class GuideTest : public CExtrasTest {
  protected:
    // Null when the current scene is not the guide.
    G* Scene() { return dynamic_cast<G*>(app->CurrentScene()); }
    // The page and the return flag are written after the scene is called but before any frame
    // runs; frames then run until the guide reaches state 10.
    void Open(int page, bool fromStory = false) {
        StartAt(kSceneGuide);
        app->GetGameState()->vars[gs::kVarGuidePage] = page;
        app->GetGameState()->flags[gs::kFlagReturnToStory] = fromStory ? 1 : 0;
        ASSERT_TRUE(RunUntil([] { return G::State() == 10; }));
        ASSERT_NE(Scene(), nullptr);
    }
    // Clicks and runs until the guide is interactive again.
    void ClickAndSettle(int x, int y) {
        Click(x, y);
        ASSERT_TRUE(RunUntil([] { return G::State() == 10; }));
    }
};

TEST_F(GuideTest, OpensOnPageFourWithItsCounter) {
    Open(4);
    EXPECT_EQ(Scene()->CurrentPage(), 4);
    EXPECT_TRUE(HasPicture(G::kFirstPageLayer + 3));
    EXPECT_NE(PictureOf(G::kUnitsLayer).find("p_4.bmp"), std::string::npos);
    // A one-digit page leaves the tens layer empty; it is filled only from page 10 on.
    EXPECT_FALSE(HasPicture(G::kTensLayer));
    // Layers 552, 551 and 550 show p_s and the digits 1 and 5 of the last page, 15.
    EXPECT_NE(PictureOf(552).find("p_s.bmp"), std::string::npos);
    EXPECT_NE(PictureOf(551).find("p_1.bmp"), std::string::npos);
    EXPECT_NE(PictureOf(550).find("p_5.bmp"), std::string::npos);
    EXPECT_TRUE(HasPicture(553));
    // The contents list appears only on page 0.
    EXPECT_FALSE(HasPicture(G::kContentsLayer));
    // The page is composed at its place, the size of its base picture.
    const CRect& dest = Layers().Layer(G::kFirstPageLayer + 3).dest;
    EXPECT_EQ(dest.left, 33);
    EXPECT_EQ(dest.top, 80);
    // 734 is the width of win04.bmp written by the fixture.
    EXPECT_EQ(dest.Width(), 734);
}

TEST_F(GuideTest, PagingStopsAtBothEnds) {
    struct Case {
        int page, x, expected;
    };
    // Next stops at 15 and previous stops at 0; contents on page 0 stays put, and contents from
    // page 7 returns to 0.
    const Case cases[] = {
        {15, kNextX, 15},   {0, kPreviousX, 0}, {0, kContentsX, 0}, {14, kNextX, 15},
        {1, kPreviousX, 0}, {9, kNextX, 10},    {7, kContentsX, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " x " << c.x);
        // Static state is reset, and app is destroyed at the end of each pass, so every case
        // starts a fresh application.
        G::ResetClassState();
        Open(c.page);
        // Page turns are counted as plays on sound channel 65.
        const int turns = SoundEvents(65, "play");
        Click(c.x, kButtonY);
        // A refused turn leaves the scene in state 10 at once and plays no turn sound.
        if (c.expected == c.page) {
            EXPECT_EQ(G::State(), 10);
            EXPECT_EQ(SoundEvents(65, "play"), turns);
        }
        ASSERT_TRUE(RunUntil([] { return G::State() == 10; }));
        EXPECT_EQ(Scene()->CurrentPage(), c.expected);
        EXPECT_EQ(HasPicture(G::kTensLayer), c.expected >= 10);
        if (c.expected != c.page && c.expected > 0) {
            // A turn to a non-zero page puts that page's picture on layer 514 + page.
            EXPECT_TRUE(HasPicture(514 + c.expected));
        }
        app.reset();
    }
}

TEST_F(GuideTest, AHeadingRowDoesNothingAndALinkRowOpensItsPage) {
    Open(0);
    ASSERT_TRUE(HasPicture(G::kContentsLayer));
    Move(300, RowY(0));  // row 0: a heading
    EXPECT_FALSE(Scene()->HandCursor());
    Click(300, RowY(0));
    // A click on a heading row changes nothing, so the state stays 10.
    EXPECT_EQ(G::State(), 10);
    Move(300, RowY(1));  // row 1 (indented): page 1
    EXPECT_TRUE(Scene()->HandCursor());
    Move(130, RowY(1));  // left of the indented row
    EXPECT_FALSE(Scene()->HandCursor());
    Move(300, RowY(1));
    Click(300, RowY(1));
    // State 100 is entered within the click itself, before the scene settles back to 10 on page 1.
    EXPECT_EQ(G::State(), 100);
    ASSERT_TRUE(RunUntil([] { return G::State() == 10; }));
    EXPECT_EQ(Scene()->CurrentPage(), 1);
    EXPECT_FALSE(Scene()->HandCursor());
    EXPECT_FALSE(HasPicture(G::kContentsLayer));
}

TEST_F(GuideTest, ContentsScrollWithinTheirRows) {
    Open(0);
    Wheel(1);
    // At the top the wheel can't scroll further up; direction -1 scrolls down one row.
    EXPECT_EQ(Scene()->FirstRow(), 0);
    Wheel(-1);
    EXPECT_EQ(Scene()->FirstRow(), 1);
    Click(660, 396);  // down
    EXPECT_EQ(Scene()->FirstRow(), 2);
    Frames(1);
    Click(660, 300);  // the track below the thumb
    // A click on the track below the thumb moves ten rows, from 2 to 12.
    EXPECT_EQ(Scene()->FirstRow(), 12);
    Frames(1);
    Press(660, Layers().Layer(G::kThumbLayer).dest.top + 5);
    Move(660, 400);
    // The drag clamps at row 32, the last possible first row: 42 rows with ten shown gives 42 - 10
    // = 32.
    EXPECT_EQ(Scene()->FirstRow(), 32);
    Release(660, 400);
    Frames(1);
    EXPECT_EQ(Layers().Layer(G::kThumbLayer).dest.top, 320);
    Click(660, 396);
    // The down arrow does nothing at the end of the list.
    EXPECT_EQ(Scene()->FirstRow(), 32);
    // Row 32 + 9 = 41 is the last, a link row of page 15.
    Move(300, RowY(9));
    EXPECT_TRUE(Scene()->HandCursor());
}

TEST_F(GuideTest, LeavingFollowsFlag999) {
    struct Case {
        bool fromStory, rightClick;
        int scene;
    };
    // The return flag alone picks the destination: the story when set, the main menu otherwise,
    // whether by the leave button or a right click anywhere.
    const Case cases[] = {{true, false, kSceneStory},
                          {true, true, kSceneStory},
                          {false, false, kSceneMainMenu},
                          {false, true, kSceneMainMenu}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "story " << c.fromStory << " right " << c.rightClick);
        G::ResetClassState();
        Open(3, c.fromStory);
        if (c.rightClick)
            RightClick(400, 300);
        else
            Click(kLeaveX, kButtonY);
        ASSERT_TRUE(RunUntil([&] { return app->CurrentSceneId() == c.scene; }, 20));
        EXPECT_EQ(G::State(), 0);
        // Leaving releases layer 501 and the page counter.
        EXPECT_FALSE(HasPicture(501));
        EXPECT_FALSE(HasPicture(G::kUnitsLayer));
        // Layer 999 has a picture only when the guide left for the main menu.
        EXPECT_EQ(HasPicture(999), !c.fromStory);
        app.reset();
    }
}

TEST_F(GuideTest, TheDictionaryButtonOpensTheDictionary) {
    Open(2);
    Click(kDictionaryX, kButtonY);
    // The switch must finish within 20 frames and leave the guide at state 0.
    ASSERT_TRUE(RunUntil([&] { return app->CurrentSceneId() == kSceneDictionary; }, 20));
    EXPECT_EQ(G::State(), 0);
}

TEST(GuideTextTest, FragmentsAndTitlesFromTheGameText) {
    CGameText text;
    // Entry 4 has a non-number y, entry 5 the unknown kind q and entry 6 too few fields, so only
    // entries 1, 2 and 3 survive.
    text.Parse(
        Utf8ToSjis("guide.contents.1=星のいろ\nguide.page.2.1=10|20|a|青\nguide.page.2.3=5|6|w|白\n"
                   "guide.page.2.4=5|x|w|bad\nguide.page.2.5=5|6|q|bad\nguide.page.2.6=5|6\n"
                   "guide.page.2.2=1|2|w|a|b\n"));
    EXPECT_EQ(guidetext::ContentsTitle(text, 1), Utf8ToSjis("星のいろ"));
    // A contents title that is missing gives an empty string.
    EXPECT_EQ(guidetext::ContentsTitle(text, 2), "");
    const auto f = guidetext::PageFragments(text, 2);
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].x, 10);
    EXPECT_EQ(f[0].y, 20);
    EXPECT_TRUE(f[0].accent);
    EXPECT_EQ(f[0].text, Utf8ToSjis("青"));
    // Fragments come in entry number order, so 2.2 is second although it is written last.
    EXPECT_EQ(f[1].text, "a|b");  // the text keeps its own bars
    // Kind a marks an accent and kind w does not.
    EXPECT_FALSE(f[2].accent);
    EXPECT_TRUE(guidetext::PageFragments(text, 3).empty());
}

class DisclaimerTest : public CExtrasTest {};

TEST_F(DisclaimerTest, GivesWayAfterFourSecondsOrAClick) {
    // Each run is once without a click and once with a click after five frames; state 10 is the
    // notice shown on backdrop layer 90, and state 20 is its leaving.
    for (bool click : {false, true}) {
        SCOPED_TRACE(click ? "click" : "wait");
        CGuideDisclaimerScene::ResetClassState();
        G::ResetClassState();
        StartAt(kSceneGuideDisclaimer);
        ASSERT_TRUE(RunUntil([] { return CGuideDisclaimerScene::State() == 10; }));
        const uint32_t shown = Now();
        const CBackdrop* backdrop = Layers().Backdrop();
        ASSERT_NE(backdrop, nullptr);
        ASSERT_NE(backdrop->Layer(90).surface, nullptr);
        EXPECT_NE(backdrop->Layer(90).surface->ImagePath().find("okotowari"), std::string::npos);
        if (click) {
            Frames(5);
            Click(400, 300);
            // The click moves the scene to state 20 within the same call.
            EXPECT_EQ(CGuideDisclaimerScene::State(), 20);
        } else {
            Frames(5);
            EXPECT_EQ(CGuideDisclaimerScene::State(), 10);
        }
        ASSERT_TRUE(RunUntil([] { return CGuideDisclaimerScene::State() == 20; }));
        const uint32_t gone = Now() - shown;
        // Counted from when state 10 was reached, waiting takes at least 3900 ms of clock time and
        // a click less than 1000 ms.
        if (click)
            EXPECT_LT(gone, 1000u);
        else
            EXPECT_GE(gone, 3900u);
        ASSERT_TRUE(RunUntil([&] { return app->CurrentSceneId() == kSceneGuide; }));
        EXPECT_EQ(CGuideDisclaimerScene::State(), 0);
        // Once the guide follows, layer 999 holds a picture.
        EXPECT_TRUE(HasPicture(999));
        app.reset();
    }
}

}  // namespace
