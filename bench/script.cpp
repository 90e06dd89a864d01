// The script interpreter: a script of 100000 lines of assignments, conditions and jumps run through the
// story scene's step, as a frame runs it, with every line marked read while 2000 scripts have read marks,
// and the same step without marking. Beside it the reader alone over the same text, and as an anchor the
// bare line count with memchr (the least any reader must pay to find the lines). Then the asset
// catalogues' lookup of a name, beside a search through the rows in order, and the skip runner, which
// must pass at least a million lines a second.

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
#include "story/AssetCatalogue.h"
#include "story/GameState.h"
#include "story/ReadMarks.h"
#include "story/ScriptReader.h"
#include "story/StoryScene.h"

namespace {

constexpr int kLines = 100000;

// Ten-line blocks: two assignments, a condition that jumps over a line, a label, a condition that does
// not jump, a copy, a #goto over a line, a label. The script ends with a #wait 0 (which ends the step) and
// a #goto back to the top. A step ends at the #wait or once it has done the scene's work budget
// (CStoryScene::kWorkPerStep), whichever comes first: a step runs about a quarter of the script, and the
// next step goes on where it stopped.
constexpr int kBlockLines = 10;

// The lines a run of steps passed: ten for each block, counted by the block's "#add_var 101 3" (the few
// lines at the top and the end of the script are not counted).
int64_t LinesRun(int32_t before, int32_t after) {
    return int64_t{after - before} / 3 * kBlockLines;
}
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
        lines += kBlockLines;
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

    // With `otherScripts`, that many other scripts have read marks before the scene starts, so the bench
    // script takes the entry after them (the last one with 1999).
    explicit CScriptBench(int otherScripts = 0) {
        platform.SetLog(nullptr);
        platform.SetFonts(&fonts);
        CSystem::Install(&platform);
        previous = std::filesystem::current_path();
        char pattern[] = "/tmp/tovel-bench-script-XXXXXX";
        folder = mkdtemp(pattern);
        std::filesystem::current_path(folder);
        std::filesystem::create_directories("scr");
        std::ofstream("scr/bench.txt", std::ios::binary) << BenchScript();
        if (otherScripts > 0) {
            CReadMarks marks;
            for (int i = 0; i < otherScripts; ++i)
                marks.MarkRead(("scr/sinario/other_" + std::to_string(i) + ".txt").c_str(), i % 10000);
            marks.SaveReadMarks();
        }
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
    const int32_t before = bench.app->GetGameState()->vars[101];
    for (auto _ : state) {
        bench.scene->OnIdle(nullptr);  // one step: up to #wait 0 or the step's work budget
        benchmark::DoNotOptimize(bench.app->GetGameState()->vars[101]);
    }
    if (bench.app->GetGameState()->vars[102] != 0 || bench.app->GetGameState()->vars[104] != 0)
        state.SkipWithError("a jump was not taken");
    const int64_t lines = LinesRun(before, bench.app->GetGameState()->vars[101]);
    state.counters["lines_per_step"] = static_cast<double>(lines) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(lines);
}
BENCHMARK(BM_InterpreterStep)->Unit(benchmark::kMillisecond);

// The same step with 1999 other scripts in the read marks, with marking (1) and without (0).
void BM_InterpreterStepMarking(benchmark::State& state) {
    CScriptBench bench(CReadMarks::kEntries - 1);
    bench.scene->lineMarking = state.range(0) != 0;
    const int32_t before = bench.app->GetGameState()->vars[101];
    for (auto _ : state) {
        bench.scene->OnIdle(nullptr);
        benchmark::DoNotOptimize(bench.app->GetGameState()->vars[101]);
    }
    const bool marked = bench.scene->IsRead("scr/bench.txt", 2);
    if (marked != bench.scene->lineMarking || bench.scene->ReadMarks().UsedEntries() != 1999 + marked)
        state.SkipWithError("the marks are not as expected");
    state.SetItemsProcessed(LinesRun(before, bench.app->GetGameState()->vars[101]));
}
BENCHMARK(BM_InterpreterStepMarking)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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

// The skip runner (skip condition 2) over 100000 lines of text, assignments and #loads up to a #select:
// ten-line blocks of four text lines, four assignments and two pictures (an event picture and a character,
// both in the catalogues). Every run ends with the rebuild of the screen and the choice shown.
std::string RunnerScript() {
    std::string s;
    int lines = 0;
    for (int b = 0; lines < kLines - 4; ++b, lines += 10) {
        const std::string n = std::to_string(b);
        s += "text line " + n + " of the story, passed over\n";
        s += "#set_var 100 " + n + "\n";
        s += "#load back cg/mat019_0\n";
        s += "name\tspoken words " + n + "\n";
        s += "#add_var 101 3\n";
        s += "more text " + n + "\n";
        s += "#load center sc/mat_0_1\n";
        s += "#set_flag 5 1\n";
        s += "and the last text of the block\n";
        s += "#add_var 102 1\n";
    }
    return s + "#select\nsys/o.bmp label A\n##\n#label A\n";
}

// A 24-bit picture of one colour.
std::string SolidBmp(int width, int height) {
    const int row = (width * 3 + 3) & ~3;
    const uint32_t size = 54 + static_cast<uint32_t>(row * height);
    std::string b(size, '\0');
    auto put = [&b](size_t at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, size, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(width), 4);
    put(22, static_cast<uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (size_t i = 54; i < b.size(); ++i) b[i] = 0x40;
    return b;
}

void BM_SkipRunner(benchmark::State& state) {
    CScriptBench bench;
    std::filesystem::create_directories("cg");
    std::filesystem::create_directories("sc");
    std::filesystem::create_directories("sys");
    std::ofstream("cg/mat019_0.bmp", std::ios::binary) << SolidBmp(800, 600);
    std::ofstream("sc/mat_0_1.bmp", std::ios::binary) << SolidBmp(200, 400);
    std::ofstream("sys/o.bmp", std::ios::binary) << SolidBmp(200, 90);
    std::ofstream("scr/runner.txt", std::ios::binary) << RunnerScript();
    if (!bench.scene->OpenScript("scr/runner.txt")) state.SkipWithError("the script did not open");
    for (auto _ : state) {
        bench.scene->Reader()->Rewind();
        bench.scene->SkipToNextChoice();
        benchmark::DoNotOptimize(bench.app->GetGameState()->vars[101]);
    }
    const GameState& story = *bench.app->GetGameState();
    if (!bench.scene->choiceShown || story.vars[100] != (kLines - 4 + 9) / 10 - 1 ||
        !bench.app->GetGlobalData()->Flag(1) || !bench.app->GetGlobalData()->Flag(401))
        state.SkipWithError("the runner did not reach the choice");
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_SkipRunner)->Unit(benchmark::kMillisecond);

// Names a story shows: catalogue hits of every kind and near misses.
const char* const kLookupNames[] = {
    "sc/sio_3_2.bmp", "cg/nag323_0h.bmp", "cg/mat019_0.bmp", "scr/sinario/yos_h_02_01.txt",
    "snd/bgm07.ogg",  "snd/bgm07",        "hai/b01_a.bmp",   "cg/mat019_2.bmp",
};
const ECatalogue kLookupCatalogues[] = {
    ECatalogue::Sprite, ECatalogue::EventPicture, ECatalogue::EventPicture, ECatalogue::Scenario,
    ECatalogue::Music,  ECatalogue::Music,        ECatalogue::EventPicture, ECatalogue::EventPicture};
constexpr int kLookupCount = 8;

void BM_CatalogueLookup(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CAssetCatalogue::Get(kLookupCatalogues[i]).Flag(kLookupNames[i]));
        i = (i + 1) % kLookupCount;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CatalogueLookup);

// Anchor: the rows compared one after the other until the first equal name.
void BM_CatalogueRowSearchAnchor(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        int flag = -1;
        for (const CCatalogueRow& row : CAssetCatalogue::Get(kLookupCatalogues[i]).Rows())
            if (std::strcmp(row.name.c_str(), kLookupNames[i]) == 0) {
                flag = row.flag;
                break;
            }
        benchmark::DoNotOptimize(flag);
        i = (i + 1) % kLookupCount;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CatalogueRowSearchAnchor);

}  // namespace

BENCHMARK_MAIN();
