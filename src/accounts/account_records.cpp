/*
 * Converts a staff account between a database row and the interface's JSON object of id, fullName,
 * role and active.
 */
#include "accounts/account_records.h"

#include "storage/database_error.h"
#include "wire/reply_encoder.h"
#include "wire/row_fields.h"

namespace tavoline {

void write_json(wire::JsonWriter& out, const CounterAccount& account) {
    out.begin_object();
    out.key("id").value(account.id);
    out.key("fullName").value(account.full_name);
    out.key("role").value(role_name(account.role));
    out.key("active").value(account.active);
    out.end_object();
}

Result<CounterAccount> decode_account_row(const storage::Row& row) {
    CounterAccount account;
    // Each column read is chained on RowFields and status() gives the outcome. The role goes
    // through read_role_column rather than a plain text read.
    auto read = wire::RowFields(row)
                    .text("id", account.id)
                    .text("full_name", account.full_name)
                    .reading(read_role_column(row), account.role)
                    .flag("active", account.active)
                    .status();
    if (!read) return std::move(read).failure();
    return account;
}

}  // namespace tavoline
