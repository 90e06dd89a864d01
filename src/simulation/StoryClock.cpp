/*
 * Maps the twelve story hours to indices 0-11 through a fixed table and steps a day and hour pair
 * along it, changing the day when stepping past either end. AddHour works differently: it adds one
 * to the saved hour variable and then patches the gaps by value.
 */
#include "simulation/StoryClock.h"

#include <cstdint>

#include "story/GameState.h"

namespace sim {

namespace {
constexpr int kHours[kHoursPerDay] = {8, 9, 10, 11, 13, 14, 15, 16, 18, 19, 20, 21};
}

int HourIndex(int hour) {
    for (int s = 0; s < kHoursPerDay; ++s)
        if (kHours[s] == hour) return s;
    return -1;
}

int HourOfIndex(int index) {
    return index >= 0 && index < kHoursPerDay ? kHours[index] : -1;
}

void NextHour(int& day, int& hour) {
    const int s = HourIndex(hour);
    // An hour outside the table, such as 12, gives -1, so both day and hour are left untouched.
    if (s < 0) return;
    if (s == kHoursPerDay - 1) {
        ++day;
        hour = kHours[0];
    } else {
        hour = kHours[s + 1];
    }
}

void PreviousHour(int& day, int& hour) {
    const int s = HourIndex(hour);
    if (s < 0) return;
    if (s == 0) {
        --day;
        hour = kHours[kHoursPerDay - 1];
    } else {
        hour = kHours[s - 1];
    }
}

int PeriodOf(int hour) {
    const int s = HourIndex(hour);
    // Each period holds four table entries: hour 14 is index 5, and 5 / 4 = 1, the afternoon.
    return s < 0 ? -1 : s / 4;
}

void AddHour(GameState& state) {
    int32_t& hour = state.vars[gs::kVarHour];
    // Wraps as the 32-bit variable does rather than overflowing.
    hour = static_cast<int32_t>(static_cast<uint32_t>(hour) + 1u);
    // Unlike NextHour, this accepts any value. 11 becomes 12, which turns into 13. 21 becomes 22,
    // which turns into 8 with the day advanced. A stored -1 or 0 becomes 8. An off-sequence 5
    // becomes 6 and stays.
    switch (hour) {
        case 0:
        case 1:
            hour = 8;
            break;
        case 12:
            hour = 13;
            break;
        case 17:
            hour = 18;
            break;
        case 22:
            hour = 8;
            state.vars[gs::kVarDay] =
                static_cast<int32_t>(static_cast<uint32_t>(state.vars[gs::kVarDay]) + 1u);
            break;
        default:
            break;
    }
}

}  // namespace sim
