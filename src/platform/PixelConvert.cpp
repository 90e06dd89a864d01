/*
 * Converts a rectangle of a picture in 15-, 16-, 24- or 32-bit pixels into the same rectangle of a
 * 0x00RRGGBB buffer of dstWidth x dstHeight pixels. ConvertToRgb32 clips the rectangle to that
 * buffer, picks one row converter for the depth and runs it once per row.
 */
#include "platform/PixelConvert.h"

#include <cstring>

namespace {

// One loop per format, so that the compiler can vectorise each: a present converts the whole
// 800 x 600 picture and runs up to once every frame.

void Row15(const uint8_t* s, uint32_t* d, int w) {
    for (int i = 0; i < w; ++i) {
        uint16_t p;
        std::memcpy(&p, s + i * 2, 2);
        // Five bits become eight by repeating the top bits below them: 31 gives 248 | 7 = 255, 16
        // gives 128 | 4 = 132.
        const uint32_t r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
        d[i] = (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
    }
}

void Row16(const uint8_t* s, uint32_t* d, int w) {
    for (int i = 0; i < w; ++i) {
        uint16_t p;
        std::memcpy(&p, s + i * 2, 2);
        // In 5-6-5 green has six bits, so it shifts by 2 and 4: 63 gives 252 | 3 = 255.
        const uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
        d[i] = (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
    }
}

void Row24(const uint8_t* s, uint32_t* d, int w) {
    // Three bytes a pixel, blue first, then green, then red.
    for (int i = 0; i < w; ++i)
        d[i] = (static_cast<uint32_t>(s[i * 3 + 2]) << 16) | (static_cast<uint32_t>(s[i * 3 + 1]) << 8) |
               s[i * 3];
}

void Row32(const uint8_t* s, uint32_t* d, int w) {
    for (int i = 0; i < w; ++i) {
        uint32_t p;
        std::memcpy(&p, s + i * 4, 4);
        // The top byte is dropped, so the result always has 0 in its high byte.
        d[i] = p & 0x00FFFFFF;
    }
}

}  // namespace

void ConvertToRgb32(const uint8_t* src, int pitch, int depth, int x, int y, int w, int h, uint32_t* dst,
                    int dstWidth, int dstHeight) {
    // A rectangle reaching past the left or top edge loses that part: x = -5, w = 20 becomes x =
    // 0, w = 15.
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    if (x + w > dstWidth) w = dstWidth - x;
    if (y + h > dstHeight) h = dstHeight - y;
    if (w <= 0 || h <= 0 || !src) return;
    // Any depth other than 15, 16 or 24 is read as 32 bits a pixel.
    void (*row)(const uint8_t*, uint32_t*, int) = Row32;
    int bytesPerPixel = 4;
    if (depth == 15) row = Row15, bytesPerPixel = 2;
    if (depth == 16) row = Row16, bytesPerPixel = 2;
    if (depth == 24) row = Row24, bytesPerPixel = 3;
    // The source pitch is in bytes; the destination rows are dstWidth pixels apart.
    const uint8_t* s = src + static_cast<long>(y) * pitch + static_cast<long>(x) * bytesPerPixel;
    uint32_t* d = dst + static_cast<long>(y) * dstWidth + x;
    for (int i = 0; i < h; ++i, s += pitch, d += dstWidth) row(s, d, w);
}
