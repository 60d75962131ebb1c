#pragma once
// The shop's own day and clock texts. The shop keeps UTC+05:30 all year, so its day changes at
// 18:30 UTC; the callers pass the instant in, none of these reads the clock.

#include <string>

#include "support/clock.h"

namespace tavoline {

// "%Y%m%d" of the shop date: the daily bill counter's key and the first eight digits of a bill
// number.
std::string shop_day_key(SystemTime instant);

// 17:00 shop time (11:30 UTC) on the second shop day after the instant, as RFC 3339 with three
// fraction digits and "Z".
std::string promised_ready_time(SystemTime instant);

// "%d %b %Y %I:%M %p" in shop time with English month names, as bills print times:
// "05 Jan 2026 03:07 PM".
std::string format_bill_time(SystemTime instant);

}  // namespace tavoline
