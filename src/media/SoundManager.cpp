/*
 * Holds numbered sound channels. Those below kStreams are streamed; the rest are static, decoded
 * fully from an Ogg or wave source. Channel numbers map to music, effect and voice groups, and a
 * group's level is applied on load and play. Each channel has a fade state: PlayFadeIn and FadeOut
 * set it, and Update advances it along a logarithmic curve each time it is called. Stop and
 * FadeOut play the mute channel.
 */
#include "media/SoundManager.h"

#include <cmath>

#include "base/System.h"
#include "media/SoundDevice.h"
#include "media/SoundStatic.h"
#include "media/SoundStream.h"
#include "platform/audio/Audio.h"
#include "resources/EngineFiles.h"
#include "resources/OggSource.h"
#include "resources/WaveSource.h"

namespace {

enum EGroup { kNone = -1, kMusic = 0, kEffects = 1, kVoice = 2 };

bool Valid(int n) {
    return n >= 0 && n < CSoundManager::kChannels;
}

}  // namespace

CSoundManager::CSoundManager(CSoundDevice& device) : m_Device(device) {
    // The mute channel is loaded first so that Stop and FadeOut always have the silent sound to
    // play.
    LoadOgg(kMuteChannel, kMuteFile);
}

CSoundManager::~CSoundManager() {
    ReleaseAll();
}

// Order matters: 20-29 is tested before 10-99, so 25 is voice while 15 is effects and 5 is music;
// 0 and numbers from 100 up have no group.
int CSoundManager::GroupOf(int n) const {
    if (n >= 1 && n <= 9) return kMusic;
    if (n >= 20 && n <= 29) return kVoice;
    if (n >= 10 && n <= 99) return kEffects;
    return kNone;
}

int32_t CSoundManager::GroupLevel(int n) const {
    const int group = GroupOf(n);
    return group == kNone ? 0 : m_Levels[group];
}

CStaticSound* CSoundManager::StaticSound(int n) const {
    // Static channels start at kStreams; lower numbers give null here, and StreamSound covers
    // them.
    return n >= kStreams && n < kChannels ? m_Static[n].get() : nullptr;
}

CStreamSound* CSoundManager::StreamSound(int n) const {
    return n >= 0 && n < kStreams ? m_Streams[n].get() : nullptr;
}

int CSoundManager::FadeState(int n) const {
    return Valid(n) ? m_Fades[n].state : 0;
}

int32_t CSoundManager::ChannelVolume(int n) const {
    CAudioBuffer* buffer = nullptr;
    if (CStreamSound* s = StreamSound(n)) buffer = s->Buffer();
    if (CStaticSound* s = StaticSound(n)) buffer = s->Buffer();
    // A channel with no sound loaded reports the minimum volume.
    return buffer ? buffer->Volume() : kAudioVolumeMin;
}

void CSoundManager::SetVolume(int n, int32_t volume) {
    if (CStreamSound* s = StreamSound(n)) s->SetVolume(volume);
    if (CStaticSound* s = StaticSound(n)) s->SetVolume(volume);
}

void CSoundManager::ApplyGroupLevel(int n) {
    // A channel without a group keeps whatever volume its buffer already has.
    if (GroupOf(n) != kNone) SetVolume(n, GroupLevel(n));
}

void CSoundManager::Load(int n, const std::string& path, bool ogg) {
    if (!Valid(n)) return;
    if (n < kStreams) {
        m_Device.ReleaseStream(m_Streams[n]);
        m_Streams[n] = m_Device.CreateStream(path, ogg ? CStreamSound::kOgg : CStreamSound::kWave);
    } else {
        m_Device.ReleaseStatic(m_Static[n]);
        std::unique_ptr<CSoundSource> source;
        if (ogg)
            source = std::make_unique<COggSource>();
        else
            source = std::make_unique<CWaveSource>();
        // A file that is in neither data root leaves the channel empty.
        if (source->Load(path)) m_Static[n] = m_Device.CreateStatic(*source);
        // The source is closed whether or not loading succeeded, after the static sound has been
        // made from it.
        source->Close();
    }
    // Loading cancels any fade left on the channel.
    m_Fades[n].state = 0;
    ApplyGroupLevel(n);
}

void CSoundManager::LoadOgg(int n, const std::string& path) {
    Load(n, path, true);
}

void CSoundManager::LoadWave(int n, const std::string& path) {
    Load(n, path, false);
}

void CSoundManager::PlayMute() {
    Play(kMuteChannel, false);
}

void CSoundManager::Release(int n) {
    if (!Valid(n)) return;
    Stop(n);
    if (n < kStreams)
        m_Device.ReleaseStream(m_Streams[n]);
    else
        m_Device.ReleaseStatic(m_Static[n]);
}

void CSoundManager::ReleaseAll() {
    for (int n = 0; n < kChannels; ++n) Release(n);
}

void CSoundManager::Play(int n, bool loop) {
    // Channel 0's volume step finds no sound of its own: it never plays.
    if (!Valid(n) || n == 0) return;
    ApplyGroupLevel(n);
    if (CStreamSound* s = StreamSound(n)) s->Play();
    if (CStaticSound* s = StaticSound(n)) s->Play(loop);
}

void CSoundManager::Resume(int n, bool loop) {
    if (!Valid(n) || n == 0) return;
    ApplyGroupLevel(n);
    if (CStreamSound* s = StreamSound(n)) s->Resume();
    if (CStaticSound* s = StaticSound(n)) s->Resume(loop);
}

void CSoundManager::StopSound(int n) {
    if (CStreamSound* s = StreamSound(n)) s->Stop();
    if (CStaticSound* s = StaticSound(n)) s->Stop();
}

void CSoundManager::Stop(int n) {
    if (!Valid(n)) return;
    StopSound(n);
    PlayMute();
}

void CSoundManager::PlayFadeIn(int n, uint32_t durationMs, bool loop) {
    if (!Valid(n) || n == 0 || !IsLoaded(n)) return;
    CFade& f = m_Fades[n];
    f.state = 1;
    f.start = f.last = TimeGetTime();
    f.target = GroupLevel(n);
    f.from = kAudioVolumeMin;
    // The level is min + coefficient * ln(g) with g running up to 80, so dividing by ln 80 makes g
    // = 80 land exactly on the target.
    f.coefficient = (f.target - kAudioVolumeMin) / std::log(80.0);
    f.duration = durationMs;
    SetVolume(n, kAudioVolumeMin);
    // Played at the fade's first level, not at the group's.
    if (CStreamSound* s = StreamSound(n)) s->Play();
    if (CStaticSound* s = StaticSound(n)) s->Play(loop);
}

void CSoundManager::FadeOut(int n, uint32_t durationMs) {
    if (!Valid(n) || !IsLoaded(n)) return;
    CFade& f = m_Fades[n];
    f.state = 2;
    f.start = f.last = TimeGetTime();
    f.target = kAudioVolumeMin;
    f.from = GroupLevel(n);
    f.coefficient = (GroupLevel(n) - kAudioVolumeMin) / std::log(80.0);
    f.duration = durationMs;
    PlayMute();
}

void CSoundManager::Update() {
    const uint32_t now = TimeGetTime();
    for (int n = 0; n < kChannels; ++n) {
        CFade& f = m_Fades[n];
        if (f.state == 0 || !IsLoaded(n)) continue;
        f.last = now;
        // Unsigned subtraction gives the right elapsed time even when the millisecond timer wraps.
        const uint32_t t = now - f.start;
        int32_t level = kAudioVolumeMin;
        bool ended = false;
        if (f.state == 1) {
            // At the full duration the curve is at the target; computing it there could round below.
            const double g = f.duration ? t * 80.0 / f.duration : 80.0;
            // With a duration of 1000 and t = 500, g = 40 and the level sits ln 40 / ln 80, about
            // 0.84, of the way from min to the target. While g <= 1 (the first 1/80 of the
            // duration), the level stays at min. A zero duration reaches the target on the first
            // Update.
            if (t >= f.duration) {
                level = f.target;
                ended = true;
            } else if (g > 1.0) {
                level = kAudioVolumeMin + static_cast<int32_t>(std::trunc(f.coefficient * std::log(g)));
                if (level >= f.target) {
                    level = f.target;
                    ended = true;
                }
            }
            SetVolume(n, level);
            if (ended) f.state = 0;
        } else {
            // g falls from 80 to 0. With a duration of 800 and t = 400, g = 40, about 0.84 of the
            // starting range above min. Once g drops to 1 or below, the log is no longer positive,
            // and the fade ends with the sound stopped.
            const double g = f.duration ? 80.0 - t * 80.0 / f.duration : 0.0;
            if (g > 0.0) {
                level = kAudioVolumeMin + static_cast<int32_t>(std::trunc(f.coefficient * std::log(g)));
                if (level <= kAudioVolumeMin) {
                    level = kAudioVolumeMin;
                    ended = true;
                }
            } else {
                ended = true;
            }
            SetVolume(n, level);
            if (ended) {
                f.state = 0;
                StopSound(n);
            }
        }
    }
}

// Only steps 0, 25, 50, 75 and 100 map to a level. Any other step, such as 30, keeps the current
// one.
int32_t CSoundManager::LevelOfStep(int step, int32_t current) {
    switch (step) {
        case 0:
            return -10000;
        case 25:
            return -2300;
        case 50:
            return -1000;
        case 75:
            return -500;
        case 100:
            return 0;
        default:
            return current;
    }
}

void CSoundManager::ApplyGroup(int group) {
    // A channel that is fading gets its fade level back on the next Update, which sets the volume
    // on every step.
    if (group < kMusic || group > kVoice) return;
    for (int n = 0; n < kChannels; ++n)
        if (GroupOf(n) == group) SetVolume(n, m_Levels[group]);
}

void CSoundManager::SetMusicVolume(int step) {
    m_Levels[kMusic] = LevelOfStep(step, m_Levels[kMusic]);
    ApplyGroup(kMusic);
}

void CSoundManager::SetEffectVolume(int step) {
    m_Levels[kEffects] = LevelOfStep(step, m_Levels[kEffects]);
    ApplyGroup(kEffects);
}

void CSoundManager::SetVoiceVolume(int step) {
    m_Levels[kVoice] = LevelOfStep(step, m_Levels[kVoice]);
    ApplyGroup(kVoice);
}

// An empty channel or an out-of-range number reports a duration of 0.
uint32_t CSoundManager::GetDuration(int n) const {
    if (CStreamSound* s = StreamSound(n)) return s->GetDurationMs();
    if (CStaticSound* s = StaticSound(n)) return s->GetDurationMs();
    return 0;
}

// Lists the mute file among the engine's files, with its description.
void SoundManagerFiles(CEngineFiles& out) {
    out.push_back({CSoundManager::kMuteFile, "the sound channels' silent sound"});
}
