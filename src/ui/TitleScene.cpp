/*
 * Runs the title screen one frame at a time: the background fades in, then the title, then the
 * prompt and the mark together, after which the prompt blinks until a click. A click fades the
 * prompt, then the title and the mark, out and calls the main menu. TitleSceneFiles lists every
 * file the screen loads.
 */
#include "ui/TitleScene.h"

#include "resources/EngineFiles.h"
#include "shell/Application.h"
#include "ui/ScreenMode.h"
#include "ui/ScreenPictures.h"

namespace {

constexpr int kFade = 5;
enum { kBackground, kTitle, kPrompt, kMark };
const CScreenPicture kPictures[] = {
    {999, "interface/title/bg.bmp", 0, 0, EKey::None, kFade, 1300},
    {506, "interface/title/title.bmp", 38, 23, EKey::Alpha, kFade, 1000},
    {507, "interface/title/start.bmp", 96, 327, EKey::Alpha, kFade, 800},
    {508, "interface/title/2003pelmet.bmp", 478, 563, EKey::Alpha, kFade, 600},
};
// The title and the mark leave more slowly than they came.
constexpr int kLeaveMs = 1200;
// The click sound is loaded into this channel only on a click, and released at state 160 just
// before the main menu is called.
constexpr int kClickChannel = 50;
const char* const kClickSound = "snd/sys/se00.ogg";

}  // namespace

void CTitleScene::RunSequence() {
    CLayerTable* layers = m_App->Layers();
    switch (State()) {
        case 0:
            EnterScreenMode(*m_App, EScreenMode::PlainBare, screenmenus::kTitle);
            PutPicture(layers, kPictures[kBackground]);
            StartWaitIn(10);
            break;
        case 10:
            AfterWait(1300, 20);
            break;
        case 20:
            PutPicture(layers, kPictures[kTitle]);
            StartWaitIn(30);
            break;
        case 30:
            AfterWait(900, 60);
            break;
        case 60:
            // The prompt and the mark: both loaded before either fades in.
            LoadPictures(layers, std::span(kPictures).subspan(kPrompt, 2));
            ShowPictures(layers, std::span(kPictures).subspan(kPrompt, 2));
            StartWaitIn(70);
            break;
        case 70:
            // Two waits in a row: the prompt stays shown 800 then 1000 ms, 1800 in all, before
            // state 90 hides it.
            if (Waited(800)) StartWaitIn(80);
            break;
        case 80:
            AfterWait(1000, 90);
            break;
        case 90:
            HidePicture(layers, kPictures[kPrompt]);
            StartWaitIn(100);
            break;
        case 100:
            AfterWait(1800, 110);
            break;
        case 110:
            // The prompt blinks: shown again and faded in.
            PutPicture(layers, kPictures[kPrompt]);
            // Going back to 70 closes the blink loop of states 70 to 110, which only a click
            // leaves.
            StartWaitIn(70);
            break;
        case 120:
            HidePicture(layers, kPictures[kPrompt]);
            StartWaitIn(130);
            break;
        case 130:
            AfterWait(900, 140);
            break;
        case 140:
            HidePicture(layers, kPictures[kTitle], kFade, kLeaveMs);
            HidePicture(layers, kPictures[kMark], kFade, kLeaveMs);
            StartWaitIn(150);
            break;
        case 150:
            AfterWait(1300, 160);
            break;
        case 160:
            // The state belongs to the class, so it is reset here; a title scene made later starts
            // again at state 0.
            SetState(0);
            m_App->ReleaseSound(kClickChannel);
            m_App->CallScene(kSceneMainMenu);
            break;
        default:
            break;
    }
}

void CTitleScene::OnLButtonDown(HWindow, int, int) {
    const int s = State();
    // A click anywhere in the blink loop, even while the prompt is hidden, starts leaving at 120;
    // at 130 or 150 a click only cuts that wait short.
    if (s >= 60 && s <= 110) {
        m_App->LoadSound(kClickChannel, kClickSound);
        m_App->PlaySound(kClickChannel, false, 0, 0);
        SetState(120);
    } else if (s == 130) {
        SetState(140);
    } else if (s == 150) {
        SetState(160);
    }
}

void TitleSceneFiles(CEngineFiles& out) {
    for (const CScreenPicture& p : kPictures) out.push_back({p.file, "the title screen"});
    out.push_back({kClickSound, "the title screen"});
}
