// tovel-lint over a generated game of 2000 scripts and one million lines (each script ends by calling the
// next; text lines, message and choice blocks, jumps, pictures and sounds in every 25-line block), and
// over the sample game when it has been built. Beside it as the anchor the bare line count of the same
// scripts with memchr: the least any reader of them must pay.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/Encoding.h"
#include "tools/lint/Linter.h"

namespace fs = std::filesystem;

namespace {

// 2000 scripts of 500 lines give the one million lines the lint is measured over.
constexpr int kScripts = 2000;
constexpr int kLinesPerScript = 500;

// Script 0 is named begin.txt and the rest g<i>.txt. Each script calls ScriptName(i + 1), so the
// chain starts at begin.
std::string ScriptName(int i) {
    return i == 0 ? "scr/begin.txt" : "scr/g" + std::to_string(i) + ".txt";
}

// One block of 25 lines around label number k.
std::string Block(int k) {
    const std::string n = std::to_string(k);
    // Variable numbers repeat every 1000 blocks, while the label numbers n never repeat.
    const std::string v = std::to_string(k % 1000);
    // Each block defines L<k>, L<k>b and L<k>c and jumps only to its own labels. Asset names cycle
    // through k % 20 backgrounds and k % 10 sounds and voices, matching the files GeneratedGame
    // creates.
    return "#label L" + n + "\n" + "#set_var " + v + " " + n + "\n" + "#if_var_cons " + v + " == 3 then L" +
           n + "b\n" + "#load back bg/b" + std::to_string(k % 20) + "\n" + "#update 1 500\n" +
           "#play 11 snd/se/s" + std::to_string(k % 10) + "\n" +
           "茉莉 「今日もいい天気だね！」\n"
           "僕 「……何が？」\n"
           "#text\n"
           "\n"
           "七十年前のあの夜も、きっと誰かがこの丘に立って、/c\n"
           "同じ空を見上げていたのだろう。\n"
           "##\n"
           "#label L" +
           n + "b\n" + "#add_var " + v + " 1\n" +
           "#select\n"
           "interface/o.bmp label L" +
           n + "c\n" + "interface/o.bmp label L" + n + "c\n" +
           "##\n"
           "#label L" +
           n + "c\n" +
           "// 次の場面へ\n"
           "#voice v" +
           std::to_string(k % 10) + "\n" +
           "茉莉 「ねえねえ、知ってる？」\n"
           "#delete back\n"
           "#if_var_cons 0 == 99 then L" +
           n + "\n";
}

const fs::path& GeneratedGame() {
    // The static is built once per process on first use. The lint benchmark and the memchr anchor
    // therefore read the same files, and generating them is never timed.
    static const fs::path dir = [] {
        // The process id in the folder name keeps parallel runs apart. main removes this same path
        // at exit.
        const fs::path d = fs::temp_directory_path() / ("tovel_bench_lint_" + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::create_directories(d / "scr");
        fs::create_directories(d / "bg");
        fs::create_directories(d / "snd/se");
        fs::create_directories(d / "voice");
        fs::create_directories(d / "interface");
        // Each referenced asset is a one-byte file, so references to pictures, sounds and voices
        // resolve to existing files.
        auto touch = [](const fs::path& p) { std::ofstream(p, std::ios::binary) << "x"; };
        for (int i = 0; i < 20; ++i) touch(d / ("bg/b" + std::to_string(i) + ".bmp"));
        for (int i = 0; i < 10; ++i) touch(d / ("snd/se/s" + std::to_string(i) + ".ogg"));
        for (int i = 0; i < 10; ++i) touch(d / ("voice/v" + std::to_string(i) + ".ogg"));
        touch(d / "interface/o.bmp");
        touch(d / "interface/o.alp");
        touch(d / "interface/black.bmp");
        int label = 0;
        for (int i = 0; i < kScripts; ++i) {
            std::string text;
            int lines = 0;
            // Whole blocks are added while they stay within 498 lines: 19 blocks make 475, since a
            // 20th would reach 500. 23 #wait lines then bring it to 498, and the last two lines
            // make 500.
            while (lines + 25 <= kLinesPerScript - 2) {
                text += Block(label++);
                lines += 25;
            }
            for (; lines < kLinesPerScript - 2; ++lines) text += "#wait 10\n";
            // The last script has no successor, so it takes a #wait line in place of the #call and
            // keeps the 500-line count.
            text += i + 1 < kScripts ? "#call " + ScriptName(i + 1) + "\n" : "#wait 10\n";
            text += "#end\n";
            // The text is converted to Shift-JIS before it is written out.
            std::ofstream(d / ScriptName(i), std::ios::binary) << Utf8ToSjis(text);
        }
        return d;
    }();
    return dir;
}

void RunLint(benchmark::State& state, const std::string& dir) {
    int errors = 0;
    int64_t lines = 0;
    for (auto _ : state) {
        // A new linter is built every iteration, so no state carries over between runs.
        CLintOptions options;
        options.gameDir = dir;
        options.secondRootGiven = true;
        CLinter linter(options);
        linter.Run();
        errors = linter.Report().Errors();
        lines = linter.Totals().lines;
        benchmark::DoNotOptimize(errors);
    }
    // The counters come from the last iteration. Items processed is that line count times the
    // iterations.
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["errors"] = errors;
    state.SetItemsProcessed(state.iterations() * lines);
}

void BM_LintGeneratedGame(benchmark::State& state) {
    RunLint(state, GeneratedGame().string());
}
// Iterations(1) runs the million-line lint exactly once rather than letting the library choose a
// count.
BENCHMARK(BM_LintGeneratedGame)->Unit(benchmark::kMillisecond)->Iterations(1);

// The anchor: every line of the same scripts found with memchr, the files read whole.
void BM_CountLinesAnchor(benchmark::State& state) {
    const fs::path dir = GeneratedGame();
    int64_t lines = 0;
    for (auto _ : state) {
        lines = 0;
        for (int i = 0; i < kScripts; ++i) {
            std::ifstream in(dir / ScriptName(i), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Each newline found counts one line, and p moves past it. The length searched shrinks
            // to the bytes remaining, and the loop ends when memchr returns null.
            for (const char* p = text.data();
                 (p = static_cast<const char*>(
                      std::memchr(p, '\n', static_cast<size_t>(text.data() + text.size() - p))));
                 ++p)
                ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_CountLinesAnchor)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LintSampleGame(benchmark::State& state) {
#ifdef TOVEL_DEMO_DIR
    // TOVEL_DEMO_DIR is defined at build time, but its folder may not exist yet. In that case the
    // benchmark is skipped with an error instead of linting nothing.
    if (!fs::is_directory(TOVEL_DEMO_DIR)) {
        state.SkipWithError("the sample game is not built");
        return;
    }
    RunLint(state, TOVEL_DEMO_DIR);
#else
    state.SkipWithError("no sample game");
#endif
}
BENCHMARK(BM_LintSampleGame)->Unit(benchmark::kMillisecond);

}  // namespace

// A hand-written main lets the generated game be deleted after every benchmark has run.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    // This rebuilds the folder name of GeneratedGame from the same pid. The error_code overload
    // reports a failed removal without throwing.
    fs::remove_all(fs::temp_directory_path() / ("tovel_bench_lint_" + std::to_string(::getpid())), ec);
    return 0;
}
