/*
 * Turns database rows into discount rules and settings, and writes the catalogue snapshot,
 * discount rules and backup status as JSON objects with camelCase keys. Row decoding reads every
 * column through take, which stops storing values after the first failed column and keeps that
 * failure's text, so one error message is returned for the whole row.
 */
#include "records/catalogue_records.h"

#include "records/reply_encoder.h"
#include "storage/database_error.h"

namespace tavoline::records {

namespace {

// Moves a column's reading into `target`, or records its failure; the first failure is kept.
template <class T>
bool take(Result<T> reading, T& target, std::optional<std::string>& failure) {
    // Once a failure is held, later readings are dropped unread, so the reported text is always
    // that of the first bad column.
    if (failure) return false;
    if (!reading) {
        failure = reading.message();
        return false;
    }
    target = std::move(*reading);
    return true;
}

}  // namespace

Result<DiscountRule> decode_discount_rule_row(const storage::Row& row) {
    DiscountRule rule;
    // The flag is read as an integer and turned into a bool only after every column has been read.
    std::int64_t active = 0;
    std::optional<std::string> failure;
    take(row.text("id"), rule.id, failure);
    take(row.text("scope"), rule.scope, failure);
    take(row.optional_text("customer_id"), rule.customer_id, failure);
    take(row.optional_text("customer_name"), rule.customer_name, failure);
    take(row.optional_text("customer_phone"), rule.customer_phone, failure);
    take(row.integer("percent_bp"), rule.percent_bp, failure);
    take(row.text("label"), rule.label, failure);
    take(row.integer("active"), active, failure);
    // The column's own failure text is passed through db_error_text, the same path the printer
    // queries use for their errors.
    if (failure) return fail(db_error_text(*failure));
    // Only exactly 1 is active; 0, 2 or -1 all give false.
    rule.active = active == 1;
    return rule;
}

Result<SettingRow> decode_setting_row(const storage::Row& row) {
    SettingRow setting;
    std::optional<std::string> failure;
    take(row.text("key"), setting.key, failure);
    take(row.text("value"), setting.value, failure);
    if (failure) return fail(db_error_text(*failure));
    return setting;
}

// The three lists are written in the order garments, services, rates, each through the write_json
// for a list of Json values.
void write_json(JsonWriter& out, const CatalogueSnapshot& snapshot) {
    out.begin_object();
    out.key("garments");
    write_json(out, snapshot.garments);
    out.key("services");
    write_json(out, snapshot.services);
    out.key("rates");
    write_json(out, snapshot.rates);
    out.end_object();
}

void write_json(JsonWriter& out, const DiscountRule& rule) {
    out.begin_object();
    out.key("id").value(rule.id);
    out.key("scope").value(rule.scope);
    out.key("customerId").value(rule.customer_id);
    out.key("customerName").value(rule.customer_name);
    out.key("customerPhone").value(rule.customer_phone);
    out.key("percentBp").value(rule.percent_bp);
    out.key("label").value(rule.label);
    out.key("active").value(rule.active);
    out.end_object();
}

// Absent optional fields are written through value, the same path as present ones.
void write_json(JsonWriter& out, const BackupStatus& status) {
    out.begin_object();
    out.key("folder").value(status.folder);
    out.key("mirrorDir").value(status.mirror_dir);
    out.key("mirrorStatus").value(status.mirror_status);
    out.key("lastBackupAt").value(status.last_backup_at);
    out.end_object();
}

}  // namespace tavoline::records
