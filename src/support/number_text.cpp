/*
 * Formats doubles and floats through one template. NaN and infinities get fixed names; other
 * values take std::to_chars' shortest round-trip digits in fixed notation.
 */
#include "support/number_text.h"

#include <array>
#include <charconv>
#include <cmath>

namespace tavoline {
namespace {

template <class F>
std::string format_shortest(F value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // Fixed form of the largest double needs 309 digits before the point.
    std::array<char, 400> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                   std::chars_format::fixed);
    std::string text(buffer.data(), ec == std::errc{} ? end : buffer.data());
    // A whole value such as 3 prints as "3", so ".0" is appended to make "3.0".
    if (text.find('.') == std::string::npos) text += ".0";
    return text;
}

}  // namespace

std::string shortest_decimal(double value) {
    return format_shortest(value);
}
std::string shortest_decimal(float value) {
    return format_shortest(value);
}

}  // namespace tavoline
