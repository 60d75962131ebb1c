/*
 * Maps decimal digits of several scripts to their values through a table holding each block's
 * zero. It walks UTF-8 text with ICU's U8_NEXT, either to collect every digit or to convert a text
 * made only of digits.
 */
#include "support/decimal_digits.h"

#include <unicode/utf8.h>

#include <array>
#include <cstdint>

namespace tavoline {

std::optional<int> decimal_digit_value(char32_t c) {
    // The first code point of each block of ten; the value is the distance from it.
    static constexpr std::array<char32_t, 13> kZeros = {
        0x0030, 0x0660, 0x06F0, 0x0966, 0x09E6, 0x0A66, 0x0AE6,
        0x0B66, 0x0BE6, 0x0C66, 0x0CE6, 0x0D66, 0xFF10,
    };
    for (char32_t zero : kZeros) {
        // Each block holds its ten digits in order, so the distance from its zero is the value.
        if (c >= zero && c <= zero + 9) return static_cast<int>(c - zero);
    }
    return std::nullopt;
}

}  // namespace tavoline

namespace tavoline {

std::string extract_ascii_digits(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    auto length = static_cast<std::int32_t>(text.size());
    std::string digits;
    for (std::int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        // U8_NEXT moves past an ill-formed sequence and reports a negative code point, which is
        // skipped here like any non-digit; "12-34" gives "1234".
        if (c < 0) continue;
        if (auto value = decimal_digit_value(static_cast<char32_t>(c))) {
            digits += static_cast<char>('0' + *value);
        }
    }
    return digits;
}

std::optional<std::string> convert_digits_to_ascii(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    auto length = static_cast<std::int32_t>(text.size());
    std::string digits;
    for (std::int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        // An ill-formed sequence fails the whole text just as a non-digit does, so "12-34" gives
        // none.
        auto value = c < 0 ? std::nullopt : decimal_digit_value(static_cast<char32_t>(c));
        if (!value) return std::nullopt;
        digits += static_cast<char>('0' + *value);
    }
    return digits;
}

}  // namespace tavoline
