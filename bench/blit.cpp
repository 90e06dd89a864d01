// The blitter's kernels on an 800 x 600 rectangle beside their anchors: pixman's OVER (32-bit with a
// component-alpha mask, 16-bit with an a8 mask), SDL's colour-keyed blit, and memcpy of the same bytes.
#include "media/Blit.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "BenchSupport.h"

namespace {

using bench::Noise;
using bench::SetBytes;

// Every buffer in this file is kW * kH pixels times the bytes per pixel. A 32-bit frame is 800 *
// 600 * 4 = 1,920,000 bytes and a 16-bit one is 960,000.
constexpr int kW = 800, kH = 600;

// The alpha blend of a frame of noise at depth 32 (4-byte alpha entries) or 16 (3-byte entries).
void Blend(benchmark::State& state, int depth, EBlitPath path) {
    // A path this processor lacks ends the benchmark with an error and no timing. The Sse2 and
    // Avx2 variants can therefore be registered on every machine.
    if (!blit::PathAvailable(path)) {
        state.SkipWithError("path not available on this processor");
        return;
    }
    // At depth 32 a pixel takes 4 bytes and an alpha entry 4. At depth 16 a pixel takes 2 bytes
    // (16 / 8) but an alpha entry takes 3, so the alpha buffer (1,440,000 bytes) is larger than
    // the pixels (960,000).
    const int bpp = depth / 8, alphaStride = depth == 32 ? 4 : 3;
    // Different seeds give the three buffers different noise. The blend writes into dst in place,
    // so every iteration after the first starts from already blended bytes.
    auto src = Noise(kW * kH * bpp, 1), dst = Noise(kW * kH * bpp, 2),
         alpha = Noise(kW * kH * alphaStride, 3);
    for (auto _ : state) {
        // The path goes in as an argument here. The keyed copy below takes none and needs
        // ForcePath and ResetPath around its loop instead.
        blit::AlphaBlendOn(path, depth, dst.data(), kW * bpp, src.data(), kW * bpp, alpha.data(),
                           kW * alphaStride, kW, kH);
        // This makes the stores into dst count as observed, so the optimiser cannot drop the
        // blend.
        benchmark::ClobberMemory();
    }
    // Only the destination pixel bytes are counted, not the source or alpha reads: 1,920,000 bytes
    // an iteration at depth 32.
    SetBytes(state, kW * kH * bpp);
}

void BM_Blend32_Scalar(benchmark::State& s) {
    Blend(s, 32, EBlitPath::Scalar);
}
void BM_Blend32_Sse2(benchmark::State& s) {
    Blend(s, 32, EBlitPath::Sse2);
}
void BM_Blend32_Avx2(benchmark::State& s) {
    Blend(s, 32, EBlitPath::Avx2);
}
void BM_Blend16_Scalar(benchmark::State& s) {
    Blend(s, 16, EBlitPath::Scalar);
}
void BM_Blend16_Sse2(benchmark::State& s) {
    Blend(s, 16, EBlitPath::Sse2);
}
void BM_Blend16_Avx2(benchmark::State& s) {
    Blend(s, 16, EBlitPath::Avx2);
}

void BM_PixmanOver32ComponentAlpha(benchmark::State& state) {
    // The mask has four bytes a pixel, matching the 4-byte alpha entries of the 32-bit blend.
    auto src = Noise(kW * kH * 4, 1), dst = Noise(kW * kH * 4, 2), mask = Noise(kW * kH * 4, 3);
    // The pixman images wrap the vectors' storage. The vectors stay alive here until after
    // PixmanOverLoop has unreffed the images.
    auto* s =
        pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, reinterpret_cast<uint32_t*>(src.data()), kW * 4);
    auto* m =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, reinterpret_cast<uint32_t*>(mask.data()), kW * 4);
    auto* d =
        pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, reinterpret_cast<uint32_t*>(dst.data()), kW * 4);
    // With component alpha each colour channel of the mask weighs its own channel, as a
    // per-channel alpha map does.
    pixman_image_set_component_alpha(m, 1);
    bench::PixmanOverLoop(state, s, m, d, kW, kH);
    SetBytes(state, kW * kH * 4);
}

void BM_PixmanOver565(benchmark::State& state) {
    auto src = Noise(kW * kH * 2, 1), dst = Noise(kW * kH * 2, 2), mask = Noise(kW * kH, 3);
    auto* s =
        pixman_image_create_bits(PIXMAN_r5g6b5, kW, kH, reinterpret_cast<uint32_t*>(src.data()), kW * 2);
    // An a8 mask has one byte a pixel, so its stride is kW and its buffer kW * kH bytes.
    auto* m = pixman_image_create_bits(PIXMAN_a8, kW, kH, reinterpret_cast<uint32_t*>(mask.data()), kW);
    auto* d =
        pixman_image_create_bits(PIXMAN_r5g6b5, kW, kH, reinterpret_cast<uint32_t*>(dst.data()), kW * 2);
    bench::PixmanOverLoop(state, s, m, d, kW, kH);
    SetBytes(state, kW * kH * 2);
}

void Memcpy(benchmark::State& state, int bytesPerPixel) {
    auto src = Noise(kW * kH * bytesPerPixel, 1), dst = Noise(kW * kH * bytesPerPixel, 2);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), dst.size());
        benchmark::ClobberMemory();
    }
    SetBytes(state, dst.size());
}

void BM_Memcpy32(benchmark::State& s) {
    Memcpy(s, 4);
}

// Rows of a wider surface, as a blit inside the back buffer copies them.
void BM_PlainCopy32(benchmark::State& state) {
    // Each row is padded by 16 pixels: (800 + 16) * 4 = 3264 bytes. CopyRows must step by this
    // pitch while copying only kW * 4 = 3200 bytes a row.
    const int pitch = (kW + 16) * 4;
    auto src = Noise(static_cast<size_t>(pitch) * kH, 1), dst = Noise(static_cast<size_t>(pitch) * kH, 2);
    for (auto _ : state) {
        blit::CopyRows(dst.data(), pitch, src.data(), pitch, kW * 4, kH);
        benchmark::ClobberMemory();
    }
    SetBytes(state, kW * kH * 4);
}

// A source where about a quarter of the pixels are the key colour.
std::vector<uint8_t> KeyedSource(int bytesPerPixel) {
    auto src = Noise(kW * kH * bytesPerPixel, 5);
    // Every fourth pixel (0, 4, 8, …) is overwritten with the key, so 120,000 of the 480,000
    // pixels match.
    for (int i = 0; i < kW * kH; i += 4) {
        if (bytesPerPixel == 4) {
            const uint32_t key = 0x0000FF00;
            std::memcpy(&src[i * 4], &key, 4);
        } else {
            const uint16_t key = 0x07E0;
            std::memcpy(&src[i * 2], &key, 2);
        }
    }
    return src;
}

void Keyed(benchmark::State& state, int depth, EBlitPath path) {
    // n is the bytes per pixel, 4 at depth 32 and 2 otherwise. It serves as both the pixel size
    // and, times kW, the pitch.
    const int n = depth == 32 ? 4 : 2;
    auto src = KeyedSource(n), dst = Noise(kW * kH * n, 2);
    // The path is set globally because KeyedCopy takes none. It is reset after the loop so that
    // later benchmarks in this process run on the default path.
    blit::ForcePath(path);
    for (auto _ : state) {
        blit::KeyedCopy(depth, dst.data(), kW * n, src.data(), kW * n, kW, kH);
        benchmark::ClobberMemory();
    }
    blit::ResetPath();
    SetBytes(state, kW * kH * n);
}

void BM_Keyed32_Vector(benchmark::State& s) {
    Keyed(s, 32, EBlitPath::Sse2);
}
void BM_Keyed32_Scalar(benchmark::State& s) {
    Keyed(s, 32, EBlitPath::Scalar);
}
void BM_Keyed16_Vector(benchmark::State& s) {
    Keyed(s, 16, EBlitPath::Sse2);
}

void SdlKeyed(benchmark::State& state, int depth) {
    const int n = depth == 32 ? 4 : 2;
    const uint32_t format = depth == 32 ? SDL_PIXELFORMAT_XRGB8888 : SDL_PIXELFORMAT_RGB565;
    auto srcBytes = KeyedSource(n), dstBytes = Noise(kW * kH * n, 2);
    // The SDL surfaces borrow the vectors' bytes, which outlive them until SDL_FreeSurface below.
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(srcBytes.data(), kW, kH, depth, kW * n, format);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormatFrom(dstBytes.data(), kW, kH, depth, kW * n, format);
    // These are the same key values KeyedSource writes, so SDL skips the same quarter of the
    // pixels as the game's kernel.
    SDL_SetColorKey(src, SDL_TRUE, depth == 32 ? 0x0000FF00 : 0x07E0);
    for (auto _ : state) {
        // The null rectangles blit the whole source onto the whole destination.
        SDL_BlitSurface(src, nullptr, dst, nullptr);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
    SetBytes(state, kW * kH * n);
}

void BM_SdlKeyed32(benchmark::State& s) {
    SdlKeyed(s, 32);
}
void BM_SdlKeyed16(benchmark::State& s) {
    SdlKeyed(s, 16);
}

}  // namespace

// Benchmarks run and report in registration order. Each group of kernels is therefore listed next
// to its pixman, SDL or memcpy anchor.
BENCHMARK(BM_Blend32_Avx2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Blend32_Sse2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Blend32_Scalar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PixmanOver32ComponentAlpha)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Blend16_Avx2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Blend16_Sse2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Blend16_Scalar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PixmanOver565)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Keyed32_Vector)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Keyed32_Scalar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SdlKeyed32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Keyed16_Vector)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SdlKeyed16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainCopy32)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
