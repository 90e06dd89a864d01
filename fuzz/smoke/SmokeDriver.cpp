// A short run of a fuzz target without libFuzzer, for the test build (any compiler, the sanitizers of
// that build): random inputs and mutations of the inputs run before, for a given number of seconds,
// from a fixed seed so that a finding repeats. It finds far less than libFuzzer's guided search; it
// keeps a target building and shows that its reader survives a few thousand inputs on every test run.
//
//   fuzz_smoke_NAME SECONDS [SEED]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    std::mt19937_64 rng(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::vector<std::vector<uint8_t>> pool{{}};
    // Bytes the readers give meaning to: line ends, separators, comment and command marks, zero.
    const uint8_t kBytes[] = {'\n', '\r', ' ', '\t', '=', '#', '/', 0, 1, 2, 0xFF, 0x81, '0', '1'};
    long runs = 0;
    while (std::chrono::steady_clock::now() < until) {
        std::vector<uint8_t> input = pool[rng() % pool.size()];
        const int edits = 1 + static_cast<int>(rng() % 8);
        for (int e = 0; e < edits; ++e) {
            const size_t at = input.empty() ? 0 : rng() % (input.size() + 1);
            const uint8_t b = rng() % 2 ? kBytes[rng() % sizeof kBytes] : static_cast<uint8_t>(rng());
            switch (rng() % 4) {
                case 0:
                    if (input.size() < 4096) input.insert(input.begin() + static_cast<long>(at), b);
                    break;
                case 1:
                    if (at < input.size()) input[at] = b;
                    break;
                case 2:
                    if (at < input.size()) input.erase(input.begin() + static_cast<long>(at));
                    break;
                default: {
                    const auto& other = pool[rng() % pool.size()];
                    if (!other.empty() && input.size() < 4096) {
                        const size_t from = rng() % other.size();
                        const size_t n = std::min<size_t>(other.size() - from, 1 + rng() % 64);
                        input.insert(input.begin() + static_cast<long>(at),
                                     other.begin() + static_cast<long>(from),
                                     other.begin() + static_cast<long>(from + n));
                    }
                    break;
                }
            }
        }
        LLVMFuzzerTestOneInput(input.data(), input.size());
        ++runs;
        if (pool.size() < 256)
            pool.push_back(std::move(input));
        else
            pool[rng() % pool.size()] = std::move(input);
    }
    std::printf("%ld runs in %.1f s\n", runs, seconds);
    return 0;
}
