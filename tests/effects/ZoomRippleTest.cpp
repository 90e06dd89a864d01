// The shrink operation and the zooms, wave, ripple and radial ripple against their rules, and the
// depth restrictions.
#include <cmath>
#include <numbers>

#include "effects/EffectTestSupport.h"

using namespace effect_test;

namespace {

// Each test runs once for every depth in kDepths through the instantiation at the end of the file.
class ZoomTest : public CDepthTest {};

TEST_P(ZoomTest, ShrinkAveragesWholeMultiplesAndCopiesEqualSizes) {
    const int d = Depth();
    for (int k : {2, 3}) {
        CSurface& src = Noise(6 * k, 4 * k, 7);
        CSurface& dst = Noise(10, 8, 8);
        const auto before = Pixels(dst);
        // The 6 x 4 target inside a 10 x 8 destination takes a 6k x 4k source, so each target
        // pixel is the per-channel average of one k x k block, truncated; for k = 3, pixel (2, 1)
        // averages source columns 0 to 2 of rows 0 to 2 and divides by 9.
        Shrink(dst, src, {2, 1, 8, 5}, Whole(src));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x) {
                if (x < 2 || x >= 8 || y < 1 || y >= 5) {
                    ASSERT_EQ(GetPixel(dst, x, y), before[y * 10 + x]);
                    continue;
                }
                CChannels sum{};
                for (int j = 0; j < k; ++j)
                    for (int i = 0; i < k; ++i) {
                        const CChannels c = Channels(d, GetPixel(src, (x - 2) * k + i, (y - 1) * k + j));
                        for (int c3 = 0; c3 < 3; ++c3) sum[c3] += c[c3];
                    }
                for (int c3 = 0; c3 < 3; ++c3) sum[c3] /= k * k;
                ASSERT_EQ(Channels(d, GetPixel(dst, x, y)), sum) << k << " " << x << "," << y;
            }
    }
    // Same size: a copy. Not a whole multiple, or smaller: nothing.
    CSurface& src = Noise(9, 7, 1);
    CSurface& dst = Noise(9, 7, 2);
    const auto before = Pixels(dst);
    // These three calls cover a target that is no whole multiple (9 / 4), a target larger than the
    // source, and 8 / 4 = 2 across with 7 / 3 not whole down; none of them may write anything.
    Shrink(dst, src, {0, 0, 4, 3}, {0, 0, 9, 7});
    Shrink(dst, src, {0, 0, 9, 7}, {0, 0, 4, 3});
    Shrink(dst, src, {0, 0, 4, 3}, {0, 0, 8, 7});
    EXPECT_EQ(Pixels(dst), before);
    // With equal rectangles, effect 13 at progress 0 must give an exact copy of the source.
    auto shrinkCopy = CEffect::Create(13, &Display());
    shrinkCopy->Apply(dst, src, Whole(dst), Whole(src), 0);
    EXPECT_EQ(Pixels(dst), Pixels(src));
}

// Each case either copies the source exactly or leaves the destination untouched: 29 draws only at
// 0 and 1, 37 draws at 0 and 256 but not at 128, and 38 draws only at 0.
TEST_P(ZoomTest, ZoomsDrawOnlyWhereTheViewMatchesTheScreen) {
    struct Case {
        int number, p;
        bool draws;
    } cases[] = {{29, 0, true},  {29, 1, true},    {29, 2, false},  {29, 256, false},
                 {37, 0, true},  {37, 128, false}, {37, 256, true}, {38, 0, true},
                 {38, 1, false}, {38, 15, false},  {38, 16, false}};
    for (const Case& c : cases) {
        auto effect = CEffect::Create(c.number, &Display());
        CSurface& src = Noise(80, 60, 1);
        CSurface& dst = Noise(80, 60, 2);
        const auto before = Pixels(dst);
        ASSERT_TRUE(effect->Apply(dst, src, Whole(dst), Whole(src), c.p));
        EXPECT_EQ(Pixels(dst), c.draws ? Pixels(src) : before) << c.number << " p " << c.p;
    }
}

TEST_P(ZoomTest, ZoomBlurKeepsACopyAndFadesItInWithWeight20) {
    const int d = Depth();
    auto effect = CEffect::Create(3, &Display());
    CSurface& src = Noise(40, 30, 1);
    CSurface& dst = Noise(40, 30, 2);
    // At progress 0 the effect shows the source unchanged; the destination is then replaced with a
    // third picture, so the step at 50 mixes the source into that picture with weight 20 of 256,
    // per channel.
    ASSERT_TRUE(effect->Apply(dst, src, Whole(dst), Whole(src), 0));
    EXPECT_EQ(Pixels(dst), Pixels(src));  // the first step shows the new picture
    CSurface& old = Noise(40, 30, 3);
    dst.Blit(old, Whole(dst), Whole(old), false);
    ASSERT_TRUE(effect->Apply(dst, src, Whole(dst), Whole(src), 50));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(GetPixel(dst, x, y), MixPixel(d, GetPixel(src, x, y), GetPixel(old, x, y), 20));
}

TEST_P(ZoomTest, SlideWithTrailFadesTheShiftedCopyOverBlack) {
    const int d = Depth(), w = 40, h = 10;
    auto effect = CEffect::Create(30, &Display());
    CSurface& src = Noise(w, h, 1);
    CSurface& dst = Noise(w, h, 2);
    ASSERT_TRUE(effect->Apply(dst, src, Whole(dst), Whole(src), 0));
    // At 128 the shift is o = 20: column 5 shows source column 25 mixed over black with weight 40,
    // and columns 20 to 39 are black.
    ASSERT_TRUE(effect->Apply(dst, src, Whole(dst), Whole(src), 128));
    const int o = w * 128 / 256;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Black keeps the top byte of the current pixel at depth 32, because MixPixel copies
            // that byte from its second argument.
            const uint32_t black = GetPixel(dst, x, y) & (d == 32 ? 0xFF000000u : 0);
            const uint32_t want = x < w - o ? MixPixel(d, GetPixel(src, x + o, y), black, 40) : black;
            ASSERT_EQ(GetPixel(dst, x, y), want) << x << "," << y;
        }
}

// The ripple rule written out: the displacement is tested in bytes of the row.
TEST_P(ZoomTest, RippleShiftsRowsBySineOfAnAdvancingAngle) {
    // At depths 15 and 16 no pixel may change. At depth 24 or 32 each row restarts the angle at p
    // % 360, and the angle moves on by one degree only when the probe stays between 0 and w.
    const int d = Depth(), w = 90, h = 3;
    // At p = 90 the shift is 60, and the probe x + 4 * 60 at depth 32 (or x + 180 at 24) passes w
    // for every x, so each pixel takes the source pixel at its own place and the angle stays at
    // 90; 360 wraps to 0.
    for (int p : {0, 45, 90, 300, 359, 360}) {
        auto effect = CEffect::Create(31, &Display());
        CSurface& src = Noise(w, h, 5);
        CSurface& dst = Noise(w, h, 6);
        const auto before = Pixels(dst);
        ASSERT_TRUE(effect->Apply(dst, src, Whole(dst), Whole(src), p));
        for (int y = 0; y < h; ++y) {
            int a = p % 360;
            for (int x = 0; x < w; ++x) {
                uint32_t want = before[y * w + x];
                if (d >= 24) {
                    const int shift = static_cast<int>(60.0 * std::sin(a * std::numbers::pi / 180.0));
                    const int probe = x + (d / 8) * shift;
                    if (probe >= 0 && probe <= w) {
                        want = GetPixel(src, x + shift, y);
                        a = (a + 1) % 360;
                    } else {
                        want = GetPixel(src, x, y);
                    }
                }
                ASSERT_EQ(GetPixel(dst, x, y), want) << "p " << p << " at " << x << "," << y;
            }
        }
    }
}

// Depths 15 and 16 must stay untouched, and above 255 the result is an exact copy. Otherwise the
// amplitude depends on the column and is held between 0 and 30; at p = 80 and column 0 it is 0 +
// floor(-900 / 70.0) + 30 = 17.
TEST_P(ZoomTest, WaveMovesColumnsAndDrawsOnlyAt24And32) {
    const int d = Depth(), w = 60, h = 70;
    for (int p : {30, 80, 150, 255, 256}) {
        auto effect = CEffect::Create(23, &Display());
        CSurface& src = Noise(w, h, 5);
        CSurface& dst = Noise(w, h, 6);
        const auto before = Pixels(dst);
        ASSERT_TRUE(effect->Apply(dst, src, Whole(dst), Whole(src), p));
        if (d < 24) {
            EXPECT_EQ(Pixels(dst), before);
            continue;
        }
        if (p > 255) {
            EXPECT_EQ(Pixels(dst), Pixels(src));
            continue;
        }
        for (int c = 0; c < w; ++c) {
            int amp = 30;
            if (p >= 50 && p <= 119)
                amp = std::clamp(30 * c / w + static_cast<int>(std::floor((50 - p) * 30 / 70.0)) + 30, 0, 30);
            else if (p >= 120)
                amp = std::clamp(30 * c / w + static_cast<int>(std::floor((3600 - 30 * p) / 136.0)), 0, 30);
            // Column c moves down by o rows; destination rows whose source row y - o falls outside
            // the picture keep their old pixel.
            const int o = static_cast<int>(std::floor(amp * std::sin((256 - p) * 0.05 + 0.08 * c)));
            for (int y = 0; y < h; ++y) {
                const int from = y - o;
                uint32_t want = before[y * w + c];
                if (from >= 0 && from < h) {
                    const CChannels s = Channels(d, GetPixel(src, c, from)), dc = Channels(d, want);
                    CChannels out;
                    // The weight is p out of 255, not 256 as in MixPixel, so the step at 255 gives
                    // the source channel exactly.
                    for (int k = 0; k < 3; ++k) out[k] = dc[k] + (s[k] - dc[k]) * p / 255;
                    want = Encode(d, out, want);
                }
                ASSERT_EQ(GetPixel(dst, c, y), want) << "p " << p << " at " << c << "," << y;
            }
        }
    }
}

// The radial ripple's displaced source pixel, written out.
struct CDisplaced {
    int sx, sy;
};
// Mirrors the radial ripple's source lookup. Pixels at the centre, or more than 400 x 300 from it,
// map to themselves; otherwise the offset is scaled by (dist + wave) / dist and truncated, and a
// component reaching half the picture size drops to 0. For example, on 64 x 48 at p = 256, pixel
// (40, 24) has dist 8, wave 10 * sin 112 degrees = 9.27, dx = int(17.27) = 17, giving source (49,
// 24).
CDisplaced Displace(int x, int y, int w, int h, int p, bool alpha) {
    const int cx = w / 2, cy = h / 2, ox = x - cx, oy = y - cy;
    const int dist =
        std::abs(ox) < 400 && std::abs(oy) < 300 ? static_cast<int>(std::sqrt(double(ox * ox + oy * oy))) : 0;
    if (dist == 0) return {x, y};
    const int k = dist + (256 - p) / 5;
    double wave = alpha ? 40.0 * std::sin((18 * k % 360) * std::numbers::pi / 180.0)
                        : 10.0 * std::sin((14 * k % 360) * std::numbers::pi / 180.0);
    // The alpha kernel's wave is divided by p / 10 in integer division, for example by 12 at p =
    // 128.
    if (alpha && p >= 11) wave /= p / 10;
    const double f = (dist + wave) / dist;
    int dx = static_cast<int>(f * ox), dy = static_cast<int>(f * oy);
    if (std::abs(dx) >= cx) dx = 0;
    if (std::abs(dy) >= cy) dy = 0;
    return {cx + dx, cy + dy};
}

// The plain kernel draws only at depth 32, taking the colour from the displaced source and keeping
// the old top byte; at other depths every pixel keeps its value.
TEST_P(ZoomTest, RadialRipplePlainKernelAtDepth32Only) {
    const int d = Depth(), w = 64, h = 48;
    for (int p : {0, 100, 256}) {
        auto effect = CEffect::Create(39, &Display());
        CSurface& src = Noise(w, h, 5);
        CSurface& dst = Noise(w, h, 6);
        const auto before = Pixels(dst);
        ASSERT_TRUE(effect->Apply(dst, src, Whole(dst), Whole(src), p));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t want = before[y * w + x];
                if (d == 32) {
                    const CDisplaced s = Displace(x, y, w, h, p, false);
                    want = (GetPixel(src, s.sx, s.sy) & 0xFFFFFF) | (want & 0xFF000000u);
                }
                ASSERT_EQ(GetPixel(dst, x, y), want) << "p " << p << " at " << x << "," << y;
            }
    }
}

TEST_P(ZoomTest, RadialRippleAlphaKernelBlendsByTheDisplacedAlpha) {
    const int d = Depth(), w = 50, h = 40, entry = d == 32 ? 4 : 3;
    for (int p : {5, 11, 128, 250, 256}) {
        auto effect = CEffect::Create(39, &Display());
        CAlphaSurface& src = AlphaNoise(w, h, 5);
        CSurface& dst = Noise(w, h, 6);
        // Some entries of 0 and 255, whose weights are special.
        for (int i = 0; i < w * h * entry; i += 7) src.GetAlphaMap()[i] = i % 2 ? 0 : 255;
        const auto before = Pixels(dst);
        ASSERT_TRUE(effect->Apply(dst, src, Whole(dst), Whole(src), p));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const CDisplaced s = Displace(x, y, w, h, p, true);
                // The alpha map holds one entry per pixel, four bytes wide at depth 32 and three
                // otherwise, read one byte per channel.
                const uint8_t* a = src.GetAlphaMap() + (s.sy * w + s.sx) * entry;
                const CChannels sc = Channels(d, GetPixel(src, s.sx, s.sy)),
                                dc = Channels(d, before[y * w + x]);
                CChannels out;
                for (int k = 0; k < 3; ++k) {
                    // At depth 32 with alpha 200 and p = 128, the weight is 72; at 15 or 16 it is
                    // alpha + p - 255, less one more where the alpha is 0.
                    int wt = d >= 24 ? a[k] + p - 256 : a[k] + p - 255 - (a[k] == 0);
                    // Weights at or below 0 become 0, and those above 254 (depths 24 and 32) or
                    // above 255 (15 and 16) become the full 256.
                    wt = wt <= 0 ? 0 : wt > (d >= 24 ? 254 : 255) ? 256 : wt;
                    // The clamp keeps each channel within its field's maximum: 31, or 63 for green
                    // at 16, or 255.
                    out[k] = std::clamp(dc[k] + (sc[k] - dc[k]) * wt / 256, 0, MaxOf(d, k));
                }
                ASSERT_EQ(GetPixel(dst, x, y), Encode(d, out, before[y * w + x]))
                    << p << " " << x << "," << y;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, ZoomTest, ::testing::ValuesIn(kDepths), DepthName);

}  // namespace
