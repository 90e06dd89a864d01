// Golden pictures of a few effects on a synthetic picture at 32 and 16 bits: cross-fade at half,
// ordered reveal, mosaic, ripple and sepia. The expected PNGs live in tests/effects/golden/.
//
// To regenerate them after an intended change of an effect, run this program with the environment
// variable TOVEL_UPDATE_GOLDEN=1 (for example
//   TOVEL_UPDATE_GOLDEN=1 build/asan/tests/tests_effects --gtest_filter='Golden*'
// ), look at the new pictures, and commit them. Never edit them by hand.
#include <cstdlib>
#include <filesystem>

#include "effects/EffectTestSupport.h"
#include "platform/Png.h"

using namespace effect_test;

namespace {

constexpr int kW = 160, kH = 120;

// A picture with gradients, stripes and a disc, so that every effect shows.
void Paint(CSurface& s, bool second) {
    const int d = s.Depth();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            int r = x * 255 / (kW - 1), g = y * 255 / (kH - 1), b = ((x / 10 + y / 10) % 2) * 200 + 30;
            const int dx = x - 80, dy = y - 60;
            if (dx * dx + dy * dy < 35 * 35) r = 250, g = 220, b = 40;
            if (second) r = 255 - r, g = (g + 128) % 256, b = 255 - b;
            CChannels c{b, g, r};
            if (d < 24)
                for (int k = 0; k < 3; ++k) c[k] = c[k] * MaxOf(d, k) / 255;
            SetPixel(s, x, y, Encode(d, c));
        }
}

std::vector<uint32_t> ToRgb(const CSurface& s) {
    std::vector<uint32_t> out;
    const int d = s.Depth();
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            CChannels c = Channels(d, GetPixel(s, x, y));
            if (d < 24)
                for (int k = 0; k < 3; ++k) c[k] = c[k] * 255 / MaxOf(d, k);
            out.push_back(uint32_t(c[2]) << 16 | uint32_t(c[1]) << 8 | uint32_t(c[0]));
        }
    return out;
}

struct CGolden {
    const char* name;
    int number;
    int progress;
};

class GoldenTest : public CEffectTest, public ::testing::WithParamInterface<int> {};

TEST_P(GoldenTest, EffectsMatchTheirPictures) {
    const int depth = GetParam();
    UseDepth(depth);
    const bool update =
        std::getenv("TOVEL_UPDATE_GOLDEN") && std::string(std::getenv("TOVEL_UPDATE_GOLDEN")) == "1";
    const std::filesystem::path dir = std::filesystem::path(TOVEL_SOURCE_DIR) / "tests/effects/golden";
    const CGolden cases[] = {{"crossfade_half", 5, 128},
                             {"ordered_reveal", 14, 96},
                             {"mosaic", 28, 200},
                             {"ripple", 31, 10},
                             {"sepia", CEffect::kSepia, 0}};
    for (const CGolden& c : cases) {
        CSurface& src = Blank(kW, kH);
        CSurface& dst = Blank(kW, kH);
        Paint(src, false);
        Paint(dst, true);
        auto effect = CEffect::Create(c.number, &Display());
        ASSERT_TRUE(effect->Apply(dst, src, Whole(dst), Whole(src), c.progress));
        const auto got = ToRgb(dst);
        const std::string file =
            (dir / (std::string(c.name) + "_" + std::to_string(depth) + ".png")).string();
        if (update) {
            std::filesystem::create_directories(dir);
            ASSERT_TRUE(WritePngRgb32(file, got.data(), kW, kH)) << file;
            continue;
        }
        std::vector<uint32_t> want;
        int w = 0, h = 0;
        ASSERT_TRUE(ReadPngRgb32(file, want, w, h)) << file << " is missing: run with TOVEL_UPDATE_GOLDEN=1";
        ASSERT_EQ(w, kW);
        ASSERT_EQ(h, kH);
        int differ = 0;
        for (size_t i = 0; i < got.size(); ++i) differ += (got[i] & 0xFFFFFF) != (want[i] & 0xFFFFFF);
        EXPECT_EQ(differ, 0) << c.name << " at depth " << depth;
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, GoldenTest, ::testing::Values(32, 16), DepthName);

}  // namespace
