/*
 * Turns typed phone numbers into ten ASCII digits, builds name keys for comparing customers, and
 * draws new customer identifiers. normalize_mobile_number trims the text and reads it code point
 * by code point. It maps digits, skips separators and refuses anything else, then strips a country
 * or trunk prefix and insists on exactly ten digits. draw_customer_identity keeps drawing UUIDs
 * until the derived code is free on the caller's connection, giving up after eight tries.
 */
#include "orders/customer_identity.h"

#include <unicode/utf8.h>

#include <cstdint>

#include "storage/database_error.h"
#include "support/decimal_digits.h"
#include "support/unicode_text.h"
#include "support/uuid.h"

namespace tavoline::orders {

std::string strip_phone_prefix(std::string_view digits) {
    // For example, "09876543210" and "919876543210" both become "9876543210"; "0919876543210" has
    // 13 digits, stays unchanged and later fails the length check.
    if (digits.size() == 11 && digits.front() == '0') return std::string(digits.substr(1));
    if (digits.size() == 12 && digits.substr(0, 2) == "91") return std::string(digits.substr(2));
    return std::string(digits);
}

Result<std::string> normalize_mobile_number(std::string_view text) {
    std::string trimmed = trim_white_space(text);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(trimmed.data());
    auto length = static_cast<std::int32_t>(trimmed.size());
    std::string digits;
    for (std::int32_t i = 0; i < length;) {
        UChar32 c;
        // U8_NEXT advances i past one code point and sets c negative on an ill-formed sequence. A
        // negative c is neither a digit nor a separator, so it is refused.
        U8_NEXT(bytes, i, length, c);
        // Phone keyboards type the digits of the shop's scripts; they count as the ASCII ones.
        if (auto value = c < 0 ? std::nullopt : decimal_digit_value(static_cast<char32_t>(c))) {
            digits.push_back(static_cast<char>('0' + *value));
        } else if (c == U' ' || c == U'(' || c == U')' || c == U'+' || c == U'-' || c == U'.' ||
                   c == 0x00A0) {
            // "+" and the other separators are skipped wherever they appear, so "+91 98765-43210"
            // collects "919876543210" and is then stripped to ten digits.
            continue;
        } else {
            return fail(std::string(kPhoneCharactersText));
        }
    }
    digits = strip_phone_prefix(digits);
    if (digits.size() != 10) return fail(std::string(kPhoneLengthText));
    return digits;
}

std::string customer_name_key(std::string_view name) {
    return lower_case(collapse_white_space(name));
}

Result<CustomerIdentity> draw_customer_identity(storage::Connection& connection) {
    // Eight hex digits clash once in about four billion draws; a handful of tries is plenty.
    constexpr int kTries = 8;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        CustomerIdentity identity;
        identity.id = new_uuid_text();
        identity.code = "C-" + identity.id.substr(0, 8);
        auto taken = connection.query_integer(
            "SELECT COUNT(*) FROM customers WHERE customer_code=?", {identity.code});
        // A database failure ends the draw at once; only a taken code leads to another try.
        if (!taken) return fail(db_error_text(taken.message()));
        if (*taken == 0) return identity;
    }
    return fail(db_error_text("no free customer code after several draws"));
}

}  // namespace tavoline::orders
