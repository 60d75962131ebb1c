#pragma once
// Money is integer paise everywhere but in the older REAL rupee columns. These helpers turn such a
// rupee value into paise and keep sums and differences from overflowing silently.

#include <cstdint>
#include <optional>
#include <string>

namespace tavoline {

// Rupees times 100, rounded to the nearest paisa with halves away from zero. A NaN gives 0 and
// values beyond the 64-bit range stop at its ends, so a damaged row never wraps around.
std::int64_t paise_from_rupees(double rupees);

// None when the exact result does not fit in 64 bits.
std::optional<std::int64_t> checked_add(std::int64_t a, std::int64_t b);
std::optional<std::int64_t> checked_sub(std::int64_t a, std::int64_t b);
std::optional<std::int64_t> checked_mul(std::int64_t a, std::int64_t b);

// Report totals: a result past the 64-bit range stops at its nearer end instead of wrapping.
std::int64_t saturating_add(std::int64_t a, std::int64_t b);
std::int64_t saturating_sub(std::int64_t a, std::int64_t b);

// The money text of the shop: "-" when negative, "₹", whole rupees without grouping, ".", two
// digits of paise (12345 is ₹123.45, -250 is -₹2.50).
std::string format_rupees(std::int64_t paise);

}  // namespace tavoline
