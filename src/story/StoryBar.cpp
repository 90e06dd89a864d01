// The conversation bar of the story scene: six small buttons at the right edge above the message window
// (skip, auto, voice replay, backlog back, backlog forward, menu), the skip condition (all text while Ctrl
// is held), the auto mode that turns a finished page by itself, and the test of the skip condition at
// the start of every step. The application draws the bar and keeps each button's frame; the scene decides
// the frames and what a click does.
#include "base/System.h"
#include "media/LayerTable.h"
#include "media/SoundManager.h"
#include "platform/Platform.h"
#include "shell/Application.h"
#include "shell/Config.h"
#include "shell/InputRouter.h"
#include "story/GameState.h"
#include "story/ReadMarks.h"
#include "story/StoryLayers.h"
#include "story/StoryScene.h"

namespace {

constexpr int kHoverChannel = 52;
constexpr int kClickChannel = 53;
// The skip conditions of the configuration.
constexpr int kSkipAll = 0;
constexpr int kSkipRead = 1;
constexpr int kSkipToChoice = 2;

}  // namespace

// Held Ctrl skips all text, read or not, whatever the player chose. Its condition 0 lives only here: the
// configuration keeps the player's own, which is what "confing.sav" gets whenever it is written.
int CStoryScene::SkipCondition() const {
    const CInputRouter* router = m_App->InputRouter();
    if (router && router->ctrlHeld) return kSkipAll;
    return m_App->GetConfig().Record().skipCondition;
}

void CStoryScene::InitBar() {
    m_App->LoadConversationBar(m_State && m_State->flags[gs::kFlagReplay]);
    m_App->barVisible = true;
}

void CStoryScene::ReleaseBar() {
    m_App->barVisible = false;
    m_App->ReleaseConversationBar();
}

bool CStoryScene::OnBarButton(int i, int x, int y) const {
    const CScreenButton& b = m_App->BarButton(i);
    if (!b.image || !m_App->barVisible) return false;
    return x >= b.dest.left && x <= b.dest.right && y >= b.dest.top && y < b.dest.bottom;
}

bool CStoryScene::VoiceAvailable() const {
    return m_App->useWindow2 ? backlogHasVoice : voiceForText;
}

// ---- hover

void CStoryScene::BarHover(int x, int y) {
    const bool menuOffered = !ZoomViewEngaged();
    int over = 0;
    for (int i = 0; i < CApplication::kBarButtons && !over; ++i)
        if ((i != kBarMenu || menuOffered) && OnBarButton(i, x, y)) over = i + 1;
    const bool entered = over != 0 && over != hoveredButton;
    if (entered) m_App->PlaySound(kHoverChannel, false, 0, 0);
    hoveredButton = over;

    const bool autoOn = m_App->GetConfig().Record().autoAdvance != 0;
    const bool voice = VoiceAvailable();
    for (int i = 0; i < CApplication::kBarButtons; ++i) {
        const bool inside = over == i + 1;
        const int frame = m_App->BarButton(i).frame;
        int next = frame;
        switch (i) {
            case kBarSkip:
                // Skipping (2) and unavailable (3) show through the hover.
                if (frame != kFrameOn && frame != kFrameUnavailable)
                    next = inside ? kFrameHovered : kFrameNormal;
                break;
            case kBarAuto:
                next = autoOn ? kFrameOn : inside ? kFrameHovered : kFrameNormal;
                break;
            case kBarVoice:
                if (!inside)
                    next = voice ? kFrameNormal : kFrameUnavailable;
                else if (entered)
                    next = voice ? kFrameHovered : kFrameUnavailable;
                break;
            case kBarBack:
                if (!inside)
                    next = (selectPending || m_App->skipMode) ? kFrameUnavailable : kFrameNormal;
                else if (entered)
                    next = kFrameHovered;
                break;
            case kBarForward:
                if (!inside)
                    next = m_App->useWindow2 ? kFrameNormal : kFrameUnavailable;
                else if (entered)
                    next = kFrameHovered;
                break;
            case kBarMenu:
                if (!inside)
                    next = kFrameNormal;
                else if (entered)
                    next = kFrameHovered;
                break;
            default:
                break;
        }
        if (next != frame) m_App->SetButtonFrame(i, next);
    }
    // The mouse on the skip or the auto button: a click there is not a click on the text.
    if (over == kBarSkip + 1 || over == kBarAuto + 1) m_App->clickAdvance = false;
}

// ---- clicks

void CStoryScene::BarClickUpper(int x, int y) {
    SkipButtonClick(x, y);
    if (OnBarButton(kBarAuto, x, y)) {
        m_App->clickAdvance = false;
        uint8_t& autoAdvance = m_App->GetConfig().Record().autoAdvance;
        autoAdvance = autoAdvance ? 0 : 1;
        m_App->SetButtonFrame(kBarAuto, autoAdvance ? kFrameOn : kFrameHovered);
        m_App->PlaySound(kClickChannel, false, 0, 0);
    }
    if (OnBarButton(kBarVoice, x, y)) ReplayVoice();
}

void CStoryScene::BarClickLower(int x, int y) {
    // 5. Reading back: not during a choice or skipping, and only with a message on screen.
    if (!selectPending && !m_App->skipMode && messageOpen && OnBarButton(kBarBack, x, y)) {
        m_App->clickAdvance = false;
        BacklogBack();
    }
    // 6. Reading forward, while the backlog is shown.
    if (m_App->useWindow2 && OnBarButton(kBarForward, x, y)) {
        m_App->clickAdvance = false;
        BacklogForward();
    }
    // 7. The menu, unless the zoom view is engaged.
    if (!ZoomViewEngaged()) MenuButtonClick(x, y);
}

void CStoryScene::SkipButtonClick(int x, int y) {
    // 1. Any click while the skip runs stops it.
    if (m_App->BarButton(kBarSkip).frame == kFrameOn) {
        m_App->StopSkip();
        return;
    }
    // 2.
    if (!OnBarButton(kBarSkip, x, y)) return;
    m_App->clickAdvance = false;
    const int condition = SkipCondition();
    // 3. The jump waits for an animated display or a staff-name sequence to finish.
    if ((trustAnimating || netaAnimating || prologueActive) && condition == kSkipToChoice) return;
    // 4.
    if (condition == kSkipToChoice) {
        if (!selectPending) SkipToNextChoice();
        m_App->PlaySound(kClickChannel, false, 0, 0);
        return;
    }
    // 5. Read text only: the next line must have been read before.
    if (condition == kSkipRead && !IsRead(m_State->scriptName, m_State->scriptLine + 1)) return;
    // 6.
    if (m_App->BarButton(kBarSkip).frame != kFrameUnavailable) {
        m_App->SetButtonFrame(kBarSkip, kFrameOn);
        m_App->StartSkip();
    }
    m_App->PlaySound(kClickChannel, false, 0, 0);
}

void CStoryScene::MenuButtonClick(int x, int y) {
    if (!OnBarButton(kBarMenu, x, y)) return;
    m_App->clickAdvance = false;
    if ((trustAnimating || netaAnimating || prologueActive) && SkipCondition() == kSkipToChoice) return;
    if (!m_State->flags[gs::kFlagReplay]) {
        m_App->OpenSystemMenu();
        m_App->PlaySound(kClickChannel, false, 0, 0);
        return;
    }
    // A scene replay goes back to its gallery, with nothing of the replay left in the record.
    LeaveReplay();
}

// Only a voice the bar offers is replayed (a stale one would belong to an older message).
void CStoryScene::ReplayVoice() {
    m_App->clickAdvance = false;
    if (!VoiceAvailable()) return;
    const char* file = voiceFile;
    if (m_App->useWindow2) {
        bool found = false;
        file = m_Backlog.Get(backlogIndex, found).voiceFile;
    }
    const int channel = CurrentVoiceChannel();
    m_App->LoadSound(channel, file);
    m_App->PlaySound(channel, false, 0, 0);
}

// ---- auto mode

void CStoryScene::RunAutoMode() {
    if (waitActive || m_App->useWindow2) return;
    const bool on = m_App->GetConfig().Record().autoAdvance != 0;
    const int textState = m_App->textState;
    const uint32_t now = TimeGetTime();
    if (!on) {
        autoArmed = false;
        autoTiming = false;
    }
    if (!autoTiming && on && !autoArmed && textState != 0) autoArmed = true;
    if (autoArmed) {
        if (textState != 0) {
            autoDelay = voiceForText ? static_cast<uint32_t>(voiceLength) + kAutoVoiceExtraMs : kAutoPageMs;
            autoStart = now;
            autoTiming = true;
            autoArmed = false;
        } else {
            autoTiming = false;
            autoArmed = true;
        }
    }
    if (autoTiming && static_cast<int32_t>(now - autoStart) >= static_cast<int32_t>(autoDelay)) {
        autoTiming = false;
        if (textState != 0)
            m_App->AdvanceText();
        else
            autoArmed = true;
    }
}

// ---- the skip condition

void CStoryScene::CheckSkipCondition() {
    if (SkipCondition() == kSkipRead && !IsRead(m_Reader->Name(), m_Reader->LineCount() + 1))
        m_App->StopSkip();
}
