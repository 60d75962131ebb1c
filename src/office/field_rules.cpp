/*
 * Checks and normalises back-office form input. Texts are trimmed and limited by code points.
 * Reasons are held to 3 to 200 code points without control characters. Dates must be written
 * exactly as YYYY-MM-DD between 2000 and 2100, and page windows have bounds. format_date_ymd
 * writes dates back in the same fixed, zero-padded form, so their text order matches their date
 * order.
 */
#include "office/field_rules.h"

#include "wire/text_fields.h"

#include <cstdio>

#include "support/clock.h"
#include "support/unicode_text.h"

namespace tavoline {
namespace {

// Control characters other than the line feed: C0 and DEL through the C1 block (U+0080 to U+009F
// arrive as 0xC2 0x80 to 0xC2 0x9F).
bool has_refused_character(std::string_view text) {
    // Bytes are scanned, so a tab or carriage return is refused too. Other multibyte UTF-8 text
    // passes, except the two-byte forms of the C1 block.
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if ((byte < 0x20 && byte != '\n') || byte == 0x7F) return true;
        if (byte == 0xC2 && i + 1 < text.size()) {
            auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) return true;
        }
    }
    return false;
}

// There is no bounds check here; parse_office_date calls it only after the length is known to be
// 10.
bool two_digits(std::string_view text, std::size_t at) {
    return text[at] >= '0' && text[at] <= '9' && text[at + 1] >= '0' && text[at + 1] <= '9';
}

// Assumes every byte in the range is a digit, which two_digits has already confirmed.
int digits_value(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

}  // namespace

Result<std::string> required_text_field(std::string_view text, std::string_view label,
                                        std::size_t maximum) {
    return wire::required_text_field(text, label, maximum);
}

Result<std::optional<std::string>> optional_text_field(const std::optional<std::string>& text,
                                                       std::string_view label,
                                                       std::size_t maximum) {
    if (!text || trim_white_space(*text).empty()) return std::optional<std::string>();
    auto checked = required_text_field(*text, label, maximum);
    if (!checked) return std::move(checked).failure();
    return std::optional<std::string>(std::move(*checked));
}

Result<std::string> check_reason(std::string_view text) {
    std::string trimmed = trim_white_space(text);
    // Length is counted in code points, not bytes. "ok" fails at 2, while 200 multibyte characters
    // pass. Every cause of failure gives the same text.
    std::size_t length = code_point_count(trimmed);
    if (length < 3 || length > 200 || has_refused_character(trimmed)) {
        return fail(std::string(kReasonRuleText));
    }
    return trimmed;
}

Result<std::chrono::year_month_day> parse_office_date(std::string_view text,
                                                      std::string_view label) {
    std::string trimmed = trim_white_space(text);
    auto malformed = [&] { return fail(std::string(label) + " must be a date like 2026-01-31."); };
    if (trimmed.size() != 10 || trimmed[4] != '-' || trimmed[7] != '-') return malformed();
    // Offsets 0 and 2 check the four year digits as two pairs; 5 and 8 check the month and day.
    for (std::size_t i : {0u, 2u, 5u, 8u}) {
        if (!two_digits(trimmed, i)) return malformed();
    }
    std::chrono::year_month_day date{
        std::chrono::year{digits_value(trimmed, 0, 4)},
        std::chrono::month{static_cast<unsigned>(digits_value(trimmed, 5, 2))},
        std::chrono::day{static_cast<unsigned>(digits_value(trimmed, 8, 2))}};
    // The digit checks alone let "2026-02-30" through; ok() refuses it with the same malformed
    // message.
    if (!date.ok()) return malformed();
    using namespace std::chrono;
    if (date < year{2000} / January / 1 || date > year{2100} / December / 31) {
        return fail(std::string(label) + " is outside the supported range.");
    }
    return date;
}

std::chrono::year_month_day office_today() {
    return shop_date(clock_now());
}

std::string format_date_ymd(std::chrono::year_month_day date) {
    // A four-digit year and two-digit month and day fit easily within 16 bytes with the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

Status check_page_range(std::uint32_t offset, std::uint32_t limit, std::uint32_t maximum) {
    // Offset 0 with limit 0 is refused, as is any limit above the caller's maximum.
    if (offset > 100000 || limit < 1 || limit > maximum) {
        return fail(std::string(kPageOutOfRangeText));
    }
    return done();
}

}  // namespace tavoline
