// The effects that copy chosen pixels of the new picture: which pixels each copies at chosen progress
// values, at every depth.
#include <functional>

#include "base/System.h"
#include "effects/EffectTestSupport.h"

using namespace effect_test;

namespace {

// Each test of this fixture runs once for every depth in kDepths, and SetUp makes the display for
// that depth before the body starts.
class RevealTest : public CDepthTest {
  protected:
    // Runs an effect from a fresh destination and reports for each pixel whether it now holds the
    // source's pixel (the two pictures differ everywhere).
    std::vector<std::vector<bool>> Copied(CEffect& effect, int w, int h, int progress, CRect dest = {}) {
        // Seed 11 makes the source the same on every run and at every depth, and Noise leaves the
        // key colour out of it.
        CSurface& src = Noise(w, h, 11);
        CSurface& dst = Blank(w, h);
        // XOR with 5 changes bits 0 and 2 of each pixel, so every destination pixel differs from
        // the source pixel at the same place, and a match after Apply can only mean the effect
        // copied it.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) SetPixel(dst, x, y, GetPixel(src, x, y) ^ 0x5);
        const auto before = Pixels(dst);
        // An empty rectangle has right 0 and stands for the whole destination; the source
        // rectangle always starts at the origin with the destination rectangle's size.
        if (dest.right == 0) dest = Whole(dst);
        EXPECT_TRUE(effect.Apply(dst, src, dest, {0, 0, dest.Width(), dest.Height()}, progress));
        std::vector<std::vector<bool>> out(h, std::vector<bool>(w));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t v = GetPixel(dst, x, y);
                // Destination pixel (x, y) maps to source pixel (x - left, y - top); a pixel that
                // matches neither that source pixel nor its old value fails the EXPECT below, so
                // any other write by the effect is reported.
                const int sx = x - dest.left, sy = y - dest.top;
                if (sx >= 0 && sy >= 0 && sx < w && sy < h && v == GetPixel(src, sx, sy))
                    out[y][x] = true;
                else
                    EXPECT_EQ(v, before[y * w + x]) << x << "," << y;
            }
        return out;
    }
    // A new effect is created on each call, so nothing kept from an earlier progress value can
    // change the result, and the first pixel that differs from `want` stops the test.
    void ExpectPattern(int number, int w, int h, int p, const std::function<bool(int, int)>& want) {
        auto effect = CEffect::Create(number, &Display());
        ASSERT_TRUE(effect);
        const auto got = Copied(*effect, w, h, p);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(got[y][x], want(x, y))
                    << "effect " << number << " p " << p << " at " << x << "," << y;
    }
};

TEST_P(RevealTest, OrderedRevealAddsTwoOfSixteenEvery32) {
    // Each value from 1 to 8 appears exactly twice in this 4 x 4 threshold table, so p / 32 = 3 (p
    // from 96 to 127) copies the six cells holding 1, 2 or 3, and p = 256 copies all sixteen.
    static const int t1[4][4] = {{2, 5, 1, 6}, {7, 4, 8, 3}, {1, 6, 2, 5}, {8, 3, 7, 4}};
    // At 31, p / 32 is 0, which is below every threshold, so no pixel may be copied.
    ExpectPattern(14, 12, 8, 31, [](int, int) { return false; });
    // 12 x 8 covers three by two cells, so the x % 4 and y % 4 repeat is checked across cell
    // borders; 255 gives 7, two cells short of the full 256.
    for (int p : {32, 64, 96, 128, 160, 200, 255, 256}) {
        ExpectPattern(14, 12, 8, p, [&](int x, int y) { return p / 32 >= t1[y % 4][x % 4]; });
        auto effect = CEffect::Create(14, &Display());
        const auto got = Copied(*effect, 4, 4, p);
        int count = 0;
        for (auto& row : got)
            for (bool b : row) count += b;
        EXPECT_EQ(count, 2 * (p / 32)) << p;
    }
}

TEST_P(RevealTest, SpiralRevealGoesClockwiseOnePixelPer16) {
    // The order in which a 4 x 4 cell fills: the top row left to right, down the right side, back
    // along the bottom, up the left, then the inner ring the same way.
    const int order[16][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}, {2, 3},
                              {1, 3}, {0, 3}, {0, 2}, {0, 1}, {1, 1}, {2, 1}, {2, 2}, {1, 2}};
    // Both ends of each 16-wide band (step * 16 and step * 16 + 15) must show exactly `step`
    // filled positions of the order, so the count is p / 16.
    for (int step = 0; step <= 16; ++step) {
        for (int p : {step * 16, step * 16 + 15}) {
            // Step 16 gives 256 and 271; 271 lies above the progress range and is skipped, while
            // 256 must fill all sixteen positions.
            if (p > 256) continue;
            ExpectPattern(15, 8, 8, p, [&](int x, int y) {
                for (int i = 0; i < step; ++i)
                    if (order[i][0] == x % 4 && order[i][1] == y % 4) return true;
                return false;
            });
        }
    }
}

// For each effect, a pixel is copied when its row or column index modulo a period equals a value
// computed from p. For example, effect 2 at p = 128 gives 128 * 55 / 256 = 27; rows 50 to 69
// subtract 2 to get 25, so only row 51 (51 % 26 = 25) is copied out of 70.
TEST_P(RevealTest, BlindsAndSweepsFollowTheirRowAndColumnRules) {
    struct Case {
        int number;
        std::function<bool(int, int, int)> want;  // x, y, p
    } cases[] = {
        {2, [](int, int i, int p) { return i % 26 == p * 55 / 256 - i / 25; }},
        {9, [](int, int i, int p) { return i % 26 == (256 - p) * 55 / 256 - i / 25; }},
        {6, [](int, int y, int p) { return y % 20 == p * 20 / 256; }},
        {12, [](int i, int, int p) { return i % 24 == p * 83 / 256 - i / 23; }},
        {16, [](int x, int, int p) { return x % 30 == p * 30 / 256; }},
        {20, [](int i, int, int p) { return i % 25 == (256 - p) * 87 / 256 - i / 24 - 10; }},
    };
    // At p = 256, effect 6 asks for y % 20 == 20 and effect 20 asks for a negative value, so
    // neither may copy anything at the end.
    for (const Case& c : cases)
        for (int p : {0, 5, 100, 128, 200, 255, 256})
            ExpectPattern(c.number, 90, 70, p, [&](int x, int y) { return c.want(x, y, p); });
}

TEST_P(RevealTest, CombAtHalfTakesRightHalfOfEvenRowsAndLeftHalfOfOdd) {
    auto effect = CEffect::Create(18, &Display());
    // At 800 x 6 and half progress the split falls at column 400; every seventh column is checked
    // to keep the run short.
    const auto got = Copied(*effect, 800, 6, 128);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 800; x += 7)
            ASSERT_EQ(got[y][x], y % 2 == 0 ? x >= 400 : x < 400) << x << "," << y;
}

TEST_P(RevealTest, CombAndFourPhaseRowsCountAbsoluteRows) {
    const int w = 50;
    for (int p : {0, 40, 128, 129, 200, 256}) {
        // n is the comb's reach: at w = 50 and p = 200, n = 39, so even rows copy columns 11 to 49
        // and odd rows copy columns 0 to 38.
        const int n = w * p / 256;
        // The four-phase rows use a up to half progress and b after it; at p = 200, a = 50 and b =
        // 50 * 72 / 128 = 28, so rows of phase 1 copy x >= 22 and rows of phase 3 copy x < 28.
        const int a = p <= 128 ? w * p / 128 : w, b = p <= 128 ? 0 : w * (p - 128) / 128;
        auto four = [&](int x, int row) {
            switch (row % 4) {
                case 0:
                    return x < a;
                case 1:
                    return x >= w - b;
                case 2:
                    return x >= w - a;
                default:
                    return x < b;
            }
        };
        ExpectPattern(18, w, 20, p, [&](int x, int y) { return y % 2 == 0 ? x >= w - n : x < n; });
        // Effect 21 follows the comb's rule on bands of six rows rather than single rows, and
        // effect 22 below does the same for the four-phase rule.
        ExpectPattern(21, w, 20, p, [&](int x, int y) { return (y / 6) % 2 == 0 ? x >= w - n : x < n; });
        ExpectPattern(19, w, 20, p, [&](int x, int y) { return four(x, y); });
        ExpectPattern(22, w, 30, p, [&](int x, int y) { return four(x, y / 6); });
    }
    // A rectangle starting on row 3 counts rows from the surface's top.
    auto effect = CEffect::Create(18, &Display());
    // The rectangle covers rows 3 to 9, and at width 40 and p = 128 each half is 20 columns wide.
    const auto got = Copied(*effect, 40, 10, 128, {0, 3, 40, 10});
    EXPECT_TRUE(got[3][0]);   // row 3 is odd: leftmost half
    EXPECT_TRUE(got[4][39]);  // row 4 is even: rightmost half
    EXPECT_FALSE(got[3][39]);
}

TEST_P(RevealTest, MosaicBlocksShrinkFrom64ToSinglePixels) {
    for (int p : {0, 100, 250, 252, 256}) {
        // The block side is (256 - p) / 4, at least 1: p = 100 gives 39, while 250, 252 and 256
        // all give single pixels. 70 x 66 leaves partial blocks at the right and bottom edges.
        const int size = std::max(1, (256 - p) / 4);
        auto effect = CEffect::Create(28, &Display());
        CSurface& src = Noise(70, 66, 3);
        CSurface& dst = Blank(70, 66);
        ASSERT_TRUE(effect->Apply(dst, src, Whole(dst), Whole(src), p));
        for (int y = 0; y < 66; ++y)
            for (int x = 0; x < 70; ++x)
                ASSERT_EQ(GetPixel(dst, x, y), GetPixel(src, x / size * size, y / size * size))
                    << "p " << p << " at " << x << "," << y;
    }
    EXPECT_EQ(std::max(1, (256 - 0) / 4), 64);
}

TEST_P(RevealTest, SlideInDrawsTheRightmostColumnsAtTheLeft) {
    for (int p : {0, 64, 200, 256}) {
        auto effect = CEffect::Create(35, &Display());
        CSurface& src = Noise(40, 5, 3);
        CSurface& dst = Noise(40, 5, 4);
        const auto before = Pixels(dst);
        ASSERT_TRUE(effect->Apply(dst, src, Whole(dst), Whole(src), p));
        // n columns come in from the left: at p = 64, n = 10, so destination columns 0 to 9 show
        // source columns 30 to 39 and the rest keep their old pixels.
        const int n = 40 * p / 256;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(GetPixel(dst, x, y), x < n ? GetPixel(src, 40 - n + x, y) : before[y * 40 + x]);
    }
}

TEST_P(RevealTest, RaggedWipesUseOneRandomOffsetPerRowDrawnAtCreation) {
    const int w = 300, h = 12;
    for (int number : {40, 41}) {
        // Reseeding with 77 before Create lets the test draw the same sequence of offsets the
        // effect gets; only the first h values, one per row, are compared.
        GameSrand(77);
        std::vector<int> r;
        for (int i = 0; i < 600; ++i) r.push_back(GameRand() % 350);
        GameSrand(77);
        // A single effect object serves all four progress values, so each row's offset stays the
        // one drawn at creation.
        auto effect = CEffect::Create(number, &Display());
        for (int p : {0, 60, 128, 256}) {
            // At p = 60, reach = 375; a row with offset 100 copies x < 275 under effect 40 and x
            // >= 300 + 100 - 375 = 25 under effect 41.
            const int reach = p * 1600 / 256;
            const auto got = Copied(*effect, w, h, p);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const bool want = number == 40 ? x < reach - r[y] : x >= w + r[y] - reach;
                    ASSERT_EQ(got[y][x], want) << number << " p " << p << " at " << x << "," << y;
                }
        }
    }
}

TEST_P(RevealTest, SmearRunsTakeTheirFirstPixel) {
    const int w = 64, h = 6;
    for (int p : {0, 100, 252, 256}) {
        // g bounds the run length: p = 100 gives 39, and p = 256 gives 0, which max(1, g) raises
        // to 1 so that every pixel forms its own run.
        const int g = (256 - p) / 4;
        auto effect = CEffect::Create(26, &Display());
        // Every pixel of a row distinct, so each result names the source column it came from.
        CSurface& src = Blank(w, h);
        CSurface& dst = Blank(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) SetPixel(src, x, y, Encode(Depth(), {x % 32, y, 1 + x / 32}));
        ASSERT_TRUE(effect->Apply(dst, src, Whole(dst), Whole(src), p));
        for (int y = 0; y < h; ++y) {
            int start = 0;
            for (int x = 0; x < w; ++x) {
                const uint32_t v = GetPixel(dst, x, y);
                // A run starts wherever the pixel changes; the whole run must carry the source
                // pixel of its first column and be shorter than g.
                if (x == 0 || v != GetPixel(dst, x - 1, y)) start = x;
                ASSERT_EQ(v, GetPixel(src, start, y)) << "p " << p << " at " << x << "," << y;
                ASSERT_LT(x - start, std::max(1, g)) << "run too long, p " << p;
            }
        }
    }
}

TEST_P(RevealTest, RandomDissolveRepeatsWithTheSeed) {
    auto run = [&](int p) {
        // The seed and the effect are both renewed on each run, so two runs at the same progress
        // must copy the same pixels.
        GameSrand(5);
        auto effect = CEffect::Create(27, &Display());
        return Copied(*effect, 64, 32, p);
    };
    int copied = 0;
    const auto half = run(128);
    for (auto& row : half)
        for (bool b : row) copied += b;
    // Of 2048 pixels, half progress must copy more than 819 and fewer than 1228.
    EXPECT_GT(copied, 64 * 32 * 40 / 100);
    EXPECT_LT(copied, 64 * 32 * 60 / 100);
    EXPECT_EQ(run(128), half);
    for (auto& row : run(0))
        for (bool b : row) ASSERT_FALSE(b);
    // Progress 1 copies the whole picture at once.
    for (auto& row : run(1))
        for (bool b : row) ASSERT_TRUE(b);
}

// Effects 17 and 36 must leave every pixel unchanged at the start, at half progress and at the
// end.
TEST_P(RevealTest, PauseAndNumber36DrawNothing) {
    for (int number : {17, 36})
        for (int p : {0, 128, 256}) ExpectPattern(number, 10, 10, p, [](int, int) { return false; });
}

INSTANTIATE_TEST_SUITE_P(Depths, RevealTest, ::testing::ValuesIn(kDepths), DepthName);

using EffectTableTest = CEffectTest;

// The table gives GetType for each number from 0 to 41; Create returns nothing for 0, 1, 24 and
// 25, and also for the numbers outside the table checked below.
TEST_F(EffectTableTest, NumbersAndTypes) {
    // -1: no effect object.
    const int types[42] = {-1, -1, 1, 0,  2,  0, 1, 0, 0, 1, 4, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1,
                           0,  0,  0, -1, -1, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // This fixture has no SetUp that makes a display, so one is made here before Create needs it.
    CDisplay& display = UseDepth(32);
    for (int n = 0; n < 42; ++n) {
        auto e = CEffect::Create(n, &display);
        if (types[n] < 0) {
            EXPECT_FALSE(e) << n;
            continue;
        }
        ASSERT_TRUE(e) << n;
        EXPECT_EQ(e->GetType(), types[n]) << n;
    }
    for (int n : {-1, 42, 69, 70}) EXPECT_FALSE(CEffect::Create(n, &display)) << n;
    EXPECT_EQ(CEffect::CreateRule(&display)->GetType(), 0);
}

}  // namespace
