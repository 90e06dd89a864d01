/*
 * Builds and runs the action screen. The constructor sets up the six menu sets from kMenuSets, the
 * three command buttons, the calendar controls and the hour labels. RunSequence steps through
 * states 0 (enter), 10 (fresh menus), 20 (choosing), 30 (all rows chosen), 40 (waiting for
 * decide), 50 (commit) and 60 (leave), while the pointer handlers move it between 20, 30, 40 and
 * 10. While a row is being chosen, Update clears the choices from the current row on, recomputes
 * the special places and repaints every item as closed, hovered or normal. Commit writes the plan
 * and releases the screen's layers; Leave calls the story scene and returns to state 0.
 */
#include "simulation/ActionScene.h"

#include "media/LayerTable.h"
#include "media/Surface.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "story/GameState.h"
#include "ui/ScreenMode.h"
#include "ui/ScreenPictures.h"

namespace {

// Indices into kPictures: the title background is put only when missing on entry, and the
// explanation frame is put on entry.
enum { kTitleBackground, kExplanationFrame };
const CScreenPicture kPictures[] = {
    {999, "interface/title/bg.bmp", 0, 0, EKey::None, 0, 0},
    {903, "interface/action/t000.bmp", 8, 376, EKey::None, 0, 0},
};

// One file per EButton in order back, clear, decide; each file holds three frames stacked
// vertically, which SetButtonFrame selects by thirds.
const char* const kButtonFiles[CActionScene::kButtons] = {
    "interface/action/button04.bmp", "interface/action/button05.bmp", "interface/action/button06.bmp"};
// Layer numbers match the ones in ActionPointer.cpp: plan pictures 700-703, hour labels 704-707
// and buttons 710-712, so changing one means changing both files.
constexpr int kFirstButtonLayer = 710;
constexpr int kFirstPlanLayer = 700;
constexpr int kFirstHourLabelLayer = 704;

// EnterScreen loads these on channels 56-59, so kHoverChannel 56 and kChooseChannel 57 play the
// first two.
const char* const kSounds[] = {"snd/sys/se01.ogg", "snd/sys/se02.ogg", "snd/sys/se03.ogg",
                               "snd/sys/se04.ogg"};
constexpr int kFirstSoundChannel = 56;

const char kMainMarker[] = "interface/action/tutorial01.bmp";
const char kSubMarker[] = "interface/appreciation/tutorial02.bmp";
const char kSubFrame[] = "interface/mainmenu/tutorial04.bmp";
// Every set, main or sub, gets the same item pitch and slide.
constexpr int kPitch = 40;
constexpr int kSlide = 34;

// Everything the commit releases beside the menu sets: the explanations, the previews' neighbours and the
// panels' ranges.
constexpr int kExplanationLayer = 902;
// Both ends are inclusive, so Commit releases 16 layers from the first range and 48 from the
// second.
constexpr int kPanelRanges[][2] = {{801, 816}, {720, 767}};

// Null when the table is null or the layer holds no picture.
CSurface* Surface(CLayerTable* layers, int n) {
    return layers ? layers->Layer(n).surface : nullptr;
}

}  // namespace

// Each argument of the calendar controls tolerates a null app, and the sound callback captures app
// by value and checks it again before playing.
CActionScene::CActionScene(CApplication* app)
    : CTimedScene(app),
      m_Controls(app ? app->Layers() : nullptr,
                 app && app->MainWindow() ? app->MainWindow()->GetDisplay() : nullptr,
                 app ? app->GetGlobalData() : nullptr, [app](int channel) {
                     if (app) app->PlaySound(channel, false, 0, 0);
                 }) {
    // Set 0 is a plain CMenuSet with its marker offset by (-8, 15); sets 1-5 are sub-menus that
    // share one frame bitmap and marker.
    for (int s = 0; s < action::kSets; ++s) {
        const action::CMenuSetDef& def = action::kMenuSets[s];
        if (s == 0) {
            m_Sets[s] = std::make_unique<CMenuSet>(*this);
        } else {
            auto sub = std::make_unique<CSubMenuSet>(*this);
            sub->SetFrameBitmap(kSubFrame);
            m_Sets[s] = std::move(sub);
        }
        CMenuSet& set = *m_Sets[s];
        set.SetPosition(def.x, def.y, kPitch);
        set.SetBaseLayer(def.firstLayer);
        set.SetCount(def.count);
        set.SetSlide(kSlide);
        for (int i = 0; i < def.count; ++i) set.SetItem(i, def.items[i]);
        if (s == 0)
            set.SetMarker(kMainMarker, -8, 15);
        else
            set.SetMarker(kSubMarker);
    }
    // Buttons, calendar controls and hour labels are loaded at construction, before EnterScreen
    // runs in state 0.
    LoadButtons();
    m_Controls.LoadControls();
    LoadHourLabels();
}

CActionScene::~CActionScene() = default;

void CActionScene::LoadButtons() {
    CLayerTable* layers = m_App ? m_App->Layers() : nullptr;
    if (!layers) return;
    for (int b = 0; b < kButtons; ++b) {
        const int n = kFirstButtonLayer + b;
        layers->LoadLayer(n, kButtonFiles[b], false, true);
        if (CSurface* s = layers->Layer(n).surface)
            layers->SetDestXYWH(n, 8 + 136 * b, 416, s->Width(), s->Height() / 3);
        SetButtonFrame(b, 0);
        layers->ShowLayer(n, 0, 0);
    }
}

void CActionScene::LoadHourLabels() {
    CLayerTable* layers = m_App ? m_App->Layers() : nullptr;
    const GameState* state = m_App ? m_App->GetGameState() : nullptr;
    if (!layers || !state) return;
    for (int r = 0; r < action::kRows; ++r) {
        const int n = kFirstHourLabelLayer + r;
        const std::string file = action::HourLabel(state->vars[gs::kVarHour], r);
        // An hour with no label leaves the layer unloaded, but it is still moved and shown.
        if (!file.empty()) layers->LoadLayer(n, file, true, false);
        layers->MoveTo(n, 584, 50 + 38 * r);
        layers->ShowLayer(n, 0, 0);
    }
}

void CActionScene::SetButtonFrame(int b, int frame) {
    CLayerTable* layers = m_App ? m_App->Layers() : nullptr;
    CSurface* s = Surface(layers, kFirstButtonLayer + b);
    if (!s) return;
    const int third = s->Height() / 3;
    // Frame f picks rows third*f to third*(f+1); for a 90-pixel file, frame 2 is rows 60-90.
    layers->SetSourceRect(kFirstButtonLayer + b, 0, third * frame, s->Width(), third * (frame + 1));
}

int CActionScene::ButtonFrame(int b) const {
    CLayerTable* layers = m_App ? m_App->Layers() : nullptr;
    CSurface* s = Surface(layers, kFirstButtonLayer + b);
    if (!s || s->Height() < 3) return -1;
    // Reverses SetButtonFrame from the source rectangle's top; -1 when there is no picture or it
    // is too short to split into thirds.
    return layers->Layer(kFirstButtonLayer + b).source.top / (s->Height() / 3);
}

void CActionScene::Play(int channel) {
    m_App->PlaySound(channel, false, 0, 0);
}

// ---- the sequence

void CActionScene::RunSequence() {
    // States 20 and 40 do nothing here because the pointer handlers advance them.
    switch (State()) {
        case 0:
            EnterScreen();
            SetState(10);
            break;
        case 10:
            FreshMenus();
            break;
        case 20:
            break;
        case 30:
            AllRowsChosen();
            break;
        case 40:
            break;
        case 50:
            Commit();
            break;
        case 60:
            Leave();
            break;
        default:
            break;
    }
}

void CActionScene::EnterScreen() {
    CLayerTable* layers = m_App->Layers();
    GameState* state = m_App->GetGameState();
    // A copy of the story menus with skipToChoice turned off for this screen.
    CMenuStates menus = screenmenus::kStory;
    menus.skipToChoice = false;
    EnterScreenMode(*m_App, EScreenMode::PlainBare, menus);
    PutMissingPictures(layers, std::span(kPictures).subspan(kTitleBackground, 1));
    for (int i = 0; i < 4; ++i) m_App->LoadSound(kFirstSoundChannel + i, kSounds[i]);
    // Without a game state, the time bar and calendar fall back to day 1 and hour 8.
    const int day = state ? state->vars[gs::kVarDay] : 1;
    if (layers) m_TimeBar.Draw(*layers, day, state ? state->vars[gs::kVarHour] : 8);
    m_Controls.ResetView(day);
    m_Controls.DrawStrip();
    // The closed flags are copied once on entry; after that, Update recomputes only the special
    // places and main item 2.
    if (state) action::CopyClosedFlags(*state, m_Closed);
    PutPicture(layers, kPictures[kExplanationFrame]);
}

void CActionScene::FreshMenus() {
    for (int s = 0; s < action::kSets; ++s) {
        Forget(s);
        for (int i = 0; i < action::kMenuSets[s].count; ++i) m_Sets[s]->SetFrame(i, 0);
        if (s > 0) m_Sets[s]->Hide();
    }
    m_Sets[0]->Show();
    // Decide rests on frame 2 while rows remain; TrackButtons leaves it there and ClickButton
    // ignores it until state 40.
    SetButtonFrame(kDecide, 2);
    OnMouseMove(nullptr, 0, 0);
    SetState(20);
}

void CActionScene::AllRowsChosen() {
    for (int s = 0; s < action::kSets; ++s) Forget(s);
    for (int i = 0; i < action::kMenuSets[0].count; ++i) m_Sets[0]->SetFrame(i, 0);
    m_Sets[0]->Update();
    for (int s = 1; s < action::kSets; ++s) m_Sets[s]->Hide();
    // Frame 0 makes decide look active now that all four rows are chosen.
    SetButtonFrame(kDecide, 0);
    ReleasePreview();
    if (CLayerTable* layers = m_App->Layers()) {
        m_Panels.HideTrustPanel(*layers);
        m_Panels.HideNetaPanel(*layers);
    }
    SetState(40);
}

void CActionScene::Commit() {
    CLayerTable* layers = m_App->Layers();
    GameState* state = m_App->GetGameState();
    GlobalData* global = m_App->GetGlobalData();
    // The plan is written only when both the game state and the global data exist, but the layers
    // are released either way.
    if (state && global) action::CommitPlan(*state, *global, m_Chosen);
    if (layers) {
        ReleasePicture(layers, kPictures[kTitleBackground]);
        for (int r = 0; r < action::kRows; ++r) layers->ReleaseLayer(kFirstPlanLayer + r);
        m_Row = 0;
        for (int b = 0; b < kButtons; ++b) layers->ReleaseLayer(kFirstButtonLayer + b);
        m_Controls.ReleaseControls();
        m_Controls.ReleaseStrip();
        m_TimeBar.Release(*layers);
        m_Panels.HideTrustPanel(*layers);
        m_Panels.HideNetaPanel(*layers);
        for (const auto& range : kPanelRanges)
            for (int n = range[0]; n <= range[1]; ++n) layers->ReleaseLayer(n);
        for (int r = 0; r < action::kRows; ++r) layers->ReleaseLayer(kFirstHourLabelLayer + r);
        layers->ReleaseLayer(kExplanationLayer);
        ReleasePicture(layers, kPictures[kExplanationFrame]);
    }
    m_Row = 0;
    // All six sets are hidden, the main menu included.
    for (auto& set : m_Sets) set->Hide();
    EnterScreenMode(*m_App, EScreenMode::Layers);
    if (state) state->zoomViewActive = 0;
    SetState(60);
}

void CActionScene::Leave() {
    // The transition starts before the story scene is called; ClearPlanning then drops the closed
    // flags, meeting table and place pictures, and state 0 makes the next visit enter afresh.
    if (CLayerTable* layers = m_App->Layers()) layers->StartTransition(1, 0);
    m_App->CallScene(kSceneStory);
    if (GameState* state = m_App->GetGameState()) action::ClearPlanning(*state);
    SetState(0);
}

// ---- every frame

void CActionScene::Update() {
    // Skipped once m_Row reaches 4, so the full plan stays intact for Commit. For example, with
    // m_Row 2, rows 2 and 3 become kNoPlace and rows 0 and 1 keep their places.
    if (m_Row >= 0 && m_Row < action::kRows) {
        for (int r = action::kRows - 1; r >= m_Row; --r) m_Chosen[r] = action::kNoPlace;
        if (const GameState* state = m_App->GetGameState())
            action::RecomputeSpecialPlaces(*state, m_Chosen, m_Closed);
        for (int s = 0; s < action::kSets; ++s)
            for (int i = 0; i < action::kMenuSets[s].count; ++i) {
                const bool closed = m_Closed[m_Row][action::FlagOfItem(s, i)] != 0;
                // This overrides any frame Highlight set: 2 for closed, 1 for the remembered item,
                // 0 otherwise, using the current row's flags.
                m_Sets[s]->SetFrame(i, closed ? 2 : (m_Hovered[s] == i ? 1 : 0));
            }
    }
    for (auto& set : m_Sets) set->Update();
}

void CActionScene::UpdateTimers() {
    m_Controls.ScrollCalendar();
}

void CActionScene::OnDisplayModeChanged(int) {
    // The neta panel is redrawn only when it is showing; the trust panel is left as it is.
    m_Controls.OnDisplayModeChanged();
    CLayerTable* layers = m_App->Layers();
    const GameState* state = m_App->GetGameState();
    if (layers && state && m_Panels.NetaShown()) {
        m_Panels.HideNetaPanel(*layers);
        m_Panels.ShowNetaPanel(*layers, *state);
    }
}
