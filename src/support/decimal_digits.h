#pragma once
// Decimal digits as people type them at the counter: in ASCII and in the digit blocks of the
// Indian and Arabic scripts and fullwidth forms that phone keyboards produce.

#include <optional>
#include <string>
#include <string_view>

namespace tavoline {

// 0 to 9 for a decimal digit of ASCII, Arabic-Indic, Extended Arabic-Indic, Devanagari, Bengali,
// Gurmukhi, Gujarati, Oriya, Tamil, Telugu, Kannada, Malayalam or fullwidth forms; none otherwise.
std::optional<int> decimal_digit_value(char32_t c);

}  // namespace tavoline

namespace tavoline {

// The decimal digits of the text, of any script `decimal_digit_value` knows, as ASCII digits in
// order; every other character is dropped.
std::string extract_ascii_digits(std::string_view text);

// The same digits when every character of the text is a decimal digit (the empty text gives the
// empty text); none as soon as one is not.
std::optional<std::string> convert_digits_to_ascii(std::string_view text);

}  // namespace tavoline
