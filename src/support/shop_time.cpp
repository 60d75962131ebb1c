/*
 * Turns a given instant into the shop's calendar texts: a day key, a promised ready time and a
 * bill timestamp, all through the shop's fixed offset from UTC.
 */
#include "support/shop_time.h"

#include <array>
#include <cstdio>

namespace tavoline {

std::string shop_day_key(SystemTime instant) {
    auto date = shop_date(instant);
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::string promised_ready_time(SystemTime instant) {
    using namespace std::chrono;
    // The ready day counts from the shop date, not the UTC date: 20:00 UTC on the 8th is already
    // the 9th at the shop, so the promise falls on the 11th at 11:30 UTC.
    sys_days ready_day = sys_days(shop_date(instant)) + days(2);
    return rfc3339_utc_millis(SystemTime(ready_day + hours(11) + minutes(30)));
}

std::string format_bill_time(SystemTime instant) {
    using namespace std::chrono;
    static constexpr std::array<const char*, 12> kMonths = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    auto local = instant + kShopUtcOffset;
    auto day = floor<days>(local);
    year_month_day date{day};
    hh_mm_ss clock{floor<minutes>(local - day)};
    int hour = static_cast<int>(clock.hours().count());
    // Midnight and noon both print as 12: hour 0 gives "12 AM" and hour 13 gives "01 PM".
    int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    char text[40];
    std::snprintf(text, sizeof text, "%02u %s %04d %02d:%02d %s", static_cast<unsigned>(date.day()),
                  kMonths[static_cast<unsigned>(date.month()) - 1], static_cast<int>(date.year()),
                  hour12, static_cast<int>(clock.minutes().count()), hour < 12 ? "AM" : "PM");
    return text;
}

}  // namespace tavoline
