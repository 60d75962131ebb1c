#pragma once
// What makes two customers the same customer, shared by the counter's order save and the back
// office: the ten-digit mobile number, the name key, and the customer's identifier and code.

#include <cstddef>
#include <string>
#include <string_view>

#include "storage/sqlite_connection.h"
#include "support/result.h"

namespace tavoline::orders {

inline constexpr std::string_view kPhoneCharactersText =
    "The phone number may only contain digits, spaces and a leading +91.";
inline constexpr std::string_view kPhoneLengthText = "Enter a 10-digit mobile number.";
// A customer's name, trimmed, in Unicode scalar values: the same bound in the directory and on an
// order, which adds its customer to the directory.
inline constexpr std::size_t kMaxCustomerNameChars = 100;
inline constexpr std::string_view kCustomerNameLengthText =
    "Customer name must be 100 characters or fewer.";

// Drops a leading "0" from 11 digits or a leading "91" from 12; any other text is unchanged.
std::string strip_phone_prefix(std::string_view digits);

// Exactly ten ASCII digits from a typed number: decimal digits of any script that
// decimal_digit_value knows become ASCII digits; space, "(", ")", "+", "-", "." and the no-break
// space are skipped; anything else is refused.
Result<std::string> normalize_mobile_number(std::string_view text);

// Two names belong to one customer when their keys are equal: words joined by single spaces,
// lower-cased.
std::string customer_name_key(std::string_view name);

struct CustomerIdentity {
    std::string id;
    std::string code;  // "C-" and the first eight characters of `id`
};

// A new identifier whose code no stored customer has, drawn again (a few times) on the rare
// clash of the eight-character prefix, read on the caller's write connection.
Result<CustomerIdentity> draw_customer_identity(storage::Connection& connection);

}  // namespace tavoline::orders
