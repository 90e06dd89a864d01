/*
 * Builds effects by table number and holds helpers the effect families share. Create rejects
 * numbers outside 2-41 and the two rule numbers, then asks the reveal, blend, zoom and ripple
 * creators in that order. Each answers null for numbers it does not make, and the first effect
 * returned wins. Numbers none of them claim fall to the cinema creator. ClipPair and
 * CopyPixelsOfRow clip rectangle pairs and move row spans. CPixelEffect routes Apply through
 * WithPixels into the subclass's Run.
 */
#include "media/Effect.h"

#include <algorithm>
#include <cstring>

#include "media/EffectSupport.h"

CEffect::~CEffect() = default;

bool CEffect::Apply(CSurface& dest, CSurface& src, const CRect& destRect, const CRect& srcRect, int progress,
                    CSurface&) {
    // The rule image is ignored, so non-rule effects behave the same whichever form the layer
    // table calls.
    return Apply(dest, src, destRect, srcRect, progress);
}

std::unique_ptr<CEffect> CEffect::Create(int number, CDisplay* display) {
    // 24 and 25 are rejected here because the rule effects are built only through CreateRule.
    if (number < 2 || number > 41 || number == kRuleA || number == kRuleB) return nullptr;
    if (auto e = fx::CreateRevealEffect(number)) return e;
    if (auto e = fx::CreateBlendEffect(number)) return e;
    if (auto e = fx::CreateZoomEffect(number, display)) return e;
    if (auto e = fx::CreateRippleEffect(number)) return e;
    return fx::CreateCinemaEffect(number, display);
}

std::unique_ptr<CEffect> CEffect::CreateRule(CDisplay*, int kind) {
    return fx::CreateRuleEffect(kind);
}

namespace fx {

// Rejects surfaces without pixels or of unequal depth. For example, a destination clipped to 100 x
// 50 and a source clipped to 80 x 60 both end as 80 x 40 at their own top-left corners.
bool ClipPair(const CSurface& dest, const CSurface& src, CRect& d, CRect& s) {
    if (!dest.HasPixels() || !src.HasPixels() || dest.Depth() != src.Depth()) return false;
    // The destination against its surface, moving the source's edges along (as the blitter clips), then
    // the source against its surface, moving the destination's edges along.
    ClipRectPair(d, s, dest.Width(), dest.Height());
    ClipRectPair(s, d, src.Width(), src.Height());
    // Both rectangles shrink to their common size.
    const int w = std::min(d.Width(), s.Width()), h = std::min(d.Height(), s.Height());
    // A rectangle emptied by either clip means nothing to draw.
    if (w <= 0 || h <= 0) return false;
    d.right = d.left + w;
    s.right = s.left + w;
    d.bottom = d.top + h;
    s.bottom = s.top + h;
    return true;
}

void CopyPixelsOfRow(const CPixels& px, int y, int x, int count) {
    if (count <= 0) return;
    const int bpp = px.Bpp();
    // memmove keeps the copy defined even if the source and destination rows overlap. Offsets are
    // widened before multiplying by the pixel size.
    std::memmove(px.DRow(y) + static_cast<std::ptrdiff_t>(x) * bpp,
                 px.SRow(y) + static_cast<std::ptrdiff_t>(x) * bpp, static_cast<size_t>(count) * bpp);
}

bool CPixelEffect::Apply(CSurface& dest, CSurface& src, const CRect& destRect, const CRect& srcRect,
                         int progress) {
    return WithPixels(dest, src, destRect, srcRect,
                      [&](const CPixels& px, const CRect&, const CRect& s) { Run(px, src, s, progress); });
}

}  // namespace fx
