// The application's sound forwarders over the channels, on the headless sound device.
#include <gtest/gtest.h>

#include "../sound/OggTestFiles.h"
#include "AppFixture.h"
#include "base/Encoding.h"
#include "media/SoundDevice.h"
#include "media/SoundManager.h"
#include "media/SoundStatic.h"
#include "media/SoundStream.h"
#include "platform/audio/Audio.h"
#include "support/PlayRun.h"
#include "text/MessageBack.h"
#include "text/MessageWindow.h"

// Adds data writers and channel queries to the wiring fixture.
class AppSoundTest : public CAppWiringTest {
  protected:
    void WriteOgg(const std::string& path, int channels) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // Ogg Vorbis at 22050 Hz with the given channel count. The tests read the count back to
        // tell which file was loaded.
        WriteFileBytes(path, EncodeOgg(channels, 22050, MakeTone(channels, 22050, 22050)));
    }
    void WriteWave(const std::string& path) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // A mono 8-bit wave at 11025 Hz. Its 8 bits per sample set it apart from the Ogg files,
        // which decode at 16.
        WriteFileBytes(path, MakeWave(1, 11025, 8, std::vector<uint8_t>(11025, 0x90)));
    }
    bool Playing(int n) const {
        // Checks the static sound first, then the streamed one. An empty channel counts as not
        // playing.
        if (CStaticSound* s = app->Sound()->StaticSound(n)) return s->Buffer()->IsPlaying();
        if (CStreamSound* s = app->Sound()->StreamSound(n)) return s->Buffer()->IsPlaying();
        return false;
    }
    std::string LastSoundEvent() const {
        const std::vector<std::string> events = SoundEvents();
        // Empty when nothing was logged, so the find checks below then fail instead of crashing.
        return events.empty() ? std::string() : events.back();
    }
};

TEST_F(AppSoundTest, LoadSoundChoosesTheDecoderByTheExactExtension) {
    WriteOgg("se/a.ogg", 1);
    WriteWave("se/b.wav");
    WriteOgg("se/c.OGG", 1);
    WriteOgg("se/c.OGG.ogg", 2);  // told apart from "se/c.OGG" by its channels
    WriteOgg("se/d.ogg", 1);
    WriteOgg("se/e.Wav.ogg", 2);
    WriteOgg("se/fogg.ogg", 2);
    WriteOgg("se/g.ogg.ogg", 2);
    Start();
    struct Case {
        const char* path;
        const char* file;  // what is loaded
        int bits;          // 16 Ogg Vorbis, 8 the wave file
        int channels;
    } cases[] = {
        {"se/a.ogg", "se/a.ogg", 16, 1},         {"se/b.wav", "se/b.wav", 8, 1},
        {"se/c.OGG", "se/c.OGG.ogg", 16, 2},     {"se/d", "se/d.ogg", 16, 1},
        {"se/e.Wav", "se/e.Wav.ogg", 16, 2},     {"se/fogg", "se/fogg.ogg", 16, 2},
        {"se/g.ogg.ogg", "se/g.ogg.ogg", 16, 2},
    };
    // Each case gets its own channel from 10 upward, so no case's load replaces another's. A path
    // ending exactly in ".ogg" or ".wav" loads as it is. Any other path gets ".ogg" appended,
    // including ".OGG", ".Wav" and a bare "ogg" suffix.
    int channel = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        app->LoadSound(channel, c.path);
        // The load line must carry the channel, the op and the resolved file name in that order,
        // with no spaces between them.
        EXPECT_NE(LastSoundEvent().find("\"ch\":" + std::to_string(channel) + ",\"op\":\"load\",\"file\":\"" +
                                        c.file + "\""),
                  std::string::npos)
            << LastSoundEvent();
        CStaticSound* s = app->Sound()->StaticSound(channel);
        ASSERT_NE(s, nullptr);
        // The bits per sample and the channel count show which file on disk was decoded.
        EXPECT_EQ(s->Description().format.bitsPerSample, c.bits);
        EXPECT_EQ(s->Description().format.channels, c.channels);
        ++channel;
    }
    // Music channels stream, by the same rule.
    WriteOgg("bgm/m01.ogg", 2);
    // Channel 1 is a music channel, so it gets a stream sound instead of a static one.
    app->LoadSound(1, "bgm/m01");
    EXPECT_NE(app->Sound()->StreamSound(1), nullptr);
    // A file that is not there leaves the channel empty.
    app->LoadSound(40, "se/none");
    EXPECT_FALSE(app->Sound()->IsLoaded(40));
}

// The log says whether a load gave the channel its sound: "ok" 1 when it did, 0 when the file is missing
// (the channel is then empty, also when it held a sound before).
TEST_F(AppSoundTest, TheLoadEventTellsWhetherTheSoundWasLoaded) {
    WriteOgg("se/here.ogg", 1);
    WriteWave("se/here.wav");
    WriteOgg("bgm/here.ogg", 2);
    Start();
    struct Case {
        int channel;
        const char* path;
        const char* file;
        int ok;
    } cases[] = {
        {10, "se/here", "se/here.ogg", 1},     {11, "se/here.wav", "se/here.wav", 1},
        {2, "bgm/here", "bgm/here.ogg", 1},    {12, "se/none", "se/none.ogg", 0},
        {13, "se/none.wav", "se/none.wav", 0}, {3, "bgm/none", "bgm/none.ogg", 0},
        {10, "se/gone", "se/gone.ogg", 0},  // the channel held se/here.ogg before
    };
    // Order matters: the last case reloads channel 10, which the first case filled, to show that a
    // failed load empties the channel.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        app->LoadSound(c.channel, c.path);
        const std::string line = LastSoundEvent();
        // IntField and StrField pick out single fields, so field order does not matter here,
        // unlike the search in the test above.
        EXPECT_EQ(CPlayResult::IntField(line, "ch"), c.channel) << line;
        EXPECT_EQ(CPlayResult::StrField(line, "op"), "load") << line;
        EXPECT_EQ(CPlayResult::StrField(line, "file"), c.file) << line;
        EXPECT_EQ(CPlayResult::IntField(line, "ok"), c.ok) << line;
        // The log's ok flag and the channel's state must agree.
        EXPECT_EQ(app->Sound()->IsLoaded(c.channel), c.ok == 1);
    }
}

TEST_F(AppSoundTest, ReleaseAllSoundsKeepsTheSilentSound) {
    WriteOgg("se/a.ogg", 1);
    Start();
    // Channels across the range below 99; channel 99 holds the silent sound and must survive the
    // release.
    const int channels[] = {1, 9, 10, 25, 50, 98};
    for (int n : channels) app->LoadSound(n, "se/a.ogg");
    for (int n : channels) ASSERT_TRUE(app->Sound()->IsLoaded(n)) << n;
    app->ReleaseAllSounds();
    for (int n : channels) EXPECT_FALSE(app->Sound()->IsLoaded(n)) << n;
    ASSERT_TRUE(app->Sound()->IsLoaded(99));
    // A stop still plays the silent sound.
    app->LoadSound(10, "se/a.ogg");
    app->PlaySound(10, false, 0, 0);
    // Calls Stop on the sound manager directly, not the application's StopSound. The silent sound
    // on channel 99 then plays.
    app->Sound()->Stop(10);
    EXPECT_TRUE(Playing(99));
    // ReleaseSound empties the channel and also logs a release op.
    app->ReleaseSound(10);
    EXPECT_FALSE(app->Sound()->IsLoaded(10));
    EXPECT_NE(LastSoundEvent().find("\"op\":\"release\""), std::string::npos);
}

TEST_F(AppSoundTest, PlaySoundFollowsHow) {
    WriteOgg("se/a.ogg", 1);
    Start();
    struct Case {
        int how;
        bool loop;
        bool playing;
        int fade;
        int32_t volume;
        const char* op;
    } cases[] = {
        {0, false, true, 0, 0, "play"},       {0, true, true, 0, 0, "play"},
        {1, true, true, 1, -10000, "fadein"}, {2, false, false, 0, 0, nullptr},
        {-1, false, false, 0, 0, nullptr},
    };
    // how 0 plays at once at level 0. how 1 starts a fade-in at -10000 with fade state 1. how 2
    // and -1 neither play nor log anything.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Reloaded for each case, so an earlier play or fade does not carry over.
        app->LoadSound(10, "se/a.ogg");
        // Counted before playing, for the cases that must log nothing.
        const size_t before = SoundEvents().size();
        app->PlaySound(10, c.loop, c.how, 1000);
        EXPECT_EQ(Playing(10), c.playing);
        EXPECT_EQ(app->Sound()->FadeState(10), c.fade);
        EXPECT_EQ(app->Sound()->ChannelVolume(10), c.volume);
        if (c.playing) {
            EXPECT_EQ(app->Sound()->StaticSound(10)->Buffer()->IsLooping(), c.loop);
        }
        if (c.op) {
            EXPECT_NE(LastSoundEvent().find(std::string("\"op\":\"") + c.op + "\""), std::string::npos);
        } else {
            EXPECT_EQ(SoundEvents().size(), before);
        }
    }
    // The fade-in reaches the group level at its end, frame by frame.
    app->PlaySound(10, true, 1, 160);
    ASSERT_TRUE(Frames(12));
    EXPECT_EQ(app->Sound()->FadeState(10), 0);
    EXPECT_EQ(app->Sound()->ChannelVolume(10), 0);
}

TEST_F(AppSoundTest, StopSoundFollowsHow) {
    WriteOgg("se/a.ogg", 1);
    Start();
    ASSERT_TRUE(Frames(1));
    // how 0: a quick fade of 66 ms.
    app->LoadSound(10, "se/a.ogg");
    app->PlaySound(10, true, 0, 0);
    // Under how 0 the 5000 ms is ignored. The sound keeps playing until the short fade ends.
    app->StopSound(10, 0, 5000);
    EXPECT_EQ(app->Sound()->FadeState(10), 2);
    EXPECT_TRUE(Playing(10));
    ASSERT_TRUE(Frames(6));  // 96 ms
    EXPECT_FALSE(Playing(10));
    EXPECT_EQ(app->Sound()->FadeState(10), 0);
    // how 1: over the time given.
    app->PlaySound(10, true, 0, 0);
    app->StopSound(10, 1, 500);
    // At 320 ms of the 500 ms fade, the fade is still running and the level is below 0. Fifteen
    // more frames pass 500 ms and stop the sound.
    ASSERT_TRUE(Frames(20));  // 320 ms
    EXPECT_TRUE(Playing(10));
    EXPECT_EQ(app->Sound()->FadeState(10), 2);
    EXPECT_LT(app->Sound()->ChannelVolume(10), 0);
    ASSERT_TRUE(Frames(15));  // 560 ms
    EXPECT_FALSE(Playing(10));
    EXPECT_NE(LastSoundEvent().find("\"op\":\"fadeout\""), std::string::npos);
    // Any other value does nothing.
    app->PlaySound(10, true, 0, 0);
    const size_t before = SoundEvents().size();
    // how 2 is neither 0 nor 1, so there is no fade and no log, and the loop plays on through ten
    // frames.
    app->StopSound(10, 2, 100);
    ASSERT_TRUE(Frames(10));
    EXPECT_TRUE(Playing(10));
    EXPECT_EQ(app->Sound()->FadeState(10), 0);
    EXPECT_EQ(SoundEvents().size(), before);
}

TEST_F(AppSoundTest, VolumesFollowTheSettings) {
    ConfigRecord r = Config::Defaults();
    r.musicVolume = 25;
    r.effectsVolume = 50;
    r.voiceVolume = 0;
    SaveConfig(r);
    Start();
    // The settings 25, 50 and 0 are read back through channels 1, 10 and 20 as the music, effects
    // and voice groups. The test pins 25 to -2300, 50 to -1000 and 0 to -10000.
    EXPECT_EQ(app->Sound()->GroupLevel(1), -2300);
    EXPECT_EQ(app->Sound()->GroupLevel(10), -1000);
    EXPECT_EQ(app->Sound()->GroupLevel(20), -10000);
    app->GetConfig().Record().voiceVolume = 75;
    // Editing the record alone changes nothing. ApplyConfig passes it to the groups, and 75 gives
    // -500 on channel 25.
    app->ApplyConfig();
    EXPECT_EQ(app->Sound()->GroupLevel(25), -500);
}

TEST_F(AppSoundTest, SoundFlagAsksForTheHighQualityOutput) {
    // The threadsafe style makes the child re-execute the test binary from the start instead of
    // forking the current state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ConfigRecord r = Config::Defaults();
    r.soundQuality = 1;
    SaveConfig(r);
    // With sound quality 1 the start asks for the primary buffer. The failing primary then ends
    // the process with 255, and the message written to stderr is what EXPECT_EXIT matches.
    audio.SetPrimaryFails(true);
    EXPECT_EXIT(
        {
            platform.SetLog(stderr);
            Start();
        },
        ::testing::ExitedWithCode(255), "プライマリサウンドバッファの作成に失敗しました");
    // The low quality asks for nothing and runs.
    r.soundQuality = 0;
    // Quality 0 does not ask for the primary buffer, so the platform's failing primary does not
    // stop the start.
    SaveConfig(r);
    Start();
    EXPECT_TRUE(app->SoundDevice()->Available());
}

TEST_F(AppSoundTest, ReturnToTitleReleasesTheSoundsAndEmptiesTheText) {
    WriteOgg("se/a.ogg", 1);
    WriteOgg("bgm/m01.ogg", 2);
    Start();
    ASSERT_TRUE(Frames(1));
    // Loaded with the full name, since ".ogg" is matched exactly and loads as it is.
    app->LoadSound(1, "bgm/m01.ogg");
    app->LoadSound(10, "se/a.ogg");
    app->LoadSound(20, "se/a.ogg");
    app->PlaySound(1, true, 0, 0);
    app->PlaySound(10, true, 0, 0);
    ASSERT_TRUE(Frames(5));
    app->ShowMessage("", Utf8ToSjis("あいう"));
    app->ShowHelp("", Utf8ToSjis("ヘルプ"));
    // Set by hand, to check that ReturnToTitle clears them.
    app->helpWindowVisible = true;
    app->useWindow2 = true;
    // Releases every channel but 99, drops the backing and empties the message and help windows.
    // It also restores the configured character delay, clears the message and second-window flags
    // and moves to scene 2.
    app->ReturnToTitle();
    for (int n : {1, 10, 20}) EXPECT_FALSE(app->Sound()->IsLoaded(n)) << n;
    EXPECT_TRUE(app->Sound()->IsLoaded(99));
    EXPECT_EQ(app->WindowEffect(), nullptr);
    EXPECT_FALSE(app->windowEffectRunning);
    EXPECT_FALSE(app->HelpWindow()->HasMessage());
    ASSERT_NE(app->MessageWindow(), nullptr);
    EXPECT_FALSE(app->MessageWindow()->HasMessage());
    EXPECT_EQ(app->MessageWindow()->GetInterval(), 33);  // the configured speed
    EXPECT_FALSE(app->messageShowing);
    EXPECT_FALSE(app->useWindow2);
    EXPECT_EQ(app->CurrentSceneId(), 2);
    // The frames after the return must still run.
    ASSERT_TRUE(Frames(2));
}
