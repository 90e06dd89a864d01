/*
 * Shows an entry's pictures on the layer table. The picture and its optional overlay go on the
 * backdrop, zoomed and second variants go on four sprite layers above it, and five buttons sit in
 * a row, each drawn from a bitmap of four stacked frames. The caller adds pictures, calls Start
 * and then routes OnMouseMove and OnClick to it. OnClick returns true for the close button, after
 * which Close releases the layers. m_Current only ever lands on seen pictures, m_ZoomOn and
 * m_VariantOn choose which variant layer pair is shown, and Place pans a variant wider than the
 * screen with the pointer. Without a layer table every drawing call is skipped while the state
 * still changes.
 */
#include "gallery/CgViewer.h"

#include "media/LayerTable.h"

namespace {

const char* const kButtonFiles[CCgViewer::kButtons] = {
    "interface/cg/menu01.bmp", "interface/cg/menu02.bmp", "interface/cg/menu03.bmp",
    "interface/cg/menu04.bmp", "interface/cg/menu05.bmp",
};

// Buttons are 122 pixels apart from x = 8, so button 2 sits at 252.
int ButtonX(int b) {
    return 8 + 122 * b;
}

}  // namespace

CCgViewer::CCgViewer(CLayerTable* layers, int firstButtonLayer)
    : m_Layers(layers), m_FirstButton(firstButtonLayer) {}

CCgViewer::~CCgViewer() {
    if (!m_Layers) return;
    // Releases the button and variant layers. The backdrop layers are released through
    // ReleaseBackdrop.
    for (int b = 0; b < kButtons; ++b) m_Layers->ReleaseLayer(ButtonLayer(b));
    for (int n : {kVariantLayer, kVariantOverlayLayer, kBothLayer, kBothOverlayLayer})
        m_Layers->ReleaseLayer(n);
}

// Inserts the suffix before the extension: "cg/a01.bmp" with "z" gives "cg/a01z.bmp". A dot that
// appears only in a directory name, or no dot at all, puts the suffix at the end.
std::string CCgViewer::VariantPath(const std::string& path, const std::string& suffix) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + suffix;
    return path.substr(0, dot) + suffix + path.substr(dot);
}

void CCgViewer::AddPicture(const CViewerPicture& picture) {
    // Pictures past kMaxPictures are ignored.
    if (Count() < kMaxPictures) m_Pictures.push_back(picture);
}

void CCgViewer::Start() {
    m_Started = true;
    m_Current = 0;
    // Opens on the first seen picture. If none has been seen it opens on picture 0.
    for (int k = 0; k < Count(); ++k)
        if (m_Pictures[k].seen) {
            m_Current = k;
            break;
        }
    m_ZoomOn = m_VariantOn = false;
    ShowCurrent();
    for (int b = 0; b < kButtons; ++b) {
        if (m_Layers) {
            m_Layers->LoadLayer(ButtonLayer(b), kButtonFiles[b], false, true);
            m_Layers->MoveTo(ButtonLayer(b), ButtonX(b), kButtonY);
        }
        // -1 marks a button as having no frame yet. The three fixed buttons are then set to
        // normal, and zoom and variant are set by availability.
        m_Frames[b] = -1;
    }
    SetButtonFrame(kPrevious, kNormal);
    SetButtonFrame(kNext, kNormal);
    SetButtonFrame(kClose, kNormal);
    SetAvailability();
}

void CCgViewer::SetAvailability() {
    if (m_Pictures.empty()) {
        SetButtonFrame(kZoom, kUnavailable);
        SetButtonFrame(kVariant, kUnavailable);
        return;
    }
    const CViewerPicture& p = m_Pictures[m_Current];
    SetButtonFrame(kZoom, p.zoom ? kNormal : kUnavailable);
    SetButtonFrame(kVariant, p.variant ? kNormal : kUnavailable);
}

void CCgViewer::SetButtonFrame(int b, int frame) {
    m_Frames[b] = frame;
    if (!m_Layers) return;
    const int n = ButtonLayer(b);
    const CSurface* s = m_Layers->Layer(n).surface;
    if (!s) return;
    const int w = s->Width();
    // The bitmap stacks four frames, so frame f is the band from f·h to (f+1)·h. For example,
    // frame 2 takes rows 2h to 3h.
    const int h = s->Height() / 4;
    m_Layers->SetSourceRect(n, 0, h * frame, w, h * (frame + 1));
    m_Layers->SetDestRect(n, ButtonX(b), kButtonY, ButtonX(b) + w, kButtonY + h);
    m_Layers->ShowLayer(n, 0, 0);
}

int CCgViewer::ButtonAt(int x, int y) const {
    if (!m_Layers || !m_Started) return -1;
    for (int b = 0; b < kButtons; ++b) {
        const CLayerTable::CLayer& l = m_Layers->Layer(ButtonLayer(b));
        if (!l.surface) continue;
        // The edges count as inside the button.
        if (x >= l.dest.left && x <= l.dest.right && y >= l.dest.top && y <= l.dest.bottom) return b;
    }
    return -1;
}

void CCgViewer::ShowCurrent() {
    if (!m_Layers || m_Pictures.empty()) return;
    const CViewerPicture& p = m_Pictures[m_Current];
    m_Layers->LoadBackdropLayer(kPictureLayer, p.file, false, false);
    if (p.overlay.empty()) {
        // A picture without an overlay clears the overlay left by the previous picture.
        m_Layers->ReleaseBackdropLayer(kOverlayLayer);
    } else {
        m_Layers->LoadBackdropLayer(kOverlayLayer, p.overlay, true, false);
        if (const CBackdrop* backdrop = m_Layers->Backdrop()) {
            const CSurface* s = backdrop->Layer(kOverlayLayer).surface;
            if (s)
                m_Layers->SetBackdropDestXYWH(kOverlayLayer, CLayerTable::kScreenWidth / 2 - s->Width() / 2,
                                              0, s->Width(), s->Height());
        }
    }
    m_Layers->StartTransition(kFadeEffect, kPictureFadeMs);
}

void CCgViewer::Step(int direction) {
    if (m_Pictures.empty()) return;
    const int count = Count();
    int k = m_Current;
    for (int i = 0; i < count; ++i) {
        // Wraps both ways: with 5 pictures, going back from 0 gives (0 - 1 + 5) % 5 = 4.
        k = (k + direction + count) % count;
        if (m_Pictures[k].seen) break;
    }
    // If no picture is seen, a full loop finds none and the current one stays.
    if (!m_Pictures[k].seen) k = m_Current;
    m_Current = k;
    SetAvailability();
    // Moving to another picture turns both variants off and fades out their layers.
    if (m_ZoomOn || m_VariantOn) {
        m_ZoomOn = m_VariantOn = false;
        for (int n : {kVariantLayer, kVariantOverlayLayer, kBothLayer, kBothOverlayLayer}) FadeOut(n);
    }
    ShowCurrent();
}

void CCgViewer::Next() {
    Step(1);
}

void CCgViewer::Previous() {
    Step(-1);
}

void CCgViewer::FadeOut(int n) {
    if (m_Layers && m_Layers->Layer(n).surface) m_Layers->HideLayer(n, kFadeEffect, kVariantFadeMs);
}

void CCgViewer::PutVariant(int n, const std::string& file, int m, const std::string& overlay) {
    if (!m_Layers) return;
    m_Layers->LoadLayer(n, file, false, false);
    m_Layers->ShowLayer(n, kFadeEffect, kVariantFadeMs);
    if (!overlay.empty()) {
        m_Layers->LoadLayer(m, overlay, true, false);
        if (const CSurface* s = m_Layers->Layer(m).surface)
            m_Layers->MoveTo(m, CLayerTable::kScreenWidth / 2 - s->Width() / 2, 0);
        m_Layers->ShowLayer(m, kFadeEffect, kVariantFadeMs);
    }
    Place();
}

// The files of a variant: with an overlay the second variant changes only the overlay.
void CCgViewer::PutVariantOf(bool zoom, bool variant) {
    const CViewerPicture& p = m_Pictures[m_Current];
    // Zoom adds "z" and the second variant adds "s", so both together give "zs".
    const std::string suffix = std::string(zoom ? "z" : "") + (variant ? "s" : "");
    // When there is an overlay, the picture takes only the zoom suffix and the second variant
    // changes only the overlay file.
    const std::string pictureSuffix = p.overlay.empty() ? suffix : (zoom ? "z" : "");
    const std::string file = pictureSuffix.empty() ? p.file : VariantPath(p.file, pictureSuffix);
    const std::string overlay = p.overlay.empty() ? "" : VariantPath(p.overlay, suffix);
    if (zoom && variant)
        PutVariant(kBothLayer, file, kBothOverlayLayer, overlay);
    else
        PutVariant(kVariantLayer, file, kVariantOverlayLayer, overlay);
}

void CCgViewer::FadeOutVariantOf(bool zoom, bool variant) {
    if (zoom && variant) {
        FadeOut(kBothLayer);
        FadeOut(kBothOverlayLayer);
    } else {
        FadeOut(kVariantLayer);
        FadeOut(kVariantOverlayLayer);
    }
}

void CCgViewer::ToggleZoom() {
    if (m_Pictures.empty() || !m_Pictures[m_Current].zoom) return;
    const bool was = m_ZoomOn;
    m_ZoomOn = !m_ZoomOn;
    if (m_ZoomOn) {
        // On: from the plain picture or from the second variant to both.
        if (m_VariantOn) FadeOutVariantOf(false, true);
        PutVariantOf(true, m_VariantOn);
    } else {
        // Fades the pair that was showing: with the variant on, that is the combined pair, which
        // is then replaced by the plain variant.
        FadeOutVariantOf(was, m_VariantOn);
        if (m_VariantOn) PutVariantOf(false, true);
    }
}

void CCgViewer::ToggleVariant() {
    if (m_Pictures.empty() || !m_Pictures[m_Current].variant) return;
    const bool was = m_VariantOn;
    m_VariantOn = !m_VariantOn;
    if (m_VariantOn) {
        // Turning the variant on over a zoom fades the zoom-only pair before the combined pair is
        // shown.
        if (m_ZoomOn) FadeOutVariantOf(true, false);
        PutVariantOf(m_ZoomOn, true);
    } else {
        FadeOutVariantOf(m_ZoomOn, was);
        if (m_ZoomOn) PutVariantOf(true, false);
    }
}

void CCgViewer::Place() {
    if (!m_Layers) return;
    const int w = CLayerTable::kScreenWidth, h = CLayerTable::kScreenHeight;
    if (const CSurface* s = m_Layers->Layer(kVariantLayer).surface) {
        m_Layers->SetDestRect(kVariantLayer, 0, 0, w, h);
        // A variant as wide as the screen is shown whole. A wider one shows a screen-sized window
        // starting at the pointer, so pointer (100, 50) shows the source from (100, 50).
        if (s->Width() == w)
            m_Layers->SetSourceRect(kVariantLayer, 0, 0, w, h);
        else
            m_Layers->SetSourceRect(kVariantLayer, m_PointerX, m_PointerY, m_PointerX + w, m_PointerY + h);
    }
    if (m_Layers->Layer(kBothLayer).surface) {
        m_Layers->SetDestRect(kBothLayer, 0, 0, w, h);
        // The combined variant is always panned with the pointer.
        m_Layers->SetSourceRect(kBothLayer, m_PointerX, m_PointerY, m_PointerX + w, m_PointerY + h);
    }
}

void CCgViewer::OnMouseMove(int x, int y) {
    m_PointerX = x;
    m_PointerY = y;
    const int hit = ButtonAt(x, y);
    for (int b = 0; b < kButtons; ++b) {
        const int frame = m_Frames[b];
        // Unavailable buttons keep their frame while the pointer passes over them.
        if (frame != kNormal && frame != kLit) continue;
        const int want = b == hit ? kLit : kNormal;
        if (frame != want) SetButtonFrame(b, want);
    }
    if (m_ZoomOn || m_VariantOn) Place();
}

bool CCgViewer::OnClick(int x, int y) {
    m_PointerX = x;
    m_PointerY = y;
    const int b = ButtonAt(x, y);
    if (b < 0) return false;
    const int frame = m_Frames[b];
    // A click on an unavailable button does nothing.
    if (frame != kNormal && frame != kLit) return false;
    switch (b) {
        case kPrevious:
            Previous();
            break;
        case kNext:
            Next();
            break;
        case kZoom:
            ToggleZoom();
            break;
        case kVariant:
            ToggleVariant();
            break;
        case kClose:
            return true;
        default:
            break;
    }
    // A changed availability keeps the pointer's light on the button it is over.
    if (m_Frames[b] == kNormal) SetButtonFrame(b, kLit);
    return false;
}

void CCgViewer::Close() {
    if (!m_Layers) return;
    for (int n : {kVariantLayer, kVariantOverlayLayer, kBothLayer, kBothOverlayLayer})
        m_Layers->ReleaseLayer(n);
    m_Layers->ReleaseBackdropLayer(kOverlayLayer);
    m_Layers->ReleaseBackdropLayer(kPictureLayer);
    // Leaves a blank backdrop the size of the screen in place of the picture.
    m_Layers->CreateBackdropLayer(kPictureLayer, CLayerTable::kScreenWidth, CLayerTable::kScreenHeight, false,
                                  false);
    m_Layers->ShowBackdropLayer(kPictureLayer);
    m_Layers->StartTransition(1, 0);
    for (int b = 0; b < kButtons; ++b) m_Layers->ReleaseLayer(ButtonLayer(b));
    // After this, ButtonAt returns -1, so clicks and moves no longer hit the buttons.
    m_Started = false;
}

void CCgViewer::ReleaseBackdrop(CLayerTable* layers) {
    if (!layers) return;
    layers->ReleaseBackdropLayer(kOverlayLayer);
    layers->ReleaseBackdropLayer(kPictureLayer);
}
