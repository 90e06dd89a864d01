// The headless display keeps presented rows as the surface's bytes and converts them when the picture is
// read: what it shows must equal converting every present as it came, whatever the order of depths,
// rectangles and reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/PixelConvert.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

struct CPresent {
    int depth, x, y, w, h;
    bool readAfter;  // a pixel read right after this present
};

int Bytes(int depth) {
    return depth == 15 || depth == 16 ? 2 : depth == 24 ? 3 : 4;
}

// A whole picture of noise at the depth; the same seed gives the same bytes.
std::vector<uint8_t> Noise(int depth, uint32_t seed) {
    std::vector<uint8_t> pixels(static_cast<size_t>(800) * 600 * Bytes(depth));
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i + 4 <= pixels.size(); i += 4) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        std::memcpy(&pixels[i], &x, 4);
    }
    return pixels;
}

}  // namespace

TEST(HeadlessDisplayTest, ReadPictureEqualsEveryPresentConvertedAsItCame) {
    const std::vector<std::vector<CPresent>> cases = {
        {{32, 0, 0, 800, 600, false}},
        {{16, 0, 0, 800, 600, false}, {16, 10, 20, 30, 40, false}, {16, 15, 25, 100, 5, false}},
        // A depth switch with rectangles that do not cover each other: bytes between them are stale.
        {{32, 0, 0, 800, 600, false}, {16, 100, 100, 50, 50, false}, {16, 300, 300, 20, 20, false}},
        {{24, 0, 0, 800, 600, true},
         {15, 700, 500, 200, 200, false},
         {32, -10, -10, 30, 30, true},
         {16, 0, 590, 800, 10, false}},
        // A later rectangle covering an earlier one of the same depth.
        {{16, 10, 10, 10, 10, false}, {16, 0, 0, 100, 100, false}, {16, 50, 50, 5, 5, false}},
    };
    uint32_t seed = 1;
    for (size_t c = 0; c < cases.size(); ++c) {
        CHeadlessDisplay display;
        std::vector<uint32_t> expected(800 * 600, 0);
        for (const CPresent& p : cases[c]) {
            const std::vector<uint8_t> pixels = Noise(p.depth, seed++);
            const int pitch = 800 * Bytes(p.depth);
            ASSERT_TRUE(display.Present(pixels.data(), pitch, p.depth, p.x, p.y, p.w, p.h));
            ConvertToRgb32(pixels.data(), pitch, p.depth, p.x, p.y, p.w, p.h, expected.data(), 800, 600);
            if (p.readAfter) {
                const int x = p.x < 0 ? 0 : p.x, y = p.y < 0 ? 0 : p.y;
                EXPECT_EQ(display.ScreenPixel(x, y), expected[y * 800 + x]);
            }
        }
        EXPECT_TRUE(display.Screen() == expected) << "case " << c;
    }
}

TEST(HeadlessDisplayTest, ManySmallPresentsStayExact) {
    // More rectangles than the display keeps before converting on its own.
    CHeadlessDisplay display;
    std::vector<uint32_t> expected(800 * 600, 0);
    std::vector<uint8_t> even, odd;
    for (int i = 0; i < 200; ++i) {
        const int depth = i < 100 ? 16 : 32;
        if (i == 0 || i == 100) even = Noise(depth, 100 + i), odd = Noise(depth, 101 + i);
        const std::vector<uint8_t>& pixels = i % 2 ? odd : even;
        const int x = (i * 37) % 780, y = (i * 53) % 580;
        display.Present(pixels.data(), 800 * Bytes(depth), depth, x, y, 20, 20);
        ConvertToRgb32(pixels.data(), 800 * Bytes(depth), depth, x, y, 20, 20, expected.data(), 800, 600);
    }
    EXPECT_TRUE(display.Screen() == expected);
}
