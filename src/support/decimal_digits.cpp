#include "support/decimal_digits.h"

#include <array>

namespace tavoline {

std::optional<int> decimal_digit_value(char32_t c) {
    // The first code point of each block of ten; the value is the distance from it.
    static constexpr std::array<char32_t, 13> kZeros = {
        0x0030, 0x0660, 0x06F0, 0x0966, 0x09E6, 0x0A66, 0x0AE6,
        0x0B66, 0x0BE6, 0x0C66, 0x0CE6, 0x0D66, 0xFF10,
    };
    for (char32_t zero : kZeros) {
        if (c >= zero && c <= zero + 9) return static_cast<int>(c - zero);
    }
    return std::nullopt;
}

}  // namespace tavoline
