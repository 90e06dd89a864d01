/*
 * Keeps messages in a fixed ring of 30 entries written round-robin. A running count of additions
 * decides how many slots hold real messages.
 */
#include "story/Backlog.h"

#include "story/GameState.h"

void CBacklog::Add(const char* name, const char* text, bool hasVoice, const char* voiceFile) {
    CEntry& e = m_Ring[m_Write];
    GameState::CopyField(e.name, name ? name : "");
    GameState::CopyField(e.text, text ? text : "");
    e.hasVoice = hasVoice;
    GameState::CopyField(e.voiceFile, voiceFile ? voiceFile : "");
    m_Write = (m_Write + 1) % kEntries;
    ++m_Added;
}

const CBacklog::CEntry& CBacklog::Get(int k, bool& found) const {
    static const CEntry kEmpty;
    const int stored = Stored();
    if (stored == 0) {
        found = false;
        return kEmpty;
    }
    found = k >= 0 && k < stored;
    // The newest sits just before the write position; the oldest stored one `stored - 1` places before it.
    const int back = found ? k : stored - 1;
    // kEntries is added before the second modulo so that a negative remainder wraps: with the
    // write position at 0 and k = 0, (-1 % 30 + 30) % 30 = 29.
    const int slot = ((m_Write - 1 - back) % kEntries + kEntries) % kEntries;
    return m_Ring[slot];
}
