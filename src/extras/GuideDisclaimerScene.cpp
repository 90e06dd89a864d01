/*
 * A state machine shows the disclaimer notice and then calls the guide scene. RunSequence steps
 * through states 0, 5, 10, 20, 30, 35 and 40, cross-fading the backdrop's ground layer from the
 * title background to the notice and back. In state 10, a press of either mouse button jumps
 * straight to state 20, which starts the fade back.
 */
#include "extras/GuideDisclaimerScene.h"

#include "media/LayerTable.h"
#include "shell/Application.h"
#include "ui/ScreenMode.h"

namespace {

constexpr int kGround = 90;
const char kBackground[] = "interface/title/bg.bmp";
const char kNotice[] = "interface/dictionary/okotowari.bmp";
constexpr uint32_t kShownMs = 4000;

// The backdrop's ground picture replaced, the change cross-faded over `ms` (0: at once).
void ShowGround(CLayerTable* layers, const char* file, int effect, int ms) {
    if (!layers) return;
    layers->LoadBackdropLayer(kGround, file, false, false);
    layers->ShowBackdropLayer(kGround);
    layers->StartTransition(effect, ms);
}

}  // namespace

void CGuideDisclaimerScene::RunSequence() {
    CLayerTable* layers = m_App->Layers();
    switch (State()) {
        case 0:
            EnterScreenMode(*m_App, EScreenMode::LayersWithBacking);
            if (!m_App->WindowEffect()) m_App->StartWindowEffect();
            // Layer 999 is released while the layered mode is in use. It is loaded again with the
            // background in state 35, after the plain mode returns.
            if (layers && layers->Layer(999).surface) layers->ReleaseLayer(999);
            ShowGround(layers, kBackground, 1, 0);
            SetState(5);
            break;
        case 5:
            ShowGround(layers, kNotice, 5, 1000);
            StartWaitIn(10);
            break;
        case 10:
            AfterWait(kShownMs, 20);
            break;
        case 20:
            ShowGround(layers, kBackground, 5, 500);
            StartWaitIn(30);
            break;
        case 30:
            AfterWait(600, 35);
            break;
        case 35:
            EnterScreenMode(*m_App, EScreenMode::Plain);
            if (layers) {
                layers->LoadLayer(999, kBackground, false, false);
                layers->ShowLayer(999, 0, 0);
                // An empty 800×600 ground layer replaces the background picture in the backdrop
                // once the screen is back in plain mode.
                layers->CreateBackdropLayer(kGround, 800, 600, false, false);
                layers->ShowBackdropLayer(kGround);
            }
            SetState(40);
            break;
        case 40:
            // The state goes back to 0 before the guide scene is called, so a later pass through
            // RunSequence starts the sequence from its first step.
            SetState(0);
            m_App->CallScene(kSceneGuide);
            break;
        default:
            break;
    }
}

void CGuideDisclaimerScene::OnLButtonDown(HWindow, int, int) {
    if (State() == 10) SetState(20);
}

void CGuideDisclaimerScene::OnRButtonDown(HWindow, int, int) {
    if (State() == 10) SetState(20);
}
