#pragma once
// Row kernels of the effect blends that have vector paths (SSE2, AVX2): cross-fade, white-out,
// black-out and the rule blend. Each vector row gives exactly the scalar row's result. Only
// EffectBlend.cpp's dispatch calls the vector ones. (No inline helpers here: this header is also
// compiled for AVX2.)

#include <cstdint>

namespace fx {

namespace detail {
// One row each. Cross-fades skip source pixels of the key colour when `keyed` is set (the row's first
// source pixel is the key) and blend every pixel otherwise; at depth 32 the fourth byte keeps the
// destination's value. `w` is the weight 0-256, `p` the progress 0-256, `shift` the rule's shift.
void CrossFadeRow32Scalar(uint8_t* d, const uint8_t* s, int width, int w, bool keyed);
void CrossFadeRow24Scalar(uint8_t* d, const uint8_t* s, int width, int w, bool keyed);
void CrossFadeRow16Scalar(uint16_t* d, const uint16_t* s, int width, int w, int depth, bool keyed);
void AddRowScalar(uint8_t* d, const uint8_t* s, int width, int depth, int p, bool add);
void RuleRowScalar(uint8_t* d, const uint8_t* s, const uint8_t* rule, int width, int depth, int shift);

void CrossFadeRow32Sse2(uint8_t* d, const uint8_t* s, int width, int w, bool keyed);
void CrossFadeRow24Sse2(uint8_t* d, const uint8_t* s, int width, int w, bool keyed);
void CrossFadeRow16Sse2(uint16_t* d, const uint16_t* s, int width, int w, int depth, bool keyed);
void AddRowBytesSse2(uint8_t* d, const uint8_t* s, int width, int depth, int p, bool add);
void RuleRow32Sse2(uint8_t* d, const uint8_t* s, const uint8_t* rule, int width, int shift);

void CrossFadeRow32Avx2(uint8_t* d, const uint8_t* s, int width, int w, bool keyed);
void CrossFadeRow24Avx2(uint8_t* d, const uint8_t* s, int width, int w, bool keyed);
void AddRowBytesAvx2(uint8_t* d, const uint8_t* s, int width, int depth, int p, bool add);
void RuleRow32Avx2(uint8_t* d, const uint8_t* s, const uint8_t* rule, int width, int shift);
}  // namespace detail

}  // namespace fx
