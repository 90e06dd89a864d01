#pragma once
// The word dictionary's list and the links of messages into it. The list is read twice: by the engine's
// own reader (CWordList), which says which entries the dictionary holds, and line by line for the
// faults that reader passes over in silence (keywords it skips, entries it drops, voices and guide pages
// that do not exist).
#include <string>
#include <vector>

#include "tools/lint/GameData.h"
#include "tools/lint/LintReport.h"

// A link of a message, "<jumpNNNN>": the dictionary opens at entry NNNN - 1.
struct CDictionaryLink {
    std::string file;  // the script (UTF-8)
    int line = 0;
    int id = 0;
};

// The link ids of a message (Shift-JIS text).
std::vector<int> MessageLinks(const std::string& text);

void CheckDictionary(CGameData& data, CLintReport& report, const std::vector<CDictionaryLink>& links);
