/*
 * Serves the shop settings to any signed-in user and saves them for an active administrator. A
 * save opens the write first, then checks the administrator and validates inside it. It compares
 * the validated record with the stored one, setting by setting, and upserts only the rows that
 * differ. It adds one audit row listing those changes, and everything commits together.
 */
#include "shop_settings/shop_settings_commands.h"

#include "records/shop_settings_queries.h"
#include "records/shop_settings_rows.h"
#include "session/audit_writer.h"
#include "session/command_read.h"
#include "session/handler_helpers.h"
#include "session/session_checks.h"
#include "shop_settings/shop_settings_rules.h"
#include "storage/write_gate.h"
#include "support/clock.h"

namespace tavoline {

Result<records::ShopSettings> counter_get_shop_settings(const DatabaseState& state,
                                                        CounterSession& session) {
    // The session check happens inside this read.
    auto read = begin_command_read(state, session);
    if (!read) return std::move(read).failure();
    return records::load_shop_settings_record(read->connection());
}

Result<records::ShopSettings> counter_save_shop_settings(const DatabaseState& state,
                                                         CounterSession& session,
                                                         records::ShopSettings settings) {
    auto transaction = begin_counter_write(state);
    if (!transaction) return std::move(transaction).failure();
    auto admin = require_active_admin(*transaction, session, "change the shop settings");
    if (!admin) return std::move(admin).failure();
    // Validation runs after the admin check, so a non-administrator is refused before any rule
    // about the values is reported.
    auto valid = validate_shop_settings(settings);
    if (!valid) return std::move(valid).failure();

    // The old values are read inside the write, so the comparison is made against exactly the
    // state this save replaces. They are compared as a read shows them, defaults included: a row
    // that is absent stays absent when the saved value is the one it reads as.
    storage::Connection& connection = transaction->connection();
    auto old = records::load_shop_settings_record(connection);
    if (!old) return std::move(old).failure();
    const std::string now = rfc3339_utc(clock_now());
    const auto old_rows = records::shop_settings_to_rows(*old);
    const auto new_rows = records::shop_settings_to_rows(*valid);
    wire::Json changes = wire::Json::object();
    // Both row lists come from the same conversion, so index i names the same key in each; a save
    // that changes only the phone writes one row.
    for (std::size_t i = 0; i < new_rows.size(); ++i) {
        const auto& [key, text] = new_rows[i];
        if (text == old_rows[i].second) continue;
        auto written = run_statement(
            connection,
            "INSERT INTO app_settings(key,value,updated_at) VALUES(?,?,?) ON CONFLICT(key) DO "
            "UPDATE SET value=excluded.value,updated_at=excluded.updated_at",
            {key, text, now});
        if (!written) return std::move(written).failure();
        // Each changed key records its new and old stored text for the audit.
        changes[key] = {{"new", text}, {"old", old_rows[i].second}};
    }
    // An unchanged save writes no audit row, yet the write still commits.
    if (!changes.empty()) {
        auto audited = write_counter_audit(*transaction, admin->account_id, "shop_settings_changed",
                                           "shop_settings", "shop", {{"changes", changes}}, now);
        if (!audited) return std::move(audited).failure();
    }
    auto committed = commit_write(*transaction);
    if (!committed) return std::move(committed).failure();
    return std::move(*valid);
}

}  // namespace tavoline
