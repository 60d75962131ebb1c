/*
 * Checks that a database's schema is what a given version should hold, in two layers. First, named
 * tables must carry listed columns and foreign keys; each list applies from the version that
 * introduced it. Then every schema object's normalized SQL is compared, both ways, with a
 * reference built by running the migration steps up to that version in a private in-memory
 * database. verify_schema_version does both layers for any version. check_v1_tables first confirms
 * that each v1 table exists and has its columns, and checks no foreign keys. Both end in
 * check_schema_contract, so extra or altered objects fail even when every required column is
 * present.
 */
#include "storage/schema_contract.h"

#include <algorithm>

#include "storage/connection_pool.h"
#include "storage/schema_sql_normalizer.h"
#include "storage/schema_versions.h"

namespace tavoline::storage {
namespace {

// Column names are matched case-insensitively, and extra columns pass this check; the contract
// comparison is what rejects them.
const std::vector<RequiredColumns> V1_REQUIRED_COLUMNS = {
    {"app_meta", {"key", "value", "updated_at"}},
    {"local_users",
     {"id", "full_name", "pin_hash", "pin_salt", "role", "created_at", "updated_at"}},
    {"app_settings", {"key", "value", "updated_at"}},
    {"customers",
     {"id", "customer_code", "name", "phone", "alternate_phone", "address", "customer_type",
      "notes", "created_at", "updated_at", "version", "origin_device_id"}},
    {"services",
     {"id", "name", "description", "category", "price_per_piece", "price_per_kg", "active",
      "created_at", "updated_at", "version", "origin_device_id"}},
    {"order_sequences", {"year", "next_number"}},
    {"orders",
     {"id",
      "order_number",
      "customer_id",
      "customer_name",
      "customer_phone",
      "order_type",
      "received_at",
      "expected_ready_at",
      "status",
      "subtotal",
      "discount_type",
      "discount_value",
      "discount_amount",
      "total_amount",
      "payment_status",
      "special_instructions",
      "damage_notes",
      "internal_notes",
      "created_by",
      "created_at",
      "updated_at",
      "version",
      "origin_device_id"}},
    {"order_items",
     {"id", "order_id", "service_id", "item_name", "service_name", "service_type", "quantity",
      "weight_kg", "rate", "line_total", "created_at"}},
    {"payments",
     {"id", "order_id", "amount", "method", "reference_number", "notes", "recorded_at",
      "recorded_by", "voided_at", "voided_by", "void_reason", "created_at", "updated_at", "version",
      "origin_device_id"}},
    {"order_status_history",
     {"id", "order_id", "previous_status", "new_status", "changed_at", "changed_by", "notes"}},
    {"expenses",
     {"id", "expense_date", "category", "description", "amount", "payment_method", "notes",
      "created_by", "created_at", "updated_at", "version", "origin_device_id"}},
    {"inventory_items",
     {"id", "name", "current_quantity", "unit", "minimum_quantity", "purchase_cost", "notes",
      "created_at", "updated_at", "version", "origin_device_id"}},
    {"inventory_transactions",
     {"id", "inventory_item_id", "change_quantity", "transaction_type", "reason", "created_by",
      "created_at"}},
    {"machines",
     {"id", "name", "machine_type", "capacity", "purchase_date", "last_maintenance_date",
      "next_maintenance_date", "notes", "created_at", "updated_at", "version", "origin_device_id"}},
    {"audit_log",
     {"id", "entity_type", "entity_id", "action", "details_json", "user_id", "created_at"}},
};

// Lists add up: a version-7 file is checked against the V1, V4, V5 and V7 lists.
const std::vector<RequiredColumns> V4_REQUIRED_COLUMNS = {
    {"order_day_sequences", {"day", "next_number"}},
    {"payments", {"kind"}},
    {"order_pieces", {"tagged"}},
};

const std::vector<RequiredColumns> V5_REQUIRED_COLUMNS = {
    {"orders", {"trashed_at", "trashed_by"}},
};

const std::vector<RequiredColumns> V7_REQUIRED_COLUMNS = {
    {"orders", {"trash_requested_at", "trash_requested_by", "trash_request_reason"}},
};

const std::vector<RequiredColumns> V10_REQUIRED_COLUMNS = {
    {"counter_split_payment_requests",
     {"request_id", "order_id", "cash_payment_id", "upi_payment_id", "payload_hash", "created_at"}},
};

const std::vector<RequiredColumns> V21_REQUIRED_COLUMNS = {
    {"orders", {"piece_count"}},
    {"order_items", {"order_received_at"}},
};

// Each entry is satisfied by any one row of the child table's foreign_key_list whose parent table,
// from-column and on-delete action all match, ignoring ASCII case.
const std::vector<ExpectedForeignKey> V1_FOREIGN_KEYS = {
    {"orders", "customers", "customer_id", "SET NULL"},
    {"orders", "local_users", "created_by", "NO ACTION"},
    {"order_items", "orders", "order_id", "CASCADE"},
    {"order_items", "services", "service_id", "SET NULL"},
    {"payments", "orders", "order_id", "CASCADE"},
    {"payments", "local_users", "recorded_by", "NO ACTION"},
    {"payments", "local_users", "voided_by", "NO ACTION"},
    {"order_status_history", "orders", "order_id", "CASCADE"},
    {"order_status_history", "local_users", "changed_by", "NO ACTION"},
    {"expenses", "local_users", "created_by", "NO ACTION"},
    {"inventory_transactions", "inventory_items", "inventory_item_id", "CASCADE"},
    {"inventory_transactions", "local_users", "created_by", "NO ACTION"},
    {"audit_log", "local_users", "user_id", "NO ACTION"},
};

const std::vector<ExpectedForeignKey> V10_FOREIGN_KEYS = {
    {"counter_split_payment_requests", "orders", "order_id", "CASCADE"},
    {"counter_split_payment_requests", "payments", "cash_payment_id", "CASCADE"},
    {"counter_split_payment_requests", "payments", "upi_payment_id", "CASCADE"},
};

// Only A–Z are changed, so other bytes, including non-ASCII ones, pass through unchanged whatever
// the locale.
std::string ascii_lower(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

// The size test short-circuits; the two lowercase copies are built only for equal lengths.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ascii_lower(a) == ascii_lower(b);
}

// The names of a table's columns from its table-information rows; the access layer's failure text
// as it was raised.
Result<std::vector<std::string>> column_names(const std::vector<Row>& rows) {
    std::vector<std::string> names;
    for (const Row& row : rows) {
        auto name = row.text("name");
        if (!name) return std::move(name).failure();
        names.push_back(std::move(*name));
    }
    return names;
}

std::string table_info_sql(std::string_view table) {
    // Table names come only from the fixed lists above.
    return "PRAGMA table_info(\"" + std::string(table) + "\")";
}

// Reports the first required column, in list order, that is absent. It returns a pointer into
// `missing`, which is filled with that column's name, or null when every column is present.
const std::string* first_missing_column(const std::vector<std::string>& names,
                                        const RequiredColumns& required, std::string& missing) {
    for (std::string_view column : required.columns) {
        bool found = std::any_of(names.begin(), names.end(), [&](const std::string& name) {
            return equal_ignoring_ascii_case(name, column);
        });
        if (!found) {
            missing = std::string(column);
            return &missing;
        }
    }
    return nullptr;
}

}  // namespace

Status check_table_columns(Connection& connection, std::span<const RequiredColumns> tables) {
    for (const RequiredColumns& required : tables) {
        std::string table(required.table);
        // SQLite answers table_info for a table that does not exist with no rows rather than an
        // error, which is why an empty name list is reported as a missing table.
        auto rows = connection.query(table_info_sql(table));
        if (!rows) return fail("Could not inspect table " + table + ": " + rows.message());
        auto names = column_names(*rows);
        if (!names) return fail("Could not read table " + table + ": " + names.message());
        if (names->empty()) return fail("The local database is missing table " + table + ".");
        std::string missing;
        if (first_missing_column(*names, required, missing)) {
            return fail("The local database table " + table + " is missing required column " +
                        missing + ".");
        }
    }
    return done();
}

Status check_table_foreign_keys(Connection& connection, std::span<const ExpectedForeignKey> keys) {
    for (const ExpectedForeignKey& key : keys) {
        std::string table(key.child_table);
        // The table is queried once per expected key, so a table with three expected keys is read
        // three times.
        auto rows = connection.query("PRAGMA foreign_key_list(\"" + table + "\")");
        if (!rows)
            return fail("Could not inspect foreign keys for " + table + ": " + rows.message());
        bool satisfied = false;
        for (const Row& row : *rows) {
            auto parent = row.text("table");
            auto from = row.text("from");
            auto on_delete = row.text("on_delete");
            // A row whose parent table, from-column or on-delete action cannot be read fails the
            // whole check before any comparison.
            for (const auto* read : {&parent, &from, &on_delete}) {
                if (!*read) {
                    return fail("Could not read foreign keys for " + table + ": " +
                                read->message());
                }
            }
            // Keys beyond those expected are not rejected here; the contract comparison covers
            // them.
            if (equal_ignoring_ascii_case(*parent, key.parent_table) &&
                equal_ignoring_ascii_case(*from, key.child_column) &&
                equal_ignoring_ascii_case(*on_delete, key.on_delete)) {
                satisfied = true;
                break;
            }
        }
        if (!satisfied) {
            return fail("The local database is missing a compatible foreign key on " + table + "." +
                        std::string(key.child_column) + ".");
        }
    }
    return done();
}

Status verify_schema_version(Connection& connection, std::int64_t version) {
    // Each list applies from the version that brought its tables and columns.
    const std::pair<std::int64_t, const std::vector<RequiredColumns>*> column_lists[] = {
        {1, &V1_REQUIRED_COLUMNS}, {4, &V4_REQUIRED_COLUMNS},   {5, &V5_REQUIRED_COLUMNS},
        {7, &V7_REQUIRED_COLUMNS}, {10, &V10_REQUIRED_COLUMNS}, {21, &V21_REQUIRED_COLUMNS},
    };
    const std::pair<std::int64_t, const std::vector<ExpectedForeignKey>*> key_lists[] = {
        {1, &V1_FOREIGN_KEYS},
        {10, &V10_FOREIGN_KEYS},
    };
    // For version 6, the V1, V4 and V5 lists are checked, and V7 and later are skipped.
    for (const auto& [from, list] : column_lists) {
        if (version < from) continue;
        if (auto checked = check_table_columns(connection, *list); !checked) return checked;
    }
    for (const auto& [from, list] : key_lists) {
        if (version < from) continue;
        if (auto checked = check_table_foreign_keys(connection, *list); !checked) return checked;
    }
    return check_schema_contract(connection, version);
}

// Existence is tested through sqlite_master first, so a missing table gets a v1-specific message
// and not an empty column list.
Status check_v1_tables(Connection& connection) {
    for (const RequiredColumns& required : V1_REQUIRED_COLUMNS) {
        std::string table(required.table);
        auto count = connection.query_integer(
            "SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name=?", {table});
        if (!count) return fail("Could not inspect v1 table " + table + ": " + count.message());
        if (*count == 0) return fail("The v1 database is missing table " + table + ".");
        auto rows = connection.query(table_info_sql(table));
        if (!rows) return fail("Could not inspect v1 table " + table + ": " + rows.message());
        auto names = column_names(*rows);
        if (!names) return fail("Could not read v1 table " + table + ": " + names.message());
        std::string missing;
        if (first_missing_column(*names, required, missing)) {
            return fail("The v1 database table " + table + " is missing required column " +
                        missing + ".");
        }
    }
    return check_schema_contract(connection, 1);
}

// Names beginning with "sqlite_" are SQLite's own objects and are left out. Keys are the lowercase
// type and name, as in "table:orders", so the two sides match regardless of case.
Result<SchemaObjects> read_schema_objects(Connection& connection) {
    auto rows = connection.query(
        "SELECT type, name, sql FROM sqlite_master WHERE substr(name, 1, 7) != 'sqlite_' "
        "ORDER BY type, name");
    if (!rows) return fail("Could not inspect database schema definitions: " + rows.message());
    SchemaObjects objects;
    for (const Row& row : *rows) {
        auto type = row.text("type");
        if (!type) return fail("Could not read a database schema object: " + type.message());
        auto name = row.text("name");
        if (!name) return fail("Could not read a database schema object: " + name.message());
        auto sql = row.optional_text("sql");
        if (!sql) return fail("Could not read a database schema definition: " + sql.message());
        // SQLite stores no SQL for the indexes it makes itself, so those compare by presence alone
        // through a fixed placeholder.
        objects[ascii_lower(*type) + ":" + ascii_lower(*name)] =
            *sql ? normalize_schema_sql(**sql) : std::string("<sqlite-managed-index>");
    }
    return objects;
}

// Opens a one-connection in-memory pool and applies every step up to `version`. It hands that
// connection to `read` and closes the pool whether or not the steps or the read failed.
Status build_reference_database(std::int64_t version,
                                const std::function<Status(Connection&)>& read) {
    PoolSettings settings;
    settings.connection.path = ":memory:";
    settings.max_connections = 1;
    auto pool = ConnectionPool::open(settings);
    if (!pool) return fail("Could not prepare the schema contract: " + pool.message());

    // Every step and the read run on the one connection: an in-memory database is private to it.
    auto result = [&]() -> Status {
        auto lease = (*pool)->acquire();
        if (!lease) return fail("Could not inspect the schema contract: " + lease.message());
        for (const MigrationStep& step : MIGRATION_STEPS) {
            // `continue` and not `break`, so every step at or below `version` runs however the
            // list is ordered.
            if (step.version > version) continue;
            if (auto ran = (*lease)->execute_script(std::string(step.script)); !ran) {
                return fail("Could not prepare the " + std::string(step.name) +
                            " schema contract: " + ran.message());
            }
        }
        return read(lease->get());
    }();
    (*pool)->close();
    return result;
}

// The first pass requires each reference object to exist with an identical definition. The second
// rejects any object the reference lacks, so, for example, an index added by hand fails even when
// everything else matches.
Status check_schema_contract(Connection& connection, std::int64_t version) {
    auto reference = read_reference_database(version, read_schema_objects);
    if (!reference) return std::move(reference).failure();

    auto actual = read_schema_objects(connection);
    if (!actual) return std::move(actual).failure();

    for (const auto& [key, definition] : *reference) {
        auto found = actual->find(key);
        if (found == actual->end()) {
            return fail("The local database is missing schema object " + key + ".");
        }
        if (found->second != definition) {
            return fail("The local database schema object " + key +
                        " has an incompatible definition.");
        }
    }
    for (const auto& [key, definition] : *actual) {
        if (!reference->contains(key)) {
            return fail("The local database contains unsupported schema object " + key + ".");
        }
    }
    return done();
}

}  // namespace tavoline::storage
