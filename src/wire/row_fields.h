#pragma once
// Reads the columns of one row into a record's fields, in order. The first column that cannot be
// read is remembered and the later ones are skipped, so a decoder states its columns once and
// fails the whole row with the database error text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "storage/database_error.h"
#include "storage/sqlite_connection.h"
#include "support/result.h"

namespace tavoline::wire {

class RowFields {
  public:
    explicit RowFields(const storage::Row& row) : row_(row) {}

    RowFields& text(std::string_view column, std::string& field) {
        return take(row_.text(column), field);
    }
    RowFields& optional_text(std::string_view column, std::optional<std::string>& field) {
        return take(row_.optional_text(column), field);
    }
    RowFields& integer(std::string_view column, std::int64_t& field) {
        return take(row_.integer(column), field);
    }
    // An INTEGER; NULL reads as absent.
    RowFields& optional_integer(std::string_view column, std::optional<std::int64_t>& field) {
        return take(row_.optional_integer(column), field);
    }
    // A REAL value as it is; NULL reads 0; any other storage class fails.
    RowFields& number(std::string_view column, double& field) {
        return take(row_.number(column), field);
    }
    // An INTEGER from 0 to 4294967295; NULL reads 0.
    RowFields& unsigned32(std::string_view column, std::uint32_t& field) {
        return take(row_.unsigned_integer(column), field);
    }
    // An INTEGER that is true exactly when it holds 1.
    RowFields& flag(std::string_view column, bool& field) {
        auto value = row_.integer(column);
        if (!value) return take(Result<bool>(std::move(value).failure()), field);
        return take(Result<bool>(*value == 1), field);
    }

    // A column read by a reader of its own (a role's name): its failure counts like the others'.
    template <class T>
    RowFields& reading(Result<T> read, T& field) {
        return take(std::move(read), field);
    }

    // "Local counter database error: {}" for the first column that failed.
    Status status() const {
        if (failure_) return fail(db_error_text(*failure_));
        return done();
    }

  private:
    template <class T>
    RowFields& take(Result<T> reading, T& field) {
        if (failure_) return *this;
        if (reading) {
            field = std::move(*reading);
        } else {
            failure_ = reading.message();
        }
        return *this;
    }

    const storage::Row& row_;
    std::optional<std::string> failure_;
};

}  // namespace tavoline::wire
