// A typical story frame composed by the application into the back buffer (CApplication::ComposeFrame
// in layer mode): a backdrop of a background and three characters with alpha maps, and a translucent
// choice-shading layer of the layer table. Idle (nothing changes: only the two kept strips are copied)
// and during a full-screen cross-fade (previous picture, cross-fade of the backdrop, the layers), at 32
// and 16 bits. Anchors: memcpy of one frame and pixman's OVER with a solid mask (the same cross-fade).
//
// The cross-fade here is the bench's own stand-in (CBenchCrossFade below: per channel
// (s p + d (256 - p)) / 256 at depth 32, dest += (src - dest) p / 256 on the 5-6-5 fields at depth 16)
// until the game's effect 5 is merged; the bench installs it only while the table has no effect 5.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "base/System.h"
#include "media/AlphaSurface.h"
#include "media/Effect.h"
#include "media/LayerTable.h"
#include "platform/headless/HeadlessPlatform.h"
#include "shell/Application.h"
#include "support/TestFonts.h"

namespace {

constexpr int kW = 800, kH = 600;
constexpr int kCrossFade = 5;

uint32_t NextRandom(uint32_t& seed) {
    seed = bench::NextSeed(seed);
    return seed >> 8;
}

// The cross-fade of opaque pictures, per channel (5-6-5 fields at depth 16).
class CBenchCrossFade : public CEffect {
  public:
    int GetType() const override { return kEffectTimed; }
    bool Apply(CSurface& dest, CSurface& src, const CRect& d, const CRect& s, int progress) override {
        if (!dest.Lock()) return false;
        if (!src.Lock()) {
            dest.Unlock();
            return false;
        }
        const int p = progress < 0 ? 0 : progress > 256 ? 256 : progress;
        const int bpp = dest.BytesPerPixel();
        const int w = d.Width(), h = d.Height();
        for (int y = 0; y < h; ++y) {
            uint8_t* out = dest.Row(d.top + y) + static_cast<size_t>(d.left) * bpp;
            const uint8_t* in = src.Row(s.top + y) + static_cast<size_t>(s.left) * bpp;
            if (bpp == 2) {
                auto* o = reinterpret_cast<uint16_t*>(out);
                const auto* i = reinterpret_cast<const uint16_t*>(in);
                for (int x = 0; x < w; ++x) {
                    const int dr = o[x] >> 11, dg = (o[x] >> 5) & 63, db = o[x] & 31;
                    const int sr = i[x] >> 11, sg = (i[x] >> 5) & 63, sb = i[x] & 31;
                    o[x] =
                        static_cast<uint16_t>((dr + (sr - dr) * p / 256) << 11 |
                                              (dg + (sg - dg) * p / 256) << 5 | (db + (sb - db) * p / 256));
                }
            } else if (bpp == 4) {
                // Two channels a word at a time: s p + d (256 - p) over 256, which stays below 65536.
                uint32_t* __restrict o = reinterpret_cast<uint32_t*>(out);
                const uint32_t* __restrict i = reinterpret_cast<const uint32_t*>(in);
                const uint32_t q = 256 - static_cast<uint32_t>(p), pu = static_cast<uint32_t>(p);
                for (int x = 0; x < w; ++x) {
                    const uint32_t rb = (((i[x] & 0xFF00FF) * pu + (o[x] & 0xFF00FF) * q) >> 8) & 0xFF00FF;
                    const uint32_t g =
                        (((i[x] >> 8) & 0xFF00FF) * pu + ((o[x] >> 8) & 0xFF00FF) * q) & 0xFF00FF00;
                    o[x] = rb | g;
                }
            } else {
                const int bytes = w * bpp;
                for (int x = 0; x < bytes; ++x)
                    out[x] = static_cast<uint8_t>(out[x] + (in[x] - out[x]) * p / 256);
            }
        }
        src.Unlock();
        dest.Unlock();
        return true;
    }
};

// Pixels and alpha of a surface: noise, and for alpha surfaces an opaque body with soft edges.
void Paint(CSurface& s, uint32_t seed) {
    const int bpp = s.BytesPerPixel();
    for (int y = 0; y < s.Height(); ++y) {
        uint8_t* row = s.Row(y);
        for (int x = 0; x < s.Width() * bpp; ++x) row[x] = static_cast<uint8_t>(NextRandom(seed));
    }
    uint8_t* alpha = s.GetAlphaMap();
    auto* alphaSurface = dynamic_cast<CAlphaSurface*>(&s);
    if (!alpha || !alphaSurface) return;
    const int stride = alphaSurface->AlphaStride();
    for (int y = 0; y < s.Height(); ++y) {
        uint8_t* e = alpha + static_cast<size_t>(y) * alphaSurface->AlphaPitch();
        for (int x = 0; x < s.Width(); ++x, e += stride) {
            const int edge = std::min({x, s.Width() - 1 - x, 40});
            const uint8_t a = static_cast<uint8_t>(edge >= 40 ? 255 : edge * 6);
            e[0] = e[1] = e[2] = a;
        }
    }
}

// The application on the headless backend, in a temporary folder, with the story frame built.
class CStoryFrame {
  public:
    explicit CStoryFrame(int depth) {
        m_Platform.SetLog(nullptr);
        InstallTestFonts(m_Platform);
        m_Platform.SetDesktopDepth(depth);
        CSystem::Install(&m_Platform);
        m_Previous = std::filesystem::current_path();
        m_Folder = std::filesystem::temp_directory_path() / "tovel-bench-frame";
        std::filesystem::create_directories(m_Folder);
        std::filesystem::current_path(m_Folder);
        app = std::make_unique<CApplication>(CEntryArgs{});
        CLayerTable& t = *app->Layers();
        if (!t.Effect(kCrossFade)) t.SetEffect(kCrossFade, std::make_unique<CBenchCrossFade>());
        t.effectsEnabled = true;
        // The backdrop: a background and three characters (left, centre, right).
        t.CreateBackdropLayer(20, kW, kH, false, false);
        Paint(*t.Backdrop()->Layer(20).surface, 1);
        const int xs[] = {40, 260, 480};
        for (int i = 0; i < 3; ++i) {
            t.CreateBackdropLayer(10 + i, 280, 560, true, false);
            Paint(*t.Backdrop()->Layer(10 + i).surface, 2 + i);
            t.MoveBackdropDest(10 + i, xs[i], 40);
            t.ShowBackdropLayer(10 + i);
        }
        t.ShowBackdropLayer(20);
        // The shading behind the choices: black at half strength over the middle of the screen.
        t.CreateLayer(40, kW, 300, true, false);
        CSurface& shade = *t.Layer(40).surface;
        std::memset(shade.GetAlphaMap(), 128,
                    static_cast<size_t>(dynamic_cast<CAlphaSurface&>(shade).AlphaPitch()) * 300);
        t.MoveTo(40, 0, 120);
        t.ShowLayer(40, 0, 0);
        t.StartTransition(0, 0);
        app->ComposeFrame();
    }
    ~CStoryFrame() {
        app.reset();
        std::filesystem::current_path(m_Previous);
        std::error_code ec;
        std::filesystem::remove_all(m_Folder, ec);
        CSystem::Install(nullptr);
    }
    void Advance(uint32_t ms) { m_Platform.Clock().Advance(ms); }

    std::unique_ptr<CApplication> app;

  private:
    CHeadlessPlatform m_Platform;
    std::filesystem::path m_Previous;
    std::filesystem::path m_Folder;
};

void Idle(benchmark::State& state, int depth) {
    CStoryFrame frame(depth);
    for (auto _ : state) {
        frame.Advance(16);
        frame.app->ComposeFrame();
        benchmark::ClobberMemory();
    }
}

void CrossFading(benchmark::State& state, int depth) {
    CStoryFrame frame(depth);
    CLayerTable& t = *frame.app->Layers();
    for (auto _ : state) {
        // A 2.5-second cross-fade, started again as soon as it ends: 160 frames of 16 ms.
        if (t.TransitionState() == CLayerTable::kScreenIdle) t.StartTransition(kCrossFade, 2560);
        frame.Advance(16);
        frame.app->ComposeFrame();
        benchmark::ClobberMemory();
    }
}

void BM_FrameIdle32(benchmark::State& s) {
    Idle(s, 32);
}
void BM_FrameIdle16(benchmark::State& s) {
    Idle(s, 16);
}
void BM_FrameCrossFade32(benchmark::State& s) {
    CrossFading(s, 32);
}
void BM_FrameCrossFade16(benchmark::State& s) {
    CrossFading(s, 16);
}

void BM_MemcpyFrame32(benchmark::State& state) {
    std::vector<uint8_t> a(kW * kH * 4, 1), b(kW * kH * 4, 2);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::ClobberMemory();
    }
}

// pixman's OVER of an opaque picture through a solid mask is the same cross-fade at one progress.
void BM_PixmanCrossFade32(benchmark::State& state) {
    std::vector<uint32_t> src(kW * kH), dst(kW * kH);
    uint32_t seed = 7;
    for (auto& v : src) v = NextRandom(seed);
    for (auto& v : dst) v = NextRandom(seed);
    auto* s = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, src.data(), kW * 4);
    auto* d = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, dst.data(), kW * 4);
    const pixman_color_t half = {0, 0, 0, 0x8000};
    auto* m = pixman_image_create_solid_fill(&half);
    bench::PixmanOverLoop(state, s, m, d, kW, kH);
}

}  // namespace

BENCHMARK(BM_FrameIdle32)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameIdle16)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameCrossFade32)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameCrossFade16)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MemcpyFrame32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PixmanCrossFade32)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
