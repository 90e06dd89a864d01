// Full-screen (800 x 600, 32 bits) steps of the screen effects beside memcpy of the same bytes: the
// cross-fade on each path, sepia, white-out, the rule transition, mosaic and ripple.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "base/System.h"
#include "media/Blit.h"
#include "media/Display.h"
#include "media/Effect.h"
#include "media/Surface.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

// This is the screen size used by all the surfaces and by kScreen. Noisy also depends on 4 bytes a
// pixel at this width.
constexpr int kW = 800, kH = 600;

// The headless platform with a display whose surfaces take 32 bits, and three full-screen surfaces of
// noise (destination, source, rule).
struct CScreen {
    CHeadlessPlatform platform;
    std::unique_ptr<CDisplay> display;
    CSurface* dest = nullptr;
    CSurface* src = nullptr;
    CSurface* rule = nullptr;
    CScreen() {
        // The depth is set before the platform is installed and before the display is created. The
        // display's surfaces then take 32 bits, which the kW * 4 bytes a row in Noisy assume.
        platform.SetDesktopDepth(32);
        CSystem::Install(&platform);
        display = std::make_unique<CDisplay>(true);
        dest = Noisy(1);
        src = Noisy(2);
        rule = Noisy(3);
    }
    ~CScreen() {
        // The teardown runs in reverse of construction: surfaces go back to the display first,
        // then the display is destroyed, then the platform is uninstalled.
        display->ReleaseSurface(dest);
        display->ReleaseSurface(src);
        display->ReleaseSurface(rule);
        display.reset();
        CSystem::Install(nullptr);
    }
    CSurface* Noisy(uint32_t seed) {
        CSurface* s = display->CreateSurface(kW, kH);
        for (int y = 0; y < kH; ++y) {
            // Filling row by row through Row(y) writes only the kW * 4 pixel bytes of each row,
            // whatever the surface pitch is.
            uint8_t* row = s->Row(y);
            for (int i = 0; i < kW * 4; ++i) {
                seed = seed * 1664525u + 1013904223u;
                row[i] = static_cast<uint8_t>(seed >> 24);
            }
        }
        return s;
    }
};

constexpr CRect kScreen{0, 0, kW, kH};

// The default argument is evaluated at each call. Benchmarks without a path therefore measure
// whatever ActivePath returns at that moment.
void Step(benchmark::State& state, int number, int progress, EBlitPath path = blit::ActivePath()) {
    if (!blit::PathAvailable(path)) {
        state.SkipWithError("path not available on this processor");
        return;
    }
    // The path is forced before the screen and the effect are built, so both are created while it
    // is in force.
    blit::ForcePath(path);
    CScreen screen;
    // A negative number selects CreateRule. The loop then calls the Apply overload that also takes
    // the rule surface.
    auto effect = number < 0 ? CEffect::CreateRule(screen.display.get())
                             : CEffect::Create(number, screen.display.get());
    for (auto _ : state) {
        if (number < 0)
            effect->Apply(*screen.dest, *screen.src, kScreen, kScreen, progress, *screen.rule);
        else
            effect->Apply(*screen.dest, *screen.src, kScreen, kScreen, progress);
        benchmark::ClobberMemory();
    }
    // Throughput counts one full 32-bit screen (1,920,000 bytes) an iteration, the same figure as
    // BM_Memcpy.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kW * kH * 4);
    blit::ResetPath();
}

void BM_Memcpy(benchmark::State& state) {
    std::vector<uint8_t> a(kW * kH * 4, 1), b(kW * kH * 4, 2);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kW * kH * 4);
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);

void BM_CrossFade_Scalar(benchmark::State& s) {
    // Each benchmark fixes an effect number and one progress value, so it times a single step at
    // one point of the effect.
    Step(s, 5, 128, EBlitPath::Scalar);
}
void BM_CrossFade_Sse2(benchmark::State& s) {
    Step(s, 5, 128, EBlitPath::Sse2);
}
void BM_CrossFade_Avx2(benchmark::State& s) {
    Step(s, 5, 128, EBlitPath::Avx2);
}
void BM_WhiteOut_Scalar(benchmark::State& s) {
    Step(s, 32, 100, EBlitPath::Scalar);
}
void BM_WhiteOut(benchmark::State& s) {
    Step(s, 32, 100);
}
void BM_Rule_Scalar(benchmark::State& s) {
    Step(s, -1, 150, EBlitPath::Scalar);
}
void BM_Rule(benchmark::State& s) {
    Step(s, -1, 150);
}
void BM_Sepia(benchmark::State& s) {
    Step(s, 11, 0);
}
void BM_Mosaic(benchmark::State& s) {
    Step(s, 28, 128);
}
void BM_Ripple(benchmark::State& s) {
    Step(s, 31, 90);
}
BENCHMARK(BM_CrossFade_Scalar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrossFade_Sse2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrossFade_Avx2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WhiteOut_Scalar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WhiteOut)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rule_Scalar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rule)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sepia)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Mosaic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ripple)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
