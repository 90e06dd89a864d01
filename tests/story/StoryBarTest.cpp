// The conversation bar of the story scene: the hit test and the frames of its six buttons, their clicks
// (skip with the three skip conditions, auto, voice replay, backlog, menu), Ctrl, Escape and the auto
// mode's timing.
#include <filesystem>
#include <string>

#include "../sound/OggTestFiles.h"
#include "media/Backdrop.h"
#include "media/LayerTable.h"
#include "shell/InputRouter.h"
#include "shell/MainWindow.h"
#include "story/StoryFixture.h"
#include "support/PlayRun.h"

namespace {

constexpr int kRate = 22050;

class StoryBarTest : public CStoryTest {
  protected:
    StoryBarTest() {
        WriteSound("snd/sys/se03.ogg", 100);
        WriteSound("snd/sys/se04.ogg", 100);
    }
    void WriteSound(const std::string& path, int ms) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFileBytes(path, EncodeOgg(1, kRate, MakeTone(1, kRate, kRate * ms / 1000)));
    }
    // The middle of bar button i.
    static int BarX() { return 764; }
    static int BarY(int i) { return 456 + 24 * i + 12; }
    void ClickBar(int i) { Click(BarX(), BarY(i)); }
    int Frame(int i) const { return app->BarButton(i).frame; }
    ConfigRecord& Config() {
        if (!app) Start();
        return app->GetConfig().Record();
    }
    void Key(uint32_t message, uint32_t key) { Post(message, key, 0, 0); }
    uint32_t Now() { return platform.Clock().Milliseconds(); }
    void RunFor(uint32_t ms) {
        const uint32_t end = Now() + ms;
        while (static_cast<int32_t>(Now() - end) < 0) Frames(1);
    }
    // Traced sound operations of a channel ("load", "play", "stop" ...).
    int SoundOps(int channel, const std::string& op) const {
        int count = 0;
        for (const std::string& line : platform.Events()) {
            if (CPlayResult::StrField(line, "ev") != "sound") continue;
            if (CPlayResult::IntField(line, "ch") == channel && CPlayResult::StrField(line, "op") == op)
                ++count;
        }
        return count;
    }
    // Frames until the message on screen is `text` (at most `limit` frames).
    bool ShowsWithin(const char* text, int limit = 200) {
        for (int i = 0; i < limit; ++i) {
            if (std::string(State().windowText) == text && app->messageShowing) return true;
            Frames(1);
        }
        return false;
    }
    bool WaitFor(const std::function<bool()>& done, int limit = 400) {
        for (int i = 0; i < limit && !done(); ++i) Frames(1);
        return done();
    }
    // Leaves the story for the title (the read marks go to their file) and starts it again at the top.
    void Restart(const std::string& script = "scr/begin.txt") {
        app->CallScene(kSceneTitle);
        Frames(2);
        ASSERT_EQ(Story(), nullptr);
        State().windowName[0] = '\0';
        State().windowText[0] = '\0';
        Begin(script, 0);
    }
};

TEST_F(StoryBarTest, TheBarIsShownWithTheStoryAndHidOnLeaving) {
    Script("scr/begin.txt", "one\ntwo\n");
    Begin();
    Frames(1);
    EXPECT_TRUE(app->barVisible);
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(app->BarButton(i).image, nullptr) << i;
        EXPECT_EQ(app->BarButton(i).dest, (CRect{728, 456 + 24 * i, 800, 480 + 24 * i})) << i;
    }
    app->CallScene(kSceneTitle);
    Frames(2);
    EXPECT_FALSE(app->barVisible);
    EXPECT_EQ(app->BarButton(0).image, nullptr);
}

TEST_F(StoryBarTest, HitTestTakesLeftTopAndRightEdgesButNotTheRowBelow) {
    Script("scr/begin.txt", "one\n");
    Begin();
    CStoryScene* s = Story();
    ASSERT_NE(s, nullptr);
    const struct {
        int x, y, hovered;
    } cases[] = {
        {728, 456, 1}, {800, 456, 1}, {764, 479, 1}, {764, 480, 2}, {727, 460, 0}, {801, 460, 0},
        {764, 455, 0}, {764, 575, 5}, {764, 576, 6}, {764, 599, 6}, {800, 599, 6},
    };
    for (const auto& c : cases) {
        s->OnMouseMove(nullptr, c.x, c.y);
        EXPECT_EQ(s->hoveredButton, c.hovered) << c.x << "," << c.y;
    }
}

TEST_F(StoryBarTest, HoverSoundPlaysOncePerEntry) {
    Script("scr/begin.txt", "one\n");
    Begin();
    Frames(1);
    const int before = SoundOps(52, "play");
    Move(BarX(), BarY(3));
    Move(BarX() + 2, BarY(3) + 2);
    Frames(5);  // the per-frame refresh at the same place plays nothing more
    EXPECT_EQ(SoundOps(52, "play"), before + 1);
    Move(BarX(), BarY(4));
    Move(100, 100);
    Move(BarX(), BarY(4));
    EXPECT_EQ(SoundOps(52, "play"), before + 3);
    EXPECT_EQ(Story()->hoveredButton, 5);
}

TEST_F(StoryBarTest, FramesFollowTheTable) {
    WriteSound("voice/v01.ogg", 300);
    WritePicture("sys/o.bmp", 200, 90, [](int, int) { return 0x404040u; });
    Script("scr/begin.txt",
           "one\n#voice v01.ogg\ntwo\nthree\n#select\nsys/o.bmp label A\n##\n#label A\nfour\n");
    Config().autoAdvance = 0;
    Begin();
    Frames(1);
    ASSERT_STREQ(State().windowText, "one");
    Move(100, 100);
    // Outside: skip 0, auto 0, voice 3 (none), back 0, forward 3 (no backlog shown), menu 0.
    EXPECT_EQ(Frame(0), 0);
    EXPECT_EQ(Frame(1), 0);
    EXPECT_EQ(Frame(2), 3);
    EXPECT_EQ(Frame(3), 0);
    EXPECT_EQ(Frame(4), 3);
    EXPECT_EQ(Frame(5), 0);
    // Inside: 1, the voice stays unavailable.
    const struct { int button, inside; } hovered[] = {{0, 1}, {1, 1}, {2, 3}, {3, 1}, {5, 1}};
    for (const auto& h : hovered) {
        Move(BarX(), BarY(h.button));
        EXPECT_EQ(Frame(h.button), h.inside) << h.button;
    }
    Move(100, 100);
    // A voiced message: the voice button is available.
    Dismiss();
    ASSERT_TRUE(ShowsWithin("two"));  // #voice ends a step of its own
    EXPECT_EQ(Frame(2), 0);
    Move(BarX(), BarY(2));
    EXPECT_EQ(Frame(2), 1);
    // The backlog shown: forward available.
    Move(100, 100);
    Wheel(1);
    ASSERT_TRUE(app->useWindow2);
    EXPECT_EQ(Frame(4), 0);
    Wheel(-1);
    ASSERT_FALSE(app->useWindow2);
    EXPECT_EQ(Frame(4), 3);
    // A choice pending: back unavailable while the mouse is elsewhere.
    Next();
    Next();
    ASSERT_TRUE(Story()->choiceShown);
    ASSERT_TRUE(Story()->selectPending);
    Move(100, 580);
    EXPECT_EQ(Frame(3), 3);
}

TEST_F(StoryBarTest, BackUnavailableWhileSkippingAndSkipShowsOnThroughHover) {
    Script("scr/begin.txt", "one\ntwo\nthree\nfour\nfive\n");
    Config().skipCondition = 0;
    Begin();
    Frames(1);
    Move(100, 100);
    ClickBar(0);
    ASSERT_TRUE(app->skipMode);
    EXPECT_EQ(Frame(0), 2);
    Move(100, 100);
    EXPECT_EQ(Frame(0), 2);
    EXPECT_EQ(Frame(3), 3);
    // Any click while the skip button shows frame 2 stops the skip first, so a click on the back
    // button then finds skipping off and goes back.
    Click(BarX(), BarY(3));
    EXPECT_FALSE(app->skipMode);
    EXPECT_EQ(Frame(0), 0);
    EXPECT_TRUE(app->useWindow2);
    EXPECT_EQ(Story()->backlogIndex, 1);
}

TEST_F(StoryBarTest, AutoButtonTogglesTheSettingWithItsFrameAndSound) {
    Script("scr/begin.txt", "one\ntwo\n");
    Config().autoAdvance = 0;
    Begin();
    Frames(1);
    const int clicks = SoundOps(53, "play");
    ClickBar(1);
    EXPECT_EQ(Config().autoAdvance, 1);
    EXPECT_EQ(Frame(1), 2);
    EXPECT_EQ(SoundOps(53, "play"), clicks + 1);
    // The click on the bar does not turn the page.
    EXPECT_STREQ(State().windowText, "one");
    ClickBar(1);
    EXPECT_EQ(Config().autoAdvance, 0);
    EXPECT_EQ(Frame(1), 1);
    Move(100, 100);
    EXPECT_EQ(Frame(1), 0);
    EXPECT_EQ(SoundOps(53, "play"), clicks + 2);
}

// Auto mode turns a finished page 1300 ms after it is complete, or the voice's length + 600 ms.
TEST_F(StoryBarTest, AutoModeWaitsThePageTimeOrTheVoicePlusSixHundred) {
    WriteSound("voice/v01.ogg", 2000);
    Script("scr/begin.txt", "one\ntwo\n#voice v01.ogg\nthree\nfour\n");
    Config().autoAdvance = 1;
    Config().textSpeed = 0;
    Begin();
    const struct {
        const char* page;
        const char* next;
        uint32_t delay;
    } cases[] = {{"one", "two", 1300}, {"three", "four", 2600}};
    for (const auto& c : cases) {
        ASSERT_TRUE(ShowsWithin(c.page, 400)) << c.page;
        ASSERT_TRUE(WaitFor([&] { return app->textState != 0; }));
        const uint32_t complete = Now();
        ASSERT_TRUE(WaitFor([&] { return std::string(State().windowText) == c.next; }, 400)) << c.next;
        const uint32_t turned = Now();
        EXPECT_GE(turned - complete, c.delay) << c.page;
        EXPECT_LE(turned - complete, c.delay + 70) << c.page;
    }
}

TEST_F(StoryBarTest, AutoModeIsIdleWhileTheBacklogIsShown) {
    Script("scr/begin.txt", "one\ntwo\nthree\n");
    Config().autoAdvance = 0;
    Config().textSpeed = 0;
    Begin();
    Frames(1);
    Next();
    ASSERT_STREQ(State().windowText, "two");
    Wheel(1);
    ASSERT_TRUE(app->useWindow2);
    Config().autoAdvance = 1;
    RunFor(3000);
    EXPECT_STREQ(State().windowText, "two");
    EXPECT_TRUE(app->messageShowing);
    Wheel(-1);
    ASSERT_FALSE(app->useWindow2);
    RunFor(1500);
    EXPECT_STREQ(State().windowText, "three");
}

// ---- skipping

TEST_F(StoryBarTest, ANewInstallationHasNothingToSkipWithConditionOne) {
    Script("scr/begin.txt", "one\ntwo\nthree\n");
    Config().skipCondition = 1;
    Begin();
    Frames(1);
    ClickBar(0);
    EXPECT_FALSE(app->skipMode);
    EXPECT_EQ(Frame(0), 1);  // hovered, not on
    Frames(10);
    EXPECT_STREQ(State().windowText, "one");
}

TEST_F(StoryBarTest, ConditionOneSkipsReadLinesAndStopsBeforeTheFirstUnread) {
    Script("scr/begin.txt", "one\ntwo\nthree\nfour\nfive\n");
    Config().skipCondition = 1;
    Begin();
    Frames(1);
    Next();
    Next();
    ASSERT_STREQ(State().windowText, "three");  // lines 1-3 read
    Restart();
    Frames(1);
    ASSERT_STREQ(State().windowText, "one");
    ClickBar(0);
    ASSERT_TRUE(app->skipMode);
    EXPECT_EQ(Frame(0), 2);
    // Skipping ends by itself before line 4 is carried out: "four" is the first unread message and is
    // read, not skipped.
    ASSERT_TRUE(WaitFor([&] { return !app->skipMode; }));
    EXPECT_STREQ(State().windowText, "four");
    Frames(30);
    EXPECT_STREQ(State().windowText, "four");
    EXPECT_TRUE(app->messageShowing);
}

// Ctrl's condition 0 holds only while the key is held, and never enters the settings: the player's
// condition 1 stays there throughout.
TEST_F(StoryBarTest, HeldCtrlSkipsUnreadTextWithConditionOneAndRestoresIt) {
    Script("scr/begin.txt", "one\ntwo\nthree\nfour\nfive\n#zoom_wait\n");
    Config().skipCondition = 1;
    Begin();
    Frames(1);
    Key(wm::KeyDown, vk::Control);
    EXPECT_TRUE(app->skipMode);
    EXPECT_EQ(Config().skipCondition, 1);
    Key(wm::KeyDown, vk::Control);  // a second key-down changes nothing
    ASSERT_TRUE(WaitFor([&] { return Story()->zoomWait; }));
    Frames(3);
    EXPECT_TRUE(app->skipMode);
    EXPECT_EQ(Config().skipCondition, 1);
    Key(wm::KeyUp, vk::Control);
    EXPECT_FALSE(app->skipMode);
    EXPECT_EQ(Config().skipCondition, 1);
}

TEST_F(StoryBarTest, ConditionOneStopsASkipThatCtrlLeftRunning) {
    // The test at the start of a step is made whether the skip was asked for by the button or not.
    Script("scr/begin.txt", "one\ntwo\nthree\n");
    Config().skipCondition = 1;
    Begin();
    Frames(1);
    app->StartSkip();
    Frames(3);
    EXPECT_FALSE(app->skipMode);
    EXPECT_STREQ(State().windowText, "two");
}

// ---- the skip runner (condition 2)

class StoryRunnerTest : public StoryBarTest {
  protected:
    void WritePictures() {
        WritePicture("bg/b1.bmp", 800, 600, [](int, int) { return 0x102030u; });
        WritePicture("cg/mat019_0.bmp", 800, 600, [](int, int) { return 0x304050u; });
        WritePicture("sc/mat_0_1.bmp", 200, 400, [](int, int) { return 0x506070u; });
        WritePicture("sc/sio_1_0.bmp", 300, 400, [](int, int) { return 0x607080u; });
        WritePicture("ef/sp.bmp", 50, 40, [](int, int) { return 0x708090u; });
        WritePicture("sys/o.bmp", 200, 90, [](int, int) { return 0x404040u; });
        for (const char* music : {"snd/bgm01.ogg", "snd/bgm02.ogg", "snd/bgm03.ogg", "snd/bgm05.ogg"})
            WriteSound(music, 400);
    }
    const CBackdrop::CLayer& Scene(int b) { return app->Layers()->Backdrop()->Layer(b); }
    // The picture file on the background layer ("" for none).
    std::string Background() {
        const CBackdrop* backdrop = app->Layers()->Backdrop();
        const CSurface* picture = backdrop ? backdrop->Layer(90).surface : nullptr;
        return picture ? picture->ImagePath() : std::string();
    }
    // The warnings shown (the missing pictures of the fixture aside).
    size_t Warnings() const {
        size_t n = 0;
        for (size_t i = 0; i < Boxes(); ++i) n += BoxCaption(i) == "警告" ? 1 : 0;
        return n;
    }
};

TEST_F(StoryRunnerTest, RunsToTheChoiceAndRebuildsTheScreenAndMusicFromGameState) {
    WritePictures();
    Script("scr/begin.txt",
           "#play 1 snd/bgm01.ogg loop\n"  // 1
           "#load back bg/b1\n"            // 2
           "#load left sc/sio_1_0\n"       // 3
           "#update 0\n"                   // 4
           "one\n"                         // 5
           "#load back cg/mat019_0\n"      // 6
           "#load center sc/mat_0_1\n"     // 7
           "#delete left\n"                // 8
           "#load_sp 30 10 20 ef/sp a\n"   // 9
           "#play 2 snd/bgm02.ogg loop\n"  // 10
           "#play 3 snd/bgm03.ogg\n"       // 11
           "#stop 3\n"                     // 12
           "#play 5 snd/bgm05.ogg\n"       // 13: plays on 85, never recorded
           "#set_var 50 7\n"               // 14
           "#voice v.ogg\n"                // 15
           "two\n"                         // 16
           "#text\n\nthree\n##\n"          // 17-20
           "#call scr/sub.txt\n"           // 21
           "#wait 5000\n"                  // 22
           "#select\n"                     // 23
           "sys/o.bmp label A\n##\n#label A\nfour\n");
    Script("scr/sub.txt", "#set_var 51 1\nsub_text\n#end\n");
    Config().skipCondition = 2;
    Begin();
    ASSERT_TRUE(ShowsWithin("one"));
    const int loads1 = SoundOps(1, "load");
    const int loads2 = SoundOps(2, "load");
    ClickBar(0);
    CStoryScene* s = Story();
    ASSERT_NE(s, nullptr);
    // Stopped at the choice, which is shown; the message is gone.
    EXPECT_TRUE(s->choiceShown);
    EXPECT_TRUE(s->selectPending);
    EXPECT_EQ(State().choicePending, 1);
    EXPECT_EQ(State().scriptLine, 22);
    EXPECT_STREQ(State().scriptName, "scr/begin.txt");
    EXPECT_STREQ(State().windowText, "");
    EXPECT_FALSE(app->messageShowing);
    EXPECT_FALSE(s->waitActive);
    EXPECT_EQ(Var(50), 7);
    EXPECT_EQ(Var(51), 1);
    // The screen from GameState: the new background, the centre character by its width, the free picture
    // where recorded, the left character gone.
    ASSERT_NE(Scene(90).surface, nullptr);
    EXPECT_EQ(Scene(90).surface->Width(), 800);
    EXPECT_STREQ(State().layerFile[90], "cg/mat019_0.bmp");
    ASSERT_NE(Scene(70).surface, nullptr);
    EXPECT_EQ(Scene(70).dest.left, 300);
    EXPECT_EQ(State().layerFile[70], std::string("sc/mat_0_1.bmp"));
    EXPECT_EQ(Scene(60).surface, nullptr);
    ASSERT_NE(Scene(30).surface, nullptr);
    EXPECT_EQ(Scene(30).dest.left, 10);
    EXPECT_EQ(Scene(30).dest.top, 20);
    // Channels 1 and 2 were restarted from their record; 3 was stopped.
    EXPECT_EQ(SoundOps(1, "load"), loads1 + 1);
    EXPECT_EQ(SoundOps(2, "load"), loads2 + 1);
    EXPECT_EQ(State().channelLooping[3], 0);
    EXPECT_EQ(State().channelLooping[5], 0);
    EXPECT_EQ(State().channelLooping[85], 0);
    // The catalogues saw the pictures and the music; every background passed sets flag 301.
    EXPECT_EQ(Global().Flag(1), 1);
    EXPECT_EQ(Global().Flag(401), 1);
    EXPECT_EQ(Global().Flag(602), 1);
    EXPECT_EQ(Global().Flag(301), 1);
    EXPECT_EQ(Global().Flag(603), 1);  // #play 3 was recorded before its #stop
    // The runner marks nothing read.
    EXPECT_TRUE(s->IsRead("scr/begin.txt", 5));
    EXPECT_FALSE(s->IsRead("scr/begin.txt", 6));
    EXPECT_FALSE(s->IsRead("scr/begin.txt", 16));
    EXPECT_FALSE(s->IsRead("scr/sub.txt", 1));
    // The backlog starts again empty.
    EXPECT_EQ(s->Backlog().Added(), 0);
    // The interpreter goes on from the choice.
    Click(400, 240);
    ASSERT_TRUE(ShowsWithin("four"));
}

TEST_F(StoryRunnerTest, TheRunnerWaitsWhileAChoiceIsPending) {
    WritePictures();
    Script("scr/begin.txt",
           "#select\nsys/o.bmp label A\n##\n#label A\n#set_var 50 1\nfour\n#select\n"
           "sys/o.bmp label B\n##\n#label B\n");
    Config().skipCondition = 2;
    Begin();
    Frames(1);
    ASSERT_TRUE(Story()->choiceShown);
    const int clicks = SoundOps(53, "play");
    ClickBar(0);
    EXPECT_EQ(Var(50), 0);
    EXPECT_EQ(State().scriptLine, 0);
    EXPECT_EQ(SoundOps(53, "play"), clicks + 1);
}

TEST_F(StoryRunnerTest, StopsAndWhatFollowsThem) {
    WritePictures();
    struct {
        const char* script;
        int scene;     // the scene called, 0: none
        int line;      // scriptLine afterwards
        bool rebuilt;  // the background was loaded anew
    } cases[] = {
        {"one\n#load back bg/b1\n#ending\nskipped\nafter\n", kSceneStaffRoll, 4, true},
        {"one\n#load back bg/b1\n#selectplace\nafter\n", kSceneCalendar, 3, true},
        {"one\n#load back bg/b1\n#kokuti\nafter\n", kSceneNotice, 2, true},
        {"one\n#load back bg/b1\n#opening\nafter\n", 0, 4, true},  // the interpreter reads on
        {"one\n#load back bg/b1\n#cinema_in\nafter\n", 0, 2, true},
        {"one\n#load back bg/b1\n#text\n##\nafter\n", 0, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        app.reset();
        Script("scr/begin.txt", c.script);
        Config().skipCondition = 2;
        Begin();
        Frames(1);
        ASSERT_STREQ(State().windowText, "one");
        const size_t warnings = Warnings();
        ClickBar(0);
        EXPECT_EQ(State().scriptLine, c.line);
        EXPECT_EQ(Background() == "bg/b1.bmp", c.rebuilt);
        EXPECT_EQ(Warnings(), warnings + (c.rebuilt ? 0u : 1u));
        Frames(2);
        if (c.scene) {
            EXPECT_EQ(app->CurrentSceneId(), c.scene);
        } else {
            EXPECT_EQ(app->CurrentSceneId(), kSceneStory);
        }
    }
}

TEST_F(StoryRunnerTest, TheEndOfTheStoryEndsTheRunAndGoesToTheTitle) {
    WritePictures();
    Script("scr/begin.txt", "one\n#call scr/sinario/mat_h_00_01.txt\n#load back bg/b1\n#end\n");
    Script("scr/sinario/mat_h_00_01.txt", "in_the_scenario\n#end\n");
    Config().skipCondition = 2;
    Begin();
    Frames(1);
    ClickBar(0);
    Frames(2);
    EXPECT_EQ(app->CurrentSceneId(), kSceneTitle);
    EXPECT_EQ(Global().Flag(441), 1);  // the called scenario's #end
    EXPECT_EQ(Global().Flag(0), 1);    // the story has been finished
    EXPECT_STREQ(State().scriptName, "scr/begin.txt");
    EXPECT_EQ(State().scriptLine, 0);
}

TEST_F(StoryRunnerTest, ALoadWithAnUnknownPositionEndsTheProgram) {
    WritePictures();
    Script("scr/begin.txt", "one\n#load middle sc/mat_0_1\n#select\nsys/o.bmp label A\n##\n#label A\n");
    Config().skipCondition = 2;
    const std::string log = (TempDir() / "events.log").string();
    EXPECT_EXIT(
        {
            std::FILE* f = std::fopen(log.c_str(), "w");
            platform.SetLog(f);
            Begin();
            Frames(1);
            ClickBar(0);
        },
        ::testing::ExitedWithCode(255), "");
    const std::string events = ReadFileBytes(log);
    EXPECT_NE(events.find("\"caption\":\"エラー\",\"text\":\"ＣＧのロードのパラメータが不正です\""),
              std::string::npos)
        << events;
}

TEST_F(StoryRunnerTest, AnimatedDisplaysAndTheStaffNamesHoldTheRunnerAndEscape) {
    Script("scr/begin.txt", "#add_and_show_trust 1 1 1 1\none\n");
    Config().skipCondition = 2;
    Begin();
    Frames(1);
    ASSERT_TRUE(Story()->trustAnimating);
    ClickBar(0);
    EXPECT_TRUE(Story()->trustAnimating);
    EXPECT_STREQ(State().windowText, "");
    Key(wm::KeyDown, vk::Escape);
    EXPECT_FALSE(app->OverlayOpen(kOverlaySystemMenu));
    // The menu button is held too.
    ClickBar(5);
    EXPECT_FALSE(app->OverlayOpen(kOverlaySystemMenu));
    // With another condition Escape opens the menu.
    Config().skipCondition = 1;
    Key(wm::KeyDown, vk::Escape);
    EXPECT_TRUE(app->OverlayOpen(kOverlaySystemMenu));
}

// ---- menu and voice

TEST_F(StoryBarTest, MenuButtonOpensTheSystemMenuOrLeavesAReplayForItsGallery) {
    Script("scr/begin.txt", "#play 1 snd/sys/se03.ogg loop\none\n");
    Begin();
    Frames(1);
    const int clicks = SoundOps(53, "play");
    ClickBar(5);
    EXPECT_TRUE(app->OverlayOpen(kOverlaySystemMenu));
    EXPECT_EQ(SoundOps(53, "play"), clicks + 1);

    app.reset();
    Start();
    State().flags[gs::kFlagReplay] = 1;
    Begin();
    Frames(1);
    ClickBar(5);
    EXPECT_FALSE(app->OverlayOpen(kOverlaySystemMenu));
    Frames(2);
    EXPECT_EQ(app->CurrentSceneId(), kSceneReplayGallery);
    EXPECT_GE(SoundOps(1, "stop") + SoundOps(1, "fadeout"), 1);
    // Nothing of the replay stays in the record: a game started next is not a replay.
    EXPECT_EQ(State().flags[gs::kFlagReplay], 0);
}

TEST_F(StoryBarTest, VoiceButtonReplaysTheVoiceOfTheMessageOrOfTheBacklogEntry) {
    WriteSound("voice/v01.ogg", 300);
    WriteSound("voice/v02.ogg", 300);
    Script("scr/begin.txt", "#voice v01.ogg\none\n#voice v02.ogg\ntwo\nthree\n");
    Begin();
    ASSERT_TRUE(ShowsWithin("one"));
    const int plays = SoundOps(21, "play");
    ClickBar(2);
    EXPECT_EQ(SoundOps(21, "play"), plays + 1);
    EXPECT_STREQ(State().windowText, "one");
    EXPECT_TRUE(app->messageShowing);
    Dismiss();
    ASSERT_TRUE(ShowsWithin("two"));
    Dismiss();
    ASSERT_TRUE(ShowsWithin("three"));
    // No voice with this message: nothing to replay.
    const int plays3 = SoundOps(21, "play");
    ClickBar(2);
    EXPECT_EQ(SoundOps(21, "play"), plays3);
    // The entry before it had v02.
    Wheel(1);
    ASSERT_TRUE(app->useWindow2);
    ClickBar(2);
    EXPECT_EQ(SoundOps(21, "play"), plays3 + 1);
    bool v02 = false;
    for (const std::string& line : platform.Events())
        if (CPlayResult::StrField(line, "op") == "load" &&
            CPlayResult::StrField(line, "file") == "voice/v02.ogg")
            v02 = true;
    EXPECT_TRUE(v02);
}

}  // namespace
