// The action screen's input: the pointer over the menu sets (previews, explanations of closed items,
// panels), choosing and taking back places, and the command buttons.
#include "media/LayerTable.h"
#include "shell/Application.h"
#include "simulation/ActionScene.h"
#include "story/GameState.h"

namespace {

// Indices into m_Sets and kMenuSets. Main item h (1-3) opens set kHeroines + h - 1, so item 1
// opens set 2, item 2 set 3 and item 3 set 4.
constexpr int kMain = 0, kSchool = 1, kHeroines = 2, kSpecial = 3, kClubs = 4, kTown = 5;
constexpr int kHoverChannel = 56;
constexpr int kChooseChannel = 57;
// The same layer numbers are declared in ActionScene.cpp for its own loads and releases.
constexpr int kExplanationLayer = 902;
constexpr int kFigureLayer = 904;
constexpr int kBackgroundLayer = 915;
constexpr int kFirstButtonLayer = 710;
constexpr int kFirstPlanLayer = 700;

// A null table or a layer without a picture never hits; the destination rectangle's edges count as
// inside.
bool Inside(const CLayerTable* layers, int n, int x, int y) {
    if (!layers || !layers->Layer(n).surface) return false;
    const CRect& r = layers->Layer(n).dest;
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

}  // namespace

// ---- shared steps

bool CActionScene::ItemOpen(int set, int item) const {
    // Open only while m_Row is a plan row (0-3) and the item has a clear closed flag; items with
    // flag -1 and the state after the fourth choice (m_Row 4) count as closed.
    const int flag = action::FlagOfItem(set, item);
    return m_Row >= 0 && m_Row < action::kRows && flag >= 0 && !m_Closed[m_Row][flag];
}

// The pointer entered `item` of `set`: the previous item's marker fades out and the item is remembered.
void CActionScene::Enter(int set, int item) {
    if (m_Hovered[set] >= 0) m_Sets[set]->HoverLeave(m_Hovered[set]);
    m_Hovered[set] = item;
}

void CActionScene::Highlight(int set, int item) {
    // Frame 1 on the item and 0 on all the others in the set, until Update repaints the frames.
    for (int i = 0; i < action::kMenuSets[set].count; ++i) m_Sets[set]->SetFrame(i, i == item ? 1 : 0);
    m_Sets[set]->HoverEnter(item);
}

void CActionScene::Forget(int set) {
    // The marker fades and the set holds -1, so the next hit on any of its items counts as a new
    // entry.
    if (m_Hovered[set] >= 0) m_Sets[set]->HoverLeave(m_Hovered[set]);
    m_Hovered[set] = -1;
}

// Opens sub-menu `set` (0 for none) and closes the others; their remembered items are forgotten.
void CActionScene::OpenOnly(int set) {
    // Starts at kSchool, so the main menu is never hidden; OpenOnly(0) matches no set and hides
    // all five sub-menus.
    for (int s = kSchool; s < action::kSets; ++s) {
        Forget(s);
        if (s == set)
            m_Sets[s]->Show();
        else
            m_Sets[s]->Hide();
    }
}

void CActionScene::Preview(int place) {
    CLayerTable* layers = m_App->Layers();
    const GameState* state = m_App->GetGameState();
    // Nothing is previewed after the fourth choice, when m_Row is 4.
    if (!layers || !state || m_Row < 0 || m_Row >= action::kRows) return;
    std::string background = action::PlaceBackground(*state, m_Row, place);
    // Falls back from GameState's picture to the place's default for the current hour; when both
    // are empty, the layer is released.
    if (background.empty()) background = action::DefaultBackground(place, state->vars[gs::kVarHour]);
    if (background.empty()) {
        layers->ReleaseLayer(kBackgroundLayer);
    } else {
        layers->LoadLayer(kBackgroundLayer, background, false, false);
        layers->MoveTo(kBackgroundLayer, 320, 150);
        layers->ShowLayer(kBackgroundLayer, 0, 0);
    }
    const std::string figure = action::PlaceFigure(*state, m_Row, place);
    if (figure.empty()) {
        layers->ReleaseLayer(kFigureLayer);
        return;
    }
    layers->LoadLayer(kFigureLayer, figure, true, false);
    const CSurface* picture = layers->Layer(kFigureLayer).surface;
    // The figure is centred on x 520: a 200-pixel-wide figure goes to x 420.
    layers->MoveTo(kFigureLayer, 520 - (picture ? picture->Width() : 0) / 2, 0);
    layers->ShowLayer(kFigureLayer, 0, 0);
}

void CActionScene::ReleasePreview() {
    if (CLayerTable* layers = m_App->Layers()) {
        layers->ReleaseLayer(kBackgroundLayer);
        layers->ReleaseLayer(kFigureLayer);
    }
}

void CActionScene::ShowExplanation(int n) {
    CLayerTable* layers = m_App->Layers();
    if (!layers) return;
    // One layer holds every explanation, so loading n replaces whatever was shown.
    layers->LoadLayer(kExplanationLayer, action::Explanation(n), false, false);
    layers->MoveTo(kExplanationLayer, 24, 382);
    layers->ShowLayer(kExplanationLayer, 0, 0);
}

void CActionScene::ReleaseExplanation() {
    if (CLayerTable* layers = m_App->Layers()) layers->ReleaseLayer(kExplanationLayer);
}

// ---- the pointer

void CActionScene::OnMouseMove(HWindow, int x, int y) {
    const int state = State();
    // State 20 (choosing) and 40 (waiting for decide) both track the buttons and the calendar, but
    // only 20 lets the menus react.
    if (state == 20 || state == 40) {
        TrackButtons(x, y);
        m_Controls.OnMouseMove(x, y);
    }
    if (state != 20) return;
    // Each set hit-tests the pointer itself, so every set is checked on every move.
    PointerOnMain(x, y);
    PointerOnSchool(x, y);
    for (int s = kHeroines; s <= kClubs; ++s) PointerOnHeroines(s, x, y);
    PointerOnTown(x, y);
}

void CActionScene::PointerOnMain(int x, int y) {
    CLayerTable* layers = m_App->Layers();
    const GameState* state = m_App->GetGameState();
    const int h = m_Sets[kMain]->HitTest(x, y);
    // Off the main menu, only item 4 loses its frame and is forgotten with the panels. The other
    // remembered items stay, so their sub-menus remain open while the pointer moves into them.
    if (h < 0) {
        m_Sets[kMain]->SetFrame(4, 0);
        if (m_Hovered[kMain] == 4) {
            if (layers) {
                m_Panels.HideTrustPanel(*layers);
                m_Panels.HideNetaPanel(*layers);
            }
            Forget(kMain);
        }
        return;
    }
    // Staying on the same item does nothing, so the sound and the panels are changed once per
    // entry.
    if (h == m_Hovered[kMain]) return;
    Enter(kMain, h);
    const bool open = ItemOpen(kMain, h);
    if (h == 0) {
        // Explanation 16 shows even when item 0 is closed; closed, it goes no further.
        ShowExplanation(16);
        if (!open) return;
        if (layers && state) {
            m_Panels.HideNetaPanel(*layers);
            m_Panels.ShowTrustPanel(*layers, *state);
        }
        Play(kHoverChannel);
        Highlight(kMain, 0);
        // M1 opens and M2-M4 close; the town menu is left as it is.
        for (int s = kSchool; s < action::kSets; ++s) Forget(s);
        m_Sets[kSchool]->Show();
        for (int s = kHeroines; s <= kClubs; ++s) m_Sets[s]->Hide();
        ReleasePreview();
        return;
    }
    if (h <= 3) {
        // Indexed by h (1-3): item 1 shows 1, item 2 shows 2, item 3 shows 6. Entry 0 is never
        // read because item 0 returns above.
        static const int kClosedExplanation[] = {0, 1, 2, 6};
        if (!open) {
            ShowExplanation(kClosedExplanation[h]);
            return;
        }
        ReleaseExplanation();
        Play(kHoverChannel);
        Highlight(kMain, h);
        OpenOnly(kHeroines + h - 1);
        ReleasePreview();
        if (layers && state) {
            m_Panels.HideTrustPanel(*layers);
            // The neta panel belongs to item 1 (the heroines) only; items 2 and 3 hide both
            // panels.
            if (h == 1)
                m_Panels.ShowNetaPanel(*layers, *state);
            else
                m_Panels.HideNetaPanel(*layers);
        }
        return;
    }
    // Item 4: the first place.
    if (!open) {
        ShowExplanation(20);
        return;
    }
    ReleaseExplanation();
    if (layers) {
        m_Panels.HideTrustPanel(*layers);
        m_Panels.HideNetaPanel(*layers);
    }
    Play(kHoverChannel);
    Highlight(kMain, 4);
    // The first place lives in the main menu itself, so every sub-menu, the town included, is
    // closed.
    OpenOnly(0);
    Preview(action::PlaceOfItem(kMain, 4));
}

void CActionScene::PointerOnSchool(int x, int y) {
    const int h = m_Sets[kSchool]->HitTest(x, y);
    // Item 0 keeps its frame and the remembered item is not forgotten, so the town menu it opened
    // stays while the pointer moves into it.
    if (h < 0) {
        for (int i = 1; i <= 3; ++i) m_Sets[kSchool]->SetFrame(i, 0);
        return;
    }
    if (h == m_Hovered[kSchool]) return;
    Enter(kSchool, h);
    const bool open = ItemOpen(kSchool, h);
    if (h == 0) {
        ReleaseExplanation();
        // A closed item 0 still clears the explanation but opens nothing.
        if (!open) return;
        Play(kHoverChannel);
        Highlight(kSchool, 0);
        m_Sets[kTown]->Show();
        ReleasePreview();
        return;
    }
    if (!open) {
        // Closed items show 7 + h, e.g. item 2 shows explanation 9.
        ShowExplanation(7 + h);
        return;
    }
    Play(kHoverChannel);
    Highlight(kSchool, h);
    // Choosing any item after item 0 closes the town menu.
    Forget(kTown);
    m_Sets[kTown]->Hide();
    const int place = action::PlaceOfItem(kSchool, h);
    Preview(place);
    const GameState* state = m_App->GetGameState();
    // With no game state the hour is 0, which matches none of the special cases below.
    const int hour = state ? state->vars[gs::kVarHour] : 0;
    // The last hour of a block has a word of its own for two places.
    if (place == 3 && m_Row == 3 && hour == 18)
        ShowExplanation(19);
    else if (place == 4 && m_Row == 3 && (hour == 8 || hour == 13))
        ShowExplanation(18);
    else
        ReleaseExplanation();
}

void CActionScene::PointerOnHeroines(int set, int x, int y) {
    const int h = m_Sets[set]->HitTest(x, y);
    // Leaving the set keeps the remembered item, so coming back to it plays nothing.
    if (h < 0 || h == m_Hovered[set]) return;
    Enter(set, h);
    if (!ItemOpen(set, h)) {
        const GameState* state = m_App->GetGameState();
        if (set == kHeroines)
            ShowExplanation(1);
        else if (set == kSpecial)
            ShowExplanation(2);
        else
            ShowExplanation(state && state->flags[gs::FlagOut(0)] ? 4 : 3);
        return;
    }
    ReleaseExplanation();
    Play(kHoverChannel);
    Highlight(set, h);
    Preview(action::PlaceOfItem(set, h));
}

void CActionScene::PointerOnTown(int x, int y) {
    const int h = m_Sets[kTown]->HitTest(x, y);
    if (h < 0 || h == m_Hovered[kTown]) return;
    Enter(kTown, h);
    if (!ItemOpen(kTown, h)) {
        // Items 0 and 1 share explanation 11; closed items from 6 on clear the explanation
        // instead.
        static const int kClosedExplanation[] = {11, 11, 12, 13, 14, 15};
        if (h < 6)
            ShowExplanation(kClosedExplanation[h]);
        else
            ReleaseExplanation();
        return;
    }
    ReleaseExplanation();
    Play(kHoverChannel);
    Highlight(kTown, h);
    Preview(action::PlaceOfItem(kTown, h));
}

// ---- the command buttons

void CActionScene::TrackButtons(int x, int y) {
    const CLayerTable* layers = m_App->Layers();
    int hit = -1;
    for (int b = 0; b < kButtons; ++b)
        if (Inside(layers, kFirstButtonLayer + b, x, y)) hit = b;
    if (hit == m_HoveredButton) return;
    if (m_HoveredButton >= 0)
        SetButtonFrame(m_HoveredButton, m_HoveredButton == kDecide && State() != 40 ? 2 : 0);
    // Decide lights and sounds only in state 40.
    if (hit >= 0 && (hit != kDecide || State() == 40)) {
        Play(kHoverChannel);
        SetButtonFrame(hit, 1);
    }
    m_HoveredButton = hit;
}

void CActionScene::TakeBackRow() {
    // At row 0 this does nothing. m_Chosen is not touched here, because Update clears it from
    // m_Row on.
    if (m_Row <= 0) return;
    --m_Row;
    if (CLayerTable* layers = m_App->Layers()) layers->ReleaseLayer(kFirstPlanLayer + m_Row);
}

// The common end of the back buttons: the hover again at the pointer, the previews released.
void CActionScene::AfterBackButton(int x, int y) {
    // From 40 the state returns to 10, where FreshMenus resets the menus and sets 20; from 20 it
    // stays 20.
    SetState(State() == 40 ? 10 : 20);
    OnMouseMove(nullptr, x, y);
    ReleasePreview();
}

bool CActionScene::ClickButton(int x, int y) {
    // Returns true when a button took the click, so OnLButtonDown passes it no further.
    const CLayerTable* layers = m_App->Layers();
    int hit = -1;
    for (int b = 0; b < kButtons; ++b)
        if (Inside(layers, kFirstButtonLayer + b, x, y)) hit = b;
    switch (hit) {
        case kBack:
            Play(kChooseChannel);
            TakeBackRow();
            AfterBackButton(x, y);
            return true;
        case kClear:
            Play(kChooseChannel);
            if (CLayerTable* l = m_App->Layers())
                for (int r = 0; r < action::kRows; ++r) l->ReleaseLayer(kFirstPlanLayer + r);
            m_Row = 0;
            AfterBackButton(x, y);
            return true;
        case kDecide:
            // An inactive decide still swallows the click without a sound.
            if (State() != 40) return true;
            Play(kChooseChannel);
            // State 50 makes the next RunSequence commit the plan.
            SetState(50);
            return true;
        default:
            return false;
    }
}

// ---- clicks

void CActionScene::OnLButtonDown(HWindow, int x, int y) {
    const int state = State();
    if (state != 20 && state != 40) return;
    // Buttons come first, then the calendar controls; places can be chosen only in state 20.
    if (ClickButton(x, y)) return;
    if (m_Controls.OnLButtonDown(x, y)) return;
    if (state == 20) ChoosePlace(x, y);
}

void CActionScene::ChoosePlace(int x, int y) {
    ReleasePreview();
    ReleaseExplanation();
    int place = 0;
    bool hit = false;
    // The first set in order 0-5 whose hit test finds an item decides. An item that only opens a
    // sub-menu gives place 0, and the click is dropped.
    for (int s = 0; s < action::kSets && !hit; ++s) {
        const int h = m_Sets[s]->HitTest(x, y);
        if (h < 0) continue;
        hit = true;
        place = action::PlaceOfItem(s, h);
    }
    if (place == 0 || m_Row < 0 || m_Row >= action::kRows) return;
    // A closed place is ignored: the row stays and nothing plays.
    if (action::PlaceClosed(m_Closed, m_Row, place)) return;
    m_Chosen[m_Row] = place;
    Play(kChooseChannel);
    if (CLayerTable* layers = m_App->Layers()) {
        const int n = kFirstPlanLayer + m_Row;
        layers->LoadLayer(n, action::Place(place)->planList, true, false);
        // Plan pictures sit at x 648, 38 pixels apart, so row 2 goes to y 126.
        layers->MoveTo(n, 648, 50 + 38 * m_Row);
        layers->ShowLayer(n, 0, 0);
    }
    ++m_Row;
    // The items other than the hovered ones return to normal.
    for (int s = 0; s < action::kSets; ++s)
        for (int i = 0; i < action::kMenuSets[s].count; ++i)
            if (i != m_Hovered[s]) m_Sets[s]->SetFrame(i, 0);
    // After the fourth choice, state 30 lets RunSequence finish the menus, and nothing is
    // recomputed or previewed.
    SetState(m_Row < action::kRows ? 20 : 30);
    if (m_Row >= action::kRows) return;
    // A special place just chosen is closed for the next row at once, not only from the next frame.
    if (const GameState* state = m_App->GetGameState())
        action::RecomputeSpecialPlaces(*state, m_Chosen, m_Closed);
    // The preview returns only when the place is still open for the next row, which a special
    // place just chosen is not.
    if (!action::PlaceClosed(m_Closed, m_Row, place)) Preview(place);
}

void CActionScene::OnLButtonUp(HWindow, int, int) {
    m_Controls.OnLButtonUp();
}

void CActionScene::OnRButtonDown(HWindow, int x, int y) {
    const int state = State();
    if (state != 20 && state != 40) return;
    // Acts like the back button: in 40 it returns to 10, and in 20 the state stays.
    TakeBackRow();
    if (state == 40) SetState(10);
    OnMouseMove(nullptr, x, y);
    ReleasePreview();
}
