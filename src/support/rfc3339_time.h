#pragma once
// Reading back the RFC 3339 times the program stores ("2026-01-08T11:30:00.000Z",
// "2024-12-12T18:30:00+00:00"): a date, "T" (or "t" or a blank), a time with an optional fraction,
// and "Z" or an offset.

#include <cstdint>
#include <optional>
#include <string_view>

#include "support/clock.h"
#include "support/result.h"

namespace tavoline {

// Refusals: "premature end of input", "input contains invalid characters", "input is out of
// range", "trailing input".
Result<SystemTime> parse_rfc3339(std::string_view text);

// A stored time in whole seconds since 1970 (the fraction dropped): RFC 3339 with any offset, or
// "%Y-%m-%d %H:%M:%S" read as UTC; none for any other text.
std::optional<std::int64_t> parse_stored_timestamp(std::string_view text);

}  // namespace tavoline
