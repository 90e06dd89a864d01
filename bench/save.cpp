// Writing the 30 save slots (30 x 312580 bytes, 9.4 MB): the slot file goes to a temporary file, is
// flushed to the disk and renamed over the old one, after every save. Beside it the anchor: the same
// bytes written to one file and flushed, as a plain rewrite in place would do. Both run in a folder
// made in the current directory, so that they measure the disk the game would write to (a temporary
// folder is often in memory, where a flush costs nothing).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "base/System.h"
#include "platform/headless/HeadlessPlatform.h"
#include "save/SaveSlots.h"

namespace fs = std::filesystem;

namespace {

// A folder of its own in the current directory, entered for the benchmark's time.
struct CBenchFolder {
    CHeadlessPlatform platform;
    fs::path previous;
    fs::path folder;

    CBenchFolder() {
        platform.SetLog(nullptr);
        CSystem::Install(&platform);
        previous = fs::current_path();
        std::string pattern = (previous / "tovel-bench-save-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        fs::current_path(folder);
    }
    ~CBenchFolder() {
        CSystem::Install(nullptr);
        fs::current_path(previous);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

// Thirty slots of noise: what the bytes are does not matter to a write, only that they are not zeros
// a file system might store sparsely.
void FillSlots(CSaveSlots& slots) {
    const std::vector<uint8_t> noise = bench::Noise(CSaveSlots::kFileSize, 1234);
    for (int k = 0; k < CSaveSlots::kSlotCount; ++k)
        std::memcpy(&slots.Slot(k), noise.data() + k * CSaveSlots::kRecordSize, CSaveSlots::kRecordSize);
}

void BM_WriteSlots(benchmark::State& state) {
    CBenchFolder folder;
    auto slots = std::make_unique<CSaveSlots>();
    FillSlots(*slots);
    for (auto _ : state) {
        if (!slots->WriteSlots()) state.SkipWithError("the slot file could not be written");
    }
    bench::SetBytes(state, CSaveSlots::kFileSize);
}
BENCHMARK(BM_WriteSlots)->Unit(benchmark::kMillisecond)->UseRealTime();

// The anchor: open (truncating), write, flush, close the one file.
void BM_PlainWriteFlush(benchmark::State& state) {
    CBenchFolder folder;
    auto slots = std::make_unique<CSaveSlots>();
    FillSlots(*slots);
    const char* data = reinterpret_cast<const char*>(&slots->Slot(0));
    fs::create_directory("sav");
    for (auto _ : state) {
        const int fd = ::open(CSaveSlots::kPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            state.SkipWithError("open failed");
            break;
        }
        size_t left = CSaveSlots::kFileSize;
        const char* p = data;
        while (left > 0) {
            const ssize_t n = ::write(fd, p, left);
            if (n <= 0) break;
            p += n;
            left -= static_cast<size_t>(n);
        }
        if (left != 0 || ::fsync(fd) != 0) state.SkipWithError("write failed");
        ::close(fd);
    }
    bench::SetBytes(state, CSaveSlots::kFileSize);
}
BENCHMARK(BM_PlainWriteFlush)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
