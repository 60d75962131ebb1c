/*
 * Cleans up customer mobile numbers and names and draws customer codes that are not yet taken. A
 * number is reduced to its digits, a leading trunk 0 or country prefix 91 is dropped, and exactly
 * ten digits must remain. A code is "C-" followed by the first eight characters of a new UUID
 * text, checked against the customers table before it is returned.
 */
#include "records/customer_identity.h"

#include "storage/database_error.h"
#include "support/unicode_text.h"
#include "support/uuid.h"

namespace tavoline::records {

std::string strip_phone_prefix(std::string_view digits) {
    // "09876543210" (11 digits, leading 0) becomes "9876543210", and "919876543210" (12 digits)
    // also becomes "9876543210"; any other length is returned unchanged for the caller's length
    // check.
    if (digits.size() == 11 && digits.front() == '0') return std::string(digits.substr(1));
    if (digits.size() == 12 && digits.substr(0, 2) == "91") return std::string(digits.substr(2));
    return std::string(digits);
}

// "+91 (98765) 43210" keeps the digits "919876543210", loses the "91" and passes with ten digits.
Result<std::string> normalize_mobile_number(std::string_view text) {
    std::string trimmed = trim_white_space(text);
    std::string digits;
    for (std::size_t i = 0; i < trimmed.size(); ++i) {
        char c = trimmed[i];
        if (c >= '0' && c <= '9') {
            digits.push_back(c);
        } else if (c == ' ' || c == '(' || c == ')' || c == '+' || c == '-' || c == '.') {
            continue;
        } else if (c == '\xC2' && i + 1 < trimmed.size() && trimmed[i + 1] == '\xA0') {
            ++i;  // the no-break space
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
        // A failed count ends the draw at once instead of trying again.
        if (!taken) return fail(db_error_text(taken.message()));
        if (*taken == 0) return identity;
    }
    // Reached only after eight draws that all gave a code already in use.
    return fail(db_error_text("no free customer code after several draws"));
}

}  // namespace tavoline::records
