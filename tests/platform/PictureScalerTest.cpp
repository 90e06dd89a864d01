// The processor's scaling of the game picture: each mode against its definition computed the long way
// (the picture blown up by whole pixels, then sampled linearly at every output pixel's centre), the
// update of a few source rows against scaling the whole changed picture, and sharp scaling's edges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/PictureScaler.h"
#include "platform/WindowInput.h"

namespace {

constexpr int kW = 800, kH = 600;

std::vector<uint32_t> Noise(uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint32_t> p(kW * kH);
    for (auto& v : p) v = rng() & 0xFFFFFF;
    return p;
}

int Channel(uint32_t p, int c) {
    return static_cast<int>((p >> (8 * c)) & 0xFF);
}

// The definition: nearest-neighbour blow-up by k (0: nearest to the size at once), then at each output
// pixel the linear sample of the blown-up picture at its centre.
std::vector<uint32_t> Reference(const std::vector<uint32_t>& src, int dw, int dh, int k) {
    std::vector<uint32_t> out(static_cast<size_t>(dw) * dh);
    auto axis = [&](int x, int s, int d, int& i0, int& i1, double& f) {
        if (k == 0) {
            i0 = i1 = static_cast<int>((x + 0.5) * s / d);
            f = 0;
            return;
        }
        const int p = s * k;
        double u = std::max(0.0, (x + 0.5) * p / d - 0.5);
        int i = std::min(static_cast<int>(u), p - 1);
        f = i == p - 1 ? 0 : u - i;
        i0 = i / k;
        i1 = std::min(i + 1, p - 1) / k;
    };
    for (int y = 0; y < dh; ++y) {
        int r0, r1;
        double fy;
        axis(y, kH, dh, r0, r1, fy);
        for (int x = 0; x < dw; ++x) {
            int c0, c1;
            double fx;
            axis(x, kW, dw, c0, c1, fx);
            uint32_t v = 0;
            for (int c = 0; c < 3; ++c) {
                auto at = [&](int r, int col) { return Channel(src[static_cast<size_t>(r) * kW + col], c); };
                const double top = at(r0, c0) * (1 - fx) + at(r0, c1) * fx;
                const double bottom = at(r1, c0) * (1 - fx) + at(r1, c1) * fx;
                v |= static_cast<uint32_t>(std::lround(top * (1 - fy) + bottom * fy)) << (8 * c);
            }
            out[static_cast<size_t>(y) * dw + x] = v;
        }
    }
    return out;
}

std::vector<uint32_t> ScaleAll(CPictureScaler& scaler, const std::vector<uint32_t>& src) {
    std::vector<uint32_t> out(static_cast<size_t>(scaler.Width()) * scaler.Height(), 0xDEADBEEF);
    int first = 0, last = 0;
    EXPECT_TRUE(scaler.Scale(src.data(), kW, 0, kH - 1, out.data(), scaler.Width(), first, last));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, scaler.Height() - 1);
    return out;
}

struct Case {
    int w, h;
    EScaling mode;
    int prescale;  // of the definition: 0 nearest
};

const Case kCases[] = {
    {1200, 900, EScaling::Sharp, 2},  {1280, 960, EScaling::Sharp, 2}, {1700, 1275, EScaling::Sharp, 3},
    {1600, 1200, EScaling::Sharp, 0}, {400, 300, EScaling::Sharp, 1},  {1000, 750, EScaling::Smooth, 1},
    {1600, 1200, EScaling::Pixel, 0}, {1200, 900, EScaling::Pixel, 0}, {1600, 1200, EScaling::Smooth, 1},
};

}  // namespace

// Every mode and size against the definition: nearest neighbour exactly; the linear step within two
// levels (weights rounded to 1/256, each of the two passes rounding to a whole level).
TEST(PictureScalerTest, EveryModeMatchesItsDefinition) {
    const auto src = Noise(7);
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " mode " << static_cast<int>(c.mode));
        CPictureScaler scaler;
        scaler.Configure(kW, kH, c.w, c.h, c.mode);
        ASSERT_EQ(scaler.Width(), c.w);
        ASSERT_EQ(scaler.Height(), c.h);
        const auto got = ScaleAll(scaler, src);
        const auto want = Reference(src, c.w, c.h, c.prescale);
        int worst = 0;
        for (size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i] >> 24, 0u) << "pixel " << i;
            for (int ch = 0; ch < 3; ++ch)
                worst = std::max(worst, std::abs(Channel(got[i], ch) - Channel(want[i], ch)));
        }
        EXPECT_LE(worst, c.prescale == 0 ? 0 : 2);
    }
}

// Changing a few source rows and scaling only those gives the picture that scaling the whole changed
// source gives: at the top, in the middle (the click-wait mark's rows), at the bottom, one row alone.
TEST(PictureScalerTest, UpdatingChangedRowsEqualsScalingEverything) {
    const struct { int first, last; } kChanges[] = {{0, 3}, {551, 580}, {596, 599}, {301, 301}};
    for (const Case& c : kCases) {
        for (const auto& change : kChanges) {
            SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " mode " << static_cast<int>(c.mode)
                                            << " rows " << change.first << "-" << change.last);
            auto src = Noise(1);
            CPictureScaler scaler;
            scaler.Configure(kW, kH, c.w, c.h, c.mode);
            auto out = ScaleAll(scaler, src);
            const auto other = Noise(2);
            for (int r = change.first; r <= change.last; ++r)
                std::copy_n(&other[static_cast<size_t>(r) * kW], kW, &src[static_cast<size_t>(r) * kW]);
            int first = -1, last = -1;
            ASSERT_TRUE(
                scaler.Scale(src.data(), kW, change.first, change.last, out.data(), c.w, first, last));
            // Only rows near the change were written: no more than the scale's share plus the blend.
            EXPECT_LE(first, change.first * c.h / kH + 1);
            EXPECT_GE(last, (change.last + 1) * c.h / kH - 2);
            EXPECT_LE(last - first + 1, (change.last - change.first + 1) * c.h / kH + 3);
            CPictureScaler fresh;
            fresh.Configure(kW, kH, c.w, c.h, c.mode);
            EXPECT_EQ(out, ScaleAll(fresh, src));
        }
    }
}

// Sharp scaling keeps a hard edge hard: between two flat areas at most one output column (and one output
// row) is a blend, at 1.25, 1.5, 1.6 and 2.125 times; pixel mode blends nothing.
TEST(PictureScalerTest, SharpEdgesBlendOverAtMostOnePixel) {
    // Blocks of 2 and 3 pixels alternating white and black, across in one picture, down in the other (a
    // single pixel shown 1.25 pixels wide cannot be flat anywhere).
    auto band = [](int i) { return i % 5 < 2; };
    std::vector<uint32_t> across(kW * kH), down(kW * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            across[static_cast<size_t>(y) * kW + x] = band(x) ? 0xFFFFFF : 0;
            down[static_cast<size_t>(y) * kW + x] = band(y) ? 0xFFFFFF : 0;
        }
    auto mixed = [](uint32_t p) { return p != 0 && p != 0xFFFFFF; };
    for (int w : {1000, 1200, 1280, 1700}) {
        for (EScaling mode : {EScaling::Sharp, EScaling::Pixel}) {
            SCOPED_TRACE(testing::Message() << w << " mode " << static_cast<int>(mode));
            const int h = w * 3 / 4;
            CPictureScaler scaler;
            scaler.Configure(kW, kH, w, h, mode);
            const auto a = ScaleAll(scaler, across);
            const auto d = ScaleAll(scaler, down);
            int worstRun = 0, blended = 0;
            for (int x = 0, run = 0; x < w; ++x) {
                run = mixed(a[static_cast<size_t>(h / 2) * w + x]) ? run + 1 : 0;
                blended += run > 0;
                worstRun = std::max(worstRun, run);
            }
            for (int y = 0, run = 0; y < h; ++y) {
                run = mixed(d[static_cast<size_t>(y) * w + w / 2]) ? run + 1 : 0;
                blended += run > 0;
                worstRun = std::max(worstRun, run);
            }
            EXPECT_LE(worstRun, mode == EScaling::Pixel ? 0 : 1);
            // Sharp is not nearest neighbour: the edges that fall inside an output pixel are blended.
            if (mode == EScaling::Sharp) {
                EXPECT_GT(blended, 0);
            }
        }
    }
}

// Rows no output row shows (a picture shrunk to half skips every other source row) change nothing.
TEST(PictureScalerTest, RowsNotShownAreReportedAsSuch) {
    CPictureScaler scaler;
    scaler.Configure(kW, kH, 400, 300, EScaling::Pixel);
    std::vector<uint32_t> src(kW * kH, 0x123456), out(400 * 300, 0);
    int first = 0, last = 0;
    EXPECT_FALSE(scaler.Scale(src.data(), kW, 0, 0, out.data(), 400, first, last));
    EXPECT_TRUE(scaler.Scale(src.data(), kW, 1, 1, out.data(), 400, first, last));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
    EXPECT_EQ(out[0], 0x123456u);
}
