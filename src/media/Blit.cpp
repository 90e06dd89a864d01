/*
 * The pixel kernels choose a processor path once by CPU detection, and callers may override that
 * choice through an atomic that holds either -1 or a forced path. Each kernel walks the rows by
 * pitch and switches on the depth. It runs a vector kernel only where SSE2 was enabled at compile
 * time and the path allows one, and runs the scalar loop otherwise. FillValue converts a
 * 0x00BBGGRR colour into the fill word of a depth.
 */
#include "media/Blit.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "media/BlitKernels.h"
#include "media/PixelWords.h"

namespace blit {
namespace {

// Outside x86 builds no detection is done and the scalar path is the only result.
EBlitPath BestPath() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return EBlitPath::Avx2;
    if (__builtin_cpu_supports("sse2")) return EBlitPath::Sse2;
#endif
    return EBlitPath::Scalar;
}

EBlitPath DetectedPath() {
    // A function-local static, so detection runs once and its initialisation is thread-safe.
    static const EBlitPath best = BestPath();
    return best;
}

// -1: not forced; else the forced path.
std::atomic<int> g_Forced{-1};

}  // namespace

bool PathAvailable(EBlitPath path) {
    switch (path) {
        case EBlitPath::Scalar:
            return true;
        case EBlitPath::Sse2:
            // Any non-scalar detection includes SSE2, because Avx2 is returned only ahead of it.
            return DetectedPath() != EBlitPath::Scalar;
        case EBlitPath::Avx2:
            return DetectedPath() == EBlitPath::Avx2;
    }
    return false;
}

EBlitPath ActivePath() {
    // Relaxed order is enough because only this single value is shared.
    int forced = g_Forced.load(std::memory_order_relaxed);
    if (forced < 0) return DetectedPath();
    return static_cast<EBlitPath>(forced);
}

void ForcePath(EBlitPath path) {
    while (!PathAvailable(path)) path = static_cast<EBlitPath>(static_cast<int>(path) - 1);
    g_Forced.store(static_cast<int>(path), std::memory_order_relaxed);
}

EBlitPath UsablePath(EBlitPath path) {
    if (!PathAvailable(path)) path = EBlitPath::Scalar;
#if !defined(__SSE2__)
    path = EBlitPath::Scalar;
#endif
    return path;
}

void ResetPath() {
    g_Forced.store(-1, std::memory_order_relaxed);
}

const char* PathName(EBlitPath path) {
    switch (path) {
        case EBlitPath::Scalar:
            return "scalar";
        case EBlitPath::Sse2:
            return "sse2";
        case EBlitPath::Avx2:
            return "avx2";
    }
    return "?";
}

void CopyRows(uint8_t* dst, int dstPitch, const uint8_t* src, int srcPitch, int bytes, int rows) {
    if (bytes <= 0 || rows <= 0) return;
    // When both pitches equal the row length the rows are contiguous, and one memmove moves the
    // whole block.
    if (dstPitch == bytes && srcPitch == bytes) {
        std::memmove(dst, src, static_cast<size_t>(bytes) * rows);
        return;
    }
    // A copy within one surface may overlap: walk rows in the direction that reads before it writes.
    if (dst > src && dst < src + static_cast<ptrdiff_t>(srcPitch) * rows) {
        for (int y = rows - 1; y >= 0; --y)
            std::memmove(dst + static_cast<ptrdiff_t>(y) * dstPitch,
                         src + static_cast<ptrdiff_t>(y) * srcPitch, bytes);
        return;
    }
    for (int y = 0; y < rows; ++y)
        std::memmove(dst + static_cast<ptrdiff_t>(y) * dstPitch, src + static_cast<ptrdiff_t>(y) * srcPitch,
                     bytes);
}

void KeyedCopy(int depth, uint8_t* dst, int dstPitch, const uint8_t* src, int srcPitch, int width,
               int height) {
    if (width <= 0 || height <= 0) return;
    // Any non-scalar path picks the SSE2 keyed kernels, and only where they are compiled in.
    const bool vector = ActivePath() != EBlitPath::Scalar;
    for (int y = 0; y < height; ++y) {
        uint8_t* d = dst + static_cast<ptrdiff_t>(y) * dstPitch;
        const uint8_t* s = src + static_cast<ptrdiff_t>(y) * srcPitch;
        switch (depth) {
            case 15:
            case 16: {
                const uint16_t key = depth == 15 ? 0x03E0 : 0x07E0;
#if defined(__SSE2__)
                if (vector) {
                    detail::KeyedRow16Sse2(reinterpret_cast<uint16_t*>(d),
                                           reinterpret_cast<const uint16_t*>(s), width, key);
                    break;
                }
#endif
                for (int x = 0; x < width; ++x) {
                    uint16_t v = pixel::Load16(s + 2 * x);
                    // A key pixel is skipped, so the destination keeps its own pixel there.
                    if (v != key) pixel::Store16(d + 2 * x, v);
                }
                break;
            }
            case 24:
                for (int x = 0; x < width; ++x, s += 3, d += 3) {
                    if (pixel::IsKey3(s)) continue;
                    d[0] = s[0];
                    d[1] = s[1];
                    d[2] = s[2];
                }
                break;
            case 32:
#if defined(__SSE2__)
                if (vector) {
                    detail::KeyedRow32Sse2(d, s, width);
                    break;
                }
#endif
                for (int x = 0; x < width; ++x, s += 4, d += 4) {
                    if (pixel::IsKey3(s)) continue;
                    d[0] = s[0];
                    d[1] = s[1];
                    d[2] = s[2];
                }
                break;
            default:
                // An unsupported depth returns on the first row, so nothing is copied.
                return;
        }
    }
    (void)vector;
}

namespace detail {

void BlendBytesRowScalar(uint8_t* dst, const uint8_t* src, const uint8_t* alpha, int bytes, bool keepFourth) {
    for (int i = 0; i < bytes; ++i) {
        // Index 3 mod 4 is the fourth byte of each 32-bit pixel; it is left untouched.
        if (keepFourth && (i & 3) == 3) continue;
        const int d = dst[i];
        // C++ division truncates toward zero, as the blend wants for negative differences.
        dst[i] = static_cast<uint8_t>(d + (src[i] - d) * alpha[i] / 256);
    }
}

void BlendRow15Scalar(uint16_t* dst, const uint16_t* src, const uint8_t* alpha, int width) {
    // Each 15-bit pixel has its own 3-byte alpha entry, one byte per channel.
    for (int x = 0; x < width; ++x, alpha += 3) {
        const int s = src[x];
        const int d = dst[x];
        int c[3];
        for (int k = 0; k < 3; ++k) {
            const int shift = 5 * k;  // blue, green, red
            const int sc = (s >> shift) & 31;
            const int dc = (d >> shift) & 31;
            const int a = alpha[k];
            // Alpha 255 takes the source exactly; the formula alone falls short: sc 31, dc 0 gives
            // 31 * 255 / 256 = 30.
            int v = a == 255 ? sc : dc + (sc - dc) * a / 256;
            c[k] = std::clamp(v, 0, 31);
        }
        dst[x] = static_cast<uint16_t>(c[2] << 10 | c[1] << 5 | c[0]);
    }
}

void BlendRow16Scalar(uint16_t* dst, const uint16_t* src, const uint8_t* alpha, int width) {
    for (int x = 0; x < width; ++x, alpha += 3) {
        const int a = alpha[0];
        // Only the first alpha byte weights all three channels. It maps 0 to 0, 255 to 256 and
        // other values to a + 1: alpha 127 gives 128, so red 31 over 0 becomes 15.
        const int u = a == 0 ? 0 : a == 255 ? 256 : a + 1;
        // A u of 255 or more, from alpha 254 or 255, copies the source word unchanged.
        if (u >= 255) {
            dst[x] = src[x];
            continue;
        }
        const int s = src[x];
        const int d = dst[x];
        const int sr = s >> 11, sg = (s >> 5) & 63, sb = s & 31;
        const int dr = d >> 11, dg = (d >> 5) & 63, db = d & 31;
        const int r = std::clamp(dr + (sr - dr) * u / 256, 0, 31);
        const int g = std::clamp(dg + (sg - dg) * u / 256, 0, 63);
        const int b = std::clamp(db + (sb - db) * u / 256, 0, 31);
        dst[x] = static_cast<uint16_t>(r << 11 | g << 5 | b);
    }
}

}  // namespace detail

void AlphaBlendOn(EBlitPath path, int depth, uint8_t* dst, int dstPitch, const uint8_t* src, int srcPitch,
                  const uint8_t* alpha, int alphaPitch, int width, int height) {
    if (width < 3 || height <= 0) return;
    // Checked on every call, so a path passed in never reaches a kernel the processor or build
    // lacks.
    path = UsablePath(path);
    for (int y = 0; y < height; ++y) {
        uint8_t* d = dst + static_cast<ptrdiff_t>(y) * dstPitch;
        const uint8_t* s = src + static_cast<ptrdiff_t>(y) * srcPitch;
        const uint8_t* a = alpha + static_cast<ptrdiff_t>(y) * alphaPitch;
        switch (depth) {
            case 15:
                // Depth 15 has no vector kernel and always blends on the scalar path.
                detail::BlendRow15Scalar(reinterpret_cast<uint16_t*>(d), reinterpret_cast<const uint16_t*>(s),
                                         a, width);
                break;
            case 16: {
                auto* d16 = reinterpret_cast<uint16_t*>(d);
                auto* s16 = reinterpret_cast<const uint16_t*>(s);
#if defined(__SSE2__)
                if (path == EBlitPath::Avx2) {
                    detail::BlendRow16Avx2(d16, s16, a, width);
                    break;
                }
                if (path == EBlitPath::Sse2) {
                    detail::BlendRow16Sse2(d16, s16, a, width);
                    break;
                }
#endif
                detail::BlendRow16Scalar(d16, s16, a, width);
                break;
            }
            case 24:
            case 32: {
                // Example: 100 pixels at depth 32 make 400 bytes, with 400 bytes of alpha in the
                // map row.
                const int bytes = width * (depth / 8);
                const bool keep = depth == 32;
                // At depth 24 an alpha entry is 3 bytes like the pixel, at 32 four: the map and the pixels
                // line up byte for byte, so a row is one stream of bytes.
#if defined(__SSE2__)
                if (path == EBlitPath::Avx2) {
                    detail::BlendBytesRowAvx2(d, s, a, bytes, keep);
                    break;
                }
                if (path == EBlitPath::Sse2) {
                    detail::BlendBytesRowSse2(d, s, a, bytes, keep);
                    break;
                }
#endif
                detail::BlendBytesRowScalar(d, s, a, bytes, keep);
                break;
            }
            default:
                // An unsupported depth stops on the first row and draws nothing.
                return;
        }
    }
}

void AlphaBlend(int depth, uint8_t* dst, int dstPitch, const uint8_t* src, int srcPitch, const uint8_t* alpha,
                int alphaPitch, int width, int height) {
    AlphaBlendOn(ActivePath(), depth, dst, dstPitch, src, srcPitch, alpha, alphaPitch, width, height);
}

uint32_t FillValue(int depth, uint32_t colour) {
    // The top byte is dropped and red is the low byte.
    colour &= 0x00FFFFFF;
    const uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    // The bytes are reordered to 0x00RRGGBB: r FF, g 80, b 00 gives 0xFF8000.
    if (depth == 24 || depth == 32) return r << 16 | g << 8 | b;
    // A grey (v, v, v) fills the word whose two bytes are v: the alpha taken from a grey surface reads
    // its low byte. Black and white are the same words either way.
    if (r == g && g == b) return g << 8 | b;
    // Yellow keeps the word the 16-bit fill always gave it; every other colour is converted.
    if (depth == 16 && colour == 0x00FFFF) return 0xFFC0;
    // Every other colour is packed into the depth's word by the pixel helpers.
    return depth == 15 ? pixel::Word15(r, g, b) : pixel::Word16(r, g, b);
}

}  // namespace blit
