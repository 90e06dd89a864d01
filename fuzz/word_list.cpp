// The word dictionary's list ("scr/dic_word.txt") over any text: never more entries than the list
// holds, every text within its room, every row start inside the list.

#include <string_view>

#include "FuzzPlatform.h"
#include "extras/WordList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CFuzzPlatform platform;
    CWordList list;
    try {
        list.ReadText(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const CFatalStop&) {
        __builtin_trap();
    }
    if (list.Count() > CWordList::kMaxEntries) __builtin_trap();
    for (int i = 0; i < list.Count(); ++i) {
        const CWordEntry& e = list.Entry(i);
        if (e.word.size() > CWordList::kFieldBytes || e.name.size() > CWordList::kFieldBytes ||
            e.voice.size() > CWordList::kFieldBytes || e.text.size() > CWordList::kTextBytes)
            __builtin_trap();
    }
    for (int r = 0; r < CWordList::kRows; ++r)
        if (list.RowStart(r) < 0 || (list.Count() > 0 && list.RowStart(r) > list.Count())) __builtin_trap();
    return 0;
}
