/*
 * Renders a database's stored schema as one SQL script. schema_listing reads sqlite_master in a
 * fixed order and writes each statement under a section title, after a heading that names the
 * latest version. latest_schema_listing runs that same reader on the reference database built in
 * memory by every migration step, so its text reflects what the steps make rather than any file on
 * disk.
 */
#include "storage/schema_listing.h"

#include "storage/schema_contract.h"
#include "storage/schema_versions.h"

namespace tavoline::storage {
namespace {

constexpr const char* kHeading =
    "-- Every table, index, view and trigger of a database that the migration steps have brought\n"
    "-- to schema version {version}, as the database stores them: the tables as they are now, and\n"
    "-- each trigger's live body, without replaying the steps. Made by `make schema` from\n"
    "-- src/storage/migrations; a test fails while this file differs from what the steps make.\n"
    "-- The tables a text index keeps for itself are left out: its virtual table makes them.\n"
    "-- src/storage/DERIVED_DATA.md tells which tables, columns and triggers hold derived data.\n";

// The heading holds the {version} mark exactly once, so find always succeeds and the one replace
// puts LATEST_SCHEMA_VERSION in its place.
std::string heading() {
    std::string text = kHeading;
    const std::string mark = "{version}";
    text.replace(text.find(mark), mark.size(), std::to_string(LATEST_SCHEMA_VERSION));
    return text;
}

// Any type other than table, index or view falls to triggers, since sqlite_master holds only those
// four kinds of object.
const char* section_title(const std::string& type) {
    if (type == "table") return "-- Tables";
    if (type == "index") return "-- Indexes";
    if (type == "view") return "-- Views";
    return "-- Triggers";
}

}  // namespace

Result<std::string> schema_listing(Connection& connection) {
    // An index SQLite makes for a key has no statement of its own, and a text index's own tables
    // come with its virtual table: listing them would make the text fail as a script.
    auto rows = connection.query(
        "SELECT m.type AS type, m.sql AS sql FROM sqlite_master m "
        "WHERE m.sql IS NOT NULL AND substr(m.name, 1, 7) <> 'sqlite_' "
        "AND NOT EXISTS (SELECT 1 FROM pragma_table_list t WHERE t.name = m.name "
        "AND t.type = 'shadow') "
        "ORDER BY CASE m.type WHEN 'table' THEN 0 WHEN 'index' THEN 1 WHEN 'view' THEN 2 "
        "ELSE 3 END, m.name");
    if (!rows) return fail("Could not list the database schema: " + rows.message());
    std::string text = heading();
    // Starts empty so that the first row always opens a section; rows arrive grouped by type, so
    // each title is written once.
    std::string type;
    for (const Row& row : *rows) {
        auto next_type = row.text("type");
        if (!next_type) return fail("Could not list the database schema: " + next_type.message());
        auto sql = row.text("sql");
        if (!sql) return fail("Could not list the database schema: " + sql.message());
        if (*next_type != type) {
            type = std::move(*next_type);
            text += "\n";
            text += section_title(type);
            text += "\n";
        }
        // Each statement gets a blank line before it and a closing semicolon, because the text
        // SQLite stores has none.
        text += "\n" + *sql + ";\n";
    }
    return text;
}

Result<std::string> latest_schema_listing() {
    return read_reference_database(LATEST_SCHEMA_VERSION, schema_listing);
}

}  // namespace tavoline::storage
