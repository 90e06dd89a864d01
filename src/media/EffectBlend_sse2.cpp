// The SSE2 rows of the effect blends. Exact: the truncation toward zero of (s - d) * w / 256 is taken
// from the absolute difference times the weight, shifted right by 8, then added or subtracted by the
// sign of the difference (the weight is at most 256, so the product fits 16 bits).
#if defined(__SSE2__)

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>

#include "media/EffectKernels.h"
#include "media/VectorSse2.h"

namespace fx::detail {
namespace {

// Bytes d + (s - d) * w / 256 with the weights of the low and high eight bytes in 16-bit lanes.
inline __m128i BlendBytes(__m128i s, __m128i d, __m128i wlo, __m128i whi) {
    const __m128i zero = _mm_setzero_si128();
    // pos and neg are the saturated differences, so at most one is nonzero and their OR below is
    // |s - d|.
    const __m128i pos = _mm_subs_epu8(s, d);
    const __m128i neg = _mm_subs_epu8(d, s);
    const __m128i diff = _mm_or_si128(pos, neg);
    // Zero-extended, |s - d| times a weight up to 256 is at most 65280, so mullo's low 16 bits
    // hold the whole product and the logical shift yields 0-255. For example, 100 * 128 >> 8 = 50.
    const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(diff, zero), wlo), 8);
    const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(diff, zero), whi), 8);
    // The pack never clips, and AddMagnitude is given d, the magnitude, and both saturated
    // differences, which carry the sign.
    return vec_sse2::AddMagnitude(d, _mm_packus_epi16(lo, hi), pos, neg);
}

// Which of 16 three-byte pixels, given the byte-equality masks of three vectors against the key's
// bytes, are the key colour (bit 3i set for pixel i).
inline uint64_t KeyPixels24(__m128i a, __m128i b, __m128i c) {
    // 255 marks the middle byte of each three-byte pixel. b starts at byte 16 (1 mod 3) and c at
    // byte 32 (2 mod 3), so their patterns are shifted.
    const __m128i p0 = _mm_setr_epi8(0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0);
    const __m128i p1 = _mm_setr_epi8(-1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1);
    const __m128i p2 = _mm_setr_epi8(0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0);
    // Bits 0-15 of m are a's byte matches, 16-31 are b's, and 32-47 are c's, in byte order.
    const uint64_t m = static_cast<uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, p0))) |
                       static_cast<uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, p1))) << 16 |
                       static_cast<uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(c, p2))) << 32;
    // Bit 3i survives only when all three bytes of pixel i matched, and the mask keeps one bit per
    // pixel (bits 0, 3, ..., 45).
    return m & (m >> 1) & (m >> 2) & 0x249249249249ull;
}

}  // namespace

// Four pixels per step. Keyed rows choose each pixel through vec_sse2::SelectUnkeyed32, while
// unkeyed rows blend the low three bytes and keep the fourth from the destination.
void CrossFadeRow32Sse2(uint8_t* d, const uint8_t* s, int width, int w, bool keyed) {
    const __m128i wv = _mm_set1_epi16(static_cast<short>(w));
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * x));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * x));
        const __m128i r = BlendBytes(sv, dv, wv, wv);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * x),
                         keyed ? vec_sse2::SelectUnkeyed32(sv, dv, r)
                               : _mm_or_si128(_mm_and_si128(colour, r), _mm_andnot_si128(colour, dv)));
    }
    // The 0-3 leftover pixels are done by the scalar row.
    CrossFadeRow32Scalar(d + 4 * x, s + 4 * x, width - x, w, keyed);
}

// 16 pixels, 48 bytes, per step as three 16-byte vectors.
void CrossFadeRow24Sse2(uint8_t* d, const uint8_t* s, int width, int w, bool keyed) {
    const __m128i wv = _mm_set1_epi16(static_cast<short>(w));
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const uint8_t* sp = s + 3 * x;
        uint8_t* dp = d + 3 * x;
        const __m128i s0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sp));
        const __m128i s1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sp + 16));
        const __m128i s2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sp + 32));
        // A group holding any key pixel goes whole to the scalar row with keyed set. The vector
        // blend below runs only on groups free of the key.
        if (keyed && KeyPixels24(s0, s1, s2)) {
            CrossFadeRow24Scalar(dp, sp, 16, w, true);
            continue;
        }
        for (int i = 0; i < 3; ++i) {
            const __m128i sv = i == 0 ? s0 : i == 1 ? s1 : s2;
            auto* q = reinterpret_cast<__m128i*>(dp + 16 * i);
            _mm_storeu_si128(q, BlendBytes(sv, _mm_loadu_si128(q), wv, wv));
        }
    }
    // Fewer than 16 pixels remain for the scalar row.
    CrossFadeRow24Scalar(d + 3 * x, s + 3 * x, width - x, w, keyed);
}

// Eight 16-bit pixels per step. At depth 15 the fields are 5-5-5 with red at bit 10, otherwise
// 5-6-5 with red at bit 11. Each field is blended on its own, then reassembled.
void CrossFadeRow16Sse2(uint16_t* d, const uint16_t* s, int width, int w, int depth, bool keyed) {
    using vec_sse2::BlendField;
    const __m128i u = _mm_set1_epi16(static_cast<short>(w));
    const __m128i m5 = _mm_set1_epi16(31);
    const bool five = depth == 15;
    const __m128i gm = _mm_set1_epi16(five ? 31 : 63);
    // The key has a full green field and zero red and blue: 31 << 5 = 0x03E0 at depth 15, or 63 <<
    // 5 = 0x07E0 otherwise.
    const __m128i key = _mm_set1_epi16(static_cast<short>(five ? 0x03E0 : 0x07E0));
    const int rs = five ? 10 : 11;
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
        // Red is shifted down by rs and masked to 5 bits, green uses shift 5 with a 5- or 6-bit
        // mask, and blue is the low 5 bits.
        const __m128i r = BlendField(_mm_and_si128(_mm_srli_epi16(sv, rs), m5),
                                     _mm_and_si128(_mm_srli_epi16(dv, rs), m5), u);
        const __m128i g =
            BlendField(_mm_and_si128(_mm_srli_epi16(sv, 5), gm), _mm_and_si128(_mm_srli_epi16(dv, 5), gm), u);
        const __m128i b = BlendField(_mm_and_si128(sv, m5), _mm_and_si128(dv, m5), u);
        const __m128i out = _mm_or_si128(
            _mm_or_si128(five ? _mm_slli_epi16(r, 10) : _mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b);
        // A lane is all ones only where the whole source pixel equals the key, and those lanes
        // keep the destination.
        const __m128i skip = keyed ? _mm_cmpeq_epi16(sv, key) : _mm_setzero_si128();
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x),
                         _mm_or_si128(_mm_andnot_si128(skip, out), _mm_and_si128(skip, dv)));
    }
    // The 0-7 leftover pixels go to the scalar row.
    CrossFadeRow16Scalar(d + x, s + x, width - x, w, depth, keyed);
}

// The row is handled as one run of width * bpp bytes, 16 at a time, with the same saturating add
// or subtract as the AVX2 row.
void AddRowBytesSse2(uint8_t* d, const uint8_t* s, int width, int depth, int p, bool add) {
    const int step = std::min(p, 255);
    const __m128i pv = _mm_set1_epi8(static_cast<char>(step));
    const int bytes = width * (depth / 8);
    // The top byte of each 32-bit lane is byte 3 of a pixel because i starts at 0 and steps by 16,
    // a multiple of 4.
    const __m128i keep = depth == 32 ? _mm_set1_epi32(static_cast<int>(0xFF000000u)) : _mm_setzero_si128();
    int i = 0;
    for (; i + 16 <= bytes; i += 16) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i r = add ? _mm_adds_epu8(sv, pv) : _mm_subs_epu8(sv, pv);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                         _mm_or_si128(_mm_andnot_si128(keep, r), _mm_and_si128(keep, dv)));
    }
    // Groups of 16 bytes end on pixel boundaries at depth 32; at depth 24 every byte is a channel.
    for (; i < bytes; ++i) {
        // At depth 32, byte 3 of each pixel (index mod 4 = 3) is left as the destination had it.
        if (depth == 32 && (i & 3) == 3) continue;
        // This is the same clamp as the vector saturation: 250 + 10 gives 255, and 5 - 10 gives 0.
        d[i] = static_cast<uint8_t>(add ? std::min(255, s[i] + step) : std::max(0, s[i] - step));
    }
}

// Four pixels per step. Each weight is the rule pixel's first byte plus shift, clamped to 0-256.
void RuleRow32Sse2(uint8_t* d, const uint8_t* s, const uint8_t* rule, int width, int shift) {
    const __m128i low = _mm_set1_epi32(0xFF);
    const __m128i sh = _mm_set1_epi32(shift);
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(256);
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i r = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rule + 4 * x)), low);
        // The sum is formed in 32 bits, then packed to 16 with signed saturation, so anything past
        // 32767 becomes 32767 before the clamp to 256. The upper four lanes are zero.
        __m128i t = _mm_packs_epi32(_mm_add_epi32(r, sh), zero);
        t = _mm_min_epi16(_mm_max_epi16(t, zero), full);
        // Duplicating lanes gives t0 t0 t1 t1 t2 t2 t3 t3. wlo then holds t0 and t1 four times
        // each for bytes 0-7, and whi holds t2 and t3 for bytes 8-15.
        const __m128i u = _mm_unpacklo_epi16(t, t);
        const __m128i wlo = _mm_unpacklo_epi32(u, u), whi = _mm_unpackhi_epi32(u, u);
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * x));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * x));
        const __m128i out = BlendBytes(sv, dv, wlo, whi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * x),
                         _mm_or_si128(_mm_and_si128(colour, out), _mm_andnot_si128(colour, dv)));
    }
    // The 0-3 leftover pixels go to the scalar rule row at depth 32.
    RuleRowScalar(d + 4 * x, s + 4 * x, rule + 4 * x, width - x, 32, shift);
}

}  // namespace fx::detail

#endif
