// The presenter's conversion of the game's pixel formats to 0x00RRGGBB screen pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/PixelConvert.h"

namespace {

struct CConvertCase {
    int depth;
    std::vector<uint8_t> pixel;  // one source pixel, as it lies in memory
    uint32_t expected;
};

// Writes `pixel` at every position of a w x h picture with `pad` spare bytes per row.
std::vector<uint8_t> Picture(const CConvertCase& c, int w, int h, int pad, int& pitch) {
    const int n = static_cast<int>(c.pixel.size());
    pitch = w * n + pad;
    std::vector<uint8_t> bytes(static_cast<size_t>(pitch) * h, 0xEE);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            std::memcpy(&bytes[static_cast<size_t>(y) * pitch + x * n], c.pixel.data(), n);
    return bytes;
}

}  // namespace

TEST(PixelConvert, EveryFormatWidensToEightBitChannels) {
    const CConvertCase cases[] = {
        {15, {0x00, 0x7C}, 0xFF0000},  // 5-5-5 red: 31 widens to 255
        {15, {0xE0, 0x03}, 0x00FF00},  // green
        {15, {0x1F, 0x00}, 0x0000FF},  // blue
        {15, {0xFF, 0xFF}, 0xFFFFFF},  // the unused top bit is ignored
        {15, {0x21, 0x04}, 0x080808},  // 1 in each channel: 1 << 3
        {16, {0x00, 0xF8}, 0xFF0000},  // 5-6-5 red
        {16, {0xE0, 0x07}, 0x00FF00},  // 6-bit green widens to 255
        {16, {0x20, 0x00}, 0x000400},  // green 1: 1 << 2
        {16, {0x10, 0x84}, 0x848284},  // 16, 32, 16: high bits repeated into the low ones
        {24, {0x11, 0x22, 0x33}, 0x332211},
        {32, {0x11, 0x22, 0x33, 0x44}, 0x332211},  // the fourth byte never reaches the screen
    };
    for (const auto& c : cases) {
        // 37 columns: odd, and longer than any vector step, so both the vector body and the tail run.
        int pitch = 0;
        const auto src = Picture(c, 37, 3, 5, pitch);
        std::vector<uint32_t> dst(40 * 4, 0xDEADBEEF);
        ConvertToRgb32(src.data(), pitch, c.depth, 0, 0, 37, 3, dst.data(), 40, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 40; ++x)
                EXPECT_EQ(dst[y * 40 + x], (x < 37 && y < 3) ? c.expected : 0xDEADBEEFu)
                    << "depth " << c.depth << " at " << x << "," << y;
    }
}

TEST(PixelConvert, RectangleIsTakenAtTheSameCoordinatesAndCutAtTheEdges) {
    for (int depth : {15, 16, 24, 32}) {
        const int n = depth == 24 ? 3 : depth == 32 ? 4 : 2;
        const int w = 20, h = 10, pitch = w * n + 3;
        // Every pixel's bytes tell its position: byte = x + 16 * y, so the blue channel (or the low
        // bits of a 16-bit pixel) identifies where the converted pixel came from.
        std::vector<uint8_t> src(static_cast<size_t>(pitch) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < n; ++k)
                    src[static_cast<size_t>(y) * pitch + x * n + k] = static_cast<uint8_t>(x + 16 * y);
        std::vector<uint32_t> dst(w * h, 0xDEADBEEF);
        // From (-3, -2), 10 x 20: the part left and above is cut, and the part below the picture too.
        ConvertToRgb32(src.data(), pitch, depth, -3, -2, 10, 20, dst.data(), w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint32_t got = dst[y * w + x];
                if (x >= 7) {
                    EXPECT_EQ(got, 0xDEADBEEFu) << depth << " at " << x << "," << y;
                    continue;
                }
                const uint8_t b = static_cast<uint8_t>(x + 16 * y);
                uint32_t want;
                if (depth >= 24) {
                    want = (uint32_t{b} << 16) | (uint32_t{b} << 8) | b;
                } else {
                    uint32_t expected[1];
                    const uint8_t pixel[2] = {b, b};
                    ConvertToRgb32(pixel, 2, depth, 0, 0, 1, 1, expected, 1, 1);
                    want = expected[0];
                }
                EXPECT_EQ(got, want) << depth << " at " << x << "," << y;
            }
        }
    }
}

TEST(PixelConvert, NothingInsideTheDestinationWritesNothing) {
    std::vector<uint8_t> src(4 * 4 * 4, 0xFF);
    std::vector<uint32_t> dst(16, 7);
    ConvertToRgb32(src.data(), 16, 32, 4, 0, 4, 4, dst.data(), 4, 4);
    ConvertToRgb32(src.data(), 16, 32, -4, 0, 4, 4, dst.data(), 4, 4);
    ConvertToRgb32(src.data(), 16, 32, 0, 0, 0, 4, dst.data(), 4, 4);
    ConvertToRgb32(nullptr, 16, 32, 0, 0, 4, 4, dst.data(), 4, 4);
    for (uint32_t p : dst) EXPECT_EQ(p, 7u);
}
