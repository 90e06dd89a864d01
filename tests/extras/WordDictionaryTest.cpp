/*
 * Tests for the word dictionary screen and the word list it reads. The fixture opens the scene by
 * writing the wanted entry and the return-to-story flag into the game state, then runs frames
 * until the scene's class-wide state reaches 10, the state the tests treat as interactive. The
 * scene tests then drive the pointer, wheel and buttons at fixed screen coordinates and check the
 * first shown entry, the highlighted line, layer rectangles, sound events and the help line. The
 * word list tests feed text straight to ReadText, with no scene involved.
 */
#include <gtest/gtest.h>

#include "ExtrasTest.h"
#include "base/Encoding.h"
#include "extras/IllustratedGuideScene.h"
#include "extras/WordDictionaryScene.h"
#include "extras/WordList.h"
#include "story/GameState.h"

namespace {

using D = CWordDictionaryScene;

// Centres of the screen's controls in the fixture's pictures.
constexpr int kLineX = 300;
int LineY(int line) {
    return 100 + 32 * line;
}
constexpr int kGuideX = 94, kButtonY = 440, kLeaveX = 246;
constexpr int kLinkX = 714;
// The link icon of a line sits 15 pixels below that line's top at 88 + 32 * line, so LinkY(2) is
// 167.
int LinkY(int line) {
    return 88 + 32 * line + 15;
}
// The up and down buttons are at y 100 and 396; a click between them lands on the track or the
// thumb.
constexpr int kScrollX = 750, kUpY = 100, kDownY = 396;

class WordDictionaryTest : public CExtrasTest {
  protected:
    // Answers null once the current scene is no longer the dictionary, for example after leaving
    // it.
    D* Scene() { return dynamic_cast<D*>(app->CurrentScene()); }
    // Opens the dictionary as the story's link or the main menu does, and runs it to its interactive state.
    void Open(int entry, bool fromStory) {
        StartAt(kSceneDictionary);
        GameState* state = app->GetGameState();
        // Both values are written after StartAt and before any further frame runs.
        state->vars[gs::kVarDictionaryEntry] = entry;
        state->flags[gs::kFlagReturnToStory] = fromStory ? 1 : 0;
        // An ASSERT failure here only returns from Open; the calling test keeps running unless it
        // checks for the failure.
        ASSERT_TRUE(RunUntil([] { return D::State() == 10; }));
        ASSERT_NE(Scene(), nullptr);
    }
};

TEST_F(WordDictionaryTest, EntryZeroOpensAtTheTopWithNothingSelected) {
    Open(0, false);
    EXPECT_EQ(Scene()->FirstEntry(), 0);
    EXPECT_EQ(Scene()->HighlightedLine(), -1);
    EXPECT_EQ(Scene()->LineText(0), Utf8ToSjis("あ行"));
    EXPECT_EQ(SoundEvents(D::kVoiceChannel, "play"), 0);
    EXPECT_TRUE(HasPicture(D::kListLayer));
    EXPECT_TRUE(HasPicture(D::kThumbLayer));
    Frames(2);
    // 112 is the top of the thumb's travel, where the thumb stands for first entry 0.
    EXPECT_EQ(Layers().Layer(D::kThumbLayer).dest.top, 112);
}

TEST_F(WordDictionaryTest, EntrySevenFromAMessageSelectsItsTerm) {
    Open(7, true);
    EXPECT_EQ(Scene()->FirstEntry(), 7);
    EXPECT_EQ(Scene()->LineText(0), Utf8ToSjis("金星"));
    EXPECT_EQ(Scene()->HighlightedLine(), 0);
    EXPECT_EQ(SoundEvents(D::kVoiceChannel, "play"), 1);
    EXPECT_EQ(SoundEvents(D::kVoiceChannel, "load", "w7"), 1);
    EXPECT_NE(HelpLine().find(Utf8ToSjis(extrasfixture::Explanation(7))), std::string::npos)
        << SjisToUtf8(HelpLine());
    // The thumb stands at entry 7 of the ten it can travel: 7 * 252 / 10 + 112.
    Frames(1);
    // With integer division this is 1764 / 10 + 112 = 176 + 112 = 288.
    EXPECT_EQ(Layers().Layer(D::kThumbLayer).dest.top, 7 * 252 / 10 + 112);
}

TEST_F(WordDictionaryTest, AHeadingDoesNothingAndATermSpeaksOncePerVisit) {
    Open(0, false);
    // Taken as a baseline, because channel 60 may already have played before this test starts
    // counting.
    const int hovers = SoundEvents(60, "play");
    Move(kLineX, LineY(0));  // the heading
    EXPECT_EQ(Scene()->HighlightedLine(), -1);
    EXPECT_EQ(Scene()->HoveredLine(), -1);
    EXPECT_EQ(SoundEvents(60, "play"), hovers);
    EXPECT_EQ(SoundEvents(D::kVoiceChannel, "play"), 0);

    Move(kLineX, LineY(1));  // a term with a voice, twice
    // A second move inside the same line is not a new visit, so the voice count stays at 1.
    Move(kLineX + 40, LineY(1) + 5);
    EXPECT_EQ(SoundEvents(D::kVoiceChannel, "play"), 1);
    EXPECT_EQ(Scene()->HighlightedLine(), 1);
    EXPECT_NE(HelpLine().find(Utf8ToSjis(extrasfixture::Explanation(1))), std::string::npos);

    Move(kLineX, LineY(2));  // a term without one: the hover sound instead
    EXPECT_EQ(SoundEvents(D::kVoiceChannel, "play"), 1);
    EXPECT_EQ(SoundEvents(60, "play"), hovers + 1);
    EXPECT_EQ(Scene()->HighlightedLine(), 2);

    Move(kLineX, LineY(0));  // back on the heading: the red line stays
    EXPECT_EQ(Scene()->HighlightedLine(), 2);
    Move(kLineX, LineY(1));  // a new visit speaks again
    EXPECT_EQ(SoundEvents(D::kVoiceChannel, "play"), 2);
}

TEST_F(WordDictionaryTest, TheLinkIconOfATermOpensTheGuideOnItsPage) {
    Open(0, false);
    // Link icons use layer 539 plus the entry's index; entry 1 has no link, so its layer stays
    // empty.
    EXPECT_TRUE(HasPicture(539 + 2));  // entry 2 links to page 4
    EXPECT_FALSE(HasPicture(539 + 1));
    Click(kLinkX, LinkY(2));
    EXPECT_EQ(app->GetGameState()->vars[gs::kVarGuidePage], 4);
    ASSERT_TRUE(RunUntil([&] { return app->CurrentSceneId() == kSceneGuide; }));
    EXPECT_EQ(D::State(), 0);
    EXPECT_FALSE(HasPicture(D::kListLayer));
    EXPECT_FALSE(HasPicture(539 + 2));
    ASSERT_TRUE(RunUntil([] { return CIllustratedGuideScene::State() == 10; }));
    EXPECT_EQ(dynamic_cast<CIllustratedGuideScene*>(app->CurrentScene())->CurrentPage(), 4);
}

TEST_F(WordDictionaryTest, LeavingFollowsFlag999) {
    struct Case {
        bool fromStory, rightClick;
        int scene;
    };
    const Case cases[] = {{true, false, kSceneStory},
                          {true, true, kSceneStory},
                          {false, false, kSceneMainMenu},
                          {false, true, kSceneMainMenu}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "story " << c.fromStory << " right " << c.rightClick);
        // The scene's state belongs to the class, so it is reset before each case; otherwise it
        // would carry over from the previous case's app.
        D::ResetClassState();
        Open(3, c.fromStory);
        if (c.rightClick)
            RightClick(400, 300);
        else
            Click(kLeaveX, kButtonY);
        // Right after the click, the state already shows the way out: 400 leads to the story and
        // 300 to the main menu.
        EXPECT_EQ(D::State(), c.fromStory ? 400 : 300);
        ASSERT_TRUE(RunUntil([&] { return app->CurrentSceneId() == c.scene; }, 20));
        EXPECT_EQ(D::State(), 0);
        EXPECT_FALSE(HasPicture(501));
        EXPECT_FALSE(HasPicture(980));
        // Only the way to the story takes the background too.
        EXPECT_EQ(HasPicture(999), !c.fromStory);
        app.reset();
    }
}

TEST_F(WordDictionaryTest, TheGuideButtonOpensTheGuideWithoutTouchingItsPage) {
    Open(0, false);
    // The page is set to 0 first, so the check below shows that the button left it unchanged.
    app->GetGameState()->vars[gs::kVarGuidePage] = 0;
    Click(kGuideX, kButtonY);
    EXPECT_EQ(D::State(), 200);
    ASSERT_TRUE(RunUntil([&] { return app->CurrentSceneId() == kSceneGuide; }, 20));
    EXPECT_EQ(app->GetGameState()->vars[gs::kVarGuidePage], 0);
}

TEST_F(WordDictionaryTest, EightEntriesShowWithoutAThumbAndDoNotScroll) {
    WriteWordList(8);
    Open(0, false);
    EXPECT_EQ(Scene()->Words().Count(), 8);
    Frames(3);
    EXPECT_FALSE(HasPicture(D::kThumbLayer));
    EXPECT_EQ(Scene()->LineText(7), Utf8ToSjis("金星"));
    EXPECT_TRUE(Scene()->LineText(8).empty());
    // Every scroll input in turn (wheel, down button, track, and a thumb drag); none of them may
    // move the first entry.
    Wheel(-1);
    Click(kScrollX, kDownY);
    Click(kScrollX, 300);  // the track
    Press(kScrollX, 120);
    Move(kScrollX, 380);
    Release(kScrollX, 380);
    Frames(1);
    EXPECT_EQ(Scene()->FirstEntry(), 0);
}

TEST_F(WordDictionaryTest, ScrollingByButtonsWheelTrackAndThumb) {
    // Twenty entries with ten lines on the screen give first entries from 0 to 10, a travel of
    // ten.
    Open(0, false);  // 20 entries: first entries 0-10
    Click(kScrollX, kUpY);
    EXPECT_EQ(Scene()->FirstEntry(), 0);
    Click(kScrollX, kDownY);
    EXPECT_EQ(Scene()->FirstEntry(), 1);
    Wheel(-1);
    EXPECT_EQ(Scene()->FirstEntry(), 2);
    Wheel(1);
    EXPECT_EQ(Scene()->FirstEntry(), 1);
    Frames(1);
    // Below the thumb: ten on, but at most to the last ten.
    Click(kScrollX, 370);
    EXPECT_EQ(Scene()->FirstEntry(), 10);
    Wheel(-1);
    EXPECT_EQ(Scene()->FirstEntry(), 10);  // entry 20 is not used
    Frames(1);
    // At first entry 10 the thumb's top is 10 * 252 / 10 + 112 = 364.
    EXPECT_EQ(Layers().Layer(D::kThumbLayer).dest.top, 364);
    Click(kScrollX, 150);  // above the thumb
    EXPECT_EQ(Scene()->FirstEntry(), 0);
    Frames(1);
    // The thumb dragged half-way and beyond the track.
    Press(kScrollX, 115);
    EXPECT_TRUE(Scene()->Dragging());
    Move(kScrollX, 112 + 126);
    EXPECT_EQ(Scene()->FirstEntry(), 5);
    Move(kScrollX, 500);
    EXPECT_EQ(Scene()->FirstEntry(), 10);
    Release(kScrollX, 500);
    EXPECT_FALSE(Scene()->Dragging());
    // After the release, pointer moves no longer scroll the list.
    Move(kScrollX, 112);
    EXPECT_EQ(Scene()->FirstEntry(), 10);
}

TEST_F(WordDictionaryTest, ARowButtonJumpsToItsRowAndStaysChosen) {
    Open(0, false);
    // The row buttons are 48 pixels tall in their picture. Frame 2 (top 96) marks the chosen row
    // and frame 1 (top 48) marks the row under the pointer.
    Click(113 + 36, 88 + 24);  // か
    EXPECT_EQ(Scene()->FirstEntry(), 5);
    EXPECT_EQ(Scene()->SelectedRow(), 1);
    EXPECT_EQ(Layers().Layer(503).source.top, 2 * 48);
    EXPECT_EQ(SoundEvents(61, "play"), 1);
    Move(33 + 36, 88 + 24);  // あ under the pointer; か stays chosen
    EXPECT_EQ(Layers().Layer(502).source.top, 48);
    EXPECT_EQ(Layers().Layer(503).source.top, 2 * 48);
    EXPECT_NE(HelpLine().find(Utf8ToSjis("あ行の単語一覧")), std::string::npos);
}

TEST_F(WordDictionaryTest, AMissingListShowsNothing) {
    // -1 writes no list at all, so the scene starts with zero entries and every input below must
    // leave it in state 10.
    WriteWordList(-1);
    Open(0, false);
    EXPECT_EQ(Scene()->Words().Count(), 0);
    Move(kLineX, LineY(0));
    Wheel(-1);
    Click(kScrollX, kDownY);
    Frames(2);
    EXPECT_FALSE(HasPicture(D::kThumbLayer));
    EXPECT_EQ(D::State(), 10);
}

TEST(WordListTest, MoreThan150EntriesAndLongTextsAreCut) {
    std::string text = "#a\n";
    const std::string longLine(1500, 'x');
    // 160 entries are more than the list keeps: entry 149 is the last one stored and 150 stays
    // unused. Each text has two 1500-byte lines.
    for (int i = 0; i < 160; ++i)
        text +=
            "#content link 3\n\nw" + std::to_string(i) + "\nname\n" + longLine + "\n" + longLine + "\n##\n";
    // The fields that follow still keep their place.
    text += "#content_title late\n#end\n";
    CWordList words;
    words.ReadText(text);
    ASSERT_EQ(words.Count(), CWordList::kMaxEntries);
    EXPECT_EQ(words.Entry(149).word, "w149");
    EXPECT_EQ(words.Entry(0).link, 3);
    EXPECT_LE(words.Entry(0).text.size(), CWordList::kTextBytes);
    // The first text line keeps 1023 bytes, and then the "/n" line separator follows.
    EXPECT_EQ(words.Entry(0).text.substr(0, 1023), longLine.substr(0, 1023));
    EXPECT_EQ(words.Entry(0).text.substr(1023, 2), "/n");
    EXPECT_FALSE(words.Used(150));
    EXPECT_TRUE(words.Entry(150).word.empty());
}

TEST(WordListTest, KeywordsRowsAndSkippedLines) {
    // The lines before the first real section are skipped: the "/" comment, the indented "#a" and
    // the noise line. So are the fields after #end, which leaves three entries: the heading and
    // two terms.
    const std::string text = Utf8ToSjis(
        "/ comment\n #a\nnoise here\n#a\n#content_title あ行\n#k\n#content none\n\n語\n名\n一\n二\n三\n##\n"
        "#w\n#content link 12\nv.ogg\nわ\nわ名\nわ説明\n##\n#end\n#content_title after\n");
    CWordList words;
    words.ReadText(text);
    ASSERT_EQ(words.Count(), 3);
    EXPECT_FALSE(words.Entry(0).term);
    EXPECT_TRUE(words.Entry(1).term);
    EXPECT_EQ(words.Entry(1).voice, "");
    EXPECT_EQ(words.Entry(1).link, -1);
    // The text lines are joined with "/n", a voice of "none" is stored as empty, and an entry
    // without a link gets -1.
    EXPECT_EQ(words.Entry(1).text, Utf8ToSjis("一/n二/n三"));
    EXPECT_EQ(words.Entry(2).link, 12);
    EXPECT_EQ(words.Entry(2).voice, "v.ogg");
    EXPECT_EQ(words.RowStart(0), 0);
    EXPECT_EQ(words.RowStart(1), 1);
    // A row with a section maps to the index of that section's first entry. A row with no section,
    // such as 4, gives 0.
    EXPECT_EQ(words.RowStart(9), 2);
    EXPECT_EQ(words.RowStart(4), 0);
}

}  // namespace
