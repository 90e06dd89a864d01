// The script interpreter: a script of 100000 lines of assignments, conditions and jumps run through the
// story scene's step, as a frame runs it. Beside it the reader alone over the same text, and as an anchor
// the bare line count with memchr (the least any reader must pay to find the lines).

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/System.h"
#include "platform/fonts/Fonts.h"
#include "platform/headless/HeadlessPlatform.h"
#include "shell/Application.h"
#include "story/GameState.h"
#include "story/ScriptReader.h"
#include "story/StoryScene.h"

namespace {

constexpr int kLines = 100000;

// Ten-line blocks: two assignments, a condition that jumps over a line, a label, a condition that does
// not jump, a copy, a #goto over a line, a label. The script ends with a #wait 0 (which ends the step) and
// a #goto back to the top, so every step runs the whole script once.
std::string BenchScript() {
    std::string s = "#label top\n";
    int lines = 1;
    const int blocks = (kLines - 4) / 10;
    for (int b = 0; b < blocks; ++b) {
        const std::string n = std::to_string(b);
        s += "#set_var 100 " + n + "\n";
        s += "#add_var 101 3\n";
        s += "#if_var_cons 100 >= 0 x L" + n + "\n";
        s += "#set_var 102 1\n";
        s += "#label L" + n + "\n";
        s += "#if_flag_cons 5 == 1 x M" + n + "\n";
        s += "#set_var_var 103 101\n";
        s += "#goto N" + n + "\n";
        s += "#add_var 104 1\n";
        s += "#label N" + n + "\n";
        lines += 10;
    }
    while (lines < kLines - 3) {
        s += "#set_var 105 1\n";
        ++lines;
    }
    s += "#wait 0\n#goto top\n#end\n";
    return s;
}

struct CScriptBench {
    CHeadlessPlatform platform;
    CFontEngine fonts;
    std::filesystem::path previous;
    std::filesystem::path folder;
    std::unique_ptr<CApplication> app;
    std::unique_ptr<CStoryScene> scene;

    CScriptBench() {
        platform.SetLog(nullptr);
        platform.SetFonts(&fonts);
        CSystem::Install(&platform);
        previous = std::filesystem::current_path();
        char pattern[] = "/tmp/tovel-bench-script-XXXXXX";
        folder = mkdtemp(pattern);
        std::filesystem::current_path(folder);
        std::filesystem::create_directories("scr");
        std::ofstream("scr/bench.txt", std::ios::binary) << BenchScript();
        app = std::make_unique<CApplication>(CEntryArgs{});
        GameState::CopyField(app->GetGameState()->scriptName, "scr/bench.txt");
        scene = std::make_unique<CStoryScene>(app.get());
    }
    ~CScriptBench() {
        scene.reset();
        app.reset();
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
        CSystem::Install(nullptr);
    }
};

void BM_InterpreterStep(benchmark::State& state) {
    CScriptBench bench;
    for (auto _ : state) {
        bench.scene->OnIdle(nullptr);  // one step: the whole script up to #wait 0
        benchmark::DoNotOptimize(bench.app->GetGameState()->vars[101]);
    }
    if (bench.app->GetGameState()->vars[102] != 0 || bench.app->GetGameState()->vars[104] != 0)
        state.SkipWithError("a jump was not taken");
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_InterpreterStep)->Unit(benchmark::kMillisecond);

void BM_ReaderOnly(benchmark::State& state) {
    const std::string text = BenchScript();
    CScriptReader reader;
    reader.OpenText("scr/bench.txt", text);
    auto line = std::make_unique<CScriptLine>();
    for (auto _ : state) {
        reader.Rewind();
        while (reader.ReadLine(*line)) {
        }
        benchmark::DoNotOptimize(line->field[0][0]);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ReaderOnly)->Unit(benchmark::kMillisecond);

void BM_MemchrLinesAnchor(benchmark::State& state) {
    const std::string text = BenchScript();
    for (auto _ : state) {
        size_t count = 0;
        const char* p = text.data();
        const char* end = p + text.size();
        while (const void* lf = std::memchr(p, '\n', static_cast<size_t>(end - p))) {
            ++count;
            p = static_cast<const char*>(lf) + 1;
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_MemchrLinesAnchor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
