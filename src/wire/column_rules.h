#pragma once
// How the record rows read their columns, as rules over values already taken out of a result
// row (an absent optional is SQL NULL). The row decoders apply them column by column; a rule
// that refuses a value gives none, and the decoder then fails the whole list with the database
// error text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "support/result.h"
#include "wire/json_value.h"

namespace tavoline::wire {

// "Local counter database error: {}", how a row that cannot be read fails its whole list.
Failure database_error(std::string_view description);

// Text columns of the order records read NULL as the empty text, never as a failure.
std::string text_or_empty(std::optional<std::string> value);

// Number and integer columns read NULL as 0.
double number_or_zero(std::optional<double> value);

// An older REAL rupee column in paise: NULL is 0, then times 100, halves away from zero,
// saturating at the ends of the 64-bit range.
std::int64_t paise_from_rupee_column(std::optional<double> rupees);

// Unsigned 32-bit columns: NULL is 0; a value outside 0 to 4294967295 is refused (none).
std::optional<std::uint32_t> unsigned_column(std::optional<std::int64_t> value);

// Flags are true exactly when the column holds 1 (0, 2 and -1 are all false; NULL too).
bool flag_column(std::optional<std::int64_t> value);

// The piece count of a customer's recent order never fails: out of range gives 0.
std::uint32_t piece_count_or_zero(std::int64_t pieces);

// Row objects: a column whose declared type names TEXT, CHAR or CLOB (TEXT, VARCHAR, ...) becomes
// a string, every other declared type (or none) an integer.
bool declared_type_is_text(std::string_view declared_type);

// One member value of a row object. `text` is the value read as text (none when NULL or when
// it cannot be read as text), `integer` the value read as an integer (none likewise); a value
// that does not suit its column becomes null rather than failing the command.
Json row_object_value(std::string_view declared_type, const std::optional<std::string>& text,
                      std::optional<std::int64_t> integer);

}  // namespace tavoline::wire
