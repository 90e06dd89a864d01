/*
 * Gives the headless clock a calendar time: a start date, set by SetStartDate or a fixed default
 * on first use, plus the virtual clock's elapsed milliseconds. The conversion uses pure day-count
 * arithmetic rather than the C library. ParseLocalTime reads "YYYY-MM-DD HH:MM" with optional
 * ":SS" and accepts only real dates.
 */
#include <cstdio>

#include "platform/headless/HeadlessPlatform.h"

// The calendar arithmetic is done here rather than with the C library's local time, so that a headless
// run gives the same dates in every time zone.
namespace {

// Counts days from a fixed day zero, with each year taken to begin in March so that a leap day
// comes last in its year.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, CLocalTime& out) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    out.year = static_cast<int>(yoe + era * 400 + (out.month <= 2));
}

// A round trip through the day count rejects days that do not exist, such as the 30th of the
// second month, which comes back as a day of the third.
bool IsRealDate(const CLocalTime& t) {
    if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1) return false;
    if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59)
        return false;
    CLocalTime check;
    CivilFromDays(DaysFromCivil(t.year, t.month, t.day), check);
    return check.day == t.day && check.month == t.month;
}

int64_t SecondsOf(const CLocalTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

}  // namespace

bool CHeadlessClock::SetStartDate(const CLocalTime& start) {
    if (!IsRealDate(start)) return false;
    m_StartSeconds = SecondsOf(start);
    m_StartSet = true;
    m_DateAvailable = true;
    return true;
}

bool CHeadlessClock::LocalTime(CLocalTime& out) {
    if (!m_DateAvailable) return false;
    // Without a start date set, a fixed default start is used from the first call on.
    if (!m_StartSet) SetStartDate(CLocalTime{2024, 7, 7, 19, 30, 0});
    const int64_t seconds = m_StartSeconds + m_Now / 1000;
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    // The seconds can be negative for start years before day zero; the remainder is moved into 0
    // to 86399, so that, for example, -1 becomes the last second of the day before.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    CivilFromDays(days, out);
    out.hour = static_cast<int>(rest / 3600);
    out.minute = static_cast<int>(rest / 60 % 60);
    out.second = static_cast<int>(rest % 60);
    return true;
}

bool ParseLocalTime(const std::string& text, CLocalTime& out) {
    CLocalTime t;
    int used = 0;
    int fields = std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d%n", &t.year, &t.month, &t.day, &t.hour,
                             &t.minute, &used);
    if (fields != 5) return false;
    // %n recorded how many characters were read; seconds are optional, and anything left over
    // fails the parse.
    if (text[used] == ':') {
        int more = 0;
        if (std::sscanf(text.c_str() + used, ":%2d%n", &t.second, &more) != 1) return false;
        used += more;
    }
    if (static_cast<size_t>(used) != text.size() || !IsRealDate(t)) return false;
    out = t;
    return true;
}
