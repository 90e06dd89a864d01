/*
 * Runs the logo screen as a timed state machine whose states go up in steps of ten. The logo fades
 * in with its voice, stands, and fades out; the warning picture then does the same, and the title
 * scene is called. Either mouse button calls Skip, which jumps from a waiting state to the next
 * hide or show step.
 */
#include "ui/LogoScene.h"

#include "resources/EngineFiles.h"
#include "shell/Application.h"
#include "ui/ScreenMode.h"
#include "ui/ScreenPictures.h"

namespace {

constexpr int kFadeEffect = 5;
// The fade waits of 1400 ms outlast these 1300 ms fades by 100 ms.
constexpr int kFadeMs = 1300;
const CScreenPicture kLogo{589,    "interface/makerlogo/makerlogo.bmp", 176, 206, EKey::None, kFadeEffect,
                           kFadeMs};
const CScreenPicture kWarning{510, "interface/warning/warning.bmp", 0, 0, EKey::None, kFadeEffect, kFadeMs};
constexpr int kVoiceChannel = 50;
const char* const kVoice = "snd/sys/voi00.ogg";
// The pause that covers a fade, and how long each picture stands.
constexpr uint32_t kFadeWait = 1400;
constexpr uint32_t kStandWait = 3000;

}  // namespace

void CLogoScene::RunSequence() {
    CLayerTable* layers = m_App->Layers();
    switch (State()) {
        case 0:
            EnterScreenMode(*m_App, EScreenMode::Plain, screenmenus::kLogo);
            PutPicture(layers, kLogo);
            StartWaitIn(10);
            break;
        case 10:
            // The voice starts only after the logo's fade-in has been waited out.
            if (!Waited(kFadeWait)) break;
            StartWait();
            m_App->LoadSound(kVoiceChannel, kVoice);
            m_App->PlaySound(kVoiceChannel, false, 0, 0);
            SetState(20);
            break;
        case 20:
            AfterWait(kStandWait, 30);
            break;
        case 30:
            HidePicture(layers, kLogo);
            StartWaitIn(40);
            break;
        case 40:
            AfterWait(kFadeWait, 50);
            break;
        case 50:
            PutPicture(layers, kWarning);
            StartWaitIn(60);
            break;
        case 60:
            // The warning has no voice, so this state only restarts the wait for its standing
            // time.
            if (Waited(kFadeWait)) StartWaitIn(70);
            break;
        case 70:
            AfterWait(kStandWait, 80);
            break;
        case 80:
            HidePicture(layers, kWarning);
            StartWaitIn(90);
            break;
        case 90:
            AfterWait(kFadeWait, 100);
            break;
        case 100:
            m_App->CallScene(kSceneTitle);
            // Back to 0, so a later run of this scene begins the sequence again.
            SetState(0);
            break;
        default:
            break;
    }
}

void CLogoScene::Skip() {
    // The one-step states 0, 30, 50, 80 and 100 are left alone, so a click never skips putting up
    // or hiding a picture.
    switch (State()) {
        case 10:
        case 20:
            SetState(30);
            break;
        case 40:
            SetState(50);
            break;
        case 60:
        case 70:
            SetState(80);
            break;
        case 90:
            SetState(100);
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

void LogoSceneFiles(CEngineFiles& out) {
    // Each file is listed with the screen that uses it.
    for (const CScreenPicture* p : {&kLogo, &kWarning}) out.push_back({p->file, "the logo screen"});
    out.push_back({kVoice, "the logo screen"});
}
