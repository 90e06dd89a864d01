#pragma once
// Helpers shared by the effect classes: the locked, clipped pixels of one `Apply`, and the blends that
// several effects use. Pointers are to the first pixel of the clipped rectangle; `absX`/`absY` give its
// position on the destination surface for effects that count absolute rows.
//
// The blends with vector paths pick them at run time with the blitter's path choice
// (`blit::ActivePath`, which tests and benchmarks may force).

#include <cstddef>
#include <cstdint>
#include <memory>

#include "media/Blit.h"
#include "media/Effect.h"
#include "media/Surface.h"

class CDisplay;

namespace fx {

struct CPixels {
    uint8_t* d = nullptr;
    int dPitch = 0;
    const uint8_t* s = nullptr;
    int sPitch = 0;
    int width = 0;
    int height = 0;
    int depth = 0;
    int absX = 0;
    int absY = 0;
    uint8_t* DRow(int y) const { return d + static_cast<std::ptrdiff_t>(y) * dPitch; }
    const uint8_t* SRow(int y) const { return s + static_cast<std::ptrdiff_t>(y) * sPitch; }
    int Bpp() const { return depth == 32 ? 4 : depth == 24 ? 3 : 2; }
};

// Locks both surfaces, clips the rectangles (the destination against its surface as `Blit` does, the
// source against its surface), and lends the common part to `run`; unlocks both. False when the
// surfaces have no pixels or differ in depth, or nothing is left to draw.
template <class Fn>
bool WithPixels(CSurface& dest, CSurface& src, const CRect& destRect, const CRect& srcRect, Fn&& run);
// The common part of two rectangles' clipping, without locking.
bool ClipPair(const CSurface& dest, const CSurface& src, CRect& destRect, CRect& srcRect);

// Copies `count` pixels of one row.
void CopyPixelsOfRow(const CPixels& px, int y, int x, int count);

// d + (s - d) * w / 256 per channel (w 0-256) for every source pixel that is not the key colour.
void CrossFade(EBlitPath path, const CPixels& px, int weight);
// The alpha-map cross-fade: per channel k the weight alpha_k + p - 256, 0 at or below 0, 256 above 254.
void CrossFadeAlpha(const CPixels& px, const uint8_t* alpha, int alphaPitch, int alphaStride, int progress);
// Every channel of the source + p (white-out) or - p (black-out), saturating; 5- and 6-bit fields
// take p >> 3 and p >> 2.
void WhiteOut(EBlitPath path, const CPixels& px, int progress);
void BlackOut(EBlitPath path, const CPixels& px, int progress);
// The rule blend: the weight of each pixel is clamp(r + shift, 0, 256), r the first byte of the rule
// pixel at the same place (`rule` points to the rectangle's first rule pixel).
void RuleBlend(EBlitPath path, const CPixels& px, const uint8_t* rule, int rulePitch, int progress);
// The rule's shift of the threshold at a progress.
int RuleShift(int progress);

// Progress clamped to 0-256.
inline int Clamp256(int p) {
    return p < 0 ? 0 : p > 256 ? 256 : p;
}
// Division rounding toward minus infinity (b > 0).
inline int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// An effect that works on the locked, clipped pixels of both surfaces in one pass.
class CPixelEffect : public CEffect {
  public:
    explicit CPixelEffect(int type) : m_Type(type) {}
    int GetType() const override { return m_Type; }
    using CEffect::Apply;  // the rule form stays visible
    bool Apply(CSurface& dest, CSurface& src, const CRect& destRect, const CRect& srcRect,
               int progress) override;

  protected:
    // `src` and `srcRect` (clipped) are given for kernels that need the source's alpha map.
    virtual void Run(const CPixels& px, CSurface& src, const CRect& srcRect, int progress) = 0;

  private:
    int m_Type;
};

// The families' factories: each makes the effects of its numbers and answers none for the others.
std::unique_ptr<CEffect> CreateRevealEffect(int number);
std::unique_ptr<CEffect> CreateBlendEffect(int number);
std::unique_ptr<CEffect> CreateZoomEffect(int number, CDisplay* display);
std::unique_ptr<CEffect> CreateRippleEffect(int number);
std::unique_ptr<CEffect> CreateCinemaEffect(int number, CDisplay* display);
// The rule effect of a kind: 24 blends by the rule image; any other kind draws nothing.
std::unique_ptr<CEffect> CreateRuleEffect(int kind);

// Blends `src` (whole) onto `dest` (whole) with a weight: the cross-fade of whole work surfaces.
void CrossFadeSurface(CSurface& dest, CSurface& src, const CRect& destRect, const CRect& srcRect, int weight);
// The whole rectangle of a surface.
inline CRect WholeOf(const CSurface& s) {
    return {0, 0, s.Width(), s.Height()};
}

}  // namespace fx

template <class Fn>
bool fx::WithPixels(CSurface& dest, CSurface& src, const CRect& destRect, const CRect& srcRect, Fn&& run) {
    CRect d = destRect, s = srcRect;
    if (!ClipPair(dest, src, d, s)) return false;
    uint8_t* dp = dest.Lock();
    const uint8_t* sp = &dest == &src ? dp : src.Lock();
    if (dp && sp) {
        const int bpp = dest.BytesPerPixel();
        CPixels px;
        px.d = dp + static_cast<std::ptrdiff_t>(d.top) * dest.Pitch() +
               static_cast<std::ptrdiff_t>(d.left) * bpp;
        px.dPitch = dest.Pitch();
        px.s =
            sp + static_cast<std::ptrdiff_t>(s.top) * src.Pitch() + static_cast<std::ptrdiff_t>(s.left) * bpp;
        px.sPitch = src.Pitch();
        px.width = d.Width();
        px.height = d.Height();
        px.depth = dest.Depth();
        px.absX = d.left;
        px.absY = d.top;
        run(px, d, s);
    }
    if (&dest != &src) src.Unlock();
    dest.Unlock();
    return dp && sp;
}
