/*
 * Holds the ordered table of migration steps and the small queries the storage code shares to
 * decide which version a file is at. effective_schema_version maps a file's user_version to the
 * version the migration acts on, calling table_exists when that number is below 2.
 * unsupported_version_text words the message that names a file's version beside
 * LATEST_SCHEMA_VERSION.
 */
#include "storage/schema_versions.h"

#include <string>

namespace tavoline::storage {

namespace migration_scripts {
extern const std::string_view v01_local_database;
extern const std::string_view v02_counter;
extern const std::string_view v03_default_rate_card;
extern const std::string_view v04_advance_payments_daily_bills_and_tags;
extern const std::string_view v05_order_trash;
extern const std::string_view v06_simplified_rate_card;
extern const std::string_view v07_trash_requests;
extern const std::string_view v08_wash_only_and_wash_press;
extern const std::string_view v09_custom_services;
extern const std::string_view v10_split_payments;
extern const std::string_view v11_catalogue_pictures;
extern const std::string_view v12_order_indexes;
extern const std::string_view v13_order_queue_indexes;
extern const std::string_view v14_report_indexes;
extern const std::string_view v15_cancellation_time_indexes;
extern const std::string_view v16_sales_list_indexes;
extern const std::string_view v17_order_search_text;
extern const std::string_view v18_sales_day_counts;
extern const std::string_view v19_order_count_index;
extern const std::string_view v20_order_search_rows;
extern const std::string_view v21_sales_summary_figures;
extern const std::string_view v22_order_search_ranks;
extern const std::string_view v23_sales_day_figures;
extern const std::string_view v24_order_search_collected;
extern const std::string_view v25_open_order_facts;
extern const std::string_view v26_list_indexes;
extern const std::string_view v27_open_queue_index;
}  // namespace migration_scripts

namespace scripts = migration_scripts;

// Entry k holds version k + 1, so the array length, the last version and LATEST_SCHEMA_VERSION all
// read 27; the outer braces initialise std::array and the inner ones its plain array.
const std::array<MigrationStep, 27> MIGRATION_STEPS = {{
    {scripts::v01_local_database, 1, "v1 local database"},
    {scripts::v02_counter, 2, "v2 counter"},
    {scripts::v03_default_rate_card, 3, "v3 default rate card"},
    {scripts::v04_advance_payments_daily_bills_and_tags, 4,
     "v4 advance payments, daily bills and tags"},
    {scripts::v05_order_trash, 5, "v5 order trash"},
    {scripts::v06_simplified_rate_card, 6, "v6 simplified rate card"},
    {scripts::v07_trash_requests, 7, "v7 trash requests"},
    {scripts::v08_wash_only_and_wash_press, 8, "v8 wash only and wash + press"},
    {scripts::v09_custom_services, 9, "v9 custom services"},
    {scripts::v10_split_payments, 10, "v10 split payments"},
    {scripts::v11_catalogue_pictures, 11, "v11 catalogue pictures"},
    {scripts::v12_order_indexes, 12, "v12 order indexes"},
    {scripts::v13_order_queue_indexes, 13, "v13 order queue indexes"},
    {scripts::v14_report_indexes, 14, "v14 report indexes"},
    {scripts::v15_cancellation_time_indexes, 15, "v15 cancellation time indexes"},
    {scripts::v16_sales_list_indexes, 16, "v16 sales list indexes"},
    {scripts::v17_order_search_text, 17, "v17 order search text"},
    {scripts::v18_sales_day_counts, 18, "v18 sales day counts"},
    {scripts::v19_order_count_index, 19, "v19 order count index"},
    {scripts::v20_order_search_rows, 20, "v20 order search rows"},
    {scripts::v21_sales_summary_figures, 21, "v21 sales summary figures"},
    {scripts::v22_order_search_ranks, 22, "v22 order search ranks"},
    {scripts::v23_sales_day_figures, 23, "v23 sales day figures"},
    {scripts::v24_order_search_collected, 24, "v24 order search collected"},
    {scripts::v25_open_order_facts, 25, "v25 open order facts"},
    {scripts::v26_list_indexes, 26, "v26 list indexes"},
    {scripts::v27_open_queue_index, 27, "v27 open queue index"},
}};

Result<bool> table_exists(Connection& connection, std::string_view name) {
    // The name is bound as a parameter and compared with =, which under SQLite's default binary
    // collation is case-sensitive: "Orders" does not find "orders".
    auto count = connection.query_integer(
        "SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name=?", {name});
    if (!count)
        return fail("Could not inspect table " + std::string(name) + ": " + count.message());
    // A failed query is reported as a failure, kept apart from the answer that no such table
    // exists.
    return *count > 0;
}

Result<std::int64_t> effective_schema_version(Connection& connection, std::int64_t user_version) {
    auto tables = connection.query_integer(
        "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    if (!tables) return fail("Could not inspect the local schema: " + tables.message());
    // A file with no user tables counts as version 0 whatever its user_version says; a fresh file
    // with user_version 9 gives 0.
    if (*tables == 0) return std::int64_t{0};
    // From 2 on, user_version is taken as stored; a value above LATEST_SCHEMA_VERSION passes
    // through unchanged here.
    if (user_version >= 2) return user_version;
    // Below 2 the stored number is not relied on and the presence of counter_accounts decides:
    // user_version 0 with that table gives 2, and without it gives 1.
    auto counter = table_exists(connection, "counter_accounts");
    if (!counter) return std::move(counter).failure();
    return std::int64_t{*counter ? 2 : 1};
}

std::string unsupported_version_text(std::int64_t user_version) {
    // For user_version 31 the text reads "The local database uses unsupported schema version 31.
    // This app supports versions up to 27; install the latest version of the app."
    return "The local database uses unsupported schema version " + std::to_string(user_version) +
           ". This app supports versions up to " + std::to_string(LATEST_SCHEMA_VERSION) +
           "; install the latest version of the app.";
}

}  // namespace tavoline::storage
