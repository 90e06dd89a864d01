// The game-text file: any bytes parse; every key found is a trimmed, non-empty key whose text is the
// one the file gave last.

#include <string>
#include <string_view>

#include "resources/GameText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > CGameText::kMaxFileSize) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CGameText text;
    text.Parse(bytes);
    if (text.Size() > size) __builtin_trap();
    // Parsing the same bytes again changes nothing.
    const size_t n = text.Size();
    text.Parse(bytes);
    if (text.Size() != n) __builtin_trap();
    if (!text.Get("").empty()) __builtin_trap();
    return 0;
}
