/*
 * Turns values already taken out of a result row, where an absent optional is SQL NULL, into what
 * record fields hold. Most rules fall back to empty text, zero or false; unsigned_column instead
 * gives none for a value out of range, and row_object_value gives null.
 */
#include "wire/column_rules.h"

#include <limits>

#include "storage/database_error.h"
#include "support/money.h"
#include "support/utf8.h"

namespace tavoline::wire {

Failure database_error(std::string_view description) {
    return fail(db_error_text(description));
}

std::string text_or_empty(std::optional<std::string> value) {
    return value ? std::move(*value) : std::string();
}

double number_or_zero(std::optional<double> value) {
    return value.value_or(0.0);
}

std::int64_t paise_from_rupee_column(std::optional<double> rupees) {
    return paise_from_rupees(number_or_zero(rupees));
}

std::optional<std::uint32_t> unsigned_column(std::optional<std::int64_t> value) {
    std::int64_t n = value.value_or(0);
    // NULL becomes 0 before the range check, so it passes as 0; -1 or 4294967296 give none.
    if (n < 0 || n > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return static_cast<std::uint32_t>(n);
}

bool flag_column(std::optional<std::int64_t> value) {
    // An empty optional never equals 1, so NULL is false without a separate test.
    return value == 1;
}

std::uint32_t piece_count_or_zero(std::int64_t pieces) {
    // A refused count, such as -3, becomes 0 here instead of failing.
    return unsigned_column(pieces).value_or(0);
}

bool declared_type_is_text(std::string_view declared_type) {
    // SQLite's own rule for text affinity: the type name contains TEXT, CHAR or CLOB, in any
    // letter case (so VARCHAR(40) and NCHAR count too).
    std::string upper(declared_type);
    for (char& c : upper) {
        // Only ASCII a to z are raised and other bytes stay as they are, so "nvarchar(40)" becomes
        // "NVARCHAR(40)" and matches CHAR.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    return upper.find("TEXT") != std::string::npos || upper.find("CHAR") != std::string::npos ||
           upper.find("CLOB") != std::string::npos;
}

Json row_object_value(std::string_view declared_type, const std::optional<std::string>& text,
                      std::optional<std::int64_t> integer) {
    if (declared_type_is_text(declared_type)) {
        // Text that is not valid UTF-8 becomes null instead of a string.
        return text && is_valid_utf8(*text) ? Json(*text) : Json(nullptr);
    }
    return integer ? Json(*integer) : Json(nullptr);
}

}  // namespace tavoline::wire
