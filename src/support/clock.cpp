/*
 * Supplies the current instant, taken either from the system clock or from a test-fixed value held
 * in two atomics. It also formats instants as RFC 3339 UTC text or as a shop calendar date.
 * FixedClock stores the instant before raising the flag, so a clock_now that sees the flag also
 * sees an instant.
 */
#include "support/clock.h"

#include <atomic>
#include <cstdio>

namespace tavoline {
namespace {

std::atomic<bool> g_fixed{false};
std::atomic<std::int64_t> g_fixed_nanoseconds{0};

// "YYYY-MM-DDTHH:MM:SS" of a UTC instant, and the nanoseconds within its second.
std::string whole_seconds_text(SystemTime time, std::int64_t& nanoseconds) {
    using namespace std::chrono;
    // Flooring keeps instants before the epoch in the right day and second, so the nanosecond
    // remainder is always 0 to 999999999.
    auto day = floor<days>(time);
    year_month_day date{day};
    hh_mm_ss clock{floor<seconds>(time - day)};
    nanoseconds = (time - floor<seconds>(time)).count();
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

}  // namespace

SystemTime clock_now() {
    if (g_fixed.load(std::memory_order_acquire)) {
        return SystemTime(std::chrono::nanoseconds(g_fixed_nanoseconds.load()));
    }
    return std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
}

std::string rfc3339_utc(SystemTime time) {
    std::int64_t nanoseconds = 0;
    std::string text = whole_seconds_text(time, nanoseconds);
    if (nanoseconds != 0) {
        char fraction[32];
        // The fewest digits are chosen by divisibility: 123456000 ns divides by 1000 but not by
        // 1000000, so it prints .123456.
        if (nanoseconds % 1'000'000 == 0) {
            std::snprintf(fraction, sizeof fraction, ".%03lld",
                          static_cast<long long>(nanoseconds / 1'000'000));
        } else if (nanoseconds % 1'000 == 0) {
            std::snprintf(fraction, sizeof fraction, ".%06lld",
                          static_cast<long long>(nanoseconds / 1'000));
        } else {
            std::snprintf(fraction, sizeof fraction, ".%09lld",
                          static_cast<long long>(nanoseconds));
        }
        text += fraction;
    }
    return text + "+00:00";
}

std::string rfc3339_utc_millis(SystemTime time) {
    std::int64_t nanoseconds = 0;
    std::string text = whole_seconds_text(time, nanoseconds);
    char fraction[32];
    std::snprintf(fraction, sizeof fraction, ".%03lldZ",
                  static_cast<long long>(nanoseconds / 1'000'000));
    return text + fraction;
}

std::chrono::year_month_day shop_date(SystemTime time) {
    // Adding the offset before flooring moves the day boundary: 18:30:00Z plus 5:30 is midnight of
    // the next date, while 18:29:59Z stays on the same date.
    return std::chrono::year_month_day{
        std::chrono::floor<std::chrono::days>(time + kShopUtcOffset)};
}

FixedClock::FixedClock(SystemTime at) {
    set(at);
    // The release store after set pairs with the acquire load in clock_now.
    g_fixed.store(true, std::memory_order_release);
}

FixedClock::~FixedClock() {
    // Lowering the flag sends clock_now back to the system clock; the stored instant is left as it
    // was.
    g_fixed.store(false, std::memory_order_release);
}

void FixedClock::set(SystemTime at) {
    g_fixed_nanoseconds.store(at.time_since_epoch().count());
}

void FixedClock::advance(std::chrono::nanoseconds by) {
    g_fixed_nanoseconds.fetch_add(by.count());
}

}  // namespace tavoline
