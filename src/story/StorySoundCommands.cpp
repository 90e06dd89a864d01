// The sound and effect commands of the story scene: music, sound effects and voices on the sound
// channels, the repeat table of "#play ... num", the screen effects, the colour modes and the letterbox.
#include <cstring>
#include <string>

#include "base/Encoding.h"
#include "base/System.h"
#include "media/LayerTable.h"
#include "media/SoundManager.h"
#include "shell/Application.h"
#include "story/GameState.h"
#include "story/StoryScene.h"

namespace {

// Scripts name the music channels 4-9; they play on 84-89, which nothing records.
constexpr int kRemapFirst = 4;
constexpr int kRemapLast = 9;
constexpr int kRemapOffset = 80;
// Channels whose sound is recorded for a restore, and the voice channels.
constexpr int kRecordedFirst = 1;
constexpr int kRecordedLast = 10;
constexpr int kVoiceFirst = 21;
constexpr int kVoiceLast = 30;
constexpr int kVoiceChannel = 21;  // the voice of #voice
constexpr int kDefaultVoiceLength = 1000;

// The white flash and the letterbox pauses.
constexpr int kWaveEffect = 31;
constexpr int kCinemaInEffect = 4;
constexpr int kCinemaOutEffect = 10;
constexpr int kCinemaInEffectMs = 4500;
constexpr int kCinemaOutEffectMs = 6000;
constexpr uint32_t kCinemaInPauseMs = 10500;
constexpr uint32_t kCinemaOutPauseMs = 6000;

uint32_t Milliseconds(int32_t n) {
    return n < 0 ? 0u : static_cast<uint32_t>(n);
}

}  // namespace

// #play channel file [mode] ["fade" or count] [time]
void CStoryScene::CmdPlay(const CScriptLine& line) {
    int channel = ScriptNumber(line[1]);
    if (!ValidChannel(channel, line)) return;
    const std::string file = line[2];
    const bool fade = std::strcmp(line[4], "fade") == 0;
    // 1.
    bool loop = false;
    bool repeat = false;
    if (std::strcmp(line[3], "loop") == 0)
        loop = true;
    else if (std::strcmp(line[3], "num") == 0)
        repeat = true;
    // 2.
    if (channel >= kRemapFirst && channel <= kRemapLast) {
        channel += kRemapOffset;
        loop = true;
        repeat = false;
    }
    m_Repeats[channel].on = repeat;
    // 3.
    m_App->LoadSound(channel, file);
    if (fade)
        m_App->PlaySound(channel, loop, 1, Milliseconds(ScriptNumber(line[5])));
    else
        m_App->PlaySound(channel, loop, 0, 0);
    // 4. Recorded so that a loaded game plays it again, and in the music catalogue.
    if (channel >= kRecordedFirst && channel <= kRecordedLast) {
        RecordMusic(file.c_str());
        m_State->channelLooping[channel] = 1;
        GameState::CopyField(m_State->channelFile[channel], file.c_str());
    }
    // 5. A voice channel ties the sound to the coming message as #voice does.
    const uint32_t length = m_App->Sound() ? m_App->Sound()->GetDuration(channel) : 0;
    if (channel >= kVoiceFirst && channel <= kVoiceLast) {
        voiceChannel = channel;
        voiceForText = true;
        voiceCountdown = 2;
        GameState::CopyField(voiceFile, file.c_str());
        voiceLength = static_cast<int>(length);
    } else {
        voiceForText = false;
        voiceLength = kDefaultVoiceLength;
    }
    // 6. The count shares operand 5 with the fade time when the sound fades in.
    if (repeat) {
        CRepeat& r = m_Repeats[channel];
        // Any count below 2 plays the sound twice, as 1 does; so the lowest number cannot wrap.
        const int32_t count = ScriptNumber(fade ? line[5] : line[4]);
        r.remaining = count < 1 ? 0 : count - 1;
        r.interval = length;
        r.lastStart = TimeGetTime();
    }
}

// Every frame: a repeating sound starts again once its length has passed. A count of n >= 2 plays it
// n times in all; a count of 1 or less plays it twice.
void CStoryScene::RunRepeats() {
    const uint32_t now = TimeGetTime();
    for (int n = 0; n < kSoundChannels; ++n) {
        CRepeat& r = m_Repeats[n];
        if (!r.on || now - r.lastStart < r.interval) continue;
        if (r.remaining <= 0) r.on = false;
        m_App->PlaySound(n, false, 0, 0);
        r.lastStart = now;
        const int32_t old = r.remaining;
        r.remaining = old - 1;
        if (old <= 1) r.on = false;
    }
}

void CStoryScene::CmdVoice(const CScriptLine& line) {
    const std::string path = std::string("voice/") + line[1];
    m_App->LoadSound(kVoiceChannel, path);
    m_App->PlaySound(kVoiceChannel, false, 0, 0);
    voiceForText = true;
    voiceChannel = kVoiceChannel;
    voiceCountdown = 2;
    GameState::CopyField(voiceFile, path.c_str());
    voiceLength = m_App->Sound() ? static_cast<int>(m_App->Sound()->GetDuration(kVoiceChannel)) : 0;
}

// #stop channel [fade] [time]
void CStoryScene::CmdStop(const CScriptLine& line) {
    int channel = ScriptNumber(line[1]);
    if (!ValidChannel(channel, line)) return;
    if (channel >= kRemapFirst && channel <= kRemapLast) channel += kRemapOffset;
    m_Repeats[channel].on = false;
    if (channel >= kRecordedFirst && channel <= kRecordedLast) m_State->channelLooping[channel] = 0;
    if (std::strcmp(line[2], "fade") == 0)
        m_App->StopSound(channel, 1, Milliseconds(ScriptNumber(line[3])));
    else
        m_App->StopSound(channel, 0, 0);  // the quick fade of a stop
}

void CStoryScene::CmdFlash() {
    m_App->FlashWhite();
}

// The script language keeps the word; the screen does not move.
void CStoryScene::CmdShake() {}

// #wave time: the ripple of transition type 20, with its pause.
void CStoryScene::CmdWave(const CScriptLine& line) {
    const uint32_t time = DurationOperand(line[1]);
    CLayerTable* layers = m_App->Layers();
    const bool started = layers && layers->StartTransition(kWaveEffect, static_cast<int>(time));
    if (m_App->effectsAllowed && started && !m_App->skipMode) StartWait(time);
}

// An immediate redraw (transition type 0, 0 ms) ends whatever effect runs; its pause of 0 ms follows
// the rule of the transitions (a cut never pauses).
void CStoryScene::CmdEndeffect() {
    CLayerTable* layers = m_App->Layers();
    const bool started = layers && layers->StartTransition(1, 0);
    if (m_App->effectsAllowed && started && !m_App->skipMode) StartWait(0);
}

void CStoryScene::CmdColourMode(int mode) {
    if (CLayerTable* layers = m_App->Layers()) layers->SetColourMode(mode);
}

// The letterbox: bars close in (or open) while the menu items that would leave the scene and the
// conversation bar are held back until the pause ends (Update). While skipping there is no pause, so
// they stay held until a later pause ends or the scene is made again.
void CStoryScene::CmdCinema(bool in) {
    StopVoiceUnlessKept();
    m_State->windowName[0] = '\0';
    m_State->windowText[0] = '\0';
    // A save made during the letterbox resumes with the command itself.
    --m_State->scriptLine;
    if (CMainWindow* w = m_App->MainWindow()) {
        w->SetMenuEnabled(menu::kSave, false);
        w->SetMenuEnabled(menu::kLoad, false);
        w->SetMenuEnabled(menu::kSkipToChoice, false);
        w->SetMenuEnabled(menu::kSetup, false);
    }
    m_App->barVisible = false;
    if (CLayerTable* layers = m_App->Layers())
        layers->StartTransition(in ? kCinemaInEffect : kCinemaOutEffect,
                                in ? kCinemaInEffectMs : kCinemaOutEffectMs);
    if (!m_App->skipMode) StartWait(in ? kCinemaInPauseMs : kCinemaOutPauseMs);
    letterboxPause = true;
}

// Called when a pause ends.
void CStoryScene::EndLetterbox() {
    if (!letterboxPause) return;
    letterboxPause = false;
    if (CMainWindow* w = m_App->MainWindow()) {
        w->SetMenuEnabled(menu::kSave, true);
        w->SetMenuEnabled(menu::kLoad, true);
        w->SetMenuEnabled(menu::kSkipToChoice, true);
        w->SetMenuEnabled(menu::kSetup, true);
    }
    m_App->barVisible = true;
}
