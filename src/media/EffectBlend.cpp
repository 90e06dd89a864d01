// The blending effects: cross-fade (5), the colour filters (7, 8, 11), white-out (32), black-out (33),
// blur (34) and the rule transition, with the scalar rows and the dispatch to the vector rows.
#include <algorithm>
#include <array>
#include <vector>

#include "media/AlphaSurface.h"
#include "media/EffectKernels.h"
#include "media/EffectSupport.h"
#include "media/PixelWords.h"

namespace fx {
namespace {

using pixel::IsKey3;
using pixel::Load16;
using pixel::Store16;

// One channel: d + (s - d) * w / 256, truncated toward zero (C++ division does).
inline int Mix(int s, int d, int w) {
    // For example s = 0, d = 100, w = 128 gives 100 + (-12800 / 256) = 50. A weight of 256 gives s
    // and 0 gives d.
    return d + (s - d) * w / 256;
}

// The fields of a 15- or 16-bit pixel, blue first, and their maxima.
struct CFields {
    // c[0] is blue, c[1] green and c[2] red.
    int c[3];
};

inline CFields Split(uint16_t v, int depth) {
    // Depth 15 is 5-5-5 and bit 15 is dropped; depth 16 is 5-6-5, with green six bits wide.
    if (depth == 15) return {{v & 31, (v >> 5) & 31, (v >> 10) & 31}};
    return {{v & 31, (v >> 5) & 63, v >> 11}};
}

inline uint16_t Join(const CFields& f, int depth) {
    if (depth == 15) return static_cast<uint16_t>(f.c[2] << 10 | f.c[1] << 5 | f.c[0]);
    return static_cast<uint16_t>(f.c[2] << 11 | f.c[1] << 5 | f.c[0]);
}

inline int FieldMax(int depth, int k) {
    // Only green (k = 1) at depth 16 has six bits; every other field is five bits wide.
    return depth == 16 && k == 1 ? 63 : 31;
}

}  // namespace

namespace detail {

// The fourth byte of each destination pixel is never written. With `keyed`, source pixels that
// IsKey3 reports as the key are skipped.
void CrossFadeRow32Scalar(uint8_t* d, const uint8_t* s, int width, int w, bool keyed) {
    for (int x = 0; x < width; ++x, d += 4, s += 4) {
        if (keyed && IsKey3(s)) continue;
        for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(Mix(s[k], d[k], w));
    }
}

void CrossFadeRow24Scalar(uint8_t* d, const uint8_t* s, int width, int w, bool keyed) {
    for (int x = 0; x < width; ++x, d += 3, s += 3) {
        if (keyed && IsKey3(s)) continue;
        for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(Mix(s[k], d[k], w));
    }
}

void CrossFadeRow16Scalar(uint16_t* d, const uint16_t* s, int width, int w, int depth, bool keyed) {
    // Each key word is the green field at its maximum with the other bits clear: 31 << 5 for 5-5-5
    // and 63 << 5 for 5-6-5.
    const uint16_t key = depth == 15 ? 0x03E0 : 0x07E0;
    for (int x = 0; x < width; ++x) {
        if (keyed && s[x] == key) continue;
        const CFields sf = Split(s[x], depth);
        CFields df = Split(d[x], depth);
        for (int k = 0; k < 3; ++k) df.c[k] = Mix(sf.c[k], df.c[k], w);
        d[x] = Join(df, depth);
    }
}

// The source is read and the destination written. At 24 and 32 bits p is added to or subtracted
// from each colour byte, clamped to 0..255. At 15 and 16 bits p is scaled to the field width
// first.
void AddRowScalar(uint8_t* d, const uint8_t* s, int width, int depth, int p, bool add) {
    if (depth == 24 || depth == 32) {
        const int bpp = depth / 8;
        for (int x = 0; x < width; ++x, d += bpp, s += bpp)
            for (int k = 0; k < 3; ++k)
                d[k] = static_cast<uint8_t>(add ? std::min(255, s[k] + p) : std::max(0, s[k] - p));
        return;
    }
    for (int x = 0; x < width; ++x) {
        CFields f = Split(Load16(s + 2 * x), depth);
        for (int k = 0; k < 3; ++k) {
            const int max = FieldMax(depth, k);
            // p = 256 gives a step of 32 on a 5-bit field and 64 on green at depth 16, enough to
            // reach either end in one step.
            const int step = max == 63 ? p >> 2 : p >> 3;
            f.c[k] = add ? std::min(max, f.c[k] + step) : std::max(0, f.c[k] - step);
        }
        Store16(d + 2 * x, Join(f, depth));
    }
}

// The weight is the rule pixel's first byte plus `shift`, clamped to 0..256. The rule row advances
// by the same pixel size, so it must share the destination's depth.
void RuleRowScalar(uint8_t* d, const uint8_t* s, const uint8_t* rule, int width, int depth, int shift) {
    const int bpp = depth == 32 ? 4 : depth == 24 ? 3 : 2;
    for (int x = 0; x < width; ++x, d += bpp, s += bpp, rule += bpp) {
        const int w = std::clamp(rule[0] + shift, 0, 256);
        if (bpp >= 3) {
            for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(Mix(s[k], d[k], w));
            continue;
        }
        const CFields sf = Split(Load16(s), depth);
        CFields df = Split(Load16(d), depth);
        for (int k = 0; k < 3; ++k) df.c[k] = Mix(sf.c[k], df.c[k], w);
        Store16(d, Join(df, depth));
    }
}

}  // namespace detail

void CrossFade(EBlitPath path, const CPixels& px, int weight) {
    path = blit::UsablePath(path);
    const int w = Clamp256(weight);
    const uint16_t key16 = px.depth == 15 ? 0x03E0 : 0x07E0;
    for (int y = 0; y < px.height; ++y) {
        uint8_t* d = px.DRow(y);
        const uint8_t* s = px.SRow(y);
        // A row whose first pixel is not the key colour is taken to have none and is blended whole;
        // only a row that starts with the key tests every pixel.
        const bool keyed = px.width > 0 && (px.depth >= 24 ? IsKey3(s) : Load16(s) == key16);
        switch (px.depth) {
            case 32:
#if defined(__SSE2__)
                if (path == EBlitPath::Avx2) {
                    detail::CrossFadeRow32Avx2(d, s, px.width, w, keyed);
                    break;
                }
                if (path == EBlitPath::Sse2) {
                    detail::CrossFadeRow32Sse2(d, s, px.width, w, keyed);
                    break;
                }
#endif
                detail::CrossFadeRow32Scalar(d, s, px.width, w, keyed);
                break;
            case 24:
#if defined(__SSE2__)
                if (path == EBlitPath::Avx2) {
                    detail::CrossFadeRow24Avx2(d, s, px.width, w, keyed);
                    break;
                }
                if (path == EBlitPath::Sse2) {
                    detail::CrossFadeRow24Sse2(d, s, px.width, w, keyed);
                    break;
                }
#endif
                detail::CrossFadeRow24Scalar(d, s, px.width, w, keyed);
                break;
            case 15:
            case 16: {
                auto* d16 = reinterpret_cast<uint16_t*>(d);
                auto* s16 = reinterpret_cast<const uint16_t*>(s);
#if defined(__SSE2__)
                // Depths 15 and 16 have one vector kernel, used for both the SSE2 and the AVX2
                // path.
                if (path != EBlitPath::Scalar) {
                    detail::CrossFadeRow16Sse2(d16, s16, px.width, w, px.depth, keyed);
                    break;
                }
#endif
                detail::CrossFadeRow16Scalar(d16, s16, px.width, w, px.depth, keyed);
                break;
            }
            // A depth other than 15, 16, 24 or 32 ends the whole call with nothing drawn.
            default:
                return;
        }
    }
}

// Each colour byte, or each field of a 15- or 16-bit pixel (blue first), takes its weight from its
// own alpha byte a[k]. The alpha pointer advances by alphaStride per pixel and alphaPitch per row.
void CrossFadeAlpha(const CPixels& px, const uint8_t* alpha, int alphaPitch, int alphaStride, int progress) {
    const int p = Clamp256(progress);
    // The weight of an alpha value: alpha + p - 256, 0 at or below 0, 256 above 254.
    std::array<int, 256> weight;
    for (int a = 0; a < 256; ++a) {
        const int w = a + p - 256;
        // At p = 256 the weight is the alpha itself, except 255, which becomes 256. At p = 128 an
        // alpha of 200 weighs 72 and anything at or below 128 weighs 0.
        weight[a] = w <= 0 ? 0 : w > 254 ? 256 : w;
    }
    const int bpp = px.Bpp();
    for (int y = 0; y < px.height; ++y) {
        uint8_t* d = px.DRow(y);
        const uint8_t* s = px.SRow(y);
        const uint8_t* a = alpha + static_cast<std::ptrdiff_t>(y) * alphaPitch;
        for (int x = 0; x < px.width; ++x, d += bpp, s += bpp, a += alphaStride) {
            if (bpp >= 3) {
                for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(Mix(s[k], d[k], weight[a[k]]));
                continue;
            }
            const CFields sf = Split(Load16(s), px.depth);
            CFields df = Split(Load16(d), px.depth);
            for (int k = 0; k < 3; ++k) df.c[k] = Mix(sf.c[k], df.c[k], weight[a[k]]);
            Store16(d, Join(df, px.depth));
        }
    }
}

namespace {

void AddDispatch(EBlitPath path, const CPixels& px, int progress, bool add) {
    path = blit::UsablePath(path);
    const int p = Clamp256(progress);
    for (int y = 0; y < px.height; ++y) {
        uint8_t* d = px.DRow(y);
        const uint8_t* s = px.SRow(y);
#if defined(__SSE2__)
        // Vector rows exist only for byte depths; 15- and 16-bit rows always take the scalar row.
        if (px.depth >= 24 && path == EBlitPath::Avx2) {
            detail::AddRowBytesAvx2(d, s, px.width, px.depth, p, add);
            continue;
        }
        if (px.depth >= 24 && path == EBlitPath::Sse2) {
            detail::AddRowBytesSse2(d, s, px.width, px.depth, p, add);
            continue;
        }
#endif
        detail::AddRowScalar(d, s, px.width, px.depth, p, add);
    }
}

}  // namespace

void WhiteOut(EBlitPath path, const CPixels& px, int progress) {
    AddDispatch(path, px, progress, true);
}

void BlackOut(EBlitPath path, const CPixels& px, int progress) {
    AddDispatch(path, px, progress, false);
}

// Progress 0 gives -256, so every weight clamps to 0. Progress 128 gives 0, so the weight equals
// the rule byte. Progress 200 gives 144, and from 256 on the shift is 255.
int RuleShift(int progress) {
    if (progress <= 128) return -2 * (128 - progress);
    if (progress < 256) return 2 * progress - 256;
    return 255;
}

void RuleBlend(EBlitPath path, const CPixels& px, const uint8_t* rule, int rulePitch, int progress) {
    path = blit::UsablePath(path);
    const int shift = RuleShift(progress);
    for (int y = 0; y < px.height; ++y) {
        uint8_t* d = px.DRow(y);
        const uint8_t* s = px.SRow(y);
        const uint8_t* r = rule + static_cast<std::ptrdiff_t>(y) * rulePitch;
#if defined(__SSE2__)
        // Only depth 32 has vector rule rows; every other depth blends with the scalar row.
        if (px.depth == 32 && path == EBlitPath::Avx2) {
            detail::RuleRow32Avx2(d, s, r, px.width, shift);
            continue;
        }
        if (px.depth == 32 && path == EBlitPath::Sse2) {
            detail::RuleRow32Sse2(d, s, r, px.width, shift);
            continue;
        }
#endif
        detail::RuleRowScalar(d, s, r, px.width, px.depth, shift);
    }
}

void CrossFadeSurface(CSurface& dest, CSurface& src, const CRect& destRect, const CRect& srcRect,
                      int weight) {
    // Rectangles of different sizes draw nothing, because the rows are blended pixel for pixel.
    if (destRect.Width() != srcRect.Width() || destRect.Height() != srcRect.Height()) return;
    WithPixels(dest, src, destRect, srcRect, [&](const CPixels& px, const CRect&, const CRect&) {
        CrossFade(blit::ActivePath(), px, weight);
    });
}

namespace {

// The sepia curve of one channel on a field of maximum `max`: below the knee (max - 1) / 2 the
// channel rises as `low` x v, above it falls back from the maximum as `high` x (max - v); the
// coefficients are those of the 8-bit curve scaled to the field.
int SepiaCurve(int v, int max, int low, int high) {
    // For example blue (low 79, high 176) on 255: the knee is 127, v = 127 gives 79 and v = 255
    // gives 255, so black stays black and white stays white.
    const int knee = (max - 1) / 2;
    // On a 5-bit field blue's low coefficient becomes 79 * 31 / 255 = 9.
    const int lowScaled = low * max / 255, highScaled = high * max / 255;
    if (v <= knee) return lowScaled * v / knee;
    return max - highScaled * (max - v) / knee;
}

// Sepia of a grey level for the three channels (blue, green, red), per field size.
struct CSepiaTables {
    // full is indexed by an 8-bit grey and five by a 5-bit grey, each giving blue, green and red;
    // six holds only the 6-bit green of depth 16.
    uint8_t full[256][3];
    uint8_t five[32][3];
    uint8_t six[64];  // green of depth 16
    CSepiaTables() {
        static constexpr int kLow[3] = {79, 102, 133};
        static constexpr int kHigh[3] = {176, 153, 122};
        for (int v = 0; v < 256; ++v)
            for (int k = 0; k < 3; ++k)
                full[v][k] = static_cast<uint8_t>(SepiaCurve(v, 255, kLow[k], kHigh[k]));
        for (int v = 0; v < 32; ++v)
            for (int k = 0; k < 3; ++k)
                five[v][k] = static_cast<uint8_t>(SepiaCurve(v, 31, kLow[k], kHigh[k]));
        for (int v = 0; v < 64; ++v) six[v] = static_cast<uint8_t>(SepiaCurve(v, 63, kLow[1], kHigh[1]));
    }
};

const CSepiaTables& Sepia() {
    // The tables are built once, on the first call.
    static const CSepiaTables tables;
    return tables;
}

enum EFilter { kFilterMono, kFilterNegative, kFilterSepia };

void FilterRows(const CPixels& px, EFilter filter) {
    const CSepiaTables& sepia = Sepia();
    const int bpp = px.Bpp();
    for (int y = 0; y < px.height; ++y) {
        uint8_t* d = px.DRow(y);
        const uint8_t* s = px.SRow(y);
        for (int x = 0; x < px.width; ++x, d += bpp, s += bpp) {
            if (bpp >= 3) {
                // The grey level is the truncated mean of the three colour bytes; the source's
                // fourth byte is not used.
                const int v = (s[0] + s[1] + s[2]) / 3;
                for (int k = 0; k < 3; ++k)
                    d[k] = filter == kFilterNegative ? static_cast<uint8_t>(255 - s[k])
                           : filter == kFilterMono   ? static_cast<uint8_t>(v)
                                                     : sepia.full[v][k];
                continue;
            }
            const uint16_t word = Load16(s);
            CFields f = Split(word, px.depth);
            if (filter == kFilterNegative) {
                for (int k = 0; k < 3; ++k) f.c[k] = FieldMax(px.depth, k) - f.c[k];
            } else {
                // The grey level on 5 bits: a 6-bit green counts with its upper 5 bits; monochrome gives it
                // 2v back, sepia the full 6-bit level (2v with the top bit repeated, so that white stays
                // white).
                const int g5 = px.depth == 16 ? f.c[1] >> 1 : f.c[1];
                const int v = (f.c[0] + g5 + f.c[2]) / 3;
                for (int k = 0; k < 3; ++k) {
                    const bool six = px.depth == 16 && k == 1;
                    if (filter == kFilterMono)
                        f.c[k] = six ? 2 * v : v;
                    else
                        f.c[k] = six ? sepia.six[2 * v | v >> 4] : sepia.five[v][k];
                }
            }
            Store16(d, Join(f, px.depth));
        }
    }
}

// Horizontal box average over 2g + 1 pixels; samples outside the row take the centre pixel.
void BlurRows(const CPixels& px, int progress) {
    // Other depths are left undrawn.
    if (px.depth != 32) return;
    // The radius is progress / 8: 256 gives g = 32 and a 65-pixel window, while 0 gives n = 1, a
    // plain copy.
    const int g = progress < 0 ? 0 : std::min(progress, 256) / 8;
    const int n = 2 * g + 1;
    // prefix[3 * x + k] is the sum of channel k over the first x source pixels. Entry 0 is reset
    // per row, and every later entry is rewritten before it is read.
    std::vector<int> prefix(static_cast<size_t>(px.width + 1) * 3);
    for (int y = 0; y < px.height; ++y) {
        const uint8_t* s = px.SRow(y);
        uint8_t* d = px.DRow(y);
        for (int k = 0; k < 3; ++k) prefix[k] = 0;
        for (int x = 0; x < px.width; ++x)
            for (int k = 0; k < 3; ++k) prefix[3 * (x + 1) + k] = prefix[3 * x + k] + s[4 * x + k];
        for (int x = 0; x < px.width; ++x) {
            const int lo = std::max(0, x - g), hi = std::min(px.width - 1, x + g);
            // For example at x = 0 with g = 2, pixels 0..2 lie in the row and the two missing
            // samples count as the centre pixel.
            const int outside = n - (hi - lo + 1);
            for (int k = 0; k < 3; ++k) {
                const int sum = prefix[3 * (hi + 1) + k] - prefix[3 * lo + k] + outside * s[4 * x + k];
                // The sum is n samples of at most 255 each, so the quotient fits in a byte.
                d[4 * x + k] = static_cast<uint8_t>(sum / n);
            }
        }
    }
}

class CCrossFadeEffect : public CPixelEffect {
  public:
    CCrossFadeEffect() : CPixelEffect(kEffectTimed) {}

  protected:
    void Run(const CPixels& px, CSurface& src, const CRect& srcRect, int progress) override {
        // Only a source that is a CAlphaSurface and has an alpha map is blended per byte; any
        // other source takes the uniform cross-fade.
        auto* alphaSource = dynamic_cast<CAlphaSurface*>(&src);
        if (alphaSource && src.GetAlphaMap()) {
            // The map must cover the rectangle with entries of the depth's size.
            if (alphaSource->AlphaStride() != (px.depth == 32 ? 4 : 3) ||
                srcRect.right > alphaSource->AlphaWidth() || srcRect.bottom > alphaSource->AlphaHeight())
                return;
            // The map's entry for the source rectangle's top-left pixel.
            const uint8_t* a = src.GetAlphaMap() +
                               static_cast<std::ptrdiff_t>(srcRect.top) * alphaSource->AlphaPitch() +
                               static_cast<std::ptrdiff_t>(srcRect.left) * alphaSource->AlphaStride();
            CrossFadeAlpha(px, a, alphaSource->AlphaPitch(), alphaSource->AlphaStride(), progress);
            return;
        }
        CrossFade(blit::ActivePath(), px, progress);
    }
};

class CFilterEffect : public CPixelEffect {
  public:
    explicit CFilterEffect(EFilter filter) : CPixelEffect(kEffectTimed), m_Filter(filter) {}

  protected:
    void Run(const CPixels& px, CSurface&, const CRect&, int) override { FilterRows(px, m_Filter); }

  private:
    // The filter FilterRows applies.
    EFilter m_Filter;
};

class CAddEffect : public CPixelEffect {
  public:
    explicit CAddEffect(bool add) : CPixelEffect(kEffectTimed), m_Add(add) {}

  protected:
    void Run(const CPixels& px, CSurface&, const CRect&, int progress) override {
        if (m_Add)
            WhiteOut(blit::ActivePath(), px, progress);
        else
            BlackOut(blit::ActivePath(), px, progress);
    }

  private:
    // True for white-out (32), false for black-out (33).
    bool m_Add;
};

class CBlurEffect : public CPixelEffect {
  public:
    CBlurEffect() : CPixelEffect(kEffectTimed) {}

  protected:
    void Run(const CPixels& px, CSurface&, const CRect&, int progress) override { BlurRows(px, progress); }
};

class CRuleEffect : public CEffect {
  public:
    explicit CRuleEffect(bool blends) : m_Blends(blends) {}
    int GetType() const override { return kEffectTimed; }
    // Without a rule image nothing is drawn.
    bool Apply(CSurface&, CSurface&, const CRect&, const CRect&, int) override { return true; }
    bool Apply(CSurface& dest, CSurface& src, const CRect& destRect, const CRect& srcRect, int progress,
               CSurface& rule) override {
        // A rule effect of any kind but 24 reports success without drawing.
        if (!m_Blends) return true;
        // The rule's rows are stepped by the destination's pixel size, so its depth must match.
        if (!rule.HasPixels() || rule.Depth() != dest.Depth()) return false;
        // The rule image lies on the screen: its pixel at the destination's place gives the threshold.
        CRect d = destRect, s = srcRect;
        // Trimming both rectangles by the same amount keeps their sizes equal.
        if (d.right > rule.Width()) {
            s.right -= d.right - rule.Width();
            d.right = rule.Width();
        }
        if (d.bottom > rule.Height()) {
            s.bottom -= d.bottom - rule.Height();
            d.bottom = rule.Height();
        }
        if (d.Width() <= 0 || d.Height() <= 0) return true;
        // The rule stays locked for the whole blend and is unlocked whether or not WithPixels
        // drew.
        const uint8_t* r = rule.Lock();
        const bool drawn = WithPixels(dest, src, d, s, [&](const CPixels& px, const CRect& dc, const CRect&) {
            // dc is the clipped destination rectangle, and the rule is indexed at the same screen
            // position.
            const uint8_t* first = r + static_cast<std::ptrdiff_t>(dc.top) * rule.Pitch() +
                                   static_cast<std::ptrdiff_t>(dc.left) * rule.BytesPerPixel();
            RuleBlend(blit::ActivePath(), px, first, rule.Pitch(), progress);
        });
        rule.Unlock();
        return drawn;
    }

  private:
    // False for every kind but 24; such an effect draws nothing.
    bool m_Blends;
};

}  // namespace

std::unique_ptr<CEffect> CreateBlendEffect(int number) {
    switch (number) {
        case 5:
            return std::make_unique<CCrossFadeEffect>();
        case CEffect::kMonochrome:
            return std::make_unique<CFilterEffect>(kFilterMono);
        case CEffect::kNegative:
            return std::make_unique<CFilterEffect>(kFilterNegative);
        case CEffect::kSepia:
            return std::make_unique<CFilterEffect>(kFilterSepia);
        case 32:
            return std::make_unique<CAddEffect>(true);
        case 33:
            return std::make_unique<CAddEffect>(false);
        case 34:
            return std::make_unique<CBlurEffect>();
        default:
            return nullptr;
    }
}

std::unique_ptr<CEffect> CreateRuleEffect(int kind) {
    // Kind 24 gives the blending effect; any other kind gives the one that draws nothing.
    return std::make_unique<CRuleEffect>(kind == CEffect::kRuleA);
}

}  // namespace fx
