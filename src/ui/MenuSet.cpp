/*
 * Drives menu columns frame by frame. Show or Hide arms a sequence that Update advances by one
 * item every second frame: each item's layer is loaded and faded in, then MoveItems slides it
 * right at one pixel per 8 ms until it reaches the column's x, or, when leaving, until its layer
 * no longer holds a picture. HoverEnter and HoverLeave fade a per-item marker and set flags that
 * block a repeat fade until RunMarkers clears them after the hold. Sets built for a scene join a
 * shared list, so ReleaseSetsOf can strip every set of a closing scene of its layers.
 */
#include "ui/MenuSet.h"

#include <vector>

#include "base/Encoding.h"
#include "base/System.h"
#include "media/LayerTable.h"
#include "media/Surface.h"
#include "shell/Application.h"

namespace {

// Items and markers fade with the cross-fade.
constexpr int kFadeEffect = 5;
// Marker fade-ins and fade-outs both last this long; the hold below is slightly longer, so a
// marker's flag clears only after its fade has had time to end.
constexpr int kMarkerFadeMs = 700;
// A marker's fade holds its hover or leave flag this long.
constexpr uint32_t kMarkerHoldMs = 799;
// Gliding and leaving items move one pixel per whole step.
constexpr uint32_t kGlideStepMs = 8;

// The sets made for a screen and alive.
std::vector<CMenuSet*>& ScreenSets() {
    // A function-local static is created on first use, so the list exists whichever constructor
    // runs first.
    static std::vector<CMenuSet*> sets;
    return sets;
}

}  // namespace

// Only this constructor records an owner and registers the set; a set made with the other
// constructor keeps a null owner, so ReleaseSetsOf never reaches it.
CMenuSet::CMenuSet(CScene& owner)
    : m_Layers(owner.App() ? owner.App()->Layers() : nullptr), m_Help(owner.App()), m_Owner(&owner) {
    ScreenSets().push_back(this);
}

CMenuSet::CMenuSet(CLayerTable* layers, CHelpSink* help) : m_Layers(layers), m_Help(help) {}

CMenuSet::~CMenuSet() {
    // Unregistering first keeps a later ReleaseSetsOf from walking a pointer to a destroyed set.
    if (m_Owner) std::erase(ScreenSets(), this);
    // After ReleaseOnLeave the table pointer is null, so layers already released are not released
    // again; a sub-menu set's frame layer is released by its own destructor.
    if (!m_Layers) return;
    for (int n = 0; n < kLayers; ++n) m_Layers->ReleaseLayer(m_Base + n);
}

void CMenuSet::ReleaseSetsOf(const CScene* owner) {
    if (!owner) return;
    // Sets of other scenes are untouched, and calling this twice is harmless because a set without
    // layers only has its flags cleared again.
    for (CMenuSet* set : ScreenSets())
        if (set->m_Owner == owner) set->ReleaseOnLeave();
}

void CMenuSet::ReleaseOnLeave() {
    // LayerCount is virtual, so a sub-menu set also releases its frame layer (base + 20), 21
    // layers in all.
    if (m_Layers)
        for (int n = 0; n < LayerCount(); ++n) m_Layers->ReleaseLayer(m_Base + n);
    // Without its layers the set is inert: nothing to draw, move, fade or hit.
    m_Layers = nullptr;
    // With a null table HasPicture is always false, so HitTest answers -1 even though hiding is
    // cleared here.
    m_Showing = m_Hiding = false;
    m_AnyGliding = m_AnyLeaving = false;
    for (CItem& item : m_Items) item.gliding = item.leaving = item.hover = item.leave = false;
}

void CMenuSet::SetPosition(int x, int y, int pitch) {
    m_X = x;
    m_Y = y;
    m_Pitch = pitch;
}

void CMenuSet::SetCount(int count) {
    // For example, 12 becomes 10 and -3 becomes 0.
    m_Count = count < 0 ? 0 : (count > kMaxItems ? kMaxItems : count);
}

void CMenuSet::SetItem(int i, const std::string& bitmap, int frame, const std::string& helpUtf8) {
    // Valid checks kMaxItems, not the count, so items beyond the count can be filled before
    // SetCount raises it.
    if (!Valid(i)) return;
    m_Items[i].bitmap = bitmap;
    m_Items[i].frame = frame;
    // The help line is converted once here, so HoverEnter can hand it to ShowHelp directly.
    m_Items[i].help = Utf8ToSjis(helpUtf8);
}

void CMenuSet::SetMarker(const std::string& bitmap, int dx, int dy) {
    m_Marker = bitmap;
    m_MarkerDx = dx;
    m_MarkerDy = dy;
}

bool CMenuSet::HasPicture(int layer) const {
    return m_Layers && m_Layers->Layer(layer).surface != nullptr;
}

void CMenuSet::ItemRect(int i, int& left, int& top, int& right, int& bottom) const {
    // An index outside 0 to 9 gives an all-zero rectangle.
    left = top = right = bottom = 0;
    if (!Valid(i)) return;
    left = m_Items[i].left;
    top = m_Items[i].top;
    right = m_Items[i].right;
    bottom = m_Items[i].bottom;
}

// ---- sequences

void CMenuSet::Show() {
    // Calling Show during a leave switches sequences and restarts the counters; items already
    // leaving keep fading and moving.
    if (m_Showing) return;
    m_Showing = true;
    m_Hiding = false;
    m_ShowStep = 0;
    m_NextItem = 0;
    m_FrameTick = 0;
}

void CMenuSet::Hide() {
    if (m_Hiding) return;
    m_Hiding = true;
    m_Showing = false;
    m_HideStep = 0;
    m_NextItem = 0;
    m_FrameTick = 0;
}

void CMenuSet::Update() {
    // The sequence runs before movement, so an item started this frame also gets its first
    // MoveItems call on the same frame.
    if (m_Showing) RunAppearing();
    if (m_Hiding) RunLeaving();
    MoveItems();
    RunMarkers();
}

void CMenuSet::StartItem(int i) {
    CLayerTable* layers = m_Layers;
    if (!layers) return;
    CItem& item = m_Items[i];
    const int n = m_Base + i;
    layers->LoadLayer(n, item.bitmap, true, false);
    layers->ShowLayer(n, kFadeEffect, AppearFadeMs());
    CSurface* picture = layers->Layer(n).surface;
    const int w = picture ? picture->Width() : 0;
    // The three frames are stacked vertically: a 120×90 picture gives a 120×30 item.
    const int h = picture ? picture->Height() / 3 : 0;
    // This must follow LoadLayer because SetFrame reads the new surface's height to pick its
    // third.
    SetFrame(i, item.frame);
    // The item starts m_Slide pixels short of its place: with x 100 and slide 40 it starts at 60
    // and arrives about 320 ms later.
    item.left = m_X - m_Slide;
    item.top = m_Y + i * m_Pitch;
    item.right = item.left + w;
    item.bottom = item.top + h;
    layers->SetDestXYWH(n, item.left, item.top, w, h);
    // The glide timer runs while something glides; the first item to glide starts it afresh.
    if (!m_AnyGliding) {
        m_GlideTimer.Restart();
        m_AnyGliding = true;
    }
    item.gliding = true;
    item.leaving = false;
}

void CMenuSet::RunAppearing() {
    // The first Update only runs OnAppearStart, which shows the sub-menu frame; item 0 starts on
    // the next frame (tick 0), and item 1 two frames after that.
    if (m_ShowStep == 0) {
        OnAppearStart();
        m_ShowStep = 10;
        return;
    }
    // With a count of 0 the sequence ends on its second frame and starts nothing.
    if (m_NextItem >= m_Count) {
        m_Showing = false;
        return;
    }
    // An item every second frame, the first one in the frame after the sequence's first step.
    if (m_FrameTick++ % 2 != 0) return;
    StartItem(m_NextItem++);
    if (m_NextItem >= m_Count) m_Showing = false;
}

void CMenuSet::LeaveItem(int i) {
    CLayerTable* layers = m_Layers;
    if (!layers) return;
    layers->HideLayer(m_Base + i, kFadeEffect, LeaveFadeMs());
    if (!m_AnyLeaving) {
        m_LeaveTimer.Restart();
        m_AnyLeaving = true;
    }
    // A half-glided item stops gliding and moves right from where it is.
    m_Items[i].gliding = false;
    m_Items[i].leaving = true;
}

void CMenuSet::RunLeaving() {
    // With no items OnLeaveStart never runs, so a sub-menu set's frame is not hidden either.
    if (m_Count == 0) {
        m_Hiding = false;
        return;
    }
    if (m_FrameTick++ % 2 != 0) return;
    // The first leaving item triggers OnLeaveStart, so the sub-menu frame fades together with item
    // 0.
    if (m_NextItem == 0) OnLeaveStart();
    LeaveItem(m_NextItem++);
    // The set answers hit tests again once the last fade has started, not when the fades end.
    if (m_NextItem >= m_Count) m_Hiding = false;
}

void CMenuSet::MoveItems() {
    CLayerTable* layers = m_Layers;
    if (!layers) return;
    if (m_AnyGliding) {
        // Whole 8 ms steps since the last restart: 20 ms gives 2 pixels.
        const uint32_t units = m_GlideTimer.Elapsed() / kGlideStepMs;
        bool still = false;
        for (int i = 0; i < m_Count; ++i) {
            CItem& item = m_Items[i];
            if (!item.gliding) continue;
            const int w = item.right - item.left;
            int left = item.left + static_cast<int>(units);
            // Clamping at x keeps the item from overshooting, and its width is preserved.
            if (left >= m_X) {
                left = m_X;
                item.gliding = false;
            } else {
                still = true;
            }
            item.left = left;
            item.right = left + w;
            layers->MoveTo(m_Base + i, item.left, item.top);
        }
        // Whole steps only: the remainder below one step is dropped with the restart.
        if (units > 0) m_GlideTimer.Restart();
        m_AnyGliding = still;
    }
    if (m_AnyLeaving) {
        const uint32_t units = m_LeaveTimer.Elapsed() / kGlideStepMs;
        bool still = false;
        for (int i = 0; i < m_Count; ++i) {
            CItem& item = m_Items[i];
            if (!item.leaving) continue;
            // An empty layer is taken as the end of the fade, and the item stops being tracked.
            if (!HasPicture(m_Base + i)) {
                item.leaving = false;
                continue;
            }
            still = true;
            // Still is set before this check, so a frame shorter than one step does not end the
            // leaving state.
            if (units == 0) continue;
            item.left += static_cast<int>(units);
            item.right += static_cast<int>(units);
            layers->MoveTo(m_Base + i, item.left, item.top);
        }
        if (units > 0) m_LeaveTimer.Restart();
        m_AnyLeaving = still;
    }
}

int CMenuSet::HitTest(int x, int y) const {
    if (m_Hiding) return -1;
    // Counting down means that where rectangles overlap, the higher-numbered item wins.
    for (int i = m_Count - 1; i >= 0; --i) {
        const CItem& item = m_Items[i];
        if (x < item.left || x > item.right || y < item.top || y > item.bottom) continue;
        // Items never started, or already released, have empty layers and are skipped.
        if (HasPicture(m_Base + i)) return i;
    }
    return -1;
}

// ---- markers

void CMenuSet::HoverEnter(int i) {
    if (!Valid(i)) return;
    CItem& item = m_Items[i];
    // RunMarkers clears the flag after the hold, so a later HoverEnter on the same item loads and
    // fades the marker again.
    if (item.hover) return;
    item.hover = true;
    item.leave = false;
    if (CLayerTable* layers = m_Layers) {
        // Marker layers follow the ten item layers: with base 100, item 3's marker is layer 113.
        const int n = m_Base + kMaxItems + i;
        layers->LoadLayer(n, m_Marker, true, false);
        CSurface* picture = layers->Layer(n).surface;
        if (picture)
            layers->SetDestXYWH(n, m_X + m_MarkerDx, m_Y + m_MarkerDy + i * m_Pitch, picture->Width(),
                                picture->Height());
        layers->ShowLayer(n, kFadeEffect, kMarkerFadeMs);
    }
    item.markerStep = 10;
    item.markerStart = TimeGetTime();
    // The first help line is left empty and the second holds the item's help.
    if (m_Help) m_Help->ShowHelp("", item.help);
}

void CMenuSet::HoverLeave(int i) {
    if (!Valid(i)) return;
    CItem& item = m_Items[i];
    if (item.leave) return;
    item.leave = true;
    item.hover = false;
    if (CLayerTable* layers = m_Layers) layers->HideLayer(m_Base + kMaxItems + i, kFadeEffect, kMarkerFadeMs);
    item.markerStep = 10;
    item.markerStart = TimeGetTime();
}

void CMenuSet::RunMarkers() {
    const uint32_t now = TimeGetTime();
    for (CItem& item : m_Items) {
        if (!item.hover && !item.leave) continue;
        // Unsigned subtraction keeps the elapsed time right across a wrap of the millisecond
        // counter.
        if (item.markerStep == 10 && now - item.markerStart > kMarkerHoldMs) item.markerStep = 20;
        if (item.markerStep == 20) {
            // The marker stays shown (or gone); only the flag that blocked a second fade clears.
            item.hover = false;
            item.leave = false;
        }
    }
}

void CMenuSet::SetFrame(int i, int frame) {
    if (!Valid(i)) return;
    m_Items[i].frame = frame;
    CLayerTable* layers = m_Layers;
    if (!layers) return;
    CSurface* picture = layers->Layer(m_Base + i).surface;
    if (!picture) return;
    const int w = picture->Width();
    const int third = picture->Height() / 3;
    // Frame 1 of a 90-pixel-high picture uses rows 30 to 60.
    layers->SetSourceRect(m_Base + i, 0, third * frame, w, third * (frame + 1));
}

// ---- the sub-menu set

CSubMenuSet::~CSubMenuSet() {
    // The frame layer sits past the 20 layers the base destructor releases; a null table means
    // ReleaseOnLeave already freed it.
    if (CLayerTable* layers = m_Layers) layers->ReleaseLayer(FrameLayer());
}

void CSubMenuSet::SetFrameBitmap(const std::string& bitmap, int dx, int dy) {
    m_FrameBitmap = bitmap;
    m_FrameDx = dx;
    m_FrameDy = dy;
}

void CSubMenuSet::OnAppearStart() {
    CLayerTable* layers = m_Layers;
    if (!layers) return;
    const int n = FrameLayer();
    layers->LoadLayer(n, m_FrameBitmap, true, false);
    if (CSurface* picture = layers->Layer(n).surface) {
        // The picture holds ten rows; the set shows as many as it has items.
        const int w = picture->Width();
        // The division comes first: a 400-pixel-high picture with 3 items shows 40 × 3 = 120 rows.
        const int h = picture->Height() / kFrameRows * m_Count;
        layers->SetSourceRect(n, 0, 0, w, h);
        layers->SetDestXYWH(n, m_X + m_FrameDx, m_Y + m_FrameDy, w, h);
    }
    layers->ShowLayer(n, 5, AppearFadeMs());
}

void CSubMenuSet::OnLeaveStart() {
    if (CLayerTable* layers = m_Layers) layers->HideLayer(FrameLayer(), 5, LeaveFadeMs());
}
