/*
 * CBackdrop keeps 100 picture layers plus two display surfaces of 800 x 600, the composite and the
 * colour-mode surface, all made through the display given at construction. The setters reach a
 * layer only through At, so an index outside 0-99 is ignored. Compose paints the visible layers
 * from 99 down to 0 so lower numbers end on top, and when the current mode has a filter the layers
 * go to the mode surface first. Restore re-creates every surface at the display's depth and
 * composes again.
 */
#include "media/Backdrop.h"

#include <algorithm>

#include "media/Display.h"
#include "media/Effect.h"

namespace {

// A default layer with no surface, returned by Layer for any index outside 0-99 so callers always
// get a reference.
const CBackdrop::CLayer kNoLayer{};

}  // namespace

CBackdrop::CBackdrop(CDisplay* display) : m_Display(display) {
    // Without a display nothing is created: Compose then returns at once and the layer calls that
    // need the display do nothing.
    if (!m_Display) return;
    m_Composite = m_Display->CreateSurface(kWidth, kHeight);
    m_ModeSurface = m_Display->CreateSurface(kWidth, kHeight);
    CreateLayer(kGroundLayer, kWidth, kHeight, false, false);
    // CreateLayer keeps a layer's visibility, so the ground has to be shown here.
    m_Layers[kGroundLayer].visible = true;
}

CBackdrop::~CBackdrop() {
    for (CLayer& layer : m_Layers) layer.Release(m_Display);
    if (m_Display) {
        m_Display->ReleaseSurface(m_Composite);
        m_Display->ReleaseSurface(m_ModeSurface);
    }
}

void CBackdrop::SetFilter(int mode, CEffect* effect) {
    // Mode 0 is excluded, so its slot stays null and normal mode always blits straight into the
    // composite.
    if (mode > kNormal && mode < kModeCount) m_Filters[mode] = effect;
}

// Null for an index outside 0-99; each caller checks it, so such indices change nothing.
CBackdrop::CLayer* CBackdrop::At(int b) {
    return b >= 0 && b < kLayerCount ? &m_Layers[b] : nullptr;
}

const CBackdrop::CLayer& CBackdrop::Layer(int b) const {
    return b >= 0 && b < kLayerCount ? m_Layers[b] : kNoLayer;
}

void CBackdrop::CreateLayer(int b, int width, int height, bool alpha, bool colourKey) {
    CLayer* layer = At(b);
    // A new layer's rectangles are cut to the composite.
    if (layer && m_Display) layer->Create(*m_Display, width, height, alpha, colourKey, kWidth, kHeight);
}

void CBackdrop::LoadLayer(int b, const std::string& fileName, bool alpha, bool colourKey) {
    CLayer* layer = At(b);
    // The layer becomes visible only when Load reports success.
    if (layer && m_Display && layer->Load(*m_Display, fileName, alpha, colourKey, kWidth, kHeight))
        layer->visible = true;
}

void CBackdrop::ShowLayer(int b) {
    if (CLayer* layer = At(b)) layer->visible = true;
}

void CBackdrop::ReleaseLayer(int b) {
    if (CLayer* layer = At(b)) layer->Release(m_Display);
}

bool CBackdrop::HasAnyLayer() const {
    return std::any_of(std::begin(m_Layers), std::end(m_Layers),
                       [](const CLayer& layer) { return layer.surface != nullptr; });
}

void CBackdrop::SetDest(int b, int left, int top, int right, int bottom) {
    if (CLayer* layer = At(b)) layer->dest = {left, top, right, bottom};
}

void CBackdrop::MoveDest(int b, int x, int y) {
    if (CLayer* layer = At(b)) layer->MoveDest(x, y);
}

void CBackdrop::SetDestXYWH(int b, int x, int y, int w, int h) {
    // Width and height become the right and bottom edges: x 10, w 100 gives right 110.
    SetDest(b, x, y, x + w, y + h);
}

void CBackdrop::SetSource(int b, int left, int top, int right, int bottom) {
    if (CLayer* layer = At(b)) layer->source = {left, top, right, bottom};
}

void CBackdrop::MoveSource(int b, int x, int y) {
    if (CLayer* layer = At(b)) layer->MoveSource(x, y);
}

void CBackdrop::SetSourceXYWH(int b, int x, int y, int w, int h) {
    SetSource(b, x, y, x + w, y + h);
}

void CBackdrop::SetColourMode(int mode) {
    // A value outside 0-3 keeps the previous mode, so m_Mode always indexes m_Filters within
    // bounds.
    if (mode >= kNormal && mode < kModeCount) m_Mode = mode;
}

void CBackdrop::Compose() {
    if (!m_Composite) return;
    CEffect* filter = m_Filters[m_Mode];
    // A mode with a filter but no mode surface draws into the composite directly, as normal mode
    // does.
    CSurface* target = filter && m_ModeSurface ? m_ModeSurface : m_Composite;
    // Painter's order: layer 99 first, so each lower-numbered layer is drawn over the ones already
    // there.
    for (int b = kLayerCount - 1; b >= 0; --b) {
        CLayer& layer = m_Layers[b];
        if (layer.visible && layer.surface)
            target->Blit(*layer.surface, layer.dest, layer.source, layer.colourKey);
    }
    // The target differs from the composite only when a filter was found, so `filter` is non-null
    // here.
    if (target != m_Composite) {
        const CRect whole{0, 0, kWidth, kHeight};
        filter->Apply(*m_Composite, *m_ModeSurface, whole, whole, 0);
    }
}

void CBackdrop::Restore() {
    // Restore takes the display's current format; its depth argument is not used by the surfaces.
    const int depth = m_Display ? m_Display->SurfaceDepth() : 0;
    // Layers are restored before the composite and mode surface, and Compose runs last so the
    // re-created composite is rebuilt from the restored layers.
    for (CLayer& layer : m_Layers) layer.Restore(depth);
    if (m_Composite) m_Composite->Restore(depth);
    if (m_ModeSurface) m_ModeSurface->Restore(depth);
    Compose();
}
