// The script reader over arbitrary text: cutting lines into fields, classifying them, reading the blocks
// of messages, choices and synopses, and seeking. Every field must be a string of at most 1023 bytes
// without a space, a line feed or a carriage return, and the reader must never pass the end of the text.

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "story/ScriptBlocks.h"
#include "story/ScriptCommands.h"
#include "story/ScriptReader.h"

namespace {

void CheckFields(const CScriptLine& line) {
    for (int f = 0; f < kScriptFieldCount; ++f) {
        const void* end = std::memchr(line.field[f], '\0', kScriptFieldSize);
        if (!end) __builtin_trap();
        const size_t n = static_cast<size_t>(static_cast<const char*>(end) - line.field[f]);
        if (std::memchr(line.field[f], ' ', n) || std::memchr(line.field[f], '\n', n) ||
            std::memchr(line.field[f], '\r', n))
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int32_t lineFeeds = 0;
    for (char c : text) lineFeeds += c == '\n';
    const int32_t maxLines = lineFeeds + 1;

    CScriptReader reader;
    reader.OpenText("scr/fuzz", text);
    auto line = std::make_unique<CScriptLine>();
    auto scratch = std::make_unique<CScriptLine>();
    std::string name, message;
    std::vector<CChoiceOption> options;
    while (reader.ReadLine(*line)) {
        CheckFields(*line);
        const CScriptCommandInfo* command = nullptr;
        if (ClassifyScriptLine(*line, &command) != EScriptLineKind::Command) continue;
        switch (command->id) {
            case EScriptCommand::Text:
            case EScriptCommand::TextNw:
                ReadMessageBlock(reader, *scratch, name, message);
                break;
            case EScriptCommand::Select:
                ReadChoiceBlock(reader, *scratch, options);
                break;
            case EScriptCommand::Scenario:
                SkipSynopsisBlock(reader, *scratch);
                break;
            default:
                break;
        }
        if (reader.LineCount() > maxLines) __builtin_trap();
    }
    const int32_t total = reader.LineCount();
    if (total > maxLines) __builtin_trap();
    // Seeking back and forth lands where it says, or at the end of the text.
    reader.SeekToLine(total / 2);
    if (reader.LineCount() != total / 2) __builtin_trap();
    reader.SeekToLine(total + 5);
    if (reader.LineCount() != total || !reader.AtEnd()) __builtin_trap();
    return 0;
}
