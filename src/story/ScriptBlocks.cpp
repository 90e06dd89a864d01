/*
 * Each routine consumes the lines of a block that follows a command, through the reader's ReadLine
 * into the caller's scratch line. Every line it takes therefore counts in the reader's line count,
 * and the next command is read from where the routine stops.
 */
#include "story/ScriptBlocks.h"

#include <cstring>

bool ReadMessageBlock(CScriptReader& reader, CScriptLine& scratch, std::string& name, std::string& text) {
    name.clear();
    text.clear();
    if (!reader.ReadLine(scratch) || std::strcmp(scratch[0], "##") == 0) return false;
    name = scratch[0];
    bool first = true;
    bool continues = false;  // the previous line filled a whole window line
    while (reader.ReadLine(scratch) && scratch[0][0] != '#') {
        // The break code is the two bytes "/n", not a line feed: lines "ab" and "cd" give
        // "ab/ncd", while a first line of exactly 54 bytes would be joined to "cd" directly.
        if (!first && !continues) text += "/n";
        const size_t length = std::strlen(scratch[0]);
        text.append(scratch[0], length);
        continues = length == 54 || length == 56;
        first = false;
    }
    return true;
}

void ReadChoiceBlock(CScriptReader& reader, CScriptLine& scratch, std::vector<CChoiceOption>& options) {
    options.clear();
    while (reader.ReadLine(scratch) && std::strcmp(scratch[0], "##") != 0) {
        if (scratch[0][0] == '\0') continue;
        options.push_back({scratch[0], std::strcmp(scratch[1], "label") == 0, scratch[2]});
    }
}

void SkipSynopsisBlock(CScriptReader& reader, CScriptLine& scratch) {
    while (reader.ReadLine(scratch) && scratch[0][0] != '#') {
    }
}

bool SearchLabel(CScriptReader& reader, CScriptLine& scratch, const char* name, int32_t& linesRead) {
    bool seenEnd = false;
    for (;;) {
        const bool have = reader.ReadLine(scratch);
        if (have) {
            ++linesRead;
            if (std::strcmp(scratch[0], "#label") == 0 && std::strcmp(scratch[1], name) == 0) return true;
        }
        // A false ReadLine leaves every field empty, so field 0 can never equal "#end" there; the
        // `have` test is what lets the end of the text act as one.
        if (!have || std::strcmp(scratch[0], "#end") == 0) {
            if (seenEnd) return false;
            seenEnd = true;
            reader.Rewind();
        }
    }
}

void ReadPlaceTable(CScriptReader& reader, CScriptLine& scratch, std::vector<CPlaceTableRow>& rows) {
    rows.clear();
    for (int n = 0; n < kPlaceTableLines; ++n) {
        if (!reader.ReadLine(scratch)) break;
        // LineCount() is taken after the row's own line was consumed, so row.line is the count of
        // lines up to and including it.
        rows.push_back({ScriptNumber(scratch[0]), scratch[1], scratch[2], ScriptNumber(scratch[3]),
                        ScriptNumber(scratch[4]), reader.LineCount()});
    }
}
