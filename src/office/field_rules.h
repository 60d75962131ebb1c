#pragma once
// The rules every back-office form field is held to, so that each field is trimmed, limited and
// refused in the same words: texts, reasons, shop dates and page windows.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "support/result.h"

namespace tavoline {

inline constexpr std::string_view kReasonRuleText = "Give a reason of 3 to 200 characters.";
inline constexpr std::string_view kPageOutOfRangeText = "The requested page is out of range.";

// Trimmed; refused when empty ("{label} is required."), longer than `maximum` code points
// ("{label} must be {maximum} characters or fewer.") or holding a control character other than
// the line feed ("{label} contains characters that are not allowed."), in that order.
Result<std::string> required_text_field(std::string_view text, std::string_view label,
                                        std::size_t maximum);

// Absent, or blank after trimming, is none; anything else as `required_text_field`.
Result<std::optional<std::string>> optional_text_field(const std::optional<std::string>& text,
                                                       std::string_view label, std::size_t maximum);

// The trimmed reason of a deletion or stock change: 3 to 200 code points, no control characters
// other than the line feed.
Result<std::string> check_reason(std::string_view text);

// A real calendar date written exactly YYYY-MM-DD (after trimming), from 2000-01-01 to 2100-12-31.
Result<std::chrono::year_month_day> parse_office_date(std::string_view text,
                                                      std::string_view label);

// Today's date in the shop's calendar (UTC+05:30), from the one clock.
std::chrono::year_month_day office_today();

std::string format_date_ymd(std::chrono::year_month_day date);

// Offset at most 100000, limit from 1 to `maximum`.
Status check_page_range(std::uint32_t offset, std::uint32_t limit, std::uint32_t maximum);

}  // namespace tavoline
