// The local date the platform gives: on the headless backend a start date plus the virtual clock, so
// that the dates a run records repeat; tovel-play's --date sets the start.
#include <gtest/gtest.h>

#include "base/System.h"
#include "support/TestPlatform.h"
#include "tools/play/Runner.h"

class LocalTimeTest : public CPlatformTest {};

TEST_F(LocalTimeTest, TheDefaultStartIsFixedAndAdvancesWithTheVirtualClock) {
    CLocalTime t;
    ASSERT_TRUE(GetLocalTime(t));
    EXPECT_EQ(t, (CLocalTime{2024, 7, 7, 19, 30, 0}));
    // The clock advances 61 whole seconds, so 19:30:00 becomes 19:31:01.
    platform.Clock().Advance(61999);  // 61.999 s: whole seconds only
    ASSERT_TRUE(GetLocalTime(t));
    EXPECT_EQ(t, (CLocalTime{2024, 7, 7, 19, 31, 1}));
}

TEST_F(LocalTimeTest, CalendarEdgesAreCrossedLikeARealClock) {
    struct Case {
        CLocalTime start;
        uint32_t ms;
        CLocalTime expected;
    };
    // 1900 is divisible by 100 but not by 400, so its February has 28 days, while 2000 is
    // divisible by 400. 86400000 ms is one day, and the 0 ms case returns the start as it was set.
    const Case cases[] = {
        {{2023, 12, 31, 23, 59, 0}, 60000, {2024, 1, 1, 0, 0, 0}},     // new year
        {{2024, 2, 28, 23, 0, 0}, 3600000, {2024, 2, 29, 0, 0, 0}},    // a leap day
        {{2023, 2, 28, 23, 0, 0}, 3600000, {2023, 3, 1, 0, 0, 0}},     // no leap day
        {{1900, 2, 28, 12, 0, 0}, 86400000, {1900, 3, 1, 12, 0, 0}},   // century, no leap day
        {{2000, 2, 28, 12, 0, 0}, 86400000, {2000, 2, 29, 12, 0, 0}},  // 400 years, leap day
        {{2024, 3, 5, 9, 4, 0}, 0, {2024, 3, 5, 9, 4, 0}},
    };
    for (const Case& c : cases) {
        // Setting the clock back to 0 keeps the previous case's advance out of this case's date.
        platform.Clock().Set(0);
        ASSERT_TRUE(platform.Clock().SetStartDate(c.start));
        platform.Clock().Advance(c.ms);
        CLocalTime t;
        ASSERT_TRUE(GetLocalTime(t));
        EXPECT_EQ(t, c.expected) << c.start.year << "-" << c.start.month << "-" << c.start.day;
    }
}

TEST_F(LocalTimeTest, ImpossibleStartDatesAreRefusedAndAnUnavailableDateIsReported) {
    // These are February 29 of a non-leap year, month 13, April 31, hour 24, minute 60 and year 0.
    const CLocalTime bad[] = {{2023, 2, 29, 0, 0, 0}, {2024, 13, 1, 0, 0, 0}, {2024, 4, 31, 0, 0, 0},
                              {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0}, {0, 1, 1, 0, 0, 0}};
    for (const CLocalTime& b : bad) EXPECT_FALSE(platform.Clock().SetStartDate(b));
    CLocalTime t;
    ASSERT_TRUE(GetLocalTime(t));
    // The year is still the default 2024, so a refused start date leaves the old one in place.
    EXPECT_EQ(t.year, 2024);  // unchanged by the refusals
    platform.Clock().SetDateUnavailable();
    // With the date marked unavailable, GetLocalTime reports failure rather than giving a date.
    EXPECT_FALSE(GetLocalTime(t));
}

TEST(PlayDateOption, ParsesRealDatesAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool ok;
        CLocalTime expected;
    };
    // Accepted forms are a date plus hours and minutes, with optional seconds that default to 0. A
    // date alone, stray characters, a trailing space, an impossible day and empty text are
    // refused.
    const Case cases[] = {
        {"2025-12-31 23:59", true, {2025, 12, 31, 23, 59, 0}},
        {"2025-03-05 09:04:30", true, {2025, 3, 5, 9, 4, 30}},
        {"2025-02-29 10:00", false, {}},
        {"2025-03-05", false, {}},
        {"2025-03-05 9:4x", false, {}},
        {"2025-03-05 09:04 ", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        CLocalTime t;
        EXPECT_EQ(ParseLocalTime(c.text, t), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(t, c.expected) << c.text;
        }
        CPlayOptions options;
        std::string error;
        // The --date option must accept or refuse the same text, and a refusal's message must name
        // the option.
        EXPECT_EQ(ParsePlayOptions({"--date", c.text}, options, error), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_NE(error.find("--date"), std::string::npos) << error;
        }
    }
}
