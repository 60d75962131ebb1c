/*
 * Reads single JSON values, checking the kind first. A wrong kind gives an "invalid type" failure,
 * and a number of the right kind but out of range gives "invalid value". The integer readers
 * accept both the parser's unsigned and signed integer forms. read_text_list reuses read_list with
 * read_text.
 */
#include "wire/value_readers.h"

#include <limits>

namespace tavoline::wire {

// The text is "invalid type: ", then describe_found's wording of the value, then ", expected " and
// the expectation.
Failure invalid_type(const Json& found, std::string_view expected) {
    return fail("invalid type: " + describe_found(found) + ", expected " + std::string(expected));
}

Failure invalid_value(const Json& found, std::string_view expected) {
    return fail("invalid value: " + describe_found(found) + ", expected " + std::string(expected));
}

Result<std::string> read_text(const Json& value) {
    if (!value.is_string()) return invalid_type(value, "a string");
    return value.get_ref<const Json::string_t&>();
}

Result<bool> read_bool(const Json& value) {
    if (!value.is_boolean()) return invalid_type(value, "a boolean");
    return value.get_ref<const Json::boolean_t&>();
}

Result<std::uint32_t> read_u32(const Json& value) {
    // An unsigned form may exceed 32 bits: 4294967295 passes, while 4294967296 fails as a value,
    // not a type.
    if (value.is_number_unsigned()) {
        auto n = value.get_ref<const Json::number_unsigned_t&>();
        if (n > std::numeric_limits<std::uint32_t>::max()) return invalid_value(value, kU32Name);
        return static_cast<std::uint32_t>(n);
    }
    if (value.is_number_integer()) {
        // The parser keeps "-0" as the integer zero.
        auto n = value.get_ref<const Json::number_integer_t&>();
        // A negative number such as -1 is a value failure, so the message still names u32 as the
        // expectation.
        if (n < 0) return invalid_value(value, kU32Name);
        if (n > static_cast<std::int64_t>(std::numeric_limits<std::uint32_t>::max())) {
            return invalid_value(value, kU32Name);
        }
        return static_cast<std::uint32_t>(n);
    }
    return invalid_type(value, kU32Name);
}

Result<std::int64_t> read_i64(const Json& value) {
    if (value.is_number_unsigned()) {
        auto n = value.get_ref<const Json::number_unsigned_t&>();
        // Only numbers above the int64 maximum arrive unsigned without fitting, so they fail;
        // anything below converts exactly.
        if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return invalid_value(value, kI64Name);
        }
        return static_cast<std::int64_t>(n);
    }
    // The signed form already is int64, so no range check is needed.
    if (value.is_number_integer()) return value.get_ref<const Json::number_integer_t&>();
    return invalid_type(value, kI64Name);
}

Result<double> read_f64(const Json& value) {
    // Floats are taken only here: read_u32 and read_i64 check integer forms only, so 2.0 is a type
    // failure for them.
    if (value.is_number_float()) return value.get_ref<const Json::number_float_t&>();
    if (value.is_number_unsigned()) {
        // Both integer forms widen to double, which rounds above 2^53.
        return static_cast<double>(value.get_ref<const Json::number_unsigned_t&>());
    }
    if (value.is_number_integer()) {
        return static_cast<double>(value.get_ref<const Json::number_integer_t&>());
    }
    return invalid_type(value, kF64Name);
}

Result<std::vector<std::string>> read_text_list(const Json& value) {
    // The first non-string element ends the read with its own failure, and a non-array fails with
    // "a sequence".
    return read_list(value, read_text);
}

}  // namespace tavoline::wire
