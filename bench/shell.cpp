// The cost of an idle frame: the application on the headless backend with no scene and nothing to
// draw, one pass of the message loop (router OnIdle, compose, default handler's present) per iteration.
// The virtual clock step per frame decides how often the 16 ms present pacing lets a present through:
//   step 0   never (the frame's own work only),
//   step 1   one frame in 16 (the loop spinning between presents, as it runs on a real clock),
//   step 16  every frame (the conversion of the 800 x 600 back buffer to the screen each time).
// Beside them, memcpy of one 800 x 600 x 4 picture, the least a presenting frame can cost.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/System.h"
#include "platform/headless/HeadlessPlatform.h"
#include "shell/Application.h"
#include "support/TestFonts.h"

namespace fs = std::filesystem;

namespace {

// The application in a temporary folder of its own (it writes "sav" when it ends).
struct CIdleApp {
    CHeadlessPlatform platform;
    fs::path previous;
    fs::path folder;
    std::unique_ptr<CApplication> app;

    explicit CIdleApp(uint32_t frameMs) {
        platform.SetLog(nullptr);
        InstallTestFonts(platform);
        platform.Window().SetFrameMs(frameMs);
        CSystem::Install(&platform);
        previous = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "tovel-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        fs::current_path(folder);
        CApplication::SetSceneFactory(nullptr);  // no scene at all
        app = std::make_unique<CApplication>(CEntryArgs{});
    }
    ~CIdleApp() {
        app.reset();
        CSystem::Install(nullptr);
        fs::current_path(previous);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

void BM_IdleFrame(benchmark::State& state) {
    CIdleApp idle(static_cast<uint32_t>(state.range(0)));
    int exitCode = 0;
    if (idle.app->CurrentScene()) {
        state.SkipWithError("a scene was created");
        return;
    }
    const int before = idle.platform.Display().PresentCount();
    for (auto _ : state) {
        if (!idle.app->MainWindow()->RunFrame(exitCode)) {
            state.SkipWithError("the loop ended");
            break;
        }
    }
    const int presents = idle.platform.Display().PresentCount() - before;
    state.counters["presents_per_frame"] =
        state.iterations() ? static_cast<double>(presents) / static_cast<double>(state.iterations()) : 0.0;
}

void BM_MemcpyPicture(benchmark::State& state) {
    std::vector<uint8_t> src(800 * 600 * 4, 0x5A), dst(800 * 600 * 4);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), dst.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * dst.size()));
}

}  // namespace

BENCHMARK(BM_IdleFrame)->ArgName("clock_step_ms")->Arg(0)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyPicture)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
