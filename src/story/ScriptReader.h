#pragma once
// One open script: its text held whole in memory, cut line by line into seven fields.
//
// A line is cut at ASCII spaces: field 0 is the command word (or the first part of a text line), fields
// 1-6 are the operands, and whatever follows a seventh space is lost. Two spaces in a row make an empty
// field between them; a line that begins with a space has an empty field 0. A carriage return ends the
// field it is in, so lines ending in CR LF read as lines ending in LF. Bytes are examined one at a time
// without regard to Shift-JIS lead bytes: the second byte of a double-byte character is never a space or
// a line feed, so a space inside a message is written as the full-width space.
//
// The end of the text is the end of the script: ReadLine then answers false with every field empty and
// the line count unchanged, and the interpreter takes it as #end. A last line without a line feed is
// still read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "resources/File.h"

constexpr int kScriptFieldCount = 7;
// Every field holds up to 1023 bytes, the room of the longest operand (choice pictures and targets, names
// and texts of messages). A longer field is cut there, on a whole Shift-JIS character; the rest of it is
// skipped up to the next space or line feed.
constexpr size_t kScriptFieldSize = 1024;

struct CScriptLine {
    char field[kScriptFieldCount][kScriptFieldSize];
    const char* operator[](int i) const { return field[i]; }
};

class CScriptReader {
  public:
    static constexpr size_t kNameSize = 1028;
    // The work a reader does, in units of about one short line read: every line read costs one unit and
    // one more per kBytesPerWork bytes passed; opening a script costs kOpenWork and one unit per
    // kBytesPerWork bytes of its text. The story scene bounds the work of a step with it.
    static constexpr uint64_t kOpenWork = 1024;
    static constexpr uint64_t kBytesPerWork = 64;

    // `workMeter`, when given, is charged with the reader's work (it must outlive the reader).
    explicit CScriptReader(uint64_t* workMeter = nullptr);
    CScriptReader(const CScriptReader&) = delete;
    CScriptReader& operator=(const CScriptReader&) = delete;

    // Records the name (the path, with ".txt" appended when it does not end in it), reads the script
    // through OpenScriptFile (plain file, archives, then the scrambled form; its message when none exists)
    // and stands at line 0. A script opened before is closed first. Without a file the reader holds no
    // text, and every ReadLine answers false.
    bool Open(const std::string& path);
    // The same with the text given (tests, benchmarks, fuzzing).
    void OpenText(const std::string& path, std::string_view text);
    // Cuts the next line into the seven fields and counts it. False at the end of the text.
    bool ReadLine(CScriptLine& line);
    // Stands so that exactly n lines have been consumed: nothing happens when already there, a position
    // past n rewinds first, then lines are read and dropped. Stops early at the end of the text.
    void SeekToLine(int32_t n);
    // Back to the start of the text, line count 0.
    void Rewind();
    // Forgets the text.
    void Close();

    const char* Name() const { return m_Name; }
    int32_t LineCount() const { return m_LineCount; }
    bool Scrambled() const { return m_Scrambled; }
    bool AtEnd() const { return m_Cursor >= m_Text.size; }
    // The bytes of the line read last, as the text holds them, without its line feed (a carriage return
    // before it stays): what the fields were cut from. Empty before the first line and after Rewind.
    std::string_view LastLine() const {
        return std::string_view(m_Text.buffer.data() + m_LastStart, m_LastLength);
    }

  private:
    void SetName(const std::string& path);
    void Charge(uint64_t units) {
        if (m_WorkMeter) *m_WorkMeter += units;
    }

    // The file is read whole at Open (file size + 1024 bytes) and closed; `text.buffer` is the text.
    CScriptText m_Text;
    size_t m_Cursor = 0;
    size_t m_LastStart = 0;
    size_t m_LastLength = 0;
    char m_Name[kNameSize];
    int32_t m_LineCount = 0;
    bool m_Scrambled = false;
    uint64_t* m_WorkMeter = nullptr;
};

// Numbers in operands: leading white space skipped, an optional sign, decimal digits up to the first
// other byte. A field that holds no number reads 0; values beyond 32 bits are held at the nearest limit.
int32_t ScriptNumber(const char* field);
