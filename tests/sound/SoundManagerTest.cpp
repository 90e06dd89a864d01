// The sound device, the channels, their groups and fades, and music streaming through the headless
// device.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "SoundFixture.h"
#include "media/SoundDevice.h"
#include "media/SoundManager.h"
#include "media/SoundStatic.h"
#include "media/SoundStream.h"

namespace {

// Polls the predicate every millisecond on the real steady clock, not the fixture's platform
// clock. It returns false after ten seconds, so a thread that never finishes fails the test
// instead of hanging it.
bool WaitFor(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace

// Each test starts with two files in the fixture's store. The tests compare `tone` against the
// static buffer's size and read it as 16-bit samples.
class SoundChannelTest : public CSoundTest {
  protected:
    SoundChannelTest() {
        // Holds 2205 zero samples at 22050 Hz mono, a tenth of a second of silence.
        WriteFileBytes("effect/mute.ogg", EncodeOgg(1, 22050, std::vector<int16_t>(2205, 0)));
        // Holds 11025 frames at 22050 Hz mono, which is the 500 ms that GetDuration reports for
        // channel 40.
        tone = WriteOgg("se/tone.ogg", 1, 22050, 11025);
    }
    // The manager is built on a reference to the device, so the device must exist first and
    // outlive the manager.
    void Make(bool highQuality = true) {
        device = std::make_unique<CSoundDevice>(highQuality);
        sound = std::make_unique<CSoundManager>(*device);
    }
    // The clock at `ms` after `start`, then one frame of the channels.
    void UpdateAt(uint32_t start, uint32_t ms) {
        platform.Clock().Set(start + ms);
        sound->Update();
    }
    // Looks in the static slot before the stream slot; an empty channel gives false.
    bool Playing(int n) const {
        if (CStaticSound* s = sound->StaticSound(n)) return s->Buffer()->IsPlaying();
        if (CStreamSound* s = sound->StreamSound(n)) return s->Buffer()->IsPlaying();
        return false;
    }
    ~SoundChannelTest() override {
        // The manager goes before the device it refers to, which is the reverse of the order Make
        // builds them in.
        sound.reset();
        device.reset();
    }

    std::vector<uint8_t> tone;
    std::unique_ptr<CSoundDevice> device;
    std::unique_ptr<CSoundManager> sound;
};

// The same fade runs at three effect steps, so the curve is checked against three different end
// levels.
TEST_F(SoundChannelTest, FadeInIsSilentAtFirstAndReachesTheTargetAtItsEnd) {
    Make();
    for (int step : {100, 50, 75}) {
        sound->SetEffectVolume(step);
        // The group level is read before loading because a freshly loaded channel 10 takes the
        // effect group's level, and the fade-in must end there.
        const int32_t target = sound->GroupLevel(10);
        sound->LoadOgg(10, "se/tone.ogg");
        const uint32_t start = 5000;
        platform.Clock().Set(start);
        sound->PlayFadeIn(10, 1000, true);
        EXPECT_TRUE(Playing(10));
        // The channel is already at the -10000 floor straight after PlayFadeIn, before any Update.
        EXPECT_EQ(sound->ChannelVolume(10), -10000);
        for (uint32_t t : {0u, 1u, 6u, 12u}) {  // g = t * 80 / 1000 is at most 1 until 12.5 ms
            UpdateAt(start, t);
            EXPECT_EQ(sound->ChannelVolume(10), -10000) << t;
        }
        // At 13 ms g = 1.04, whose logarithm is just above zero, so the volume rises above the
        // floor for the first time.
        UpdateAt(start, 13);
        EXPECT_GT(sound->ChannelVolume(10), -10000);
        // Logarithmic: half-way it lacks only coefficient x ln 2 of the target.
        UpdateAt(start, 500);
        // The curve is -10000 + coefficient x ln g, with coefficient chosen so that g = 80 gives
        // the target. At 500 ms g = 40, and ln 40 = ln 80 - ln 2, which gives target - coefficient
        // x ln 2.
        const double coefficient = (target + 10000) / std::log(80.0);
        EXPECT_NEAR(sound->ChannelVolume(10), target - coefficient * std::log(2.0), 1.0);
        int32_t previous = -10000;
        // Sampling every 20 ms checks that the fade never falls back and never overshoots the
        // target before its end.
        for (uint32_t t = 20; t < 1000; t += 20) {
            UpdateAt(start, t);
            EXPECT_GE(sound->ChannelVolume(10), previous) << t;
            EXPECT_LE(sound->ChannelVolume(10), target) << t;
            previous = sound->ChannelVolume(10);
        }
        // While the fade-in runs FadeState is 1; it drops to 0 only at the frame that reaches the
        // full duration.
        EXPECT_EQ(sound->FadeState(10), 1);
        UpdateAt(start, 1000);
        EXPECT_EQ(sound->ChannelVolume(10), target) << step;
        EXPECT_EQ(sound->FadeState(10), 0);
        EXPECT_TRUE(Playing(10));
    }
}

TEST_F(SoundChannelTest, FadeOutFallsToSilenceAndStops) {
    Make();
    // Voice step 75 is the -500 that the fade-out starts from.
    sound->SetVoiceVolume(75);
    sound->LoadOgg(20, "se/tone.ogg");
    sound->Play(20, true);
    const uint32_t start = 100;
    platform.Clock().Set(start);
    sound->FadeOut(20, 800);
    EXPECT_TRUE(Playing(99));  // the silent sound plays once at the start of a fade-out
    UpdateAt(start, 0);
    EXPECT_EQ(sound->ChannelVolume(20), -500);
    UpdateAt(start, 400);
    // The fade-out runs the same curve on 80 - g: at 400 ms g = 40, giving -10000 + coefficient x
    // ln 40, that is -500 - coefficient x ln 2.
    const double coefficient = (-500 + 10000) / std::log(80.0);
    EXPECT_NEAR(sound->ChannelVolume(20), -500 - coefficient * std::log(2.0), 1.0);
    // Starts at 0, above any level the channel can have, so the first comparison always holds.
    int32_t previous = 0;
    for (uint32_t t = 10; t < 790; t += 10) {
        UpdateAt(start, t);
        EXPECT_LE(sound->ChannelVolume(20), previous) << t;
        EXPECT_GT(sound->ChannelVolume(20), -10000) << t;
        previous = sound->ChannelVolume(20);
        // ASSERT ends the test at the first frame where the channel stopped before the curve
        // reached silence.
        ASSERT_TRUE(Playing(20)) << t;
    }
    // At 79/80 of the duration g reaches 1, whose logarithm is 0: the curve is at silence.
    UpdateAt(start, 790);
    EXPECT_EQ(sound->ChannelVolume(20), -10000);
    EXPECT_FALSE(Playing(20));
    EXPECT_EQ(sound->FadeState(20), 0);
}

// A zero duration still waits for one Update. Channel 30 is an effect channel at the default
// effect level, so it ends at 0.
TEST_F(SoundChannelTest, FadesOfNoDurationEndAtTheNextFrame) {
    Make();
    sound->LoadOgg(30, "se/tone.ogg");
    sound->PlayFadeIn(30, 0, false);
    sound->Update();
    EXPECT_EQ(sound->ChannelVolume(30), 0);
    EXPECT_EQ(sound->FadeState(30), 0);
    sound->FadeOut(30, 0);
    sound->Update();
    EXPECT_FALSE(Playing(30));
    EXPECT_EQ(sound->FadeState(30), 0);
}

// The channels sit on the group borders: below 10 is music, 10-19 and 30 up are effects, 20-29 is
// voice.
TEST_F(SoundChannelTest, GroupStepsSetTheirChannelsAtOnce) {
    Make();
    WriteOgg("bgm/m.ogg", 2, 22050, 4000);
    const int channels[] = {1, 9, 10, 19, 20, 29, 30, 98};
    for (int n : channels) sound->LoadOgg(n, n < 10 ? "bgm/m.ogg" : "se/tone.ogg");
    struct Step {
        int step;
        int32_t level;
    };
    // Steps 25, 50 and 75 map to -2300, -1000 and -500, and 0 maps to silence. As the table pins,
    // 33 also gives silence while -1 gives full level.
    const Step steps[] = {{25, -2300}, {0, -10000}, {33, -10000}, {75, -500}, {50, -1000}, {100, 0}, {-1, 0}};
    for (const Step& s : steps) {
        // The new level reaches every loaded effect channel at once, with no Update; the other
        // groups stay at 0.
        sound->SetEffectVolume(s.step);
        for (int n : channels) {
            const bool effect = (n >= 10 && n <= 19) || n >= 30;
            EXPECT_EQ(sound->ChannelVolume(n), effect ? s.level : 0) << "step " << s.step << " channel " << n;
        }
    }
    sound->SetMusicVolume(25);
    sound->SetVoiceVolume(50);
    for (int n : channels) {
        // After the last effect step (-1, level 0), music at 25 is -2300, voice at 50 is -1000,
        // and effects stay at 0.
        const int32_t want = n < 10 ? -2300 : (n >= 20 && n <= 29 ? -1000 : 0);
        EXPECT_EQ(sound->ChannelVolume(n), want) << n;
    }
    // A channel loaded later takes its group's level.
    sound->LoadOgg(25, "se/tone.ogg");
    EXPECT_EQ(sound->ChannelVolume(25), -1000);
}

// Channel 0 is filled as a stream with a real duration, yet no play command starts its thread or
// its buffer.
TEST_F(SoundChannelTest, ChannelZeroLoadsButNeverPlays) {
    Make();
    WriteOgg("bgm/m.ogg", 2, 44100, 8000);
    sound->LoadOgg(0, "bgm/m.ogg");
    ASSERT_TRUE(sound->StreamSound(0));
    EXPECT_GT(sound->GetDuration(0), 0u);
    sound->Play(0, true);
    sound->Resume(0, true);
    sound->PlayFadeIn(0, 100, true);
    EXPECT_FALSE(Playing(0));
    EXPECT_EQ(sound->StreamSound(0)->ThreadStarts(), 0u);
    Run(200);
    EXPECT_FALSE(Playing(0));
}

TEST_F(SoundChannelTest, StopPlaysTheSilentSoundUntilEverythingIsReleased) {
    Make();
    // Channel 99 exists straight after construction, before anything is loaded.
    ASSERT_TRUE(sound->StaticSound(99));
    sound->LoadOgg(10, "se/tone.ogg");
    sound->Play(10, false);
    EXPECT_TRUE(Playing(10));
    EXPECT_FALSE(Playing(99));
    sound->Stop(10);
    EXPECT_FALSE(Playing(10));
    EXPECT_TRUE(Playing(99));
    // ReleaseAll frees channel 99 as well, and a later Stop does not bring it back. That is why
    // the count after the next load is 1, for channel 10 alone.
    sound->ReleaseAll();
    EXPECT_FALSE(sound->IsLoaded(99));
    EXPECT_EQ(audio.BufferCount(), 0u);
    sound->LoadOgg(10, "se/tone.ogg");
    sound->Play(10, false);
    sound->Stop(10);
    EXPECT_FALSE(sound->IsLoaded(99));
    EXPECT_EQ(audio.BufferCount(), 1u);
    sound->Release(10);
    EXPECT_EQ(audio.BufferCount(), 0u);
}

// A static channel holds the whole decoding in one buffer, the same size as the samples the
// fixture wrote.
TEST_F(SoundChannelTest, StaticSoundsHoldTheWholeDecodingAndResume) {
    Make();
    sound->LoadOgg(40, "se/tone.ogg");
    CStaticSound* s = sound->StaticSound(40);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Description().flags, 0x8Au);
    EXPECT_EQ(s->Buffer()->Size(), tone.size());
    EXPECT_EQ(sound->GetDuration(40), 500u);  // 11025 frames at 22050 Hz
    audio.StartCapture();
    sound->Play(40, false);
    Run(1000);
    // 22050 Hz mono doubled to 44100 stereo: every even output frame is a source frame.
    const auto& out = audio.Captured();
    // Sampling every 97th source sample is enough to catch a shift or a wrong rate. Source sample
    // i lands on output samples 4i and 4i+1, the left and right of the first of its two stereo
    // frames.
    for (size_t i = 0; i + 1 < tone.size() / 2; i += 97) {
        int16_t src;
        std::memcpy(&src, tone.data() + 2 * i, 2);
        ASSERT_EQ(out[4 * i], src) << i;
        ASSERT_EQ(out[4 * i + 1], src) << i;
    }
    EXPECT_FALSE(Playing(40));  // a one-shot ends by itself
    sound->Play(40, true);
    Run(100);
    // Stop keeps the position, Resume continues from it, and Play rewinds to 0.
    const uint32_t at = s->Buffer()->Position();
    EXPECT_GT(at, 0u);
    sound->Stop(40);
    sound->Resume(40, true);
    EXPECT_EQ(s->Buffer()->Position(), at);
    EXPECT_EQ(sound->ChannelVolume(40), 0);  // the stop's silence is lifted again
    sound->Play(40, true);
    EXPECT_EQ(s->Buffer()->Position(), 0u);
}

// Loading a missing file into a filled channel empties it. Every command on an empty channel then
// does nothing and reports duration 0.
TEST_F(SoundChannelTest, MissingFilesLeaveTheChannelEmpty) {
    Make();
    sound->LoadOgg(10, "se/tone.ogg");
    sound->LoadOgg(10, "se/none.ogg");
    sound->LoadWave(11, "se/none.wav");
    sound->LoadOgg(3, "bgm/none.ogg");
    for (int n : {10, 11, 3}) {
        EXPECT_FALSE(sound->IsLoaded(n)) << n;
        sound->Play(n, true);
        sound->PlayFadeIn(n, 100, true);
        sound->FadeOut(n, 100);
        sound->Update();
        EXPECT_EQ(sound->GetDuration(n), 0u);
    }
    // -1, 100 and 1000 lie outside the channels and are ignored, while 99 is a valid channel.
    for (int n : {-1, 100, 1000}) {  // outside the channels: ignored
        sound->LoadOgg(n, "se/tone.ogg");
        sound->Play(n, true);
        sound->Release(n);
        EXPECT_EQ(sound->FadeState(n), 0);
    }
    EXPECT_EQ(audio.BufferCount(), 1u);  // channel 99 only
}

// Without an audio device, one message box appears at construction and no later call adds another.
// No channel loads, not even 99.
TEST_F(SoundChannelTest, NoDeviceShowsItsMessageAndStaysSilent) {
    platform.SetAudio(nullptr);
    Make();
    ASSERT_EQ(platform.MessageBoxes().size(), 1u);
    EXPECT_EQ(platform.MessageBoxes()[0].caption, "エラー");
    EXPECT_EQ(platform.MessageBoxes()[0].text,
              "サウンドドライバの取得に失敗しました。\n今後、音声はでません。");
    EXPECT_FALSE(device->Available());
    sound->LoadOgg(10, "se/tone.ogg");
    sound->LoadOgg(1, "se/tone.ogg");
    sound->Play(10, true);
    sound->PlayFadeIn(1, 100, true);
    sound->Update();
    sound->Stop(10);
    EXPECT_FALSE(sound->IsLoaded(10));
    EXPECT_FALSE(sound->IsLoaded(1));
    EXPECT_FALSE(sound->IsLoaded(99));
    EXPECT_EQ(platform.MessageBoxes().size(), 1u);
}

// The primary format is active only while a high-quality device exists; destroying it turns the
// format off, and a low-quality device never asks for it.
TEST_F(SoundChannelTest, HighQualityAsksForThePrimaryFormat) {
    Make(true);
    EXPECT_TRUE(audio.PrimaryActive());
    sound.reset();
    device.reset();
    EXPECT_FALSE(audio.PrimaryActive());
    Make(false);
    EXPECT_FALSE(audio.PrimaryActive());
}

TEST_F(SoundChannelTest, RefusedPrimaryOrBufferIsFatal) {
    // The threadsafe style runs each block in a fresh child process, so every block builds its own
    // device. SetLog(stderr) makes the fatal message reach the matcher, which expects exit code
    // 255.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform.SetLog(stderr);
            audio.SetPrimaryFails(true);
            CSoundDevice d(true);
        },
        ::testing::ExitedWithCode(255), "プライマリサウンドバッファの作成に失敗しました。");
    // A refused buffer is fatal for a static channel (10) and for a stream channel (5) alike.
    EXPECT_EXIT(
        {
            platform.SetLog(stderr);
            Make();
            audio.SetCreateFails(true);
            sound->LoadOgg(10, "se/tone.ogg");
        },
        ::testing::ExitedWithCode(255), "サウンドバッファの作成失敗");
    EXPECT_EXIT(
        {
            platform.SetLog(stderr);
            Make();
            audio.SetCreateFails(true);
            sound->LoadOgg(5, "se/tone.ogg");
        },
        ::testing::ExitedWithCode(255), "サウンドバッファの作成失敗");
}

// The stream tests share the channel fixture unchanged.
class SoundStreamTest : public SoundChannelTest {};

TEST_F(SoundStreamTest, StoppingEndsTheThreadAndPlayingStartsANewOne) {
    Make();
    WriteOgg("bgm/m.ogg", 2, 44100, 30000);
    sound->LoadOgg(1, "bgm/m.ogg");
    CStreamSound* s = sound->StreamSound(1);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Description().flags, 0x188u);
    // The ring is 176400 bytes per second (44100 Hz, 16-bit stereo) times two, that is two
    // seconds.
    EXPECT_EQ(s->Buffer()->Size(), 2u * 176400);
    EXPECT_FALSE(s->ThreadRunning());
    sound->Play(1, false);
    EXPECT_TRUE(s->ThreadRunning());
    EXPECT_TRUE(s->Buffer()->IsLooping());  // streams always loop
    // ThreadStarts counts every start: 1 here, 2 after the play that follows the stop, 3 after the
    // resume while playing.
    EXPECT_EQ(s->ThreadStarts(), 1u);
    Run(700);
    sound->Stop(1);
    // The thread ends asynchronously, so the test waits in real time rather than checking at once.
    EXPECT_TRUE(WaitFor([s] { return !s->ThreadRunning(); }));
    sound->Play(1, true);
    EXPECT_EQ(s->ThreadStarts(), 2u);
    EXPECT_TRUE(s->ThreadRunning());
    Run(300);
    sound->Resume(1, true);  // played again while playing: the old thread is ended first
    EXPECT_EQ(s->ThreadStarts(), 3u);
    Run(300);
    sound->Release(1);
    EXPECT_FALSE(sound->IsLoaded(1));
}

TEST_F(SoundStreamTest, LoopedMusicIsTheWholeFileAgainAndAgainWithoutAGap) {
    Make();
    const auto reference = WriteOgg("bgm/loop.ogg", 2, 44100, 57331);
    sound->LoadOgg(2, "bgm/loop.ogg");
    // 57331 frames at 44100 Hz is 1300.02 ms, and GetDuration reports 1300.
    EXPECT_EQ(sound->GetDuration(2), 1300u);
    audio.StartCapture();
    sound->Play(2, true);
    Run(4000);
    const auto& out = audio.Captured();
    // Four seconds of capture is 4 x 88200 samples, that is 2 x 176400.
    ASSERT_EQ(out.size(), 2u * 176400);
    const size_t quarter = 88200 / 2;  // samples of the silent first half second
    for (size_t i = 0; i < quarter; ++i) ASSERT_EQ(out[i], 0) << i;
    const size_t samples = reference.size() / 2;
    // After the silent quarter, sample i is reference sample (i - quarter) mod samples, which
    // checks that each wrap follows on without a gap.
    for (size_t i = quarter; i < out.size(); ++i) {
        int16_t want;
        std::memcpy(&want, reference.data() + 2 * ((i - quarter) % samples), 2);
        ASSERT_EQ(out[i], want) << "sample " << i - quarter << " of the music";
    }
}

TEST_F(SoundStreamTest, WaveStreamShorterThanAQuarterRepeats) {
    Make();
    std::vector<uint8_t> data(8820 * 4);  // 0.2 s of 16-bit stereo
    // The bytes carry no tone, so no shifted copy of the data could match by chance.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>((i * 13) ^ (i >> 7));
    WriteFileBytes("bgm/w.wav", MakeWave(2, 44100, 16, data));
    sound->LoadWave(3, "bgm/w.wav");
    ASSERT_TRUE(sound->StreamSound(3));
    // A wave stream reports duration 0.
    EXPECT_EQ(sound->GetDuration(3), 0u);
    audio.StartCapture();
    sound->Play(3, true);
    Run(3000);
    const auto& out = audio.Captured();
    const size_t q = 88200;  // bytes of a quarter
    // The priming counts as an eighth of a second copied: the music proper starts that far in.
    const size_t first = (352800 / 16) % data.size();
    // Captured holds 16-bit samples, so the byte count is twice their number.
    std::vector<uint8_t> bytes(out.size() * 2);
    std::memcpy(bytes.data(), out.data(), bytes.size());
    for (size_t i = 0; i < q; ++i) ASSERT_EQ(bytes[i], 0) << i;
    for (size_t i = q; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], data[(first + i - q) % data.size()]) << i;
}

// Music played again while it plays (the repeats of "#play ... num") starts over from its beginning at
// once: the samples after the restart are the sound's own from its first one, with no silence between.
// Played again after a stop it starts from its beginning as well, after the silent first quarter.
TEST_F(SoundStreamTest, PlayedAgainTheMusicStartsOverFromItsBeginning) {
    Make();
    // 1.3 s of Ogg Vorbis, and 0.7 s of wave bytes that are no tone (so that no shift matches by chance).
    const auto ogg = WriteOgg("bgm/r.ogg", 2, 44100, 57331);
    // The wave buffer holds 30870 stereo frames of 4 bytes each, 0.7 s at 44100 Hz.
    std::vector<uint8_t> wave(30870 * 4);
    for (size_t i = 0; i < wave.size(); ++i) wave[i] = static_cast<uint8_t>((i * 29) ^ (i >> 9));
    WriteFileBytes("bgm/r.wav", MakeWave(2, 44100, 16, wave));
    struct Case {
        const char* name;
        bool ogg;
        const std::vector<uint8_t>& bytes;
        bool stopFirst;
        size_t first;  // the byte of the sound heard first
    } cases[] = {
        {"ogg, again while playing", true, ogg, false, 0},
        {"wave, again while playing", false, wave, false, 0},
        {"ogg, again after a stop", true, ogg, true, 0},
        // A wave stream's priming counts as an eighth of a second copied, as at its first play.
        {"wave, again after a stop", false, wave, true, 352800 / 16},
    };
    const size_t quarterBytes = 88200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.ogg)
            sound->LoadOgg(1, "bgm/r.ogg");
        else
            sound->LoadWave(1, "bgm/r.wav");
        ASSERT_TRUE(sound->StreamSound(1));
        sound->Play(1, true);
        // 1700 ms passes the two-second ring's first wrap as well as the 1.3 s Ogg's first round.
        Run(1700);  // past the first wrap of the ring and into the sound's second round
        if (c.stopFirst) {
            sound->Stop(1);
            Run(100);
        }
        audio.StartCapture();
        sound->Play(1, false);
        Run(3000);
        const auto& out = audio.Captured();
        // 132300 samples is 1.5 s of stereo, more than a full round of either sound.
        ASSERT_GE(out.size(), 2u * 132300);
        std::vector<uint8_t> got(out.size() * 2);
        std::memcpy(got.data(), out.data(), got.size());
        // Only a restart after a stop starts with the silent first quarter, 88200 bytes.
        const size_t lead = c.stopFirst ? quarterBytes : 0;  // the silent first quarter after a stop
        for (size_t i = 0; i < lead; ++i) ASSERT_EQ(got[i], 0) << "byte " << i;
        size_t zeroRun = 0, longest = 0;
        for (size_t i = lead; i < got.size(); ++i) {
            ASSERT_EQ(got[i], c.bytes[(c.first + i - lead) % c.bytes.size()]) << "byte " << i - lead;
            // The longest run of zero bytes must stay under 64, so a silent hole cannot hide where
            // the sound's own bytes happen to be zero.
            zeroRun = got[i] == 0 ? zeroRun + 1 : 0;
            longest = std::max(longest, zeroRun);
        }
        EXPECT_LT(longest, 64u) << "no gap after the restart";
        sound->Release(1);
    }
}

// After every buffer is lost, the stream restores its buffer and refills it. More than half the
// captured samples being nonzero shows that it plays music rather than silence.
TEST_F(SoundStreamTest, LostBufferIsRestoredAndRefilled) {
    Make();
    WriteOgg("bgm/m.ogg", 1, 22050, 44100);
    sound->LoadOgg(4, "bgm/m.ogg");
    sound->Play(4, true);
    Run(1100);
    audio.LoseAllBuffers();
    Run(1500);
    CStreamSound* s = sound->StreamSound(4);
    EXPECT_FALSE(s->Buffer()->IsLost());
    audio.StartCapture();
    Run(500);
    size_t loud = 0;
    for (int16_t v : audio.Captured()) loud += v != 0;
    EXPECT_GT(loud, audio.Captured().size() / 2);
}
