// The story's sound and effect commands on the headless sound device: channels, the repeat table, what
// GameState records, the voice bookkeeping, the screen effects, the colour modes and the letterbox.
#include <filesystem>
#include <string>

#include "../sound/OggTestFiles.h"
#include "media/Backdrop.h"
#include "media/LayerTable.h"
#include "media/SoundManager.h"
#include "media/SoundStatic.h"
#include "media/SoundStream.h"
#include "platform/audio/Audio.h"
#include "story/StoryFixture.h"
#include "support/PlayRun.h"

namespace {

constexpr int kRate = 22050;

class StorySoundTest : public CStoryTest {
  protected:
    // A mono Ogg Vorbis sound of `ms` milliseconds.
    void WriteSound(const std::string& path, int ms) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFileBytes(path, EncodeOgg(1, kRate, MakeTone(1, kRate, kRate * ms / 1000)));
    }
    CAudioBuffer* Buffer(int n) const {
        if (CStaticSound* s = app->Sound()->StaticSound(n)) return s->Buffer();
        if (CStreamSound* s = app->Sound()->StreamSound(n)) return s->Buffer();
        return nullptr;
    }
    bool Playing(int n) const { return Buffer(n) && Buffer(n)->IsPlaying(); }
    bool Looping(int n) const { return Buffer(n) && Buffer(n)->IsLooping(); }
    // Traced sound operations of a channel ("load", "play", "fadein", "fadeout", "release").
    int SoundOps(int channel, const std::string& op) const {
        int count = 0;
        for (const std::string& line : platform.Events()) {
            if (CPlayResult::StrField(line, "ev") != "sound") continue;
            if (CPlayResult::IntField(line, "ch") == channel && CPlayResult::StrField(line, "op") == op)
                ++count;
        }
        return count;
    }
    uint32_t Now() { return platform.Clock().Milliseconds(); }
    // Frames until the clock has gone on by `ms`.
    void RunFor(uint32_t ms) {
        const uint32_t end = Now() + ms;
        while (static_cast<int32_t>(Now() - end) < 0) Frames(1);
    }
    bool MenuEnabled(uint32_t id) { return platform.Window().MenuItemEnabled(id); }
    // The black ground of the story: a full-screen transition needs a backdrop to bring in.
    void Ground() { app->Layers()->CreateBackdropLayer(90, 800, 600, false, false); }
};

TEST_F(StorySoundTest, ChannelsFourToNinePlayOnEightyFourToEightyNineUnrecorded) {
    WriteSound("snd/bgm01.ogg", 500);
    Script("scr/begin.txt",
           "#play 5 snd/bgm01 loop\n"
           "#play 10 snd/bgm01.ogg\n"
           "#play 4 snd/bgm01\n"
           "#play 2 snd/bgm01 loop\n"
           "#play 40 snd/bgm01.ogg\n");
    Begin();
    Frames(1);
    EXPECT_EQ(SoundOps(85, "load"), 1);
    EXPECT_TRUE(Playing(85));
    EXPECT_TRUE(Looping(85));
    EXPECT_FALSE(app->Sound()->IsLoaded(5));
    EXPECT_EQ(State().channelLooping[5], 0);
    EXPECT_EQ(State().channelLooping[85], 0);
    EXPECT_STREQ(State().channelFile[5], "");
    Frames(1);
    EXPECT_TRUE(Playing(10));
    EXPECT_FALSE(Looping(10));
    EXPECT_EQ(State().channelLooping[10], 1);
    EXPECT_STREQ(State().channelFile[10], "snd/bgm01.ogg");
    // Without "loop" a remapped channel loops all the same.
    Frames(1);
    EXPECT_TRUE(Playing(84));
    EXPECT_TRUE(Looping(84));
    EXPECT_EQ(State().channelLooping[4], 0);
    Frames(1);
    EXPECT_EQ(State().channelLooping[2], 1);
    EXPECT_STREQ(State().channelFile[2], "snd/bgm01");
    Frames(1);
    EXPECT_TRUE(Playing(40));
    EXPECT_EQ(State().channelLooping[40], 0);
    EXPECT_STREQ(State().channelFile[40], "");
}

// The end of the story takes its pictures and sounds with it: scene layers 0-98 are released, the sounds
// of channels 0-98 stopped; layer 99 is left as it is.
TEST_F(StorySoundTest, EndOfTheStoryStopsItsSoundsAndReleasesItsLayers) {
    WriteSound("snd/bgm01.ogg", 2000);
    WriteFileBytes("effect/x.bmp", SolidBmpFile(20, 10, 0x00FFFF));
    Script("scr/begin.txt",
           "#play 1 snd/bgm01 loop\n"
           "#play 5 snd/bgm01 loop\n"
           "#load_sp 0 0 0 effect/x.bmp\n"
           "#load_sp 40 0 0 effect/x.bmp\n"
           "#load_sp 99 0 0 effect/x.bmp\n"
           "#end\n");
    Begin();
    Frames(3);  // the two #play lines end a step each
    ASSERT_EQ(app->CurrentSceneId(), kSceneTitle);
    EXPECT_EQ(SoundOps(1, "fadeout"), 1);
    EXPECT_EQ(SoundOps(85, "fadeout"), 1);
    RunFor(300);
    EXPECT_FALSE(Playing(1));
    EXPECT_FALSE(Playing(85));
    const CBackdrop* backdrop = app->Layers()->Backdrop();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->Layer(0).surface, nullptr);
    EXPECT_EQ(backdrop->Layer(40).surface, nullptr);
    EXPECT_NE(backdrop->Layer(99).surface, nullptr);
}

TEST_F(StorySoundTest, NumRepeatsTheSoundBackToBack) {
    WriteSound("snd/se.ogg", 500);
    struct Case {
        const char* line;
        int channel;
        int plays;  // "play" operations within 3 s
        int fades;  // "fadein" operations
        bool stillRepeating;
    } cases[] = {
        {"#play 3 snd/se.ogg num 3", 3, 3, 0, false},
        {"#play 15 snd/se.ogg num 3", 15, 3, 0, false},
        {"#play 15 snd/se.ogg num 1", 15, 2, 0, false},
        {"#play 15 snd/se.ogg num 0", 15, 2, 0, false},
        {"#play 15 snd/se.ogg num -4", 15, 2, 0, false},
        // The lowest count of all is a count below 1 as any other (its remaining count does not wrap).
        {"#play 15 snd/se.ogg num -2147483648", 15, 2, 0, false},
        {"#play 15 snd/se.ogg num -99999999999", 15, 2, 0, false},
        // The count and the fade time share operand 5: 500 plays, the first one fading in.
        {"#play 15 snd/se.ogg num fade 500", 15, 6, 1, true},
        // Not "num": no repeats.
        {"#play 15 snd/se.ogg once 3", 15, 1, 0, false},
        // Remapped channels never repeat.
        {"#play 6 snd/se.ogg num 3", 86, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        app.reset();
        Script("scr/begin.txt", std::string(c.line) + "\n#zoom_wait\n");
        const size_t before = platform.Events().size();
        Begin();
        Frames(1);
        if (c.fades) {
            EXPECT_EQ(app->Sound()->FadeState(c.channel), 1);
        }
        RunFor(3000);
        int plays = 0, fades = 0;
        for (size_t i = before; i < platform.Events().size(); ++i) {
            const std::string& line = platform.Events()[i];
            if (CPlayResult::StrField(line, "ev") != "sound" ||
                CPlayResult::IntField(line, "ch") != c.channel)
                continue;
            plays += CPlayResult::StrField(line, "op") == "play";
            fades += CPlayResult::StrField(line, "op") == "fadein";
        }
        // With a repeat every 500 ms the fading case has played 1 + 5 or 1 + 6 times by now.
        if (c.stillRepeating)
            EXPECT_GE(plays, c.plays - 1);
        else
            EXPECT_EQ(plays, c.plays);
        EXPECT_EQ(fades, c.fades);
    }
}

TEST_F(StorySoundTest, RepeatsComeOneSoundLengthApart) {
    WriteSound("snd/se.ogg", 500);
    Script("scr/begin.txt", "#play 15 snd/se.ogg num 3\n#zoom_wait\n");
    Begin();
    const uint32_t start = Now();
    std::vector<uint32_t> times;
    while (Now() - start < 2000) {
        const int before = SoundOps(15, "play");
        Frames(1);
        if (SoundOps(15, "play") != before) times.push_back(Now());
    }
    ASSERT_EQ(times.size(), 3u);
    // The first play is in the first frame; each repeat comes in the first frame 500 ms after the last.
    EXPECT_GE(times[1] - times[0], 500u);
    EXPECT_LT(times[1] - times[0], 520u);
    EXPECT_GE(times[2] - times[1], 500u);
    EXPECT_LT(times[2] - times[1], 520u);
}

TEST_F(StorySoundTest, VoiceChannelsTieTheSoundToTheNextMessage) {
    WriteSound("voice/v01.ogg", 750);
    WriteSound("snd/se.ogg", 500);
    struct Case {
        const char* line;
        int channel;
        const char* file;
    } cases[] = {
        {"#voice v01.ogg", 21, "voice/v01.ogg"},
        {"#play 22 voice/v01.ogg", 22, "voice/v01.ogg"},
        {"#play 30 voice/v01.ogg", 30, "voice/v01.ogg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        app.reset();
        Script("scr/begin.txt", std::string(c.line) + "\nfirst\nsecond\n#play 15 snd/se.ogg\n#zoom_wait\n");
        Begin();
        Frames(1);
        CStoryScene* s = Story();
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(Playing(c.channel));
        EXPECT_TRUE(s->voiceForText);
        EXPECT_EQ(s->voiceChannel, c.channel);
        EXPECT_STREQ(s->voiceFile, c.file);
        EXPECT_EQ(s->voiceCountdown, 2);
        EXPECT_EQ(s->voiceLength, static_cast<int>(app->Sound()->GetDuration(c.channel)));
        EXPECT_NEAR(s->voiceLength, 750, 2);
        // The first message keeps the voice (the countdown goes to 1).
        Frames(1);
        EXPECT_STREQ(State().windowText, "first");
        EXPECT_TRUE(s->voiceForText);
        EXPECT_EQ(s->voiceCountdown, 1);
        // Another channel is no voice: the voice length goes back to 1000.
        app->messageShowing = false;
        Frames(1);
        app->messageShowing = false;
        Frames(1);
        EXPECT_FALSE(s->voiceForText);
        EXPECT_EQ(s->voiceLength, 1000);
    }
}

// The voice that belongs to the message is the one stopped when the message after it starts, or when a
// letterbox begins after its message, whichever voice channel it plays on.
TEST_F(StorySoundTest, TheVoiceOfTheMessageIsStoppedOnItsOwnChannel) {
    WriteSound("voice/v01.ogg", 5000);
    struct Case {
        const char* voice;
        int channel;
        const char* after;  // what follows the first message
    } cases[] = {
        {"#voice v01.ogg", 21, "second"},         {"#play 22 voice/v01.ogg", 22, "second"},
        {"#play 30 voice/v01.ogg", 30, "second"}, {"#play 25 voice/v01.ogg", 25, "#cinema_out"},
        {"#voice v01.ogg", 21, "#cinema_out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.voice) + " then " + c.after);
        app.reset();
        const size_t base = platform.Events().size();
        auto fadeouts = [&](int channel) {
            int n = 0;
            for (size_t i = base; i < platform.Events().size(); ++i) {
                const std::string& line = platform.Events()[i];
                n += CPlayResult::StrField(line, "ev") == "sound" &&
                     CPlayResult::IntField(line, "ch") == channel &&
                     CPlayResult::StrField(line, "op") == "fadeout";
            }
            return n;
        };
        Script("scr/begin.txt", std::string(c.voice) + "\nfirst\n" + c.after + "\n#zoom_wait\n");
        Begin();
        Frames(1);
        EXPECT_TRUE(Playing(c.channel));
        // The first message keeps its voice.
        Frames(1);
        EXPECT_STREQ(State().windowText, "first");
        EXPECT_EQ(fadeouts(c.channel), 0);
        EXPECT_TRUE(Playing(c.channel));
        // What comes after it ends the voice on the channel it plays on, and no other voice channel.
        app->messageShowing = false;
        Frames(1);
        EXPECT_EQ(fadeouts(c.channel), 1);
        for (int other = 21; other <= 30; ++other) {
            if (other != c.channel) {
                EXPECT_EQ(fadeouts(other), 0) << other;
            }
        }
        RunFor(200);
        EXPECT_FALSE(Playing(c.channel));
    }
}

TEST_F(StorySoundTest, StopStopsTheRemappedChannelAndTheRecordAndTheRepeats) {
    WriteSound("snd/bgm01.ogg", 500);
    WriteSound("snd/se.ogg", 300);
    Script("scr/begin.txt",
           "#play 5 snd/bgm01 loop\n"
           "#stop 5\n"
           "#wait 100\n"
           "#play 10 snd/bgm01 loop\n"
           "#stop 10 fade 400\n"
           "#wait 600\n"
           "#play 15 snd/se num 9\n"
           "#stop 15\n"
           "#zoom_wait\n");
    Begin();
    Frames(1);
    EXPECT_TRUE(Playing(85));
    Frames(1);
    // The quick fade of a stop, then silence.
    EXPECT_EQ(app->Sound()->FadeState(85), 2);
    Frames(1);
    RunFor(100);
    EXPECT_FALSE(Playing(85));
    // The pause ends within a frame; then the music of channel 10 starts and is recorded.
    for (int i = 0; i < 3 && !State().channelLooping[10]; ++i) Frames(1);
    ASSERT_EQ(State().channelLooping[10], 1);
    Frames(1);
    EXPECT_EQ(State().channelLooping[10], 0);
    EXPECT_STREQ(State().channelFile[10], "snd/bgm01");  // the file stays; only the restart is off
    EXPECT_EQ(app->Sound()->FadeState(10), 2);
    RunFor(200);
    EXPECT_TRUE(Playing(10));  // still fading out over 400 ms
    RunFor(300);
    EXPECT_FALSE(Playing(10));
    RunFor(200);
    ASSERT_EQ(SoundOps(15, "play"), 1);
    EXPECT_EQ(app->Sound()->FadeState(15), 2);
    RunFor(1500);
    EXPECT_EQ(SoundOps(15, "play"), 1);
}

TEST_F(StorySoundTest, ChannelsOutsideTheTableAreRefused) {
    Script("scr/begin.txt", "#play 100 snd/x loop\n#stop -1\nmsg\n#zoom_wait\n");
    Begin();
    Frames(3);
    ASSERT_EQ(Boxes(), 2u);
    EXPECT_EQ(BoxCaption(0), "エラー");
    EXPECT_EQ(BoxText(0), "チャンネル番号が範囲外です（0～99）  #play : 100");
    EXPECT_EQ(BoxText(1), "チャンネル番号が範囲外です（0～99）  #stop : -1");
    EXPECT_STREQ(State().windowText, "msg");
}

TEST_F(StorySoundTest, WaveStartsTheRippleAndPausesUnlessSkipping) {
    Script("scr/begin.txt", "#wave 300\n#set_var 50 1\n#play 40 snd/x\n#set_var 51 1\n#zoom_wait\n");
    Begin();
    Ground();
    Frames(1);
    CLayerTable* layers = app->Layers();
    EXPECT_EQ(layers->TransitionEffect(), layers->Effect(31));
    // The command runs on; the pause holds the next step.
    EXPECT_EQ(Var(50), 1);
    EXPECT_TRUE(Story()->waitActive);
    EXPECT_EQ(Story()->waitDuration, 300u);
    EXPECT_EQ(Var(51), 0);
    RunFor(320);
    EXPECT_EQ(Var(51), 1);

    app.reset();
    Begin();
    Ground();
    app->GetConfig().Record().skipCondition = 0;  // skip all text: no line here has been read
    app->StartSkip();
    Frames(1);
    EXPECT_EQ(Var(50), 1);
    EXPECT_FALSE(Story()->waitActive);
    EXPECT_NE(app->Layers()->TransitionState(), CLayerTable::kScreenEffect);
}

TEST_F(StorySoundTest, WaveTimesOutsideTheRangeTakeOneSecond) {
    for (const char* operand : {"", "-5", "10001"}) {
        SCOPED_TRACE(operand);
        app.reset();
        Script("scr/begin.txt", std::string("#wave ") + operand + "\n#zoom_wait\n");
        Begin();
        Frames(1);
        EXPECT_EQ(Story()->waitDuration, 1000u);
    }
}

TEST_F(StorySoundTest, EndeffectRedrawsAtOnceWithoutAPause) {
    Script("scr/begin.txt", "#wave 5000\n#wait 0\n#endeffect\n#set_var 50 1\n#wait 0\n#zoom_wait\n");
    Begin();
    Ground();
    Frames(1);
    ASSERT_EQ(app->Layers()->TransitionState(), CLayerTable::kScreenEffect);
    // The cut ends the ripple at the next composition, and no pause holds the script.
    Frames(1);
    EXPECT_EQ(Var(50), 1);
    EXPECT_EQ(app->Layers()->TransitionState(), CLayerTable::kScreenIdle);
    EXPECT_FALSE(Story()->waitActive);
}

TEST_F(StorySoundTest, ColourModesSetTheBackdropsMode) {
    struct Case {
        const char* word;
        int mode;
    } cases[] = {{"#negaposi", 1}, {"#sepia", 2}, {"#monochro", 3}, {"#default_color", 0}};
    std::string script;
    for (const Case& c : cases) script += std::string(c.word) + "\n#wait 0\n";
    Script("scr/begin.txt", script + "#zoom_wait\n");
    Begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        Frames(1);
        ASSERT_NE(app->Layers()->Backdrop(), nullptr);
        EXPECT_EQ(app->Layers()->Backdrop()->ColourMode(), c.mode);
    }
}

TEST_F(StorySoundTest, FlashPresentsWhiteForAHundredMilliseconds) {
    Script("scr/begin.txt", "#flash\n#set_var 50 1\n#zoom_wait\n");
    Begin();
    const uint32_t before = Now();
    const int presents = platform.Display().PresentCount();
    Frames(1);
    EXPECT_GE(Now() - before, 100u);
    // White, then the layers at once.
    EXPECT_GE(platform.Display().PresentCount() - presents, 2);
    EXPECT_EQ(Var(50), 0);  // the step ended
    Frames(1);
    EXPECT_EQ(Var(50), 1);
}

TEST_F(StorySoundTest, CinemaHoldsTheMenuAndTheBarUntilItsPauseEnds) {
    struct Case {
        const char* word;
        int effect;
        uint32_t pause;
    } cases[] = {{"#cinema_in", 4, 10500}, {"#cinema_out", 10, 6000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        app.reset();
        Script("scr/begin.txt", std::string("#set_var 1 1\n") + c.word + "\n#set_var 50 1\n#zoom_wait\n");
        Begin();
        Ground();
        GameState::CopyField(State().windowText, "old");
        app->barVisible = true;
        Frames(1);
        EXPECT_STREQ(State().windowText, "");
        EXPECT_EQ(State().scriptLine, 1);  // lowered: a save resumes with the command
        EXPECT_EQ(app->Layers()->TransitionEffect(), app->Layers()->Effect(c.effect));
        EXPECT_TRUE(Story()->waitActive);
        EXPECT_EQ(Story()->waitDuration, c.pause);
        for (uint32_t id : {menu::kSave, menu::kLoad, menu::kSkipToChoice, menu::kSetup})
            EXPECT_FALSE(MenuEnabled(id));
        EXPECT_TRUE(MenuEnabled(menu::kQuit));
        EXPECT_FALSE(app->barVisible);
        RunFor(c.pause - 100);
        EXPECT_EQ(Var(50), 0);
        EXPECT_FALSE(MenuEnabled(menu::kSave));
        RunFor(120);
        for (uint32_t id : {menu::kSave, menu::kLoad, menu::kSkipToChoice, menu::kSetup})
            EXPECT_TRUE(MenuEnabled(id));
        EXPECT_TRUE(app->barVisible);
        EXPECT_EQ(Var(50), 1);
    }
}

TEST_F(StorySoundTest, CinemaInWhileSkippingHasNoPauseAndKeepsTheMenuHeld) {
    Script("scr/begin.txt", "#cinema_in\n#wait 200\n#set_var 51 1\n#zoom_wait\n");
    Begin();
    app->GetConfig().Record().skipCondition = 0;  // skip all text: no line here has been read
    app->StartSkip();
    app->barVisible = true;
    Frames(1);
    EXPECT_EQ(app->Layers()->TransitionState(), CLayerTable::kScreenIdle);  // a cut while skipping
    EXPECT_FALSE(Story()->waitActive);
    EXPECT_FALSE(MenuEnabled(menu::kSave));
    EXPECT_FALSE(app->barVisible);
    // No pause of its own ends: the items stay held while the script goes on.
    RunFor(12000);
    EXPECT_EQ(Var(51), 1);
    for (uint32_t id : {menu::kSave, menu::kLoad, menu::kSkipToChoice, menu::kSetup})
        EXPECT_FALSE(MenuEnabled(id));
    EXPECT_FALSE(app->barVisible);

    // A later pause ends the letterbox.
    app.reset();
    Begin();
    app->GetConfig().Record().skipCondition = 0;  // skip all text: no line here has been read
    app->StartSkip();
    Frames(1);
    app->StopSkip();
    Frames(1);
    EXPECT_TRUE(Story()->waitActive);
    EXPECT_FALSE(MenuEnabled(menu::kLoad));
    RunFor(220);
    EXPECT_EQ(Var(51), 1);
    for (uint32_t id : {menu::kSave, menu::kLoad, menu::kSkipToChoice, menu::kSetup})
        EXPECT_TRUE(MenuEnabled(id));
    EXPECT_TRUE(app->barVisible);
}

TEST_F(StorySoundTest, CinemaStopsAVoiceThatHasHadItsMessage) {
    WriteSound("voice/v01.ogg", 5000);
    Script("scr/begin.txt", "#voice v01.ogg\n#cinema_out\nfirst\n#cinema_out\n#zoom_wait\n");
    Begin();
    Frames(1);
    EXPECT_TRUE(Playing(21));
    // The countdown is 2: the voice belongs to the coming message and plays on.
    Frames(1);
    EXPECT_EQ(SoundOps(21, "fadeout"), 0);
    // After the message the countdown is 1: the second letterbox stops the voice.
    RunFor(6100);
    EXPECT_STREQ(State().windowText, "first");
    EXPECT_EQ(Story()->voiceCountdown, 1);
    EXPECT_EQ(SoundOps(21, "fadeout"), 0);
    app->messageShowing = false;
    Frames(1);
    EXPECT_EQ(SoundOps(21, "fadeout"), 1);
}

}  // namespace
