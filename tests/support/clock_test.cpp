/*
 * Tests the time helpers: full RFC 3339 text with as many fraction digits as needed, the
 * millisecond form with a trailing Z, the shop day that turns at 18:30 UTC, and `FixedClock`,
 * which holds `clock_now` at a set time while it lives.
 */
#include <gtest/gtest.h>

#include "support/clock.h"

namespace tavoline {
namespace {

using namespace std::chrono;

// Builds a UTC time from a day plus an offset since midnight.
SystemTime at(sys_days day, nanoseconds since_midnight) {
    return SystemTime(day) + since_midnight;
}

TEST(Clock, WritesTheFullRfc3339Form) {
    sys_days day = 2024y / December / 12;
    struct Case {
        nanoseconds since_midnight;
        const char* text;
    };
    // The fraction grows in groups of three digits: 500 ms gives .500, 1500 µs gives .001500 and 7
    // ns gives .000000007. A whole second prints no fraction at all.
    const Case cases[] = {
        {hours(18) + minutes(30), "2024-12-12T18:30:00+00:00"},
        {hours(18) + milliseconds(500), "2024-12-12T18:00:00.500+00:00"},
        {seconds(1) + microseconds(1500), "2024-12-12T00:00:01.001500+00:00"},
        {seconds(1) + nanoseconds(7), "2024-12-12T00:00:01.000000007+00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(rfc3339_utc(at(day, c.since_midnight)), c.text);
}

TEST(Clock, WritesTheMillisecondForm) {
    sys_days day = 2024y / March / 5;
    EXPECT_EQ(rfc3339_utc_millis(at(day, hours(7))), "2024-03-05T07:00:00.000Z");
    // 123999 µs prints as .123, so the millisecond form truncates rather than rounds.
    EXPECT_EQ(rfc3339_utc_millis(at(day, seconds(59) + microseconds(123999))),
              "2024-03-05T00:00:59.123Z");
}

TEST(Clock, TheShopDayTurnsAtHalfPastSixUtc) {
    sys_days day = 2024y / December / 31;
    // 18:29:59 UTC is still 31 December, while 18:30 is already the new day and the new year. That
    // matches an offset of +05:30.
    EXPECT_EQ(shop_date(at(day, hours(18) + minutes(29) + seconds(59))), 2024y / December / 31);
    EXPECT_EQ(shop_date(at(day, hours(18) + minutes(30))), 2025y / January / 1);
}

TEST(Clock, StandsStillWhileFixed) {
    SystemTime noon = at(2024y / June / 1, hours(12));
    {
        // While the clock is in scope, clock_now returns its time and advance moves it. Once it is
        // destroyed, clock_now returns the real time, which is later than this noon.
        FixedClock clock(noon);
        EXPECT_EQ(clock_now(), noon);
        clock.advance(seconds(1));
        EXPECT_EQ(rfc3339_utc(clock_now()), "2024-06-01T12:00:01+00:00");
    }
    EXPECT_GT(clock_now(), noon);
}

}  // namespace
}  // namespace tavoline
