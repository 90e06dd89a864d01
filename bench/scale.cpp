// The processor's scaling of the game picture to the window (software renderer): the whole 800 x 600
// picture to 1200 x 900 and 1700 x 1275 (sharp), and the update of the click-wait mark's 30 rows, beside
// pixman's bilinear scaling of the same picture to the same size and memcpy of the output's bytes.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "BenchSupport.h"
#include "platform/PictureScaler.h"

namespace {

// Size of the source picture every scaler here reads; Picture fills kW x kH pixels and the pixman
// source is wrapped with a row stride of kW * 4 bytes.
constexpr int kW = 800, kH = 600;

std::vector<uint32_t> Picture() {
    // 800 * 600 * 4 = 1,920,000 noise bytes, exactly the 480,000 pixels of p, so the memcpy below
    // fills every pixel.
    auto bytes = bench::Noise(kW * kH * 4, 5);
    std::vector<uint32_t> p(kW * kH);
    std::memcpy(p.data(), bytes.data(), bytes.size());
    // Clearing the top byte of each pixel leaves only the three colour bytes, the layout that
    // PIXMAN_x8r8g8b8 describes, so both scalers get the same input.
    for (auto& v : p) v &= 0xFFFFFF;
    return p;
}

// first and last are the source rows to update; the scaler reports the output rows it wrote in a
// and b, and only those rows are counted as bytes.
void Scale(benchmark::State& state, int w, int h, EScaling mode, int first, int last) {
    const auto src = Picture();
    std::vector<uint32_t> dst(static_cast<size_t>(w) * h);
    CPictureScaler scaler;
    // Configured once outside the timed loop, so each iteration pays for the scaling alone.
    scaler.Configure(kW, kH, w, h, mode);
    int a = 0, b = 0;
    for (auto _ : state) {
        scaler.Scale(src.data(), kW, first, last, dst.data(), w, a, b);
        benchmark::ClobberMemory();
    }
    // Uses the a and b of the last iteration; had it reported rows 0 to 899 at 1200 wide, that
    // would be 900 * 1200 * 4 = 4,320,000 bytes.
    bench::SetBytes(state, static_cast<size_t>(b - a + 1) * w * 4);
}

void BM_ScaleSharp1200(benchmark::State& s) {
    Scale(s, 1200, 900, EScaling::Sharp, 0, kH - 1);
}
void BM_ScaleSharp1700(benchmark::State& s) {
    Scale(s, 1700, 1275, EScaling::Sharp, 0, kH - 1);
}
void BM_ScaleSmooth1200(benchmark::State& s) {
    Scale(s, 1200, 900, EScaling::Smooth, 0, kH - 1);
}
void BM_ScaleSharp1700MarkRows(benchmark::State& s) {
    // Source rows 560 to 589 inclusive are the mark's 30 rows (589 - 560 + 1).
    Scale(s, 1700, 1275, EScaling::Sharp, 560, 589);
}

// pixman's bilinear scaling (its SIMD fast paths) of the picture to w x h.
void PixmanBilinear(benchmark::State& state, int w, int h) {
    auto src = Picture();
    std::vector<uint32_t> dst(static_cast<size_t>(w) * h);
    // Both images wrap the vectors' memory, so src and dst must outlive them; they are
    // unreferenced before the vectors go.
    auto* s = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, src.data(), kW * 4);
    auto* d = pixman_image_create_bits(PIXMAN_x8r8g8b8, w, h, dst.data(), w * 4);
    pixman_transform_t t;
    // The transform maps output to source coordinates, so the factor is source over output: 800 /
    // 1200 is about 0.667.
    pixman_transform_init_scale(&t, pixman_double_to_fixed(double(kW) / w),
                                pixman_double_to_fixed(double(kH) / h));
    pixman_image_set_transform(s, &t);
    pixman_image_set_filter(s, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // PAD makes samples taken past the picture's border reuse its edge pixels.
    pixman_image_set_repeat(s, PIXMAN_REPEAT_PAD);
    for (auto _ : state) {
        // OP_SRC overwrites the whole w x h output with no blending.
        pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, w, h);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(s);
    pixman_image_unref(d);
    bench::SetBytes(state, static_cast<size_t>(w) * h * 4);
}

void BM_PixmanBilinear1200(benchmark::State& s) {
    PixmanBilinear(s, 1200, 900);
}
void BM_PixmanBilinear1700(benchmark::State& s) {
    PixmanBilinear(s, 1700, 1275);
}

void BM_Memcpy1700(benchmark::State& state) {
    // 1700 * 1275 = 2,167,500 pixels, 8,670,000 bytes: the size of the largest scaled output.
    std::vector<uint32_t> a(1700 * 1275, 1), b(1700 * 1275, 2);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), b.size() * 4);
        benchmark::ClobberMemory();
    }
    bench::SetBytes(state, b.size() * 4);
}

}  // namespace

BENCHMARK(BM_ScaleSharp1200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaleSmooth1200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PixmanBilinear1200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaleSharp1700)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PixmanBilinear1700)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaleSharp1700MarkRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy1700)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
