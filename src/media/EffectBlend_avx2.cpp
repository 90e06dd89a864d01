// The AVX2 rows of the effect blends: the SSE2 formulas on 32 bytes at a time. Entered only when the
// processor reports AVX2.
#if defined(__AVX2__)

#include <immintrin.h>

#include <algorithm>
#include <cstdint>

#include "media/EffectKernels.h"

namespace fx::detail {
namespace {

// Same arithmetic as the SSE2 BlendBytes, with the signed add written out here. pos and neg are
// the saturated differences s - d and d - s, so at most one is nonzero and their OR is |s - d|.
// wlo and whi carry the 16-bit weights of the low and high eight bytes of each 128-bit half.
inline __m256i BlendBytes(__m256i s, __m256i d, __m256i wlo, __m256i whi) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i pos = _mm256_subs_epu8(s, d);
    const __m256i neg = _mm256_subs_epu8(d, s);
    const __m256i diff = _mm256_or_si256(pos, neg);
    // Unpack and pack work within each 128-bit half alike, so the bytes come back in place.
    const __m256i lo = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(diff, zero), wlo), 8);
    const __m256i hi = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(diff, zero), whi), 8);
    // Each 16-bit lane holds at most 255 * 256 >> 8 = 255, so the unsigned-saturating pack never
    // clips.
    const __m256i mag = _mm256_packus_epi16(lo, hi);
    // mag never exceeds |s - d|, so min(mag, pos) is mag when s > d and 0 otherwise, and min(mag,
    // neg) the reverse. For example, s = 200, d = 100, w = 128 gives mag 50 and 100 + 50 = 150,
    // while s = 100, d = 200 gives 200 - 50 = 150.
    return _mm256_sub_epi8(_mm256_add_epi8(d, _mm256_min_epu8(mag, pos)), _mm256_min_epu8(mag, neg));
}

// The key's bytes (0, 255, 0 repeated) for 32 bytes whose first byte has index `phase` mod 3 in the row.
inline __m256i KeyPattern(int phase) {
    // The aligned 32-byte load below needs the buffer on a 32-byte boundary.
    alignas(32) int8_t pattern[32];
    // Byte j gets 255 when (j + phase) mod 3 is 1: bytes 1, 4, 7, ... for phase 0, and bytes 2, 5,
    // 8, ... for phase 2.
    for (int j = 0; j < 32; ++j) pattern[j] = (j + phase) % 3 == 1 ? -1 : 0;
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(pattern));
}

// Byte-equality bits of 32 bytes against a key pattern.
inline uint32_t KeyBytes(__m256i v, __m256i pattern) {
    // Bit j is set when byte j equals the pattern byte, so a pixel is the key only when all three
    // of its bits are set.
    return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, pattern)));
}

// Bits 3i to 3i + 2 belong to pixel i. ANDing with the shifts by 1 and 2 leaves bit 3i set only
// when all three are set, and the mask keeps bits 0, 3, ..., 45, one for each of 16 pixels.
inline bool HasKey(uint64_t bytes48) {
    return (bytes48 & (bytes48 >> 1) & (bytes48 >> 2) & 0x249249249249ull) != 0;
}

}  // namespace

// Eight 4-byte pixels per step. The low three bytes of each 32-bit lane take the blend, and the
// fourth keeps the destination.
void CrossFadeRow32Avx2(uint8_t* d, const uint8_t* s, int width, int w, bool keyed) {
    const __m256i wv = _mm256_set1_epi16(static_cast<short>(w));
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    // When keyed, a pixel is skipped when its low three bytes equal this fixed lane value.
    const __m256i green = _mm256_set1_epi32(0x0000FF00);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * x));
        const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + 4 * x));
        const __m256i r = BlendBytes(sv, dv, wv, wv);
        // cmpeq makes a key pixel's lane all ones, and andnot then clears its colour mask, so that
        // pixel writes nothing.
        const __m256i write =
            keyed ? _mm256_andnot_si256(_mm256_cmpeq_epi32(_mm256_and_si256(sv, colour), green), colour)
                  : colour;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 4 * x),
                            _mm256_or_si256(_mm256_and_si256(write, r), _mm256_andnot_si256(write, dv)));
    }
    // The 0-7 leftover pixels go to the SSE2 row, which passes its own last 0-3 to the scalar row.
    CrossFadeRow32Sse2(d + 4 * x, s + 4 * x, width - x, w, keyed);
}

void CrossFadeRow24Avx2(uint8_t* d, const uint8_t* s, int width, int w, bool keyed) {
    const __m256i wv = _mm256_set1_epi16(static_cast<short>(w));
    // The second and third vectors start at group bytes 32 and 64, which are 2 and 1 mod 3, hence
    // these phases.
    const __m256i k0 = KeyPattern(0), k1 = KeyPattern(2), k2 = KeyPattern(1);
    int x = 0;
    for (; x + 32 <= width; x += 32) {
        const uint8_t* sp = s + 3 * x;
        uint8_t* dp = d + 3 * x;
        const __m256i s0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sp));
        const __m256i s1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sp + 32));
        const __m256i s2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sp + 64));
        if (keyed) {
            // Widened to 64 bits so the shifts by 32 and 16 below keep every bit.
            const uint64_t m0 = KeyBytes(s0, k0), m1 = KeyBytes(s1, k1), m2 = KeyBytes(s2, k2);
            // Pixels 0-15 are bytes 0-47, pixels 16-31 bytes 48-95.
            if (HasKey(m0 | (m1 & 0xFFFF) << 32) || HasKey(m1 >> 16 | m2 << 16)) {
                // A group with any key pixel is redone whole by the SSE2 row, which splits it into
                // two groups of 16. `continue` skips the plain blend.
                CrossFadeRow24Sse2(dp, sp, 32, w, true);
                continue;
            }
        }
        // Here no pixel is the key, or keyed is off, so all 96 bytes are blended.
        for (int i = 0; i < 3; ++i) {
            const __m256i sv = i == 0 ? s0 : i == 1 ? s1 : s2;
            auto* q = reinterpret_cast<__m256i*>(dp + 32 * i);
            _mm256_storeu_si256(q, BlendBytes(sv, _mm256_loadu_si256(q), wv, wv));
        }
    }
    CrossFadeRow24Sse2(d + 3 * x, s + 3 * x, width - x, w, keyed);
}

// Each byte becomes the source byte plus or minus the step, saturating at 0 and 255. At depth 32
// the lane mask picks the top byte of each little-endian 32-bit lane, byte 3 of the pixel, which
// keeps the destination. At depth 24 nothing is kept.
void AddRowBytesAvx2(uint8_t* d, const uint8_t* s, int width, int depth, int p, bool add) {
    // The step must fit a byte for the saturating add, so p = 256 becomes 255.
    const int step = std::min(p, 255);
    const __m256i pv = _mm256_set1_epi8(static_cast<char>(step));
    const __m256i keep =
        depth == 32 ? _mm256_set1_epi32(static_cast<int>(0xFF000000u)) : _mm256_setzero_si256();
    const int bpp = depth / 8;
    int x = 0;
    // Whole groups of 32 pixels keep the byte index's phase for the tail.
    for (; x + 32 <= width; x += 32) {
        // A group of 32 pixels is bpp vectors (3 or 4). Each starts at a multiple of 32 bytes, so
        // at depth 32 the keep lanes line up with byte 3 of every pixel.
        for (int i = 0; i < 32 * bpp; i += 32) {
            const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x * bpp + i));
            const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x * bpp + i));
            const __m256i r = add ? _mm256_adds_epu8(sv, pv) : _mm256_subs_epu8(sv, pv);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x * bpp + i),
                                _mm256_or_si256(_mm256_andnot_si256(keep, r), _mm256_and_si256(keep, dv)));
        }
    }
    AddRowBytesSse2(d + x * bpp, s + x * bpp, width - x, depth, p, add);
}

// Eight pixels per step, each weighted by its rule pixel's first byte plus shift, clamped to
// 0-256. For example, 200 with shift -100 gives 100, 255 with shift 100 gives 256, and 10 with
// shift -50 gives 0.
void RuleRow32Avx2(uint8_t* d, const uint8_t* s, const uint8_t* rule, int width, int shift) {
    const __m256i low = _mm256_set1_epi32(0xFF);
    const __m256i sh = _mm256_set1_epi32(shift);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi32(256);
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i r =
            _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rule + 4 * x)), low);
        const __m256i t = _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(r, sh), zero), full);
        // Per half: weights of pixels 0-3 (4-7) as 16-bit lanes, then spread to their four bytes.
        const __m256i t16 = _mm256_packs_epi32(t, t);
        // Per half, the weights t0-t3 (0-256 fits signed 16 bits) are doubled into t0 t0 t1 t1 t2
        // t2 t3 t3.
        const __m256i u = _mm256_unpacklo_epi16(t16, t16);
        // wlo is t0 four times then t1 four times, the weights of bytes 0-7. whi does the same
        // with t2 and t3 for bytes 8-15.
        const __m256i wlo = _mm256_unpacklo_epi32(u, u), whi = _mm256_unpackhi_epi32(u, u);
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * x));
        const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + 4 * x));
        const __m256i out = BlendBytes(sv, dv, wlo, whi);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 4 * x),
                            _mm256_or_si256(_mm256_and_si256(colour, out), _mm256_andnot_si256(colour, dv)));
    }
    // The 0-7 leftover pixels go to the SSE2 row.
    RuleRow32Sse2(d + 4 * x, s + 4 * x, rule + 4 * x, width - x, shift);
}

}  // namespace fx::detail

#endif
