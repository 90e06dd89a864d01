// The blending effects against their per-channel formulas at every depth: cross-fade (with and without
// alpha map, skipping the key colour), colour filters, white-out, black-out, blur and the rule blend;
// and every vector path against the scalar one.
#include <algorithm>

#include "effects/EffectTestSupport.h"
#include "media/EffectKernels.h"
#include "media/EffectSupport.h"

using namespace effect_test;

namespace {

// Fixture run once per depth in kDepths; Display(), Noise(), Blank() and the pixel helpers come
// from CDepthTest and encode channels for the current depth.
class BlendTest : public CDepthTest {
  protected:
    // Every test here forces a blit path, so the default is restored after each one; otherwise the
    // next test would run on whichever path was forced last.
    void TearDown() override { blit::ResetPath(); }
    // Applies an effect to a copy of `dst` and checks every pixel against `want(s, d)`.
    void Check(int number, int p, const std::function<uint32_t(uint32_t, uint32_t)>& want, int w = 37,
               int h = 9) {
        // Each effect is checked on every blit path the machine offers; unavailable paths are
        // skipped, so a machine without AVX2 still runs the scalar and SSE2 checks.
        for (EBlitPath path : {EBlitPath::Scalar, EBlitPath::Sse2, EBlitPath::Avx2}) {
            if (!blit::PathAvailable(path)) continue;
            blit::ForcePath(path);
            auto effect = CEffect::Create(number, &Display());
            CSurface& src = Noise(w, h, 21);
            CSurface& dst = Noise(w, h, 22);
            // A few key pixels in the source.
            SetPixel(src, 3, 1, Encode(Depth(), {0, MaxOf(Depth(), 1), 0}));
            SetPixel(src, w - 1, h - 1, Encode(Depth(), {0, MaxOf(Depth(), 1), 0}));
            // Apply overwrites dst in place, so the expected values are computed from this
            // snapshot, not from dst.
            const auto before = Pixels(dst);
            ASSERT_TRUE(effect->Apply(dst, src, Whole(dst), Whole(src), p));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(GetPixel(dst, x, y), want(GetPixel(src, x, y), before[y * w + x]))
                        << "effect " << number << " p " << p << " at " << x << "," << y << " path "
                        << blit::PathName(path);
        }
    }
};

// Key pixels are skipped only in rows whose first source pixel is the key: a row that starts with
// another colour is blended whole.
TEST_P(BlendTest, CrossFadeMixesByProgressAndSkipsTheKeyInRowsThatStartWithIt) {
    // The key is built the same way as in Check: red and blue zero, green at the field maximum for
    // this depth.
    const int depth = Depth();
    const uint32_t key = Encode(depth, {0, MaxOf(depth, 1), 0});
    constexpr int w = 37, h = 9;
    for (EBlitPath path : {EBlitPath::Scalar, EBlitPath::Sse2, EBlitPath::Avx2}) {
        if (!blit::PathAvailable(path)) continue;
        blit::ForcePath(path);
        // Values below 0 and above 256 check clamping: -5 must blend like 0 and 257 like 256, as
        // the weight on the next line gives.
        for (int p : {-5, 0, 1, 77, 128, 200, 255, 256, 257}) {
            const int weight = std::clamp(p, 0, 256);
            auto effect = CEffect::Create(5, &Display());
            CSurface& src = Noise(w, h, 21);
            CSurface& dst = Noise(w, h, 22);
            // Rows 1 and 8 start with another colour, rows 2 and 5 with the key; key pixels in each.
            for (auto [x, y] : {std::pair{3, 1}, std::pair{w - 1, 8}, std::pair{0, 2}, std::pair{5, 2},
                                std::pair{w - 1, 2}, std::pair{0, 5}, std::pair{1, 5}})
                SetPixel(src, x, y, key);
            const auto before = Pixels(dst);
            ASSERT_TRUE(effect->Apply(dst, src, Whole(dst), Whole(src), p));
            for (int y = 0; y < h; ++y) {
                const bool keyedRow = GetPixel(src, 0, y) == key;
                // Guards the setup itself, since random noise could also start a row with the key:
                // exactly rows 2 and 5 must count as keyed.
                ASSERT_EQ(keyedRow, y == 2 || y == 5);
                for (int x = 0; x < w; ++x) {
                    const uint32_t s = GetPixel(src, x, y), d = before[y * w + x];
                    // Only key pixels inside a keyed row keep the destination; the keys at (3,1)
                    // and (w-1,8) sit in unkeyed rows and are mixed like any other pixel.
                    const uint32_t want = keyedRow && IsKey(depth, s) ? d : MixPixel(depth, s, d, weight);
                    ASSERT_EQ(GetPixel(dst, x, y), want)
                        << "p " << p << " at " << x << "," << y << " path " << blit::PathName(path);
                }
            }
        }
    }
}

// A pure-green area inside a new picture arrives with the rest of its rows: at the end of the fade it
// shows the new picture's green, not the old picture.
TEST_P(BlendTest, CrossFadeBringsAGreenAreaInAtTheEnd) {
    const int depth = Depth();
    const uint32_t key = Encode(depth, {0, MaxOf(depth, 1), 0});
    for (EBlitPath path : {EBlitPath::Scalar, EBlitPath::Sse2, EBlitPath::Avx2}) {
        if (!blit::PathAvailable(path)) continue;
        blit::ForcePath(path);
        auto effect = CEffect::Create(5, &Display());
        // A 40-by-12 key block sits at x 10 to 49, so each of its rows starts with noise and is
        // blended whole.
        CSurface& src = Noise(64, 20, 5);
        CSurface& dst = Noise(64, 20, 6);
        for (int y = 4; y < 16; ++y)
            for (int x = 10; x < 50; ++x) SetPixel(src, x, y, key);
        // At full progress the whole picture, block included, must become the source.
        ASSERT_TRUE(effect->Apply(dst, src, Whole(dst), Whole(src), 256));
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(Channels(depth, GetPixel(dst, x, y)), Channels(depth, GetPixel(src, x, y)))
                    << x << "," << y << " path " << blit::PathName(path);
    }
}

TEST_P(BlendTest, CrossFadeWithAnAlphaMapBringsOpaquePartsFirst) {
    // Each alpha-map entry is 4 bytes at 32 bits and 3 bytes at other depths; its first three
    // bytes weight the three channels separately.
    const int depth = Depth(), entry = depth == 32 ? 4 : 3;
    for (int p : {0, 100, 128, 255, 256}) {
        auto effect = CEffect::Create(5, &Display());
        CAlphaSurface& src = AlphaNoise(19, 7, 31);
        CSurface& dst = Noise(19, 7, 32);
        const auto before = Pixels(dst);
        ASSERT_TRUE(effect->Apply(dst, src, Whole(dst), Whole(src), p));
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 19; ++x) {
                const uint8_t* a = src.GetAlphaMap() + (y * 19 + x) * entry;
                const CChannels sc = Channels(depth, GetPixel(src, x, y)),
                                dc = Channels(depth, before[y * 19 + x]);
                CChannels out;
                for (int k = 0; k < 3; ++k) {
                    // The channel's weight starts at 0 and rises with progress, offset by the
                    // alpha byte: alpha 200 at p 128 gives 72, and alpha 0 stays at 0 even at p
                    // 256.
                    int wk = a[k] + p - 256;
                    // Weights above 254 jump straight to 256, so alpha 255 at p 256 (255) shows
                    // the pure source channel.
                    wk = wk <= 0 ? 0 : wk > 254 ? 256 : wk;
                    out[k] = MixW(sc[k], dc[k], wk);
                }
                // Passing the old pixel to Encode keeps its bits outside the channel fields, which
                // the effect must also leave alone.
                ASSERT_EQ(GetPixel(dst, x, y), Encode(depth, out, before[y * 19 + x]))
                    << p << " " << x << "," << y;
            }
    }
}

TEST_P(BlendTest, CrossFadeLeavesTheDestinationUnderPureGreen) {
    auto effect = CEffect::Create(5, &Display());
    CSurface& src = Blank(40, 2);
    CSurface& dst = Noise(40, 2, 9);
    const uint32_t green = Encode(Depth(), {0, MaxOf(Depth(), 1), 0});
    // Row 0 is all key, so it is a keyed row and every pixel must keep the destination; row 1
    // stays blank and blends whole.
    for (int x = 0; x < 40; ++x) SetPixel(src, x, 0, green);
    const auto before = Pixels(dst);
    ASSERT_TRUE(effect->Apply(dst, src, Whole(dst), Whole(src), 256));
    for (int x = 0; x < 40; ++x) {
        EXPECT_EQ(GetPixel(dst, x, 0), before[x]) << x;
        EXPECT_EQ(GetPixel(dst, x, 1),
                  GetPixel(src, x, 1) | (Depth() == 32 ? before[40 + x] & 0xFF000000u : 0));
    }
}

TEST_P(BlendTest, WhiteOutAndBlackOutAddProgressScaledToTheField) {
    const int depth = Depth();
    for (int p : {0, 7, 8, 100, 255, 256}) {
        for (bool white : {true, false}) {
            // The test passes 32 for white-out and 33 for black-out.
            Check(white ? 32 : 33, p, [&](uint32_t s, uint32_t d) {
                CChannels c = Channels(depth, s);
                for (int k = 0; k < 3; ++k) {
                    const int max = MaxOf(depth, k);
                    // Progress is scaled to the field width: an 8-bit field moves by p, 6-bit by p
                    // >> 2, 5-bit by p >> 3; p 100 gives 100, 25 and 12, and p 7 moves only 8- and
                    // 6-bit fields.
                    const int step = max == 255 ? p : max == 63 ? p >> 2 : p >> 3;
                    // Each channel is clamped to 0 and its field maximum instead of wrapping.
                    c[k] = white ? std::min(max, c[k] + step) : std::max(0, c[k] - step);
                }
                return Encode(depth, c, d);
            });
        }
    }
}

TEST_P(BlendTest, NegativeAndMonochrome) {
    const int depth = Depth();
    Check(CEffect::kNegative, 0, [&](uint32_t s, uint32_t d) {
        CChannels c = Channels(depth, s);
        // Each channel becomes its field maximum minus itself, so 5-bit 3 becomes 28.
        for (int k = 0; k < 3; ++k) c[k] = MaxOf(depth, k) - c[k];
        return Encode(depth, c, d);
    });
    Check(CEffect::kMonochrome, 0, [&](uint32_t s, uint32_t d) {
        const CChannels c = Channels(depth, s);
        // The 6-bit green of 16-bit pixels is halved to the 5-bit scale before averaging and
        // written back doubled: {10, 40, 12} gives v 14 and {14, 28, 14}.
        const int g = depth == 16 ? c[1] >> 1 : c[1];
        const int v = (c[0] + g + c[2]) / 3;
        return Encode(depth, {v, depth == 16 ? 2 * v : v, v}, d);
    });
}

TEST_P(BlendTest, SepiaFollowsTheTwoSegmentCurve) {
    const int depth = Depth();
    auto curve = [](int v, int max, int low, int high) {
        // Knee is 127 for 255 and 15 for 31; below it the curve rises from 0 to low scaled to the
        // field, above it from there to max, with integer division left to right.
        const int knee = (max - 1) / 2;
        return v <= knee ? low * max / 255 * v / knee : max - high * max / 255 * (max - v) / knee;
    };
    Check(CEffect::kSepia, 0, [&](uint32_t s, uint32_t d) {
        const CChannels c = Channels(depth, s);
        const int g = depth == 16 ? c[1] >> 1 : c[1];
        const int v = (c[0] + g + c[2]) / 3;
        // At 15 and 16 bits every channel is first curved on a 5-bit scale.
        const int max = depth >= 24 ? 255 : 31;
        CChannels out = {curve(v, max, 79, 176), curve(v, max, 102, 153), curve(v, max, 133, 122)};
        // At 16 bits green is redone on the 6-bit curve with v widened to six bits: v 31 gives 62
        // | 1 = 63.
        if (depth == 16) out[1] = curve(2 * v | v >> 4, 63, 102, 153);
        return Encode(depth, out, d);
    });
}

TEST_P(BlendTest, SepiaOfWhiteIsWhiteAndOfGrey127IsBrown) {
    auto effect = CEffect::Create(CEffect::kSepia, &Display());
    CSurface& src = Blank(2, 1);
    CSurface& dst = Blank(2, 1);
    const int d = Depth();
    SetPixel(src, 0, 0, Encode(d, {MaxOf(d, 0), MaxOf(d, 1), MaxOf(d, 2)}));
    SetPixel(src, 1, 0, Encode(d, {127, 127, 127}));
    ASSERT_TRUE(effect->Apply(dst, src, Whole(dst), Whole(src), 0));
    EXPECT_EQ(Channels(d, GetPixel(dst, 0, 0)), (CChannels{MaxOf(d, 0), MaxOf(d, 1), MaxOf(d, 2)}));
    // Grey 127 fits the channel fields only at 24 and 32 bits; there v is 127, exactly the knee,
    // so each channel lands on its low value.
    if (d >= 24) {
        EXPECT_EQ(Channels(d, GetPixel(dst, 1, 0)), (CChannels{79, 102, 133}));
    }
}

TEST_P(BlendTest, BlurAveragesAroundTheCentreAtDepth32Only) {
    const int depth = Depth();
    for (int p : {-3, 0, 8, 40, 256}) {
        // The radius is p / 8: p 40 averages 11 pixels, negative p gives 0, and p 256 gives 32,
        // wider than the 30-pixel row.
        const int g = p < 0 ? 0 : p / 8;
        auto effect = CEffect::Create(34, &Display());
        CSurface& src = Noise(30, 3, 41);
        CSurface& dst = Noise(30, 3, 42);
        const auto before = Pixels(dst);
        ASSERT_TRUE(effect->Apply(dst, src, Whole(dst), Whole(src), p));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 30; ++x) {
                // Below 32 bits the blur must leave the destination untouched.
                if (depth != 32) {
                    ASSERT_EQ(GetPixel(dst, x, y), before[y * 30 + x]);
                    continue;
                }
                CChannels sum{};
                for (int i = x - g; i <= x + g; ++i) {
                    // Neighbours that fall outside the row are replaced by the centre pixel, not
                    // the nearest edge pixel.
                    const CChannels c = Channels(32, GetPixel(src, i >= 0 && i < 30 ? i : x, y));
                    for (int k = 0; k < 3; ++k) sum[k] += c[k];
                }
                // Integer division by the window width, so the average truncates.
                for (int k = 0; k < 3; ++k) sum[k] /= 2 * g + 1;
                ASSERT_EQ(GetPixel(dst, x, y), Encode(32, sum, before[y * 30 + x])) << p << " " << x;
            }
    }
}

TEST_P(BlendTest, RuleWeightsByTheRuleImageBrightestFirst) {
    const int depth = Depth();
    for (EBlitPath path : {EBlitPath::Scalar, EBlitPath::Sse2, EBlitPath::Avx2}) {
        if (!blit::PathAvailable(path)) continue;
        blit::ForcePath(path);
        for (int p : {0, 64, 128, 129, 200, 255, 256}) {
            auto effect = CEffect::CreateRule(&Display());
            CSurface& src = Noise(33, 5, 51);
            CSurface& dst = Noise(40, 8, 52);
            CSurface& rule = Noise(40, 8, 53);
            const auto before = Pixels(dst);
            // The target spans x 4 to 36 and y 2 to 6, 33 by 5 pixels, the size of src; source
            // pixels are read offset by (4, 2).
            const CRect where{4, 2, 37, 7};
            ASSERT_TRUE(effect->Apply(dst, src, where, Whole(src), p, rule));
            // The shift runs from -256 at p 0 through 0 at 128 to 254 at 255, and is 255 at 256; p
            // 200 gives 144.
            const int shift = p <= 128 ? -2 * (128 - p) : p < 256 ? 2 * p - 256 : 255;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 40; ++x) {
                    const uint32_t d = before[y * 40 + x];
                    uint32_t want = d;
                    if (x >= 4 && x < 37 && y >= 2 && y < 7) {
                        // Only the rule pixel's low byte weights; brighter rule pixels reach full
                        // weight at lower progress.
                        const int r = GetPixel(rule, x, y) & 0xFF;  // the pixel's first byte
                        // Pixels outside the target keep the destination, since want starts as d.
                        want = MixPixel(depth, GetPixel(src, x - 4, y - 2), d, std::clamp(r + shift, 0, 256));
                    }
                    ASSERT_EQ(GetPixel(dst, x, y), want)
                        << p << " " << x << "," << y << " " << blit::PathName(path);
                }
        }
    }
    // The second rule kind draws nothing.
    auto other = CEffect::CreateRule(&Display(), CEffect::kRuleB);
    CSurface& src = Noise(8, 8, 1);
    CSurface& dst = Noise(8, 8, 2);
    CSurface& rule = Noise(8, 8, 3);
    const auto before = Pixels(dst);
    // Apply still reports success although the picture is unchanged.
    EXPECT_TRUE(other->Apply(dst, src, Whole(dst), Whole(src), 200, rule));
    EXPECT_EQ(Pixels(dst), before);
}

// Each BlendTest case runs once per depth, named by DepthName.
INSTANTIATE_TEST_SUITE_P(Depths, BlendTest, ::testing::ValuesIn(kDepths), DepthName);

// Every vector row against the scalar row: all (source, destination) byte pairs at every weight, on
// rows whose widths leave every tail length, with key pixels sprinkled in.
class VectorTest : public ::testing::TestWithParam<int> {};

// Only vector paths the machine supports; with none, the vector tests compare nothing.
std::vector<EBlitPath> VectorPaths() {
    std::vector<EBlitPath> out;
    for (EBlitPath p : {EBlitPath::Sse2, EBlitPath::Avx2})
        if (blit::PathAvailable(p)) out.push_back(p);
    return out;
}

// Source, destination and rule buffers all share one pitch.
struct CRows {
    int width, height, pitch;
    std::vector<uint8_t> s, d, rule;
};

// Row y holds destination bytes of value y; the source bytes run through 0-255 along the row.
CRows PairRows(int depth) {
    const int bpp = depth / 8;
    // 293 pixels so every source value appears and narrower views cut it at every tail length; 256
    // rows give one row per destination value; the pitch leaves 8 bytes of padding after each row.
    CRows r{256 + 37, 256, (256 + 37) * bpp + 8, {}, {}, {}};
    r.s.resize(size_t(r.pitch) * r.height);
    r.d = r.s;
    r.rule = r.s;
    CTestRandom rnd(9);
    for (int y = 0; y < r.height; ++y)
        for (int i = 0; i < r.pitch; ++i) {
            // Byte k of pixel x is x + 85k modulo 256, so each byte position takes every value
            // along a row.
            r.s[size_t(y) * r.pitch + i] = static_cast<uint8_t>(i / bpp + (i % bpp) * 85);
            // Every fourth byte of the buffer adds 17 to the row's value, so that byte position
            // differs from the others.
            r.d[size_t(y) * r.pitch + i] = static_cast<uint8_t>(y + (i % 4 == 3 ? 17 : 0));
            // Rule bytes come from a seeded generator, the same each run.
            r.rule[size_t(y) * r.pitch + i] = rnd.Byte();
        }
    // Key pixels at places of every phase; rows 0, 21, 42, ... start with one, so the rows that test
    // every pixel and the rows blended whole are both compared.
    for (int y = 0; y < r.height; y += 3)
        for (int x = y % 7; x < r.width; x += 29) {
            // Middle byte 255 with zeros either side is pure green whichever outer byte holds red.
            uint8_t* p = &r.s[size_t(y) * r.pitch + x * bpp];
            p[0] = 0;
            p[1] = 255;
            p[2] = 0;
        }
    return r;
}

// The caller passes the destination buffer, so scalar and vector runs can blend separate copies;
// width may be narrower than the rows to test short tails.
fx::CPixels View(CRows& r, std::vector<uint8_t>& d, int depth, int width) {
    fx::CPixels px;
    px.d = d.data();
    px.dPitch = r.pitch;
    px.s = r.s.data();
    px.sPitch = r.pitch;
    px.width = width;
    px.height = r.height;
    px.depth = depth;
    return px;
}

TEST_P(VectorTest, CrossFadeWhiteBlackAndRuleRowsEqualScalar) {
    const int depth = GetParam();
    CRows rows = PairRows(depth);
    for (EBlitPath path : VectorPaths()) {
        for (int width : {rows.width, 1, 3, 7, 8, 17, 31, 33, 47, 48, 65}) {
            const bool full = width == rows.width;
            // The full width tries every weight 0 to 256; narrow widths try every 37th.
            for (int w = 0; w <= 256; w += full ? 1 : 37) {
                // Each path blends a fresh copy of the same destination so the results compare
                // byte for byte.
                auto a = rows.d, b = rows.d;
                fx::CrossFade(EBlitPath::Scalar, View(rows, a, depth, width), w);
                fx::CrossFade(path, View(rows, b, depth, width), w);
                ASSERT_EQ(a, b) << "cross-fade w " << w << " width " << width << " " << blit::PathName(path);
                // The other blends over every fourth progress value and the ends.
                if (full && w % 4 != 0 && w < 254) continue;
                for (bool white : {true, false}) {
                    a = rows.d;
                    b = rows.d;
                    auto op = white ? fx::WhiteOut : fx::BlackOut;
                    op(EBlitPath::Scalar, View(rows, a, depth, width), w);
                    op(path, View(rows, b, depth, width), w);
                    ASSERT_EQ(a, b) << (white ? "white" : "black") << " p " << w << " width " << width;
                }
                a = rows.d;
                b = rows.d;
                fx::RuleBlend(EBlitPath::Scalar, View(rows, a, depth, width), rows.rule.data(), rows.pitch,
                              w);
                fx::RuleBlend(path, View(rows, b, depth, width), rows.rule.data(), rows.pitch, w);
                ASSERT_EQ(a, b) << "rule p " << w << " width " << width;
            }
        }
    }
}

// Only 24 and 32 bits use these byte rows; 15 and 16 bits are checked on words below.
INSTANTIATE_TEST_SUITE_P(Depths, VectorTest, ::testing::Values(24, 32), DepthName);

// The 15- and 16-bit cross-fade rows over every pair of pixel words' fields.
TEST(VectorFieldTest, CrossFade16And15EqualScalarOverEveryWordPair) {
    for (int depth : {15, 16})
        for (EBlitPath path : VectorPaths()) {
            // 1029 words, so the vector loop leaves a tail.
            std::vector<uint16_t> s(1024 + 5), d0(s.size());
            CTestRandom rnd(3);
            for (int round = 0; round < 12; ++round) {
                for (size_t i = 0; i < s.size(); ++i) {
                    // Every seventh source word gets a fixed per-depth value instead of a random
                    // one, so keyed and unkeyed runs meet the same words.
                    s[i] = static_cast<uint16_t>(i % 7 == 0 ? (depth == 15 ? 0x03E0 : 0x07E0) : rnd.Next());
                    d0[i] = static_cast<uint16_t>(rnd.Next());
                }
                // Each round draws new words and steps the weight by 1 to 5, still reaching 0 and
                // covering many weights up to 256.
                for (int w = 0; w <= 256; w += 1 + round % 5)
                    for (bool keyed : {true, false}) {
                        auto a = d0, b = d0;
                        fx::detail::CrossFadeRow16Scalar(a.data(), s.data(), int(s.size()), w, depth, keyed);
                        fx::detail::CrossFadeRow16Sse2(b.data(), s.data(), int(s.size()), w, depth, keyed);
                        ASSERT_EQ(a, b)
                            << depth << " w " << w << " keyed " << keyed << " " << blit::PathName(path);
                    }
            }
        }
}

}  // namespace
