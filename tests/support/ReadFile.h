#pragma once
// The read marks file "sav/Read.sav" of a game copy, read by its layout (not by the engine's reader):
// 2000 script names of 80 bytes, then 2000 x 1250 bytes of line bits, then 2000 used bytes.
#include <set>
#include <string>
#include <vector>

#include "support/GameCopy.h"
#include "support/TestPlatform.h"

class CReadFile {
  public:
    explicit CReadFile(const CGameCopy& game) : m_Bytes(ReadFileBytes(game.Path() / "sav/Read.sav")) {}
    size_t Size() const { return m_Bytes.size(); }
    // The scripts with marks, in entry order.
    std::vector<std::string> Scripts() const {
        std::vector<std::string> names;
        for (int e = 0; e < 2000 && m_Bytes.size() == kSize; ++e)
            if (m_Bytes[kUsed + e] == 1) names.emplace_back(m_Bytes.c_str() + 80 * e);
        return names;
    }
    // Whether line `line` of the script is marked read.
    bool Read(const std::string& script, int line) const {
        const int e = Entry(script);
        return e >= 0 && Bit(e, line);
    }
    // The lines of a script marked read.
    std::set<int> Lines(const std::string& script) const {
        std::set<int> lines;
        const int e = Entry(script);
        for (int n = 0; e >= 0 && n < 10000; ++n)
            if (Bit(e, n)) lines.insert(n);
        return lines;
    }

  private:
    static constexpr size_t kSize = 2662000;
    static constexpr size_t kUsed = 2660000;
    int Entry(const std::string& script) const {
        for (int e = 0; e < 2000 && m_Bytes.size() == kSize; ++e)
            if (m_Bytes[kUsed + e] == 1 && script == m_Bytes.c_str() + 80 * e) return e;
        return -1;
    }
    bool Bit(int e, int line) const { return (m_Bytes[160000 + 1250 * e + line / 8] >> (line % 8) & 1) != 0; }
    std::string m_Bytes;
};
