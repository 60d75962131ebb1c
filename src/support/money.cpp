/*
 * Converts rupee doubles to integer paise, checks or saturates 64-bit arithmetic with the
 * compiler's overflow builtins, and formats paise as the shop's rupee text.
 */
#include "support/money.h"

#include <cmath>
#include <limits>

namespace tavoline {

std::int64_t paise_from_rupees(double rupees) {
    // Rounding works on the binary product: 1.005 rupees times 100 comes out a little under 100.5,
    // so it gives 100 paise.
    double paise = std::round(rupees * 100.0);
    if (std::isnan(paise)) return 0;
    // 2^63 is exactly representable; every double below it converts without overflow.
    constexpr double kLimit = 9223372036854775808.0;
    // Infinities fall into these two tests; -2^63 itself lies in range and converts exactly.
    if (paise >= kLimit) return std::numeric_limits<std::int64_t>::max();
    if (paise < -kLimit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(paise);
}

std::optional<std::int64_t> checked_add(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return std::nullopt;
    return sum;
}

std::optional<std::int64_t> checked_sub(std::int64_t a, std::int64_t b) {
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference)) return std::nullopt;
    return difference;
}

std::optional<std::int64_t> checked_mul(std::int64_t a, std::int64_t b) {
    std::int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) return std::nullopt;
    return product;
}

std::string format_rupees(std::int64_t paise) {
    // Through the unsigned magnitude, so the most negative amount has one too.
    std::uint64_t magnitude =
        paise < 0 ? 0 - static_cast<std::uint64_t>(paise) : static_cast<std::uint64_t>(paise);
    std::uint64_t fraction = magnitude % 100;
    // The added zero pads single-digit paise: 5 formats as ₹0.05.
    return std::string(paise < 0 ? "-" : "") + "₹" + std::to_string(magnitude / 100) + "." +
           (fraction < 10 ? "0" : "") + std::to_string(fraction);
}

std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
    if (auto sum = checked_add(a, b)) return *sum;
    // A sum overflows only when both operands share a sign, so the sign of b tells which end was
    // passed.
    return b > 0 ? std::numeric_limits<std::int64_t>::max()
                 : std::numeric_limits<std::int64_t>::min();
}

std::int64_t saturating_sub(std::int64_t a, std::int64_t b) {
    if (auto difference = checked_sub(a, b)) return *difference;
    // A difference overflows only when b's sign is opposite to a's; a negative b means the result
    // passed the top.
    return b < 0 ? std::numeric_limits<std::int64_t>::max()
                 : std::numeric_limits<std::int64_t>::min();
}

}  // namespace tavoline
