#pragma once
// SSE2 helpers shared by the vector rows of the blitter (Blit_sse2.cpp) and of the effects
// (EffectBlend_sse2.cpp). Include this header only from the SSE2 files, never from *_avx2.cpp: the
// linker may keep any one copy of an inline function for every caller, and a copy built for AVX2 would
// then run on processors without it.
#if defined(__SSE2__)

#include <emmintrin.h>

namespace vec_sse2 {

// One 16-bit field per lane: d + (s - d) * u / 256 with the truncation toward zero, from the absolute
// difference times the weight (0-256; the product of a 5- or 6-bit field fits 16 bits), shifted right by
// 8 and then added or subtracted by the sign of the difference.
inline __m128i BlendField(__m128i sf, __m128i df, __m128i u) {
    const __m128i diff = _mm_sub_epi16(sf, df);
    const __m128i sign = _mm_srai_epi16(diff, 15);
    const __m128i absd = _mm_sub_epi16(_mm_xor_si128(diff, sign), sign);
    const __m128i mag = _mm_srli_epi16(_mm_mullo_epi16(absd, u), 8);
    return _mm_add_epi16(df, _mm_sub_epi16(_mm_xor_si128(mag, sign), sign));
}

// Bytes d + mag or d - mag, by which of the saturated differences pos = s - d and neg = d - s holds the
// difference; mag must not exceed |s - d|, so only that side lets it through.
inline __m128i AddMagnitude(__m128i d, __m128i mag, __m128i pos, __m128i neg) {
    return _mm_sub_epi8(_mm_add_epi8(d, _mm_min_epu8(mag, pos)), _mm_min_epu8(mag, neg));
}

// Four 32-bit pixels: the colour bytes of `r` where the source pixel `s` is not the key colour (pure
// green), the destination's elsewhere; the fourth byte of each pixel keeps the destination's value.
inline __m128i SelectUnkeyed32(__m128i s, __m128i d, __m128i r) {
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i key = _mm_cmpeq_epi32(_mm_and_si128(s, colour), _mm_set1_epi32(0x0000FF00));
    const __m128i write = _mm_andnot_si128(key, colour);
    return _mm_or_si128(_mm_and_si128(write, r), _mm_andnot_si128(write, d));
}

}  // namespace vec_sse2

#endif
