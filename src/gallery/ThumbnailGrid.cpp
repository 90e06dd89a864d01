/*
 * Holds a fixed set of thumbnail entries, each with a position, a picture, a seen/total counter
 * and a state, and draws them on layers of the layer table. Callers mark entries locked or
 * unlocked and then Draw. After that, Hover switches unlocked entries between their two frames,
 * and HitTest finds the unlocked entry under a point. m_Drawn keeps the state last drawn, so a
 * thumbnail and its counter are loaded only when an entry becomes unlocked. Clear and the
 * destructor release every entry's layers.
 */
#include "gallery/ThumbnailGrid.h"

#include <algorithm>

#include "media/LayerTable.h"

namespace {

// A hovered entry still counts as unlocked for HitTest and Hover.
bool IsUnlocked(int state) {
    return state == CThumbnailGrid::kUnlocked || state == CThumbnailGrid::kHovered;
}

}  // namespace

CThumbnailGrid::CThumbnailGrid(CLayerTable* layers, int firstLayer) : m_Layers(layers), m_First(firstLayer) {
    for (int e = 0; e < kEntries; ++e) {
        m_Entries[e].x = EntryX(e);
        m_Entries[e].y = EntryY(e);
    }
}

CThumbnailGrid::~CThumbnailGrid() {
    Clear();
}

// Both numbers are clamped to 0 to 99. The five positions are tens, units, slash, tens, units, and
// a tens position stays kNoDigit below 10. For example, 1/1 gives {none, 1, slash, none, 1} and
// 12/15 gives {1, 2, slash, 1, 5}.
std::array<int, CThumbnailGrid::kDigitPositions> CThumbnailGrid::CounterDigits(int seen, int total) {
    seen = std::clamp(seen, 0, 99);
    total = std::clamp(total, 0, 99);
    std::array<int, kDigitPositions> d{kNoDigit, seen % 10, kSlash, kNoDigit, total % 10};
    if (seen >= 10) d[0] = seen / 10;
    if (total >= 10) d[3] = total / 10;
    return d;
}

// Any other value becomes its decimal name: 7 gives "interface/appreciation/7.bmp".
std::string CThumbnailGrid::DigitPicture(int digit) {
    if (digit == kSlash) return "interface/appreciation/slash.bmp";
    return "interface/appreciation/" + std::to_string(digit) + ".bmp";
}

// Only records the entry; nothing changes on screen until Draw or SetState. An invalid index is
// ignored.
void CThumbnailGrid::SetUnlocked(int e, const std::string& picture, int seen, int total) {
    if (!Valid(e)) return;
    m_Entries[e].picture = picture;
    m_Entries[e].seen = seen;
    m_Entries[e].total = total;
    m_Entries[e].state = kUnlocked;
}

void CThumbnailGrid::SetLocked(int e) {
    if (!Valid(e)) return;
    m_Entries[e].picture.clear();
    m_Entries[e].seen = 0;
    m_Entries[e].total = 0;
    m_Entries[e].state = kLocked;
}

// Resetting m_Drawn makes SetState load every unlocked thumbnail and counter again.
void CThumbnailGrid::Draw() {
    for (int e = 0; e < kEntries; ++e) {
        const int state = m_Entries[e].state;
        m_Drawn[e] = kEmpty;  // draw whole, whatever was there
        SetState(e, state);
    }
}

// Any state other than locked, unlocked or hovered empties the entry and releases its layers.
void CThumbnailGrid::SetState(int e, int state) {
    if (!Valid(e)) return;
    CEntry& entry = m_Entries[e];
    const int before = m_Drawn[e];
    entry.state = state;
    m_Drawn[e] = state;
    switch (state) {
        case kLocked:
            ReleaseDigits(e);
            if (m_Layers) {
                m_Layers->LoadLayer(ThumbnailLayer(e), kLockedPicture, false, false);
                m_Layers->MoveTo(ThumbnailLayer(e), entry.x, entry.y);
                m_Layers->ShowLayer(ThumbnailLayer(e), 0, 0);
            }
            break;
        case kUnlocked:
        case kHovered:
            // Moving between unlocked and hovered keeps the loaded picture and counter; only the
            // frame changes.
            if (!IsUnlocked(before)) {
                LoadThumbnail(e);
                DrawCounter(e);
            }
            ShowFrame(e, state == kHovered ? 1 : 0);
            break;
        default:
            entry.state = kEmpty;
            m_Drawn[e] = kEmpty;
            ReleaseEntry(e);
            break;
    }
}

void CThumbnailGrid::Clear() {
    for (int e = 0; e < kEntries; ++e) {
        m_Entries[e].state = kEmpty;
        m_Drawn[e] = kEmpty;
        ReleaseEntry(e);
    }
}

// Only unlocked or hovered entries with a loaded surface are hit. The bounds are inclusive on all
// sides, and on overlap the lowest index wins.
int CThumbnailGrid::HitTest(int x, int y) const {
    if (!m_Layers) return -1;
    for (int e = 0; e < kEntries; ++e) {
        if (!IsUnlocked(m_Entries[e].state)) continue;
        const CLayerTable::CLayer& layer = m_Layers->Layer(ThumbnailLayer(e));
        if (!layer.surface) continue;
        const CRect& r = layer.dest;
        if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) return e;
    }
    return -1;
}

// Returns what HitTest gives, after lighting that entry and unlighting every other unlocked one.
// Entries already in the wanted state are not redrawn.
int CThumbnailGrid::Hover(int x, int y) {
    const int hit = HitTest(x, y);
    for (int e = 0; e < kEntries; ++e) {
        if (!IsUnlocked(m_Entries[e].state)) continue;
        const int want = e == hit ? kHovered : kUnlocked;
        if (m_Entries[e].state != want) SetState(e, want);
    }
    return hit;
}

void CThumbnailGrid::ReleaseDigits(int e) {
    if (!m_Layers) return;
    for (int b = 0; b < kDigitPositions; ++b) m_Layers->ReleaseLayer(DigitLayer(e, b));
}

void CThumbnailGrid::ReleaseEntry(int e) {
    ReleaseDigits(e);
    if (m_Layers) m_Layers->ReleaseLayer(ThumbnailLayer(e));
}

void CThumbnailGrid::LoadThumbnail(int e) {
    if (!m_Layers) return;
    const CEntry& entry = m_Entries[e];
    m_Layers->LoadLayer(ThumbnailLayer(e), entry.picture, false, false);
    m_Layers->MoveTo(ThumbnailLayer(e), entry.x, entry.y);
}

// The picture holds two frames stacked vertically. For example, a 100x160 surface shows rows 0 to
// 80 for frame 0 and rows 80 to 160 for frame 1, drawn 100x80 at the entry.
void CThumbnailGrid::ShowFrame(int e, int frame) {
    if (!m_Layers) return;
    const int n = ThumbnailLayer(e);
    const CSurface* s = m_Layers->Layer(n).surface;
    if (!s) return;
    const CEntry& entry = m_Entries[e];
    const int w = s->Width();
    const int h = s->Height() / 2;
    m_Layers->SetSourceRect(n, 0, h * frame, w, h * (frame + 1));
    m_Layers->SetDestRect(n, entry.x, entry.y, entry.x + w, entry.y + h);
    m_Layers->ShowLayer(n, 0, 0);
}

// A position without a digit releases its layer, so an earlier tens digit does not stay on screen.
// Positions are offset by b times that position's own picture width, so a slash 10 wide at b = 2
// lands 20 past kCounterDx.
void CThumbnailGrid::DrawCounter(int e) {
    if (!m_Layers) return;
    const CEntry& entry = m_Entries[e];
    const std::array<int, kDigitPositions> digits = CounterDigits(entry.seen, entry.total);
    for (int b = 0; b < kDigitPositions; ++b) {
        const int n = DigitLayer(e, b);
        if (digits[b] == kNoDigit) {
            m_Layers->ReleaseLayer(n);
            continue;
        }
        m_Layers->LoadLayer(n, DigitPicture(digits[b]), false, true);
        const CSurface* s = m_Layers->Layer(n).surface;
        // Each position steps by the width of the picture that fills it.
        const int w = s ? s->Width() : 0;
        m_Layers->MoveTo(n, entry.x + kCounterDx + b * w, entry.y + kCounterDy);
        m_Layers->ShowLayer(n, 0, 0);
    }
}
