/*
 * Holds one script's text in memory and hands it out a line at a time. Open or OpenText load the
 * text and reset the position. ReadLine cuts the next line into the fixed fields and advances the
 * cursor and the line count, while Rewind or SeekToLine move back. Every load and every line read
 * is charged to the optional work meter.
 */
#include "story/ScriptReader.h"

#include <cstring>

#include "base/Encoding.h"
#include "story/GameState.h"

CScriptReader::CScriptReader(uint64_t* workMeter) : m_WorkMeter(workMeter) {
    m_Name[0] = '\0';
}

void CScriptReader::SetName(const std::string& path) {
    const std::string name = path.ends_with(".txt") ? path : path + ".txt";
    GameState::CopyField(m_Name, name.c_str());
}

bool CScriptReader::Open(const std::string& path) {
    Close();
    SetName(path);
    const bool ok = OpenScriptFile(path, m_Text);
    // On failure the text is emptied, so ReadLine answers false at once; the charge below still
    // counts kOpenWork.
    if (!ok) m_Text = CScriptText();
    m_Scrambled = ok && m_Text.scrambled;
    // A 6400-byte text costs 1024 + 6400 / 64 = 1124 units.
    Charge(kOpenWork + m_Text.size / kBytesPerWork);
    return ok;
}

void CScriptReader::OpenText(const std::string& path, std::string_view text) {
    Close();
    SetName(path);
    // As with a file read at Open, the buffer holds 1024 zero bytes past the text.
    m_Text.buffer.assign(text.size() + 1024, 0);
    std::memcpy(m_Text.buffer.data(), text.data(), text.size());
    m_Text.size = text.size();
    Charge(kOpenWork + m_Text.size / kBytesPerWork);
}

void CScriptReader::Close() {
    m_Text = CScriptText();
    m_Cursor = 0;
    m_LastStart = 0;
    m_LastLength = 0;
    m_LineCount = 0;
    m_Scrambled = false;
}

void CScriptReader::Rewind() {
    m_Cursor = 0;
    m_LastStart = 0;
    m_LastLength = 0;
    m_LineCount = 0;
}

namespace {

// The length a cut field keeps: at most `limit` bytes, ending on a whole character.
size_t WholeCharacters(const char* field, size_t limit) {
    size_t keep = 0;
    for (size_t i = 0; i < limit;) {
        // With limit 1023, a lead byte at 1022 would need bytes up to 1024, so the loop stops and
        // keeps 1022.
        const size_t step = IsSjisLead(static_cast<unsigned char>(field[i])) ? 2 : 1;
        if (i + step > limit) break;
        i += step;
        keep = i;
    }
    return keep;
}

}  // namespace

bool CScriptReader::ReadLine(CScriptLine& line) {
    const char* text = m_Text.buffer.data();
    const size_t end = m_Text.size;
    if (m_Cursor >= end) {
        for (auto& f : line.field) f[0] = '\0';
        return false;
    }
    size_t pos = m_Cursor;
    for (int f = 0; f < kScriptFieldCount; ++f) {
        char* out = line.field[f];
        if (pos < end && text[pos] == ' ') {
            out[0] = '\0';
            ++pos;
            continue;
        }
        // Copy up to a space (consumed) or a line feed (left for the later fields, which so stay empty).
        size_t stored = 0;  // bytes kept: up to the first carriage return, at most the buffer
        bool cr = false;
        bool cut = false;
        while (pos < end && text[pos] != ' ' && text[pos] != '\n') {
            // Once a carriage return is seen, the rest of the field is not stored, but pos still
            // walks on to the next space or line feed.
            if (text[pos] == '\r') cr = true;
            if (!cr) {
                if (stored < kScriptFieldSize - 1)
                    out[stored++] = text[pos];
                else
                    cut = true;
            }
            ++pos;
        }
        if (cut) stored = WholeCharacters(out, kScriptFieldSize - 1);
        out[stored] = '\0';
        if (pos < end && text[pos] == ' ') ++pos;
    }
    // The rest of the line is dropped, and the line feed passed.
    const void* lf = pos < end ? std::memchr(text + pos, '\n', end - pos) : nullptr;
    const size_t start = m_Cursor;
    m_Cursor = lf ? static_cast<size_t>(static_cast<const char*>(lf) - text) + 1 : end;
    m_LastStart = start;
    // The length stops before the line feed, or at the end of the text for a last line without
    // one.
    m_LastLength = (lf ? static_cast<size_t>(static_cast<const char*>(lf) - text) : end) - start;
    // A 130-byte line, line feed included, costs 1 + 130 / 64 = 3 units.
    Charge(1 + (m_Cursor - start) / kBytesPerWork);
    ++m_LineCount;
    return true;
}

void CScriptReader::SeekToLine(int32_t n) {
    if (n == m_LineCount) return;
    if (m_LineCount > n) Rewind();
    CScriptLine scratch;
    while (m_LineCount < n && ReadLine(scratch)) {
    }
}

int32_t ScriptNumber(const char* field) {
    const char* p = field;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int64_t value = 0;
    while (*p >= '0' && *p <= '9') {
        // Once value passes INT32_MAX it stops growing, so it never exceeds INT32_MAX * 10 + 9 and
        // fits in int64_t while later digits are still passed.
        if (value <= INT32_MAX) value = value * 10 + (*p - '0');
        ++p;
    }
    if (negative) value = -value;
    // After the sign is applied, "-2147483648" gives INT32_MIN exactly, and "99999999999" is held
    // at INT32_MAX.
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}
