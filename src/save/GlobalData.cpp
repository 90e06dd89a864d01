/*
 * Holds the global save as one fixed byte block. Flags are single bytes at its start, and
 * variables are 32-bit words found through gd::WordOfVariable. Loading resets the block to zeros
 * plus the fresh calendar, then lays over it whatever bytes the file gave, so a short file keeps
 * the defaults past its end. A file that exists but could not be read sets m_FileUnread, and that
 * refuses every later save. Writes with an index out of range are ignored, and such reads give 0.
 */
#include "save/GlobalData.h"

#include <cstring>

#include "base/AtomicFile.h"
#include "base/System.h"

namespace {

const char* const kFolder = "sav";
const char* const kPath = "sav/global.sav";

// The fresh calendar: for each day 1-14 and each of the twelve hours (8, 9, 10, 11, 13, 14, 15, 16,
// 18, 19, 20, 21), the plates of heroines 0-3, one digit each.
const char* const kFreshCalendar[gd::kCalendarDays][gd::kCalendarHours] = {
    {"0008", "0080", "0800", "0000", "8888", "8888", "8888", "8888", "0808", "0080", "8888", "8800"},
    {"8080", "0808", "8080", "0008", "8888", "8888", "8888", "8888", "0008", "8880", "8888", "8880"},
    {"8088", "0008", "8800", "8000", "8888", "8888", "8888", "8888", "0008", "8888", "8888", "8088"},
    {"8008", "8080", "0808", "0888", "8888", "8888", "8888", "8888", "0888", "8880", "8808", "8088"},
    {"0008", "0800", "0080", "8000", "8888", "8888", "8888", "8888", "0800", "8888", "8088", "8888"},
    {"0888", "0088", "8000", "8808", "8888", "8888", "8888", "8888", "8888", "8088", "0888", "0808"},
    {"8008", "0808", "0080", "8000", "8888", "8888", "8888", "8888", "0808", "8088", "8888", "8808"},
    {"0088", "0808", "8088", "8008", "8888", "8888", "8888", "8888", "8800", "8808", "8808", "8088"},
    {"8008", "0080", "8808", "8000", "8888", "8888", "8888", "8888", "0888", "8888", "8808", "8888"},
    {"0808", "8080", "0800", "0088", "8888", "8888", "8888", "8888", "8880", "8080", "8808", "8888"},
    {"0088", "0808", "0080", "8000", "8888", "8888", "8888", "8888", "8880", "8888", "8088", "8888"},
    {"8880", "8000", "0888", "8088", "8888", "8888", "8888", "8888", "8800", "0888", "8808", "8080"},
    {"0880", "0888", "0888", "8000", "8888", "8888", "8888", "8888", "8888", "8088", "8880", "8880"},
    {"8000", "0888", "0080", "0808", "8888", "8888", "8888", "8888", "8888", "8080", "8808", "8888"},
};

}  // namespace

// Zeroes everything first, so only the calendar cells get values other than zero.
void GlobalData::ResetGlobalData() {
    std::memset(m_Bytes, 0, sizeof m_Bytes);
    // Each character minus '0' is stored as that cell's value; "0800" stores 0, 8, 0, 0 for
    // heroines 0-3.
    for (int day = 0; day < gd::kCalendarDays; ++day)
        for (int hour = 0; hour < gd::kCalendarHours; ++hour)
            for (int k = 0; k < gd::kCalendarHeroines; ++k)
                SetVariable(gd::VarCalendarCell(day, hour, k), kFreshCalendar[day][hour][k] - '0');
}

void GlobalData::LoadGlobalData() {
    ResetGlobalData();
    uint8_t buffer[kSize];
    const CFileReadResult read = ReadFileGuarded(kPath, buffer, sizeof buffer);
    // Only the bytes actually read replace the defaults.
    if (read.size > 0) std::memcpy(m_Bytes, buffer, read.size);
    // Stays set for the rest of the run and blocks SaveGlobalData.
    m_FileUnread = read.ExistsUnread();
    if (m_FileUnread) ReportUnreadFile("グローバルデータ", kPath, read);
}

bool GlobalData::SaveGlobalData() {
    // The folder is ensured before the check, even when the save is then refused.
    EnsureFolder(kFolder);
    // A file that could not be read keeps what this run does not know: it is not written over.
    if (m_FileUnread || !WriteFileAtomically(kPath, m_Bytes, sizeof m_Bytes)) {
        MessageBoxU8("グローバルデータのセーブに失敗しました。", "アプリケーションエラー");
        return false;
    }
    return true;
}

void GlobalData::SetFlag(int n, uint8_t value) {
    if (n >= 0 && n < kFlagCount) m_Bytes[n] = value;
}

int32_t GlobalData::Variable(int n) const {
    // Word checks its index again, so a variable mapped past the block also reads 0.
    return n >= 0 && n < kVariableCount ? Word(gd::WordOfVariable(n)) : 0;
}

void GlobalData::SetVariable(int n, int32_t value) {
    if (n >= 0 && n < kVariableCount) SetWord(gd::WordOfVariable(n), value);
}

int32_t GlobalData::Word(int index) const {
    if (index < 0 || index >= kSize / 4) return 0;
    int32_t v;
    // memcpy avoids misaligned access; the word is taken in the machine's byte order.
    std::memcpy(&v, m_Bytes + 4 * index, 4);
    return v;
}

void GlobalData::SetWord(int index, int32_t value) {
    if (index >= 0 && index < kSize / 4) std::memcpy(m_Bytes + 4 * index, &value, 4);
}

// The Global* calls report an index out of range as false, where the plain setters ignore it
// silently.
bool GlobalData::GlobalSetVar(int n, int32_t v) {
    if (n < 0 || n >= kVariableCount) return false;
    SetVariable(n, v);
    return true;
}

bool GlobalData::GlobalAddVar(int n, int32_t v) {
    if (n < 0 || n >= kVariableCount) return false;
    // Wraps as the 32-bit word does rather than overflowing.
    SetVariable(n, static_cast<int32_t>(static_cast<uint32_t>(Variable(n)) + static_cast<uint32_t>(v)));
    return true;
}

bool GlobalData::GlobalSetFlag(int n, int32_t v) {
    if (n < 0 || n >= kFlagCount) return false;
    // Only exactly 1 sets the flag; any other value, such as 2 or -1, clears it.
    SetFlag(n, v == 1 ? 1 : 0);
    return true;
}
