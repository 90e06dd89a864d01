// The wave reader over arbitrary file bytes: the header fields and the data chunk search, then the whole
// load through the file lookup.

#include <unistd.h>

#include <fstream>

#include "FuzzPlatform.h"
#include "resources/WaveSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CFuzzPlatform platform;
    EnterFuzzFolder();
    CAudioFormat format;
    size_t offset = 0;
    uint32_t dataSize = 0;
    if (ParseWaveFile(data, size, format, offset, dataSize) && offset + dataSize > size) __builtin_trap();
    {
        std::ofstream out("input.wav", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    CWaveSource source;
    if (source.Load("input.wav")) {
        const uint8_t* bytes = source.GetData();
        volatile uint8_t sum = 0;
        for (uint32_t i = 0; bytes && i < source.GetDataSize(); ++i)
            sum = static_cast<uint8_t>(sum + bytes[i]);
    }
    return 0;
}
