// The SSE2 kernels. Exact: the truncation toward zero of (s - d) * a / 256 is taken from the absolute
// difference (its product's bits 8-15) and then added or subtracted by the sign of the difference.
#if defined(__SSE2__)

#include <emmintrin.h>

#include "media/BlitKernels.h"
#include "media/PixelWords.h"
#include "media/VectorSse2.h"

namespace blit::detail {
namespace {

// Bytes of the pixels that the 32-bit blend writes: the fourth byte of each pixel keeps its value.
inline __m128i ColourBytesMask() {
    return _mm_set1_epi32(0x00FFFFFF);
}

// pos is the saturated s - d and neg the saturated d - s, so each byte has at most one of them
// nonzero. Their OR is |s - d|, and mag is |s - d| * a >> 8. For example s = 200, d = 100, a = 128
// gives pos 100, neg 0 and 100 * 128 >> 8 = 50, so the byte ends at 150.
inline __m128i BlendBytes(__m128i s, __m128i d, __m128i a) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i pos = _mm_subs_epu8(s, d);
    const __m128i neg = _mm_subs_epu8(d, s);
    const __m128i diff = _mm_or_si128(pos, neg);
    // (diff << 8) * a >> 16 is diff * a >> 8: the high half of the product needs no shift.
    const __m128i lo = _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, diff), _mm_unpacklo_epi8(a, zero));
    const __m128i hi = _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, diff), _mm_unpackhi_epi8(a, zero));
    // Each 16-bit product is at most 255 * 255 >> 8 = 254, so the saturating pack never clips. pos
    // and neg then carry the sign of the difference.
    return vec_sse2::AddMagnitude(d, _mm_packus_epi16(lo, hi), pos, neg);
}

// Full alpha (254 and 255) gives the weight 256, so the blend yields the source exactly. Zero
// yields the destination, and otherwise a = 127 gives 128, an even mix.
inline uint16_t Weight16(uint8_t a) {
    return a == 0 ? 0 : a >= 254 ? 256 : static_cast<uint16_t>(a + 1);
}

// Eight 5-6-5 words are split into red (bits 11-15), green (bits 5-10) and blue (bits 0-4). Each
// field is blended with the same per-pixel weights, then shifted back and ORed into one word.
inline __m128i Blend565x8(__m128i s, __m128i d, __m128i u) {
    using vec_sse2::BlendField;
    const __m128i m5 = _mm_set1_epi16(31);
    const __m128i m6 = _mm_set1_epi16(63);
    const __m128i r = BlendField(_mm_srli_epi16(s, 11), _mm_srli_epi16(d, 11), u);
    const __m128i g =
        BlendField(_mm_and_si128(_mm_srli_epi16(s, 5), m6), _mm_and_si128(_mm_srli_epi16(d, 5), m6), u);
    const __m128i b = BlendField(_mm_and_si128(s, m5), _mm_and_si128(d, m5), u);
    return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b);
}

}  // namespace

// `bytes` counts bytes of the row. `alpha` holds one weight byte for every destination byte, so
// all three pointers advance together.
void BlendBytesRowSse2(uint8_t* dst, const uint8_t* src, const uint8_t* alpha, int bytes, bool keepFourth) {
    const __m128i keep = ColourBytesMask();
    int i = 0;
    for (; i + 16 <= bytes; i += 16) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha + i));
        __m128i r = BlendBytes(s, d, a);
        // With keepFourth, bytes where the mask is clear (the fourth of each pixel) come back from
        // the untouched destination vector.
        if (keepFourth) r = _mm_or_si128(_mm_and_si128(r, keep), _mm_andnot_si128(keep, d));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), r);
    }
    // Groups start at pixel boundaries, so the tail is whole pixels at depth 32.
    BlendBytesRowScalar(dst + i, src + i, alpha + i, bytes - i, keepFourth);
}

// `alpha` has three bytes per pixel and only the first of each triple is read. That is why pixel
// x's weight sits at alpha[3 * x] and the eight lanes use offsets 0, 3, ... 21.
void BlendRow16Sse2(uint16_t* dst, const uint16_t* src, const uint8_t* alpha, int width) {
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const uint8_t* a = alpha + 3 * x;
        const __m128i u = _mm_setr_epi16(Weight16(a[0]), Weight16(a[3]), Weight16(a[6]), Weight16(a[9]),
                                         Weight16(a[12]), Weight16(a[15]), Weight16(a[18]), Weight16(a[21]));
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), Blend565x8(s, d, u));
    }
    // Fewer than eight pixels remain here; the alpha pointer keeps the same three-bytes-per-pixel
    // step.
    BlendRow16Scalar(dst + x, src + x, alpha + 3 * x, width - x);
}

// A source pixel equal to `key` leaves the destination as it was, and every other source pixel is
// copied. The comparison gives an all-ones lane for a key pixel, which selects d.
void KeyedRow16Sse2(uint16_t* dst, const uint16_t* src, int width, uint16_t key) {
    const __m128i k = _mm_set1_epi16(static_cast<short>(key));
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
        const __m128i skip = _mm_cmpeq_epi16(s, k);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x),
                         _mm_or_si128(_mm_andnot_si128(skip, s), _mm_and_si128(skip, d)));
    }
    // The tail applies the same per-pixel rule one word at a time.
    for (; x < width; ++x)
        if (src[x] != key) dst[x] = src[x];
}

// Each vector holds four 4-byte pixels, so x counts pixels and byte offsets are 4 * x.
void KeyedRow32Sse2(uint8_t* dst, const uint8_t* src, int width) {
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * x));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + 4 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * x), vec_sse2::SelectUnkeyed32(s, d, s));
    }
    for (; x < width; ++x) {
        const uint8_t* s = src + 4 * x;
        uint8_t* d = dst + 4 * x;
        // In the tail, key pixels are skipped and only the first three bytes are copied, leaving
        // the destination's fourth byte as it was.
        if (pixel::IsKey3(s)) continue;
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
    }
}

}  // namespace blit::detail

#endif
