#pragma once
// What outlives a playthrough: 2000 global flags (bytes 0-1999) and 1000 global variables (signed
// 32-bit at byte 2000 + 4n), stored as they are, 6000 bytes, in "sav/global.sav".
#include <cstdint>

// The global flags and variables with a fixed meaning for the engine and the galleries; the scripts may
// use every other number freely. Heroines are numbered 0-3.
namespace gd {

// ---- flags
constexpr int kFlagStoryCompleted = 0;  // the story has reached its end once outside a replay
// Event pictures seen: 1-395, in the order of the event-picture catalogue.
constexpr int kFirstEventPictureFlag = 1;
constexpr int kLastEventPictureFlag = 395;
// Also set by the skip runner for every background it passes, whatever the picture.
constexpr int kFlagSkippedBackground = 301;
// Swimsuit pictures seen: costume 0-7 of a heroine, from 401, 411, 421 and 431.
constexpr int FlagSwimsuit(int heroine, int costume) {
    return 401 + 10 * heroine + costume;
}
// Scenarios reached, one group per heroine from 441, 481, 521 and 561 (32 or 33 flags each).
constexpr int FirstScenarioFlag(int heroine) {
    return 441 + 40 * heroine;
}
// Music track 1-13 heard; the staff roll sets its own music's flag as it plays it.
constexpr int FlagMusicTrack(int track) {
    return 600 + track;
}
constexpr int kFlagEndingMusic = FlagMusicTrack(10);

// ---- variables
// The calendar cells: plate 0-8 per day index 0-13, hour index 0-11 and heroine.
constexpr int kCalendarDays = 14;
constexpr int kCalendarHours = 12;
constexpr int kCalendarHeroines = 4;
constexpr int VarCalendarCell(int day, int hour, int heroine) {
    return (day * kCalendarHours + hour) * kCalendarHeroines + heroine;
}
constexpr int kVarScrollUnit = 900;  // the calendar's scroll unit: 0 an hour, 1 a block, 2 a day
// Variable n is also word 500 + n of the record (the calendar cells are words 500-1171, the unit 1400).
constexpr int WordOfVariable(int n) {
    return 500 + n;
}

}  // namespace gd

class GlobalData {
  public:
    static constexpr int kSize = 6000;
    static constexpr int kFlagCount = 2000;
    static constexpr int kVariableCount = 1000;

    GlobalData() { ResetGlobalData(); }
    // A missing file gives the fresh record; a short file replaces only the start of a fresh record. A
    // file that exists but cannot be read gives the fresh record, says so, and is never written over.
    void LoadGlobalData();
    // On failure shows the message; the record in memory stays. Returns whether it was written.
    bool SaveGlobalData();
    // All zero, then the calendar cells of the fresh calendar.
    void ResetGlobalData();

    // Out-of-range numbers read 0 and are not stored.
    uint8_t Flag(int n) const { return n >= 0 && n < kFlagCount ? m_Bytes[n] : 0; }
    void SetFlag(int n, uint8_t value);
    int32_t Variable(int n) const;
    void SetVariable(int n, int32_t value);
    // The record seen as 1500 32-bit words (variable n is word gd::WordOfVariable(n)).
    int32_t Word(int index) const;
    void SetWord(int index, int32_t value);
    uint8_t* Bytes() { return m_Bytes; }
    const uint8_t* Bytes() const { return m_Bytes; }

    // The three script commands: set, add, and set flag (1 sets, any other value clears).
    // They return false for a number outside the record.
    bool GlobalSetVar(int n, int32_t v);
    bool GlobalAddVar(int n, int32_t v);
    bool GlobalSetFlag(int n, int32_t v);

  private:
    uint8_t m_Bytes[kSize];
    bool m_FileUnread = false;
};

static_assert(gd::VarCalendarCell(gd::kCalendarDays - 1, gd::kCalendarHours - 1, gd::kCalendarHeroines - 1) ==
              671);
static_assert(gd::WordOfVariable(gd::kVarScrollUnit) == 1400);
