#pragma once
// The one clock of the program. Every "now" goes through `clock_now`, so a test can stand the
// whole core at a chosen instant (18:29:59Z and 18:30:00Z sit on either side of a shop day).

#include <chrono>
#include <cstdint>
#include <string>

namespace tavoline {

using SystemTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::nanoseconds>;

// The shop keeps India Standard Time, a fixed UTC+05:30. The number is a macro as well, because
// the build writes it into the migration steps' SQL, whose kept day figures count shop days.
#define TAVOLINE_SHOP_UTC_OFFSET_SECONDS 19800
inline constexpr std::chrono::seconds kShopUtcOffset{TAVOLINE_SHOP_UTC_OFFSET_SECONDS};

SystemTime clock_now();

// The full stored form: seconds always, "+00:00", and a fraction only when it is not zero, in the
// fewest of 3, 6 or 9 digits that hold it exactly ("2024-12-12T18:30:00.5+00:00" is never written;
// that instant reads "2024-12-12T18:30:00.500+00:00").
std::string rfc3339_utc(SystemTime time);

// The millisecond form: exactly three fraction digits and "Z".
std::string rfc3339_utc_millis(SystemTime time);

// The calendar date at the shop at that instant.
std::chrono::year_month_day shop_date(SystemTime time);

// Stands the clock at a fixed instant until destroyed. One at a time; meant for tests.
class FixedClock {
  public:
    explicit FixedClock(SystemTime at);
    ~FixedClock();
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

    void set(SystemTime at);
    void advance(std::chrono::nanoseconds by);
};

}  // namespace tavoline
