#include "ui/TitleScene.h"

#include "base/System.h"
#include "media/LayerTable.h"
#include "shell/Application.h"

namespace {

constexpr int kBackgroundLayer = 999;
constexpr int kTitleLayer = 506;
constexpr int kPromptLayer = 507;
constexpr int kMarkLayer = 508;
constexpr int kClickChannel = 50;
constexpr int kFadeEffect = 5;

}  // namespace

int CTitleScene::s_State = 0;
uint32_t CTitleScene::s_TimerStart = 0;

uint32_t CTitleScene::Elapsed() {
    return TimeGetTime() - s_TimerStart;
}

void CTitleScene::ResetTimer() {
    s_TimerStart = TimeGetTime();
}

void CTitleScene::OnIdle(HWindow) {
    RunSequence();
    Update();
    UpdateTimers();
}

void CTitleScene::RunSequence() {
    CLayerTable* layers = m_App->Layers();
    switch (s_State) {
        case 0:
            if (CMainWindow* w = m_App->MainWindow()) {
                w->SetMenus(kTitleMenus);
            }
            m_App->helpWindowVisible = false;
            m_App->effectInPlainMode = false;
            m_App->layerMode = false;
            if (layers) {
                layers->fullRedraw = true;
                layers->LoadLayer(kBackgroundLayer, "interface/title/bg.bmp", false, false);
                layers->MoveTo(kBackgroundLayer, 0, 0);
                layers->ShowLayer(kBackgroundLayer, kFadeEffect, 1300);
            }
            ResetTimer();
            s_State = 10;
            break;
        case 10:
            if (Elapsed() > 1299) s_State = 20;
            break;
        case 20:
            if (layers) {
                layers->LoadLayer(kTitleLayer, "interface/title/title.bmp", true, false);
                layers->MoveTo(kTitleLayer, 38, 23);
                layers->ShowLayer(kTitleLayer, kFadeEffect, 1000);
            }
            ResetTimer();
            s_State = 30;
            break;
        case 30:
            if (Elapsed() > 899) s_State = 60;
            break;
        case 60:
            if (layers) {
                layers->LoadLayer(kPromptLayer, "interface/title/start.bmp", true, false);
                layers->MoveTo(kPromptLayer, 96, 327);
                layers->LoadLayer(kMarkLayer, "interface/title/2003pelmet.bmp", true, false);
                layers->MoveTo(kMarkLayer, 478, 563);
                layers->ShowLayer(kPromptLayer, kFadeEffect, 800);
                layers->ShowLayer(kMarkLayer, kFadeEffect, 600);
            }
            ResetTimer();
            s_State = 70;
            break;
        case 70:
            if (Elapsed() <= 799) break;
            ResetTimer();
            s_State = 80;
            break;
        case 80:
            if (Elapsed() >= 1000) s_State = 90;
            break;
        case 90:
            if (layers) layers->HideLayer(kPromptLayer, kFadeEffect, 800);
            ResetTimer();
            s_State = 100;
            break;
        case 100:
            if (Elapsed() >= 1800) s_State = 110;
            break;
        case 110:
            // The prompt blinks: shown again and faded in.
            if (layers) {
                layers->LoadLayer(kPromptLayer, "interface/title/start.bmp", true, false);
                layers->MoveTo(kPromptLayer, 96, 327);
                layers->ShowLayer(kPromptLayer, kFadeEffect, 800);
            }
            ResetTimer();
            s_State = 70;
            break;
        case 120:
            if (layers) layers->HideLayer(kPromptLayer, kFadeEffect, 800);
            ResetTimer();
            s_State = 130;
            break;
        case 130:
            if (Elapsed() >= 900) s_State = 140;
            break;
        case 140:
            if (layers) {
                layers->HideLayer(kTitleLayer, kFadeEffect, 1200);
                layers->HideLayer(kMarkLayer, kFadeEffect, 1200);
            }
            ResetTimer();
            s_State = 150;
            break;
        case 150:
            if (Elapsed() >= 1300) s_State = 160;
            break;
        case 160:
            s_State = 0;
            m_App->ReleaseSound(kClickChannel);
            m_App->CallScene(kSceneMainMenu);
            break;
        default:
            break;
    }
}

void CTitleScene::OnLButtonDown(HWindow, int, int) {
    if (s_State >= 60 && s_State <= 110) {
        m_App->LoadSound(kClickChannel, "snd/sys/se00.ogg");
        m_App->PlaySound(kClickChannel, false, 0, 0);
        s_State = 120;
    } else if (s_State == 130) {
        s_State = 140;
    } else if (s_State == 150) {
        s_State = 160;
    }
}
