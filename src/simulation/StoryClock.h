#pragma once
// The story's clock: day (script variable 1, from 1) and hour (variable 2). A day has twelve hours in
// three blocks of four: 8-11 morning, 13-16 afternoon, 18-21 evening.
struct GameState;

namespace sim {

constexpr int kHoursPerDay = 12;
constexpr int kCalendarDays = 14;

// The index 0-11 of an hour of the sequence, or -1 for any other hour.
int HourIndex(int hour);
// The hour of index 0-11, or -1.
int HourOfIndex(int index);
// The next and the previous hour of the sequence (11 -> 13, 16 -> 18, 21 -> 8 of the next day, and back);
// `day` changes when the day does. An hour outside the sequence is left alone.
void NextHour(int& day, int& hour);
void PreviousHour(int& day, int& hour);

// The period of an hour: 0 morning (8-11), 1 afternoon (13-16), 2 evening (18-21), -1 none.
int PeriodOf(int hour);

// #add_day: the hour + 1, then 0 or 1 becomes 8, 12 becomes 13, 17 becomes 18, and 22 becomes 8 of the
// next day; any other result stays as it is.
void AddHour(GameState& state);

}  // namespace sim
