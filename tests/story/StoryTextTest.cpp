// Messages, choices, dictionary links, the backlog and the voice of a message, on scripts and pictures
// written into the temporary game folder and run by the story scene on the headless backend.
#include <filesystem>
#include <string>
#include <vector>

#include "base/Encoding.h"
#include "layers/LayerTestSupport.h"
#include "media/LayerTable.h"
#include "story/Backlog.h"
#include "story/StoryFixture.h"
#include "support/TestPictures.h"
#include "support/TestPlatform.h"
#include "text/MessageBack.h"
#include "text/MessageWindow.h"
#include "text/TextLayout.h"

namespace {

std::string Sj(const char* utf8) {
    return Utf8ToSjis(utf8);
}

// Option pictures: 200 x 90, three frames of 30 rows, each frame of one colour (0x00BBGGRR).
constexpr uint32_t kFrameColour[3] = {0x3060C0, 0x40E0F0, 0x808080};
void WriteOption(const std::string& path, uint32_t tint = 0) {
    WritePicture(path, 200, 90, [tint](int, int y) { return kFrameColour[y / 30] ^ tint; });
}

class StoryTextTest : public CStoryTest {
  protected:
    CLayerTable& Layers() { return *app->Layers(); }
    const CLayerTable::CLayer& Slot(int n) { return Layers().Layer(n); }
    // How many of the logged sound events are exactly this operation.
    int SoundOps(int channel, const char* op, const char* file = nullptr) const {
        std::string key = "\"ev\":\"sound\",\"ch\":" + std::to_string(channel) + ",\"op\":\"" + op + "\"";
        if (file) key += std::string(",\"file\":\"") + file + "\"";
        int n = 0;
        for (const std::string& e : platform.Events())
            if (e.find(key) != std::string::npos) ++n;
        return n;
    }
    // The first line of the second (backlog) window.
    std::string Window2Line() { return app->MessageWindow2()->GetLayout().GetLine(0); }
    // Frames until the pause after a pick and the fades have passed.
    void Settle() {
        for (int i = 0; i < 60 && Story() && (Story()->waitActive || Layers().TransitionState() != 0); ++i)
            Frames(1);
    }
};

// ---- messages

TEST_F(StoryTextTest, TextLineOfOneTwoOrThreeWords) {
    struct Case {
        const char* line;
        const char* name;
        const char* text;
    } const cases[] = {
        {"Alone", "", "Alone"},
        {"Speaker Words", "Speaker", "Words"},
        {"Speaker Words Dropped", "Speaker", "Words"},
    };
    std::string script;
    for (const Case& c : cases) script += std::string(c.line) + "\n#add_var 60 1\n";
    Script("scr/begin.txt", script + "last\n");
    Begin();
    for (int k = 0; k < 3; ++k) {
        const Case& c = cases[k];
        if (k == 0)
            Frames(1);
        else
            Next();
        EXPECT_TRUE(app->messageShowing) << c.line;
        EXPECT_STREQ(State().windowName, c.name) << c.line;
        EXPECT_STREQ(State().windowText, c.text) << c.line;
        EXPECT_EQ(app->MessageWindow()->GetLayout().GetLine(0), std::string(c.text)) << c.line;
        // The message holds the script until it is dismissed.
        Frames(4);
        EXPECT_EQ(Var(60), k) << c.line;
        bool found = false;
        EXPECT_STREQ(Story()->Backlog().Get(0, found).text, c.text);
        EXPECT_STREQ(Story()->Backlog().Get(0, found).name, c.name);
    }
    Next();
    EXPECT_EQ(Var(60), 3);
}

TEST_F(StoryTextTest, TextNwCompletesItsFirstPageAtOnce) {
    const std::string longText(27 * 2 * 5, 'a');  // five lines: two pages
    Script("scr/begin.txt", "#text\nN\nslow\n##\n#text_nw\nN\n" + longText.substr(0, 54) + "\n##\n");
    Start();
    app->GetConfig().Record().textSpeed = 2;  // 33 ms a unit
    Begin();
    Frames(1);
    EXPECT_FALSE(app->MessageWindow()->IsPageComplete());
    Next();
    EXPECT_STREQ(State().windowName, "N");
    EXPECT_TRUE(app->MessageWindow()->IsPageComplete());
    EXPECT_TRUE(app->messageShowing);
}

TEST_F(StoryTextTest, WindowCommandsAndTextSize) {
    Script("scr/begin.txt",
           "#textwindow_erase\n#textwindow_show\n#fontsize 30\n#set_var 60 1\n#fontsize 0\n#fontsize 1000\n"
           "#auto\nm1\n#removefontsize\n#auto_off\nm2\n");
    Begin();
    ASSERT_NE(app->WindowEffect(), nullptr);  // the scene opens the backing when there is none
    Frames(1);
    EXPECT_EQ(app->WindowEffect(), nullptr);
    EXPECT_FALSE(app->windowEffectRunning);
    app->barVisible = false;
    Frames(1);
    EXPECT_NE(app->WindowEffect(), nullptr);
    EXPECT_TRUE(app->barVisible);
    EXPECT_EQ(Var(60), 0);  // both end the step
    Frames(1);
    EXPECT_EQ(Var(60), 1);
    EXPECT_EQ(app->MessageWindow()->GetTextSize(), 30);  // sizes outside 1-100 are refused
    EXPECT_EQ(State().flags[996], 1);
    EXPECT_STREQ(State().windowText, "m1");
    Next();
    EXPECT_EQ(app->MessageWindow()->GetTextSize(), 22);
    EXPECT_EQ(State().flags[996], 0);
}

TEST_F(StoryTextTest, SavedMessageIsShownAgainBeforeAnyLineIsRead) {
    Script("scr/begin.txt", "#set_var 60 1\nnext\n");
    Start();
    GameState::CopyField(State().windowName, "Who");
    GameState::CopyField(State().windowText, "kept");
    Begin();
    EXPECT_TRUE(app->messageShowing);
    EXPECT_EQ(app->MessageWindow()->GetLayout().GetLine(0), std::string("kept"));
    Frames(3);
    EXPECT_EQ(Var(60), 0);
    bool found = true;
    Story()->Backlog().Get(0, found);
    EXPECT_FALSE(found);  // the backlog starts empty
    Next();
    EXPECT_EQ(Var(60), 1);
    EXPECT_STREQ(State().windowText, "next");
}

TEST_F(StoryTextTest, OverlongTextIsCutOnAWholeCharacter) {
    const std::string a = Sj("あ");
    std::string line;
    for (int i = 0; i < 28; ++i) line += a;  // 56 bytes: the next line continues it
    std::string block = "#text\nN\n";
    for (int i = 0; i < 20; ++i) block += line + "\n";
    Script("scr/begin.txt", block + "##\n");
    Begin();
    Frames(1);
    const std::string kept = State().windowText;
    EXPECT_EQ(kept.size(), 1022u);  // 511 characters; a 1023rd byte would split one
    EXPECT_EQ(kept.substr(1020), a);
    bool found = false;
    EXPECT_EQ(std::string(Story()->Backlog().Get(0, found).text), kept);
}

// ---- the voice of a message

TEST_F(StoryTextTest, VoiceIsCutByTheSecondMessage) {
    Script("scr/begin.txt", "first\nsecond\n");
    Begin();
    // As #voice leaves it: the voice belongs to the next message.
    Story()->voiceForText = true;
    Story()->voiceCountdown = 2;
    GameState::CopyField(Story()->voiceFile, "voice/a01.ogg");
    Frames(1);
    EXPECT_STREQ(State().windowText, "first");
    EXPECT_EQ(Story()->voiceCountdown, 1);
    EXPECT_TRUE(Story()->voiceForText);
    EXPECT_EQ(SoundOps(21, "fadeout"), 0);
    Next();
    EXPECT_STREQ(State().windowText, "second");
    EXPECT_EQ(SoundOps(21, "fadeout"), 1);
    EXPECT_FALSE(Story()->voiceForText);
    EXPECT_EQ(Story()->voiceCountdown, 0);
    EXPECT_EQ(app->BarButton(2).frame, 3);  // nothing to replay
    bool found = false;
    const CBacklog::CEntry& older = Story()->Backlog().Get(1, found);
    EXPECT_TRUE(found);
    EXPECT_TRUE(older.hasVoice);
    EXPECT_STREQ(older.voiceFile, "voice/a01.ogg");
    EXPECT_FALSE(Story()->Backlog().Get(0, found).hasVoice);
}

TEST_F(StoryTextTest, SelectStopsAVoiceThatNoMessageKeeps) {
    WriteOption("sys/o.bmp");
    Script("scr/begin.txt",
           "#select\nsys/o.bmp label A\n##\n#label A\n#select\nsys/o.bmp label B\n##\n#label B\n");
    Begin();
    Story()->voiceCountdown = 2;  // a voice waiting for its message survives the choice
    Frames(1);
    ASSERT_TRUE(Story()->choiceShown);
    EXPECT_EQ(SoundOps(21, "fadeout"), 0);
    Story()->voiceCountdown = 1;
    app->StartSkip();
    Click(400, 240);
    ASSERT_TRUE(Story()->choiceShown);
    EXPECT_EQ(SoundOps(21, "fadeout"), 1);
}

// ---- choices

TEST_F(StoryTextTest, OptionsStandAtTheirComputedPlaces) {
    struct Case {
        int count;
        std::vector<int> y;
    } const cases[] = {
        {1, {233}},
        {2, {159, 307}},
        {6, {74, 138, 201, 265, 328, 392}},
    };
    WriteOption("sys/o.bmp");
    std::string script;
    for (const Case& c : cases) {
        script += "#select\n";
        for (int i = 0; i < c.count; ++i) script += "sys/o.bmp label after" + std::to_string(c.count) + "\n";
        script += "##\n#label after" + std::to_string(c.count) + "\n";
    }
    Script("scr/begin.txt", script + "#set_var 60 1\ndone\n");
    Begin();
    for (const Case& c : cases) {
        for (int i = 0; i < 100 && !Story()->choiceShown; ++i) Frames(1);
        ASSERT_TRUE(Story()->choiceShown) << c.count;
        EXPECT_EQ(Story()->ChoiceCount(), c.count);
        for (int i = 0; i < c.count; ++i) {
            const CRect expected{300, c.y[i], 500, c.y[i] + 30};
            EXPECT_EQ(Story()->Choice(i).screen, expected) << c.count << " " << i;
            EXPECT_EQ(Slot(900 + i).dest, expected) << c.count << " " << i;
            EXPECT_EQ(Slot(900 + i).source, (CRect{0, 0, 200, 30}));
            EXPECT_EQ(Slot(900 + i).state, CLayerTable::kLayerAppearing);  // fading in
        }
        EXPECT_EQ(Slot(900 + c.count).surface, nullptr);
        // The shading: scene layer 1, black with half alpha, faded in over the scene.
        const CBackdrop::CLayer& shade = Layers().Backdrop()->Layer(1);
        ASSERT_NE(shade.surface, nullptr);
        EXPECT_TRUE(shade.visible);
        ASSERT_NE(shade.surface->GetAlphaMap(), nullptr);
        EXPECT_EQ(shade.surface->GetAlphaMap()[0], 127);
        EXPECT_EQ(Layers().TransitionState(), CLayerTable::kScreenEffect);
        EXPECT_EQ(Layers().TransitionEffect(), Layers().Effect(5));
        Settle();
        Click(400, c.y[0] + 10);
        EXPECT_FALSE(Story()->choiceShown);
    }
    for (int i = 0; i < 100 && Var(60) == 0; ++i) Frames(1);
    EXPECT_EQ(Var(60), 1);
}

TEST_F(StoryTextTest, HoverShowsTheSecondFrameAndSoundsOncePerEntry) {
    WriteOption("sys/o.bmp");
    Script("scr/begin.txt", "#select\nsys/o.bmp label A\nsys/o.bmp label B\n##\n#label A\n#label B\n");
    Begin();
    Frames(1);
    Settle();
    const char* hover = "snd/sys/se01.ogg";
    Move(400, 170);  // option 0 (y 159-189)
    EXPECT_EQ(SoundOps(50, "load", hover), 1);
    EXPECT_EQ(Story()->HoveredChoice(), 0);
    EXPECT_EQ(Slot(900).source, (CRect{0, 30, 200, 60}));
    EXPECT_EQ(Slot(901).source, (CRect{0, 0, 200, 30}));
    Move(400, 307);  // the top edge of option 1 counts
    EXPECT_EQ(SoundOps(50, "load", hover), 2);
    EXPECT_EQ(SoundOps(50, "play"), 2);
    EXPECT_EQ(Slot(900).source, (CRect{0, 0, 200, 30}));
    EXPECT_EQ(Slot(901).source, (CRect{0, 30, 200, 60}));
    Move(500, 320);  // within option 1, on its right edge
    Frames(3);       // the scene refreshes the hover every frame
    EXPECT_EQ(SoundOps(50, "load", hover), 2);
    Move(600, 320);  // outside every option
    EXPECT_EQ(Story()->HoveredChoice(), -1);
    EXPECT_EQ(Slot(901).source, (CRect{0, 0, 200, 30}));
    EXPECT_EQ(SoundOps(50, "load", hover), 2);
    Move(450, 330);  // back into option 1
    EXPECT_EQ(SoundOps(50, "load", hover), 3);
}

TEST_F(StoryTextTest, PickJumpsPausesAndClearsTheChoice) {
    WriteOption("sys/o.bmp");
    Script("scr/begin.txt",
           "#select\nsys/o.bmp label A\nsys/o.bmp label B\n##\n"
           "#label B\n#set_var 61 1\nafter\n#end\n#label A\n#set_var 60 1\n");
    Begin();
    Frames(1);
    Settle();
    const uint32_t before = platform.Clock().Milliseconds();
    Click(300, 307);  // the left edge of option 1
    EXPECT_EQ(SoundOps(50, "load", "snd/sys/se02.ogg"), 1);
    EXPECT_FALSE(Story()->choiceShown);
    EXPECT_EQ(Story()->ChoiceCount(), 0);
    EXPECT_EQ(Slot(900).surface, nullptr);
    EXPECT_EQ(Slot(901).surface, nullptr);
    EXPECT_EQ(Layers().Backdrop()->Layer(1).surface, nullptr);
    EXPECT_TRUE(Story()->waitActive);
    EXPECT_EQ(Story()->waitDuration, 600u);
    while (Var(61) == 0 && platform.Clock().Milliseconds() - before < 2000) Frames(1);
    EXPECT_EQ(Var(61), 1);
    EXPECT_EQ(Var(60), 0);
    EXPECT_GE(platform.Clock().Milliseconds() - before, 600u);
    EXPECT_STREQ(State().windowText, "after");
    EXPECT_EQ(State().choicePending, 0);
}

TEST_F(StoryTextTest, PickWhileSkippingDoesNotPause) {
    WriteOption("sys/o.bmp");
    Script("scr/begin.txt", "#select\nsys/o.bmp label A\n##\n#label A\n#set_var 60 1\nafter\n");
    Begin();
    Frames(1);
    app->StartSkip();
    Click(400, 240);
    EXPECT_FALSE(Story()->choiceShown);
    EXPECT_FALSE(Story()->waitActive);
    // The click's own frames already ran the next step.
    EXPECT_EQ(Var(60), 1);
}

TEST_F(StoryTextTest, ClickOutsideTheOptionsDoesNothing) {
    WriteOption("sys/o.bmp");
    Script("scr/begin.txt", "#select\nsys/o.bmp label A\n##\n#label A\n#set_var 60 1\n");
    Begin();
    Frames(1);
    Click(299, 240);
    Click(400, 264);  // below the bottom edge (233 + 30)
    EXPECT_TRUE(Story()->choiceShown);
    EXPECT_EQ(Var(60), 0);
    EXPECT_EQ(SoundOps(50, "load", "snd/sys/se02.ogg"), 0);
}

// A copy of GameState taken while the options are shown (a save) gives a new story scene (a load) the same
// options, and the pick goes where it would have gone.
TEST_F(StoryTextTest, ChoiceComesBackFromACopyOfGameState) {
    WriteOption("sys/o.bmp");
    WriteOption("sys/p.bmp", 0x0F0F0F);
    Script("scr/begin.txt",
           "#set_var 59 1\n#select\nsys/o.bmp scr/a.txt scr/a.txt\nsys/p.bmp script scr/b.txt\n##\n#set_var "
           "62 1\n");
    Script("scr/a.txt", "#set_var 60 1\nin_a\n");
    Script("scr/b.txt", "#set_var 61 1\nin_b\n");
    Begin();
    Frames(1);
    ASSERT_TRUE(Story()->choiceShown);
    EXPECT_EQ(State().choicePending, 1);
    EXPECT_EQ(State().scriptLine, 1);  // before the #select line
    const GameState saved = State();
    // Elsewhere, then back with the copy: the title screen, every picture gone.
    app->CallScene(kSceneTitle);
    Frames(1);
    app->ReleaseAllLayers();
    State() = saved;
    app->CallScene(kSceneStory);
    Frames(1);
    ASSERT_NE(Story(), nullptr);
    EXPECT_TRUE(Story()->choiceShown);
    ASSERT_EQ(Story()->ChoiceCount(), 2);
    EXPECT_STREQ(Story()->Choice(1).script, "scr/b.txt");
    EXPECT_EQ(Story()->Choice(1).screen, (CRect{300, 307, 500, 337}));
    EXPECT_EQ(Story()->Reader()->LineCount(), 2);  // the #select line was stepped over
    EXPECT_EQ(State().scriptLine, 1);
    ASSERT_NE(Slot(901).surface, nullptr);
    EXPECT_EQ(Slot(901).dest, (CRect{300, 307, 500, 337}));
    Frames(5);
    EXPECT_EQ(Var(62), 0);  // the option lines are never executed
    Settle();
    Click(400, 320);
    Settle();
    Frames(1);
    EXPECT_EQ(Var(61), 1);
    EXPECT_EQ(Var(60), 0);
    EXPECT_EQ(Var(62), 0);
    EXPECT_STREQ(State().scriptName, "scr/b.txt");
    EXPECT_STREQ(State().windowText, "in_b");
}

TEST_F(StoryTextTest, ChoiceWithLabelsComesBackAndJumps) {
    WriteOption("sys/o.bmp");
    Script("scr/begin.txt",
           "#select\nsys/o.bmp label A\nsys/o.bmp label B\n##\n#label B\n#set_var 61 1\nb\n#end\n"
           "#label A\n#set_var 60 1\n");
    Begin();
    Frames(1);
    const GameState saved = State();
    app->CallScene(kSceneTitle);
    Frames(1);
    State() = saved;
    app->CallScene(kSceneStory);
    Frames(1);
    ASSERT_TRUE(Story()->choiceShown);
    Settle();
    Click(400, 320);
    Settle();
    Frames(1);
    EXPECT_EQ(Var(61), 1);
    EXPECT_EQ(Var(60), 0);
}

// A record that says a choice is pending but holds no valid count (taken right after a refused block)
// shows nothing; the #select line is read again and refused again.
TEST_F(StoryTextTest, PendingChoiceWithoutAValidCountIsNotShown) {
    Script("scr/begin.txt", "#select\n##\n#set_var 60 1\nmsg\n");
    for (int count : {0, 7, -1}) {
        if (!app) Start();
        State().choicePending = 1;
        State().choiceCount = count;
        State().windowText[0] = '\0';
        GameState::CopyField(State().choicePicture[0], "sys/none.bmp");
        Begin();
        EXPECT_FALSE(Story()->choiceShown) << count;
        EXPECT_EQ(Story()->Reader()->LineCount(), 0) << count;
        const size_t boxes = Boxes();
        Frames(1);
        EXPECT_EQ(Boxes(), boxes + 1) << count;
        EXPECT_EQ(BoxText(boxes), "選択肢でエラーが発生しました");
        Frames(1);
        EXPECT_EQ(Var(60), 1) << count;
        State().vars[60] = 0;
    }
}

// ---- dictionary links

class StoryLinkTest : public StoryTextTest {
  protected:
    // "これは" then a link of two units with id 12, then "です": the link covers units 3 and 4 of row 0,
    // x 126-170 and y 491-525 at text size 22.
    void BeginWithLink() {
        Script("scr/begin.txt", "Name " + Sj("これは") + "<jump0012>" + Sj("言葉") + "</end>" + Sj("です") +
                                    "\n#set_var 60 1\n");
        Begin();
        Frames(1);
        ASSERT_TRUE(app->messageShowing);
        ASSERT_EQ(app->MessageWindow()->GetLayout().GetLinkCount(), 1);
    }
};

TEST_F(StoryLinkTest, HandCursorOverTheLinkOnly) {
    BeginWithLink();
    Move(126, 491);
    EXPECT_EQ(platform.Window().Cursor(), ECursor::Hand);
    Move(170, 525);
    EXPECT_EQ(platform.Window().Cursor(), ECursor::Hand);
    Move(171, 500);
    EXPECT_EQ(platform.Window().Cursor(), ECursor::Arrow);
    Move(140, 526);
    EXPECT_EQ(platform.Window().Cursor(), ECursor::Arrow);
}

TEST_F(StoryLinkTest, ClickOpensTheDictionaryAtTheEntry) {
    BeginWithLink();
    Click(140, 500);
    EXPECT_EQ(app->CurrentSceneId(), kSceneDictionary);
    EXPECT_EQ(State().flags[999], 1);
    EXPECT_EQ(Var(998), 11);
    EXPECT_EQ(Var(980), 0);
    EXPECT_EQ(State().flags[993], 0);
    EXPECT_EQ(State().flags[994], 0);
    EXPECT_EQ(SoundOps(53, "play"), 1);
    EXPECT_EQ(Var(60), 0);  // the click did not read on
}

// A "/c" before the link on its line takes no room on screen: the link's hit area is where its
// characters are drawn (units 4-5, drawn in columns 3-4: x 126-170).
TEST_F(StoryLinkTest, LinkAfterAMarkerIsHitWhereItIsDrawn) {
    Script("scr/begin.txt", "Name " + Sj("これ") + "/c" + Sj("は") + "<jump0012>" + Sj("言葉") + "</end>" +
                                Sj("です") + "\n#set_var 60 1\n");
    Begin();
    Frames(1);
    ASSERT_TRUE(app->messageShowing);
    const CTextLayout& layout = app->MessageWindow()->GetLayout();
    ASSERT_EQ(layout.GetLinkCount(), 1);
    ASSERT_EQ(layout.GetLink(0).start, 4);
    Move(126, 491);
    EXPECT_EQ(platform.Window().Cursor(), ECursor::Hand);
    Move(170, 525);
    EXPECT_EQ(platform.Window().Cursor(), ECursor::Hand);
    Move(171, 500);
    EXPECT_EQ(platform.Window().Cursor(), ECursor::Arrow);
    Move(125, 500);
    EXPECT_EQ(platform.Window().Cursor(), ECursor::Arrow);
    Move(180, 500);  // where the marker's unit count would put it
    EXPECT_EQ(platform.Window().Cursor(), ECursor::Arrow);
    Click(140, 500);
    EXPECT_EQ(app->CurrentSceneId(), kSceneDictionary);
    EXPECT_EQ(Var(998), 11);
}

TEST_F(StoryLinkTest, ClickWithTheZoomViewEngagedDoesNothing) {
    BeginWithLink();
    Story()->zoomOffered = true;
    Story()->viewState = 1;
    Move(140, 500);
    EXPECT_EQ(platform.Window().Cursor(), ECursor::Arrow);
    Post(wm::LButtonDown, 0, 140, 500);
    EXPECT_EQ(app->CurrentSceneId(), kSceneStory);
    EXPECT_EQ(State().flags[999], 0);
    EXPECT_EQ(SoundOps(53, "play"), 0);
}

TEST_F(StoryLinkTest, AlternateViewIsKeptForTheWayBack) {
    BeginWithLink();
    Story()->altOffered = true;
    Story()->viewState = 2;
    app->ShowPictureButton(kButtonSuke, true);
    Click(140, 500);
    ASSERT_EQ(app->CurrentSceneId(), kSceneDictionary);
    EXPECT_EQ(Var(980), 2);
    EXPECT_EQ(State().flags[993], 0);
    EXPECT_EQ(State().flags[994], 1);
    EXPECT_EQ(State().flags[995], 0);
    EXPECT_EQ(State().flags[996], 1);
    EXPECT_FALSE(app->PictureButton(kButtonSuke).visible);
    // The dictionary returns to the story: the buttons come back from the flags, which are cleared.
    app->CallScene(kSceneStory);
    Frames(1);
    ASSERT_NE(Story(), nullptr);
    EXPECT_TRUE(app->PictureButton(kButtonSuke).visible);
    EXPECT_FALSE(app->PictureButton(kButtonZoom).visible);
    EXPECT_EQ(State().flags[995], 0);
    EXPECT_EQ(State().flags[996], 0);
    // The alternate view is engaged again; the kept state is used up, so that a game saved later starts
    // its views in state 0 when it is loaded.
    EXPECT_EQ(Story()->viewState, 2);
    EXPECT_EQ(Var(980), 0);
    EXPECT_TRUE(app->messageShowing);  // the message is shown again
}

// The dictionary is left by a right click or Enter, which the router also takes as the toggle of the
// hidden text (the message was showing when the story was left): the story comes back with its
// message and its bar drawn, and the next click reads one page on.
TEST_F(StoryLinkTest, TheStoryComesBackFromTheDictionaryWithItsTextShown) {
    struct Case {
        const char* name;
        uint32_t message, wParam;
    } const cases[] = {{"right click", wm::RButtonDown, 0}, {"Enter", wm::KeyDown, vk::Return}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script("scr/begin.txt",
               "Name " + Sj("これは") + "<jump0012>" + Sj("言葉") + "</end>\nsecond\nthird\n");
        Begin();
        Frames(60);  // the message typed out whole
        ASSERT_TRUE(app->messageShowing);
        // The text window and the bar, rows 456-599, as they were before the link was followed.
        auto bottom = [this] {
            std::vector<uint32_t> pixels;
            const CSurface& back = *app->MainWindow()->GetBackBuffer();
            for (int y = 456; y < 600; ++y)
                for (int x = 0; x < 800; ++x) pixels.push_back(layer_test::Pixel(back, x, y));
            return pixels;
        };
        const std::vector<uint32_t> before = bottom();
        ASSERT_TRUE(app->BarButton(0).image != nullptr);
        Click(140, 500);
        ASSERT_EQ(app->CurrentSceneId(), kSceneDictionary);
        Post(c.message, c.wParam, 400, 300);
        app->CallScene(kSceneStory);
        Frames(1);
        ASSERT_NE(Story(), nullptr);
        EXPECT_FALSE(app->textHidden);
        Frames(60);
        EXPECT_TRUE(app->messageShowing);
        // The bar exactly; the text window up to the retyped message's last steps (the fixture's window
        // may differ in a few pixels of the hovered and typed text).
        const std::vector<uint32_t> after = bottom();
        int barDiffers = 0, textDiffers = 0;
        for (size_t i = 0; i < after.size(); ++i)
            if (after[i] != before[i]) ++(static_cast<int>(i % 800) >= 728 ? barDiffers : textDiffers);
        EXPECT_EQ(barDiffers, 0);
        EXPECT_LT(textDiffers, 728 * 144 / 100);
        // One click, one page.
        Click(400, 300);
        Frames(1);
        EXPECT_STREQ(State().windowText, "second");
        app.reset();
    }
}

TEST_F(StoryLinkTest, NoLinkWhileTheBacklogIsShown) {
    Script("scr/begin.txt", "first\nName " + Sj("これは") + "<jump0012>" + Sj("言葉") + "</end>\n");
    Begin();
    Frames(1);
    Next();
    Wheel(1);
    ASSERT_EQ(Story()->backlogIndex, 1);
    Move(140, 500);
    EXPECT_EQ(platform.Window().Cursor(), ECursor::Arrow);
}

// ---- the backlog

TEST_F(StoryTextTest, BacklogAfterFiveMessages) {
    Script("scr/begin.txt", "m1\nm2\nm3\nm4\nm5\n#set_var 60 1\n");
    Begin();
    Frames(1);
    for (int i = 0; i < 4; ++i) Next();
    EXPECT_STREQ(State().windowText, "m5");
    for (const char* expected : {"m4", "m3", "m2", "m1", "m1"}) {
        Wheel(1);
        EXPECT_TRUE(app->useWindow2);
        EXPECT_EQ(Window2Line(), expected);
    }
    EXPECT_EQ(Story()->backlogIndex, 4);
    EXPECT_EQ(app->BarButton(4).frame, 0);
    for (const char* expected : {"m2", "m3", "m4"}) {
        Wheel(-1);
        EXPECT_EQ(Window2Line(), expected);
    }
    // Forward from the first entry closes the backlog; the message on screen stays.
    Wheel(-1);
    EXPECT_FALSE(app->useWindow2);
    EXPECT_EQ(Story()->backlogIndex, 0);
    EXPECT_EQ(app->BarButton(4).frame, 3);
    EXPECT_TRUE(app->messageShowing);
    EXPECT_EQ(Var(60), 0);
}

TEST_F(StoryTextTest, BacklogKeepsTheLastThirtyOfAHundred) {
    std::string script;
    for (int i = 1; i <= 100; ++i) script += "n" + std::to_string(1000 + i).substr(1) + "\n";
    Script("scr/begin.txt", script);
    Begin();
    Frames(1);
    for (int i = 1; i < 100; ++i) Next();
    ASSERT_STREQ(State().windowText, "n100");
    for (int k = 1; k <= 29; ++k) Wheel(1);
    EXPECT_EQ(Window2Line(), "n071");
    EXPECT_EQ(Story()->backlogIndex, 29);
    Wheel(1);
    Wheel(1);
    EXPECT_EQ(Window2Line(), "n071");
    EXPECT_EQ(Story()->backlogIndex, 29);
}

TEST_F(StoryTextTest, BacklogIsNotBrowsedDuringSkipOrChoiceOrWithoutAMessage) {
    WriteOption("sys/o.bmp");
    Script("scr/begin.txt", "m1\nm2\n#select\nsys/o.bmp label A\n##\n#label A\n");
    Begin();
    Wheel(1);  // nothing read yet
    EXPECT_FALSE(app->useWindow2);
    Frames(1);
    Next();
    Story()->waitActive = true;
    Story()->waitDuration = 100000;
    Wheel(1);
    EXPECT_FALSE(app->useWindow2);
    Story()->waitActive = false;
    app->StartSkip();
    Wheel(1);
    EXPECT_FALSE(app->useWindow2);
    app->StopSkip();
    // The wheel toward the player outside the backlog reads on.
    Wheel(-1);
    Dismiss();
    Frames(1);
    ASSERT_TRUE(Story()->choiceShown);
    Wheel(1);
    EXPECT_FALSE(app->useWindow2);
}

TEST_F(StoryTextTest, WheelTowardThePlayerReadsOn) {
    Script("scr/begin.txt", "m1\nm2\n");
    Start();
    app->GetConfig().Record().textSpeed = 0;
    Begin();
    Frames(2);  // typed out at once
    ASSERT_STREQ(State().windowText, "m1");
    Wheel(-1);
    Frames(2);
    EXPECT_STREQ(State().windowText, "m2");
}

TEST(BacklogTest, EmptyAndCutEntries) {
    CBacklog log;
    bool found = true;
    const CBacklog::CEntry& none = log.Get(1, found);
    EXPECT_FALSE(found);
    EXPECT_STREQ(none.text, "");
    std::string name;
    for (int i = 0; i < 700; ++i) name += "\x82\xa0";  // あ, 1400 bytes
    log.Add(name.c_str(), ("x" + name).c_str(), true, std::string(400, 'v').c_str());
    const CBacklog::CEntry& e = log.Get(0, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(std::string(e.name).size(), 1022u);
    EXPECT_EQ(std::string(e.text).size(), 1023u);
    EXPECT_EQ(std::string(e.voiceFile).size(), 259u);
    EXPECT_TRUE(e.hasVoice);
    log.Get(1, found);
    EXPECT_FALSE(found);
}

TEST(BacklogTest, RingDropsTheOldest) {
    CBacklog log;
    for (int i = 0; i < 31; ++i) log.Add("", std::to_string(i).c_str(), false, "");
    bool found = false;
    EXPECT_STREQ(log.Get(0, found).text, "30");
    EXPECT_STREQ(log.Get(29, found).text, "1");
    EXPECT_TRUE(found);
    EXPECT_STREQ(log.Get(30, found).text, "1");
    EXPECT_FALSE(found);
    EXPECT_EQ(log.Stored(), 30);
    EXPECT_EQ(log.Added(), 31);
}

}  // namespace

namespace {

// 0x00BBGGRR to the presented 0x00RRGGBB.
constexpr uint32_t Rgb(uint32_t colorref) {
    return (colorref & 0xFF) << 16 | (colorref & 0xFF00) | (colorref >> 16 & 0xFF);
}
bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}

// A choice of three over a background at 32 bits, option 1 under the pointer, as presented: the scene
// darkened by half, the options at full strength. The picture is also written as a PNG for reading.
TEST_F(StoryTextTest, ChoiceAsPresentedAt32Bits) {
    WritePicture("bg/bg.bmp", 800, 600,
                 [](int x, int y) { return 0xC8u << 16 | (y / 3) << 8 | x * 200 / 800; });
    WriteOption("sys/o0.bmp");
    WriteOption("sys/o1.bmp", 0x0F0F0F);
    WriteOption("sys/o2.bmp", 0x303030);
    Script("scr/begin.txt",
           "#select\nsys/o0.bmp label A\nsys/o1.bmp label A\nsys/o2.bmp label A\n##\n#label A\n");
    Start();
    ASSERT_EQ(platform.Display().SurfaceDepth(), 32);
    Begin();
    Layers().LoadBackdropLayer(90, "bg/bg.bmp", false, false);
    Frames(1);
    ASSERT_TRUE(Story()->choiceShown);
    const int y1 = 2 * 445 / 4 + 11;  // 233
    Move(420, y1 + 15);
    Settle();
    Frames(2);
    // The background, darkened by half (alpha 127 of black).
    const uint32_t bg = platform.Display().ScreenPixel(100, 60);
    EXPECT_TRUE(Near(bg, Rgb(0xC8u << 16 | 20 << 8 | 25) >> 1 & 0x7F7F7F, 2)) << std::hex << bg;
    // Option 0 in its normal frame, option 1 highlighted, option 2 normal with its own tint.
    const int y0 = 445 / 4 + 11, y2 = 3 * 445 / 4 + 11;
    EXPECT_TRUE(Near(platform.Display().ScreenPixel(400, y0 + 5), Rgb(kFrameColour[0]), 1));
    EXPECT_TRUE(Near(platform.Display().ScreenPixel(400, y1 + 5), Rgb(kFrameColour[1] ^ 0x0F0F0F), 1));
    EXPECT_TRUE(Near(platform.Display().ScreenPixel(400, y2 + 5), Rgb(kFrameColour[0] ^ 0x303030), 1));
    const std::string shots = std::string(TOVEL_BINARY_DIR) + "/test-shots";
    std::filesystem::create_directories(shots);
    EXPECT_TRUE(platform.WriteScreenshot(shots + "/choice32.png"));
}

}  // namespace
