// Choices of the story scene: #select shows up to six option pictures over the darkened scene and holds
// the interpreter until the player picks one; the pick jumps to a label or opens a script. A choice on
// screen is kept in GameState (its pictures, targets and the position of the #select line), so that a
// save made during it, or a story scene created anew, shows the same options again.
#include <string>
#include <vector>

#include "base/System.h"
#include "media/Display.h"
#include "media/LayerTable.h"
#include "resources/EngineFiles.h"
#include "shell/Application.h"
#include "shell/InputRouter.h"
#include "story/GameState.h"
#include "story/ScriptBlocks.h"
#include "story/StoryScene.h"

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
// The options share the band above the message window: option i of n stands at
// y = (i + 1) * 445 / (n + 1) + 11.
constexpr int kBandHeight = 445;
constexpr int kBandTop = 11;
// An option picture holds three frames one above the other: normal, highlighted, and one choices
// never show.
constexpr int kOptionFrames = 3;
// The shading's alpha: grey 127 darkens the scene behind the options by half.
constexpr uint32_t kShadeGrey = 0x7F7F7F;
constexpr int kFadeEffect = 5;
constexpr int kFadeMs = 700;
constexpr int kRedrawEffect = 1;
constexpr uint32_t kPickPauseMs = 600;
constexpr int kChoiceChannel = 50;
const char* const kHoverSound = "snd/sys/se01.ogg";
const char* const kPickSound = "snd/sys/se02.ogg";

bool Inside(const CRect& r, int x, int y) {
    // Edges included; an option without a picture has no area.
    return r.right > r.left && x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

}  // namespace

void CStoryScene::CmdSelect() {
    StopVoiceUnlessKept();
    m_State->windowName[0] = '\0';
    m_State->windowText[0] = '\0';
    // A save made while the choice is shown resumes with the #select line itself.
    m_State->scriptLine -= 1;
    selectPending = true;
    m_State->choicePending = 1;
    // Skipping that the menu command or the skip button started ends at a choice, so that the pick is the
    // player's and what follows it is read; held Ctrl skips on, as long as it is held.
    const CInputRouter* router = m_App->InputRouter();
    if (m_App->skipMode && !(router && router->ctrlHeld)) m_App->StopSkip();
    ReadAndShowChoice();
}

void CStoryScene::ReadAndShowChoice() {
    std::vector<CChoiceOption> options;
    ReadChoiceBlock(*m_Reader, m_Scratch, options);
    const int stored = static_cast<int>(options.size()) < GameState::kChoiceCount
                           ? static_cast<int>(options.size())
                           : GameState::kChoiceCount;
    for (int i = 0; i < stored; ++i) {
        const CChoiceOption& o = options[i];
        GameState::CopyField(m_State->choicePicture[i], o.picture.c_str());
        GameState::CopyField(m_State->choiceTarget[i], o.target.c_str());
        CChoiceEntry& e = m_Choices[i];
        GameState::CopyField(o.toLabel ? e.label : e.script, o.target.c_str());
    }
    // Mixed kinds: the last option read decides for all.
    if (!options.empty()) {
        m_ChoiceToLabel = options.back().toLabel;
        m_State->choiceToLabel = m_ChoiceToLabel ? 1 : 0;
    }
    m_State->choiceCount = static_cast<int32_t>(options.size());
    if (options.empty() || options.size() > GameState::kChoiceCount) {
        MessageBoxU8("選択肢でエラーが発生しました", "エラー");
        return;
    }
    ShowChoice(stored, m_State->choicePicture);
}

void CStoryScene::ShowChoice(int count, const char (*pictures)[1024]) {
    choiceShown = true;
    m_ChoiceCount = count;
    m_ChoiceHovered = -1;
    CLayerTable* layers = m_App->Layers();
    CDisplay* display = m_App->MainWindow() ? m_App->MainWindow()->GetDisplay() : nullptr;
    if (layers && display) {
        // The shading: a black picture whose alpha is taken from a grey one.
        layers->CreateBackdropLayer(kShadeLayer, kScreenWidth, kScreenHeight, true, false);
        if (CSurface* grey = display->CreateSurface(kScreenWidth, kScreenHeight)) {
            grey->Fill(0, 0, kScreenWidth, kScreenHeight, kShadeGrey);
            if (CSurface* shade = layers->Backdrop()->Layer(kShadeLayer).surface)
                shade->AlphaFromSurface(*grey);
            display->ReleaseSurface(grey);
        }
        layers->ShowBackdropLayer(kShadeLayer);
        layers->StartTransition(kFadeEffect, kFadeMs);
    }
    for (int i = 0; i < count; ++i) {
        CChoiceEntry& e = m_Choices[i];
        e.source = CRect{};
        e.screen = CRect{};
        const int slot = kChoiceSlot + i;
        m_App->LoadLayer(slot, pictures[i], true, false);
        const CSurface* picture = layers ? layers->Layer(slot).surface : nullptr;
        if (!picture) continue;
        const int w = picture->Width();
        const int h = picture->Height() / kOptionFrames;
        const int x = (kScreenWidth - w) / 2;
        const int y = (i + 1) * kBandHeight / (count + 1) + kBandTop;
        e.source = CRect{0, 0, w, h};
        e.screen = CRect{x, y, x + w, y + h};
        m_App->SetSourceRect(slot, 0, 0, w, h);
        m_App->SetDestRect(slot, x, y, x + w, y + h);
        m_App->ShowLayer(slot, kFadeEffect, kFadeMs);
    }
}

// Story scene construction with a choice pending: the targets come back from GameState, the reader
// (standing before the #select line) steps over that line, and the same options are shown. The option
// lines after it are never executed: a pick jumps away from them.
void CStoryScene::RestoreChoice() {
    const int count = m_State->choiceCount;
    if (count < 1 || count > GameState::kChoiceCount) return;
    m_ChoiceToLabel = m_State->choiceToLabel != 0;
    for (int i = 0; i < count; ++i) {
        CChoiceEntry& e = m_Choices[i];
        GameState::CopyField(m_ChoiceToLabel ? e.label : e.script, m_State->choiceTarget[i]);
    }
    m_Reader->ReadLine(m_Scratch);
    selectPending = true;
    ShowChoice(count, m_State->choicePicture);
}

void CStoryScene::ChoiceHover(int x, int y) {
    if (!choiceShown) return;
    int hovered = -1;
    bool changed = false;
    for (int i = 0; i < m_ChoiceCount; ++i) {
        CChoiceEntry& e = m_Choices[i];
        if (e.screen.right <= e.screen.left) continue;
        const bool over = Inside(e.screen, x, y);
        if (over && hovered < 0) hovered = i;
        const int h = e.source.Height();
        const CRect source{0, over ? h : 0, e.source.Width(), over ? 2 * h : h};
        if (source == e.source) continue;
        e.source = source;
        m_App->SetSourceRect(kChoiceSlot + i, source.left, source.top, source.right, source.bottom);
        changed = true;
    }
    // The hover sound plays once per entry into an option; leaving all options forgets the last one.
    if (hovered >= 0 && hovered != m_ChoiceHovered) {
        m_App->LoadSound(kChoiceChannel, kHoverSound);
        m_App->PlaySound(kChoiceChannel, false, 0, 0);
    }
    m_ChoiceHovered = hovered;
    // The new frames are shown at once. A running full-screen transition draws every layer anyway, and
    // a redraw would cut it short (the hover follows the cursor every frame, also while the options fade
    // in).
    CLayerTable* layers = m_App->Layers();
    if (changed && layers && layers->TransitionState() == CLayerTable::kScreenIdle)
        layers->StartTransition(kRedrawEffect, 0);
}

bool CStoryScene::ChoiceClick(int x, int y) {
    if (!choiceShown) return false;
    int picked = -1;
    for (int i = 0; i < m_ChoiceCount && picked < 0; ++i)
        if (Inside(m_Choices[i].screen, x, y)) picked = i;
    if (picked < 0) return false;
    const CChoiceEntry pick = m_Choices[picked];
    const int count = m_ChoiceCount;
    const bool toLabel = m_ChoiceToLabel;
    m_App->LoadSound(kChoiceChannel, kPickSound);
    m_App->PlaySound(kChoiceChannel, false, 0, 0);
    for (int i = 0; i < count; ++i) m_App->ReleaseLayer(kChoiceSlot + i);
    if (CLayerTable* layers = m_App->Layers()) {
        layers->ReleaseBackdropLayer(kShadeLayer);
        layers->StartTransition(kFadeEffect, kFadeMs);
    }
    if (!m_App->skipMode) StartWait(kPickPauseMs);
    ClearChoice();
    if (toLabel) {
        JumpToLabel(pick.label);
    } else if (OpenScript(pick.script)) {
        GameState::CopyField(m_State->scriptName, pick.script);
    } else {
        Abandon();  // after the opener's message
    }
    return true;
}

void CStoryScene::ClearChoice() {
    choiceShown = false;
    m_ChoiceCount = 0;
    m_ChoiceHovered = -1;
    for (CChoiceEntry& e : m_Choices) e = CChoiceEntry();
}

void StoryChoiceFiles(CEngineFiles& out) {
    out.push_back({kHoverSound, "the story's choices"});
    out.push_back({kPickSound, "the story's choices"});
}
