#pragma once
// The catalogue snapshot, the discount rules and the backup status.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/json_value.h"
#include "records/json_writer.h"
#include "records/record_writer.h"
#include "storage/sqlite_connection.h"
#include "support/result.h"

namespace tavoline::records {

// Garments, services and rates as row objects (generic objects, keys in byte order; the 0/1
// flags stay numbers).
struct CatalogueSnapshot {
    std::vector<Json> garments;
    std::vector<Json> services;
    std::vector<Json> rates;
};

struct DiscountRule {
    std::string id;
    std::string scope;  // "all" or "customer"
    std::optional<std::string> customer_id;
    std::optional<std::string> customer_name;
    std::optional<std::string> customer_phone;
    std::int64_t percent_bp = 0;
    std::string label;
    bool active = false;
};

struct BackupStatus {
    std::string folder;  // the backups folder inside the data folder
    std::optional<std::string> mirror_dir;
    // "ok", "failed: {reason}", or none before the first copy to a second folder.
    std::optional<std::string> mirror_status;
    std::optional<std::string> last_backup_at;  // RFC 3339 in UTC; none before the first backup
};

// A row of the discount list (id, scope, customer_id, customer_name, customer_phone, percent_bp,
// label, active), or the database error text of its first unreadable column.
Result<DiscountRule> decode_discount_rule_row(const storage::Row& row);

void write_json(JsonWriter& out, const CatalogueSnapshot& snapshot);
void write_json(JsonWriter& out, const DiscountRule& rule);
void write_json(JsonWriter& out, const BackupStatus& status);
// The one table of the status's fields, which writes it and types it for the interface.
const WrittenRecord<BackupStatus>& backup_status_fields();

}  // namespace tavoline::records
