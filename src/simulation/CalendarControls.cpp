/*
 * Drives the calendar's two scroll arrows and three scroll-unit buttons on their own layers, and
 * passes scrolling on to the strip it owns. Each control picture is a column of three frames. A
 * frame is chosen by moving the layer's source rectangle down by a third of the picture's height,
 * and FrameOf reads it back the same way. Mouse moves switch frames and play the hover sound when
 * the pointer enters a control. A click on a button writes the new unit to GlobalData. Arrow
 * flags, set on button down and cleared on button up, make each ScrollCalendar call move and
 * redraw the strip.
 */
#include "simulation/CalendarControls.h"

#include <utility>

#include "media/LayerTable.h"
#include "media/Surface.h"
#include "save/GlobalData.h"

namespace {

// One control's layer, picture file and top-left screen position; its size comes from the loaded
// picture.
struct CControlPicture {
    int layer;
    const char* file;
    int x, y;
};

const CControlPicture kArrowPictures[CCalendarControls::kArrows] = {
    {CCalendarControls::kLeftArrowLayer, "interface/action/return.bmp", 0, 456},
    {CCalendarControls::kRightArrowLayer, "interface/action/send.bmp", 35, 456},
};
const CControlPicture kUnitPictures[CCalendarControls::kUnits] = {
    {CCalendarControls::kFirstUnitLayer, "interface/action/button01.bmp", 736, 478},
    {CCalendarControls::kFirstUnitLayer + 1, "interface/action/button02.bmp", 736, 502},
    {CCalendarControls::kFirstUnitLayer + 2, "interface/action/button03.bmp", 736, 526},
};

// Frame indices within each column: frame f shows the rows f × height/3 up to (f + 1) × height/3.
constexpr int kNormal = 0, kPointed = 1, kPressed = 2;

}  // namespace

CCalendarControls::CCalendarControls(CLayerTable* layers, CDisplay* display, GlobalData* global,
                                     PlaySoundFn playSound)
    : m_Layers(layers), m_Display(display), m_Global(global), m_PlaySound(std::move(playSound)) {}

void CCalendarControls::LoadControls() {
    // The state is reset before the null check, so an object without layers still starts with
    // nothing held or hovered.
    m_Held[0] = m_Held[1] = false;
    m_HoveredArrow = m_HoveredUnit = -1;
    if (!m_Layers) return;
    // Read once, so that the selected button starts in its pressed frame.
    const int unit = ScrollUnit();
    auto load = [this](const CControlPicture& p, int frame) {
        // Plain pictures kept out by the colour key, one frame of the column shown at once.
        m_Layers->LoadLayer(p.layer, p.file, false, true);
        const CSurface* picture = m_Layers->Layer(p.layer).surface;
        // A picture that failed to load leaves its layer unplaced and unshown.
        if (!picture) return;
        // The destination is one frame high: a 72-pixel picture gives a 24-pixel control.
        m_Layers->SetDestXYWH(p.layer, p.x, p.y, picture->Width(), picture->Height() / 3);
        SetFrame(p.layer, frame);
        m_Layers->ShowLayer(p.layer, 0, 0);
    };
    for (const CControlPicture& p : kArrowPictures) load(p, kNormal);
    for (int i = 0; i < kUnits; ++i) load(kUnitPictures[i], i == unit ? kPressed : kNormal);
}

void CCalendarControls::ReleaseControls() {
    m_Held[0] = m_Held[1] = false;
    m_HoveredArrow = m_HoveredUnit = -1;
    if (!m_Layers) return;
    for (const CControlPicture& p : kArrowPictures) m_Layers->ReleaseLayer(p.layer);
    for (const CControlPicture& p : kUnitPictures) m_Layers->ReleaseLayer(p.layer);
}

void CCalendarControls::ResetView(int storyDay) {
    // Days below 1 are raised to 1, and the hour always restarts at 21.
    strip.viewDay = storyDay > 1 ? storyDay : 1;
    strip.viewHour = 21;
}

void CCalendarControls::DrawStrip() {
    if (m_Layers && m_Display && m_Global) strip.Draw(*m_Display, *m_Layers, *m_Global);
}

void CCalendarControls::ReleaseStrip() {
    // Without a layer table only the shown flag is cleared.
    if (m_Layers)
        strip.Release(*m_Layers);
    else
        strip.shown = false;
}

void CCalendarControls::OnDisplayModeChanged() {
    if (strip.shown) DrawStrip();
}

bool CCalendarControls::OnMouseMove(int x, int y) {
    bool onControl = false;
    int arrowUnder = -1;
    for (int a = 0; a < kArrows; ++a) {
        const int layer = kArrowPictures[a].layer;
        if (Inside(layer, x, y, true)) {
            arrowUnder = a;
            // The sound and the pointed frame come only on entering an arrow, not on every move
            // over it.
            if (a != m_HoveredArrow) {
                Play(kHoverChannel);
                SetFrame(layer, kPointed);
            }
        } else {
            // A held arrow the pointer has left also goes back to normal; ScrollCalendar sets it
            // pressed again on its next call.
            SetFrame(layer, kNormal);
        }
    }
    m_HoveredArrow = arrowUnder;
    onControl = arrowUnder >= 0;

    const int unit = ScrollUnit();
    int unitUnder = -1;
    for (int i = 0; i < kUnits; ++i) {
        const int layer = kUnitPictures[i].layer;
        if (Inside(layer, x, y, false)) {
            unitUnder = i;
            // The selected unit cannot be chosen again: it stays pressed and says nothing.
            if (i != m_HoveredUnit && i != unit) {
                Play(kHoverChannel);
                SetFrame(layer, kPointed);
            }
        } else {
            // A button the pointer has left returns to pressed if it is the selected unit,
            // otherwise to normal.
            SetFrame(layer, i == unit ? kPressed : kNormal);
        }
    }
    m_HoveredUnit = unitUnder;
    return onControl || unitUnder >= 0;
}

bool CCalendarControls::OnLButtonDown(int x, int y) {
    bool onControl = false;
    for (int a = 0; a < kArrows; ++a)
        if (Inside(kArrowPictures[a].layer, x, y, true)) {
            // The arrow index is the m_Held index (0 left, 1 right), matching kArrowPictures;
            // ScrollCalendar relies on that order.
            m_Held[a] = true;
            onControl = true;
        }
    const int unit = ScrollUnit();
    for (int i = 0; i < kUnits; ++i) {
        if (!Inside(kUnitPictures[i].layer, x, y, false)) continue;
        onControl = true;
        // Clicking the already selected unit, or clicking without GlobalData, still counts as on a
        // control but changes nothing.
        if (i == unit || !m_Global) continue;
        Play(kUnitChannel);
        m_Global->SetVariable(gd::kVarScrollUnit, i);
        // Every button is repainted, because the old selection must lose its pressed frame.
        for (int j = 0; j < kUnits; ++j) SetFrame(kUnitPictures[j].layer, j == i ? kPressed : kNormal);
    }
    return onControl;
}

void CCalendarControls::OnLButtonUp() {
    for (int a = 0; a < kArrows; ++a)
        if (m_Held[a]) SetFrame(kArrowPictures[a].layer, kPointed);
    // Both flags are cleared, so a release anywhere stops scrolling.
    m_Held[0] = m_Held[1] = false;
}

void CCalendarControls::ScrollCalendar() {
    // Each held arrow moves and redraws on its own, so holding both does both steps in one call.
    if (m_Held[0]) {
        SetFrame(kLeftArrowLayer, kPressed);
        // The unit is read on every call, so a unit chosen while an arrow is held takes effect on
        // the next frame.
        strip.ScrollBack(ScrollUnit());
        DrawStrip();
    }
    if (m_Held[1]) {
        SetFrame(kRightArrowLayer, kPressed);
        strip.ScrollForward(ScrollUnit());
        DrawStrip();
    }
}

int CCalendarControls::ScrollUnit() const {
    return m_Global ? m_Global->Variable(gd::kVarScrollUnit) : 0;
}

int CCalendarControls::ArrowFrame(int arrow) const {
    return arrow >= 0 && arrow < kArrows ? FrameOf(kArrowPictures[arrow].layer) : -1;
}

int CCalendarControls::UnitFrame(int unit) const {
    return unit >= 0 && unit < kUnits ? FrameOf(kUnitPictures[unit].layer) : -1;
}

bool CCalendarControls::Inside(int layer, int x, int y, bool edgesIn) const {
    if (!m_Layers || !m_Layers->Layer(layer).surface) return false;
    const CRect& r = m_Layers->Layer(layer).dest;
    const int e = edgesIn ? 1 : 0;
    // With buttons 24 high at y 478 and 502, y = 502 is outside the first button (bottom excluded)
    // and inside the second.
    return x >= r.left && x < r.right + e && y >= r.top && y < r.bottom + e;
}

void CCalendarControls::SetFrame(int layer, int frame) {
    if (!m_Layers) return;
    const CSurface* picture = m_Layers->Layer(layer).surface;
    if (!picture) return;
    const int third = picture->Height() / 3;
    // With a third of 24, frame 2 takes source rows 48 to 72.
    m_Layers->SetSourceRect(layer, 0, third * frame, picture->Width(), third * (frame + 1));
}

int CCalendarControls::FrameOf(int layer) const {
    if (!m_Layers) return -1;
    const CLayerTable::CLayer& l = m_Layers->Layer(layer);
    const int third = l.surface ? l.surface->Height() / 3 : 0;
    // Returns -1 without a picture, or when the picture is under 3 pixels high (third 0).
    return third > 0 ? l.source.top / third : -1;
}

void CCalendarControls::Play(int channel) const {
    if (m_PlaySound) m_PlaySound(channel);
}
