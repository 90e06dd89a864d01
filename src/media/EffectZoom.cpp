// The shrink operation and the effects built on it: zoom blur (3), shrink copy (13), zoom (29), slide
// with trail (30), zoom pulse (37) and staged zoom (38).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "media/Display.h"
#include "media/EffectSupport.h"
#include "media/EffectWork.h"

namespace {

// Averages k x k blocks of the source into the destination, per channel.
void AverageBlocks(const fx::CPixels& px, int k) {
    // Destination pixel (x, y) averages the k x k block at source row y * k and column x * k; with
    // k = 2, pixel (3, 5) averages rows 10-11 and columns 6-7. Sums are divided by k * k,
    // truncating.
    const int bpp = px.Bpp();
    const int area = k * k;
    for (int y = 0; y < px.height; ++y) {
        uint8_t* d = px.DRow(y);
        for (int x = 0; x < px.width; ++x, d += bpp) {
            int sum[3] = {0, 0, 0};
            for (int j = 0; j < k; ++j) {
                const uint8_t* s = px.SRow(y * k + j) + static_cast<std::ptrdiff_t>(x) * k * bpp;
                for (int i = 0; i < k; ++i, s += bpp) {
                    if (bpp >= 3) {
                        sum[0] += s[0];
                        sum[1] += s[1];
                        sum[2] += s[2];
                        continue;
                    }
                    uint16_t v;
                    std::memcpy(&v, s, 2);
                    sum[0] += v & 31;
                    // A 16-bit red field fills the top five bits, so the shift alone isolates it;
                    // 15-bit red is masked from bits 10-14.
                    sum[1] += px.depth == 15 ? (v >> 5) & 31 : (v >> 5) & 63;
                    sum[2] += px.depth == 15 ? (v >> 10) & 31 : v >> 11;
                }
            }
            if (bpp >= 3) {
                for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(sum[c] / area);
                continue;
            }
            const int b = sum[0] / area, g = sum[1] / area, r = sum[2] / area;
            const uint16_t v =
                static_cast<uint16_t>(px.depth == 15 ? r << 10 | g << 5 | b : r << 11 | g << 5 | b);
            std::memcpy(d, &v, 2);
        }
    }
}

// True only for a non-empty rectangle lying wholly inside the surface.
bool Inside(const CRect& r, const CSurface& s) {
    return r.left >= 0 && r.top >= 0 && r.right <= s.Width() && r.bottom <= s.Height() && r.left < r.right &&
           r.top < r.bottom;
}

}  // namespace

void Shrink(CSurface& dest, CSurface& src, const CRect& destRect, const CRect& srcRect) {
    const int dw = destRect.Width(), dh = destRect.Height();
    // The averaging path needs a whole factor k >= 2 that fits both sides: 800 x 600 into 400 x
    // 300 gives k = 2, while 801 x 600 gives k = 2 but 801 != 800, so the surface's Blit takes
    // both rectangles instead.
    const int k = dw > 0 ? srcRect.Width() / dw : 0;
    const bool multiple =
        dw > 0 && dh > 0 && k >= 2 && srcRect.Width() == k * dw && srcRect.Height() == k * dh;
    if (!multiple) {
        dest.Blit(src, destRect, srcRect, false);
        return;
    }
    // The averaging path draws only rectangles that lie wholly inside both surfaces.
    if (!Inside(destRect, dest) || !Inside(srcRect, src) || !dest.HasPixels() || !src.HasPixels() ||
        dest.Depth() != src.Depth())
        return;
    uint8_t* d = dest.Lock();
    // When both are one surface it is locked once and the source shares that pointer.
    const uint8_t* s = &dest == &src ? d : src.Lock();
    fx::CPixels px;
    const int bpp = dest.BytesPerPixel();
    px.d = d + static_cast<std::ptrdiff_t>(destRect.top) * dest.Pitch() +
           static_cast<std::ptrdiff_t>(destRect.left) * bpp;
    px.dPitch = dest.Pitch();
    px.s = s + static_cast<std::ptrdiff_t>(srcRect.top) * src.Pitch() +
           static_cast<std::ptrdiff_t>(srcRect.left) * bpp;
    px.sPitch = src.Pitch();
    px.width = dw;
    px.height = dh;
    px.depth = dest.Depth();
    AverageBlocks(px, k);
    if (&dest != &src) src.Unlock();
    dest.Unlock();
}

namespace fx {
namespace {

// The source rectangle inset on each side.
CRect Inset(const CRect& r, int left, int top, int right, int bottom) {
    return {r.left + left, r.top + top, r.right - right, r.bottom - bottom};
}

class CZoomEffect : public CEffect {
  public:
    CZoomEffect(int number, CDisplay* display) : m_Number(number), m_Work(display) {}
    int GetType() const override { return kEffectTimed; }
    using CEffect::Apply;  // the rule form stays visible
    bool Apply(CSurface& dest, CSurface& src, const CRect& destRect, const CRect& srcRect,
               int progress) override;

  private:
    bool FirstStep(int p) {
        // The first call and any call whose progress went backwards count as first, so a restarted
        // effect seeds the screen and the copy again.
        const bool first = !m_Started || p < m_Last;
        m_Started = true;
        m_Last = p;
        return first;
    }

    int m_Number;
    CWorkSurface m_Work;
    bool m_Started = false;
    int m_Last = 0;
};

bool CZoomEffect::Apply(CSurface& dest, CSurface& src, const CRect& destRect, const CRect& srcRect,
                        int progress) {
    if (!dest.HasPixels() || !src.HasPixels()) return false;
    const int p = Clamp256(progress);
    const int w = destRect.Width(), h = destRect.Height();
    switch (m_Number) {
        case 13:
            Shrink(dest, src, destRect, srcRect);
            return true;
        case 29: {
            // The inset grows 1.33 times faster across than down: p = 200 takes 133 from each side
            // and 100 from top and bottom.
            const int l = static_cast<int>(1.33 * p / 2), t = p / 2;
            Shrink(dest, src, destRect, Inset(srcRect, l, t, l, t));
            return true;
        }
        case 37: {
            // hh rises from 0 at p = 0 to 16384 at p = 128 and falls back to 0 at p = 256, so the
            // inset peaks mid-way at 200 across and 150 down and ends on the whole source.
            const int hh = 16384 - (128 - p) * (128 - p);
            const int l = hh * 200 / 16384, m = hh * 150 / 16384;
            Shrink(dest, src, destRect, Inset(srcRect, l, m, l, m));
            return true;
        }
        case 38: {
            // Sixteen stages of 16 progress units move the inset across by 50 pixels each; the inset
            // from top and bottom is 19 pixels per progress unit, not per stage.
            const int stage = std::min(16, p / 16);
            Shrink(dest, src, destRect, Inset(srcRect, 50 * stage, 19 * p, 50 * stage, 19 * p));
            return true;
        }
        default:
            break;
    }
    // 3 and 30 keep a copy of the new picture in a work surface of the rectangle's size.
    if (w <= 0 || h <= 0) return false;
    // Null without a display or when the display's depth differs from the destination's; the
    // effect then draws nothing.
    CSurface* work = m_Work.Get(w, h, dest.Depth());
    if (!work) return false;
    const CRect whole{0, 0, w, h};
    if (FirstStep(progress)) {
        dest.Blit(src, destRect, srcRect, false);
        work->Blit(src, whole, srcRect, false);
    }
    if (m_Number == 3) {
        // Each step shrinks an inset view of the source into the copy and blends the copy onto the
        // destination at weight 20.
        const int l = static_cast<int>(1.33 * p);
        Shrink(*work, src, whole, Inset(srcRect, l, p, l, p));
        CrossFadeSurface(dest, *work, destRect, whole, 20);
        return true;
    }
    // 30: the new picture moves left over a black screen, leaving a trail in the copy.
    const int o = w * p / 256;
    dest.Fill(destRect.left, destRect.top, w, h, 0);
    work->Blit(src, {0, 0, w - o, h}, {srcRect.left + o, srcRect.top, srcRect.right, srcRect.bottom}, false);
    CrossFadeSurface(dest, *work, {destRect.left, destRect.top, destRect.right - o, destRect.bottom},
                     {0, 0, w - o, h}, 40);
    return true;
}

}  // namespace

std::unique_ptr<CEffect> CreateZoomEffect(int number, CDisplay* display) {
    // All six numbers share CZoomEffect, which switches on its number; the display serves its work
    // surface.
    switch (number) {
        case 3:
        case 13:
        case 29:
        case 30:
        case 37:
        case 38:
            return std::make_unique<CZoomEffect>(number, display);
        default:
            return nullptr;
    }
}

}  // namespace fx
