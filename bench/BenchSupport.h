#pragma once
// Helpers of the benchmark programs: noise to work on, the bytes-processed counter, and the timed loop
// of a pixman composite (an anchor several programs measure beside the game's code).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench {

// One step of the noise generator (a linear congruential one: the same noise on every run).
inline uint32_t NextSeed(uint32_t seed) {
    return seed * 1664525u + 1013904223u;
}

// `bytes` bytes of noise.
inline std::vector<uint8_t> Noise(size_t bytes, uint32_t seed) {
    std::vector<uint8_t> out(bytes);
    for (auto& b : out) {
        seed = NextSeed(seed);
        b = static_cast<uint8_t>(seed >> 24);
    }
    return out;
}

inline void SetBytes(benchmark::State& state, size_t bytesPerIteration) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytesPerIteration));
}

// Composites `src` through `mask` over `dest` (width x height from the origin) once an iteration, then
// releases the three images.
inline void PixmanOverLoop(benchmark::State& state, pixman_image_t* src, pixman_image_t* mask,
                           pixman_image_t* dest, int width, int height) {
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dest, 0, 0, 0, 0, 0, 0, width, height);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(src);
    pixman_image_unref(mask);
    pixman_image_unref(dest);
}

}  // namespace bench
