// "sav/Read.sav": patches over an empty record (a 3-byte offset, a length byte, the bytes; the record's
// length is the last byte patched), then the checks on what is kept: every entry kept is used, named,
// terminated and unique, and what reads as read was in the bits.

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FuzzPlatform.h"
#include "story/ReadMarks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CFuzzPlatform platform;
    static std::vector<uint8_t> bytes(CReadMarks::kSize);
    std::fill(bytes.begin(), bytes.end(), 0);
    size_t length = 0;
    while (size >= 4) {
        const size_t offset = (data[0] | data[1] << 8 | data[2] << 16) * 4 % CReadMarks::kSize;
        size_t n = data[3];
        data += 4;
        size -= 4;
        n = std::min({n, size, CReadMarks::kSize - offset});
        std::memcpy(bytes.data() + offset, data, n);
        length = std::max(length, offset + n);
        data += n;
        size -= n;
    }
    // A used byte for every entry whose name was patched, so that names reach the checks.
    for (int e = 0; e < CReadMarks::kEntries; ++e)
        if (bytes[CReadMarks::kNamesOffset + size_t(e) * CReadMarks::kNameSize] != 0)
            bytes[CReadMarks::kUsedOffset + e] =
                bytes[CReadMarks::kUsedOffset + e] ? bytes[CReadMarks::kUsedOffset + e] : 1;
    auto marks = std::make_unique<CReadMarks>();
    marks->LoadFrom(bytes.data(), length == 0 ? 0 : CReadMarks::kSize);
    const uint8_t* r = marks->Bytes();
    std::set<std::string> names;
    int used = 0;
    for (int e = 0; e < CReadMarks::kEntries; ++e) {
        const uint8_t u = r[CReadMarks::kUsedOffset + e];
        const char* name =
            reinterpret_cast<const char*>(r + CReadMarks::kNamesOffset + size_t(e) * CReadMarks::kNameSize);
        if (u > 1) __builtin_trap();
        if (!u) continue;
        ++used;
        if (!std::memchr(name, 0, CReadMarks::kNameSize) || name[0] == '\0' || !names.insert(name).second)
            __builtin_trap();
        const uint8_t* bits = r + CReadMarks::kBitsOffset + size_t(e) * CReadMarks::kLineBytes;
        for (int line : {0, 7, 8, 9999})
            if (marks->IsRead(name, line) != ((bits[line >> 3] >> (line & 7) & 1) != 0)) __builtin_trap();
    }
    if (used != marks->UsedEntries()) __builtin_trap();
    marks->MarkRead("scr/fuzz.txt", 5);
    if (used < CReadMarks::kEntries && !marks->IsRead("scr/fuzz.txt", 5)) __builtin_trap();
    return 0;
}
