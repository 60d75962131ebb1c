#include "accounts/account_records.h"

#include "storage/database_error.h"
#include "wire/reply_encoder.h"

namespace tavoline {

void write_json(records::JsonWriter& out, const CounterAccount& account) {
    out.begin_object();
    out.key("id").value(account.id);
    out.key("fullName").value(account.full_name);
    out.key("role").value(role_name(account.role));
    out.key("active").value(account.active);
    out.end_object();
}

Result<CounterAccount> decode_account_row(const storage::Row& row) {
    CounterAccount account;
    auto id = row.text("id");
    if (!id) return fail(db_error_text(id.message()));
    auto full_name = row.text("full_name");
    if (!full_name) return fail(db_error_text(full_name.message()));
    auto role = read_role_column(row);
    if (!role) return fail(db_error_text(role.message()));
    auto active = row.integer("active");
    if (!active) return fail(db_error_text(active.message()));
    account.id = std::move(*id);
    account.full_name = std::move(*full_name);
    account.role = *role;
    account.active = *active == 1;
    return account;
}

}  // namespace tavoline
