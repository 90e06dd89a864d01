#include "ui/LogoScene.h"

#include "base/System.h"
#include "media/LayerTable.h"
#include "shell/Application.h"

namespace {

constexpr int kLogoLayer = 589;
constexpr int kWarningLayer = 510;
constexpr int kVoiceChannel = 50;
constexpr int kFadeEffect = 5;
constexpr int kFadeMs = 1300;
// The pause that covers a fade, and how long each picture stands.
constexpr uint32_t kFadeWait = 1400;
constexpr uint32_t kStandWait = 3000;

}  // namespace

int CLogoScene::s_State = 0;
uint32_t CLogoScene::s_TimerStart = 0;

uint32_t CLogoScene::Elapsed() {
    return TimeGetTime() - s_TimerStart;
}

void CLogoScene::ResetTimer() {
    s_TimerStart = TimeGetTime();
}

void CLogoScene::OnIdle(HWindow) {
    RunSequence();
    Update();
    UpdateTimers();
}

void CLogoScene::RunSequence() {
    CLayerTable* layers = m_App->Layers();
    switch (s_State) {
        case 0:
            if (CMainWindow* w = m_App->MainWindow()) {
                w->SetMenus({.returnToTitle = false,
                             .quit = true,
                             .save = false,
                             .load = false,
                             .skipToChoice = false,
                             .setup = true,
                             .about = true});
            }
            m_App->layerMode = false;
            if (layers) {
                layers->fullRedraw = true;
                layers->LoadLayer(kLogoLayer, "interface/makerlogo/makerlogo.bmp", false, false);
                layers->MoveTo(kLogoLayer, 176, 206);
                layers->ShowLayer(kLogoLayer, kFadeEffect, kFadeMs);
            }
            ResetTimer();
            s_State = 10;
            break;
        case 10:
            if (Elapsed() < kFadeWait) break;
            ResetTimer();
            m_App->LoadSound(kVoiceChannel, "snd/sys/voi00.ogg");
            m_App->PlaySound(kVoiceChannel, false, 0, 0);
            s_State = 20;
            break;
        case 20:
            if (Elapsed() >= kStandWait) s_State = 30;
            break;
        case 30:
            if (layers) layers->HideLayer(kLogoLayer, kFadeEffect, kFadeMs);
            ResetTimer();
            s_State = 40;
            break;
        case 40:
            if (Elapsed() >= kFadeWait) s_State = 50;
            break;
        case 50:
            if (layers) {
                layers->LoadLayer(kWarningLayer, "interface/warning/warning.bmp", false, false);
                layers->MoveTo(kWarningLayer, 0, 0);
                layers->ShowLayer(kWarningLayer, kFadeEffect, kFadeMs);
            }
            ResetTimer();
            s_State = 60;
            break;
        case 60:
            if (Elapsed() < kFadeWait) break;
            ResetTimer();
            s_State = 70;
            break;
        case 70:
            if (Elapsed() >= kStandWait) s_State = 80;
            break;
        case 80:
            if (layers) layers->HideLayer(kWarningLayer, kFadeEffect, kFadeMs);
            ResetTimer();
            s_State = 90;
            break;
        case 90:
            if (Elapsed() >= kFadeWait) s_State = 100;
            break;
        case 100:
            m_App->CallScene(kSceneTitle);
            s_State = 0;
            break;
        default:
            break;
    }
}

void CLogoScene::Skip() {
    switch (s_State) {
        case 10:
        case 20:
            s_State = 30;
            break;
        case 40:
            s_State = 50;
            break;
        case 60:
        case 70:
            s_State = 80;
            break;
        case 90:
            s_State = 100;
            break;
        default:
            break;
    }
}

void CLogoScene::OnLButtonDown(HWindow, int, int) {
    Skip();
}

void CLogoScene::OnRButtonDown(HWindow, int, int) {
    Skip();
}
