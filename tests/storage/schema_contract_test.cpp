/*
 * Holds validate_database_file to its exact messages. Each case builds a file with build_database
 * from a schema version and a user_version, may damage it with raw SQL, then expects a pass or
 * compares the first finding word for word. Further tests show that versions 3, 6 and 11 are
 * checked against the schema of the version before them. They also show that validation leaves no
 * descriptor open and creates nothing at a missing path, how effective_schema_version weighs the
 * tables against user_version, and that table_exists answers only for a table of exactly the given
 * name.
 */
#include <gtest/gtest.h>

#include "storage/database_integrity.h"
#include "storage/schema_contract.h"
#include "storage/schema_versions.h"
#include "testing/temp_folder.h"
#include "testing/test_databases.h"

namespace tavoline::storage {
namespace {

using testing::build_database;
using testing::exec;
using testing::TempFolder;
using testing::with_connection;

// Rewrites stored definitions by hand, as an outside tool might have.
std::string quoted(const std::string& text) {
    // Wraps text in single quotes and doubles each quote inside it, so it's becomes 'it''s' and
    // reads back as one SQL string literal.
    std::string literal = "'";
    for (char c : text) literal += c == '\'' ? std::string("''") : std::string(1, c);
    return literal + "'";
}

// Builds a script that turns writable_schema on, runs replace() over the stored CREATE text of the
// object called name, then turns it off. Every occurrence of from is replaced, and a definition
// without from is left as it was, so such a damage step changes nothing.
std::string edit_definition(const std::string& name, const std::string& from,
                            const std::string& to) {
    return "PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql=replace(sql," + quoted(from) +
           "," + quoted(to) + ") WHERE name=" + quoted(name) + "; PRAGMA writable_schema=OFF;";
}

// One row of the case table: name labels failures; version and user_version go to build_database
// and may differ; damage is SQL run on the built file before validation, or empty for none;
// message is the exact expected text.
struct ContractCase {
    const char* name;
    std::int64_t version;
    std::int64_t user_version;
    std::string damage;
    const char* message;  // nullptr: the file passes
};

// Each case gets its own folder and file, so no damage carries over. The damage runs on a
// connection that is closed again before validate_database_file opens the file.
void expect_validation(const ContractCase& c) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    auto path = folder / "contract.db";
    build_database(path, c.version, c.user_version);
    if (!c.damage.empty()) {
        with_connection(path, [&](Connection& connection) { exec(connection, c.damage); });
    }
    auto validated = validate_database_file(path);
    if (c.message) {
        // A fatal assertion here returns from this helper only, so the loop in the test goes on to
        // the next case.
        ASSERT_FALSE(validated);
        EXPECT_EQ(validated.message(), c.message);
    } else {
        EXPECT_TRUE(validated) << validated.message();
    }
}

TEST(SchemaContract, ReportsTheFirstFindingWordForWord) {
    // The cases show that layout, comments and the letter case of keywords and column names are
    // ignored. Quoting of a table name, letter case inside a string literal and the on-delete
    // action are not. A missing object is reported before an unsupported one, even when
    // idx_audit_extra sorts before idx_customers_name. A user_version of 28 or -1 is refused, an
    // empty file is judged as v1, and tables made by ANALYZE are accepted.
    const ContractCase cases[] = {
        {"sound file", 27, 27, "", nullptr},
        {"layout, comments and letter case of words", 27, 27,
         edit_definition("app_meta", "key TEXT PRIMARY KEY NOT NULL,",
                         "KEY text primary key /* note */ not null,") +
             edit_definition("orders", "ON DELETE SET NULL", "on delete set null"),
         nullptr},
        {"a column name in other letter case", 27, 27,
         edit_definition("orders", "status TEXT", "Status TEXT"), nullptr},
        {"missing object reported before an unsupported one", 27, 27,
         "DROP INDEX idx_customers_name; CREATE INDEX idx_extra ON customers(phone, name);",
         "The local database is missing schema object index:idx_customers_name."},
        {"missing object reported before an unsupported one that sorts first", 27, 27,
         "DROP INDEX idx_customers_name; CREATE INDEX idx_audit_extra ON audit_log(action);",
         "The local database is missing schema object index:idx_customers_name."},
        {"an index made by hand", 27, 27, "CREATE INDEX idx_extra ON customers(phone, name);",
         "The local database contains unsupported schema object index:idx_extra."},
        {"a view made by hand", 27, 27, "CREATE VIEW names AS SELECT name FROM customers;",
         "The local database contains unsupported schema object view:names."},
        {"other on-delete action", 27, 27,
         edit_definition("orders", "ON DELETE SET NULL", "ON DELETE CASCADE"),
         "The local database is missing a compatible foreign key on orders.customer_id."},
        {"quoted name where the steps write it bare", 27, 27,
         edit_definition("app_meta", "CREATE TABLE app_meta", "CREATE TABLE \"app_meta\""),
         "The local database schema object table:app_meta has an incompatible definition."},
        {"bare name where the steps leave it quoted", 27, 27,
         edit_definition("service_methods", "CREATE TABLE \"service_methods\"",
                         "CREATE TABLE service_methods"),
         "The local database schema object table:service_methods has an incompatible "
         "definition."},
        {"'Admin' for 'admin'", 27, 27, edit_definition("local_users", "('admin')", "('Admin')"),
         "The local database schema object table:local_users has an incompatible definition."},
        {"missing column", 27, 27, "ALTER TABLE customers DROP COLUMN notes;",
         "The local database table customers is missing required column notes."},
        {"missing orders table", 27, 27, "PRAGMA foreign_keys=OFF; DROP TABLE orders;",
         "The local database is missing table orders."},
        {"user_version 28", 27, 28, "",
         "The local database uses unsupported schema version 28. This app supports versions up "
         "to 27; install the latest version of the app."},
        {"user_version -1", 27, -1, "",
         "The local database uses unsupported schema version -1. This app supports versions up "
         "to 27; install the latest version of the app."},
        {"an empty file", 0, 0, "", "The v1 database is missing table app_meta."},
        {"foreign-key violations", 27, 27,
         "PRAGMA foreign_keys=OFF;"
         "INSERT INTO expenses (id,expense_date,category,amount,payment_method,created_by,"
         "created_at,updated_at,origin_device_id) VALUES "
         "('e1','2024-01-01','rent',5,'cash','nobody','t','t','c'),"
         "('e2','2024-01-01','rent',5,'cash','nobody','t','t','c');",
         "The database contains 2 foreign-key violation(s)."},
        {"statistics tables of the engine", 27, 27, "ANALYZE;", nullptr},
        {"first generation", 1, 0, "", nullptr},
        {"first generation lacking a column", 1, 1, "ALTER TABLE machines DROP COLUMN notes;",
         "The v1 database table machines is missing required column notes."},
        {"counter tables, unversioned", 2, 0, "", nullptr},
        {"counter tables marked 1", 2, 1, "", nullptr},
        {"version 7 without migrating", 7, 7, "", nullptr},
    };
    for (const ContractCase& c : cases) expect_validation(c);
}

// Versions 3, 6 and 11 are built with the schema of the version before and stamped with their own
// user_version, and they must pass. A version 3 schema stamped 4 must fail, so version 4 expects a
// schema of its own.
TEST(SchemaContract, DataStepsShareTheReferenceOfTheVersionBefore) {
    for (std::int64_t version : {2, 3, 5, 6, 10, 11}) {
        SCOPED_TRACE(version);
        TempFolder folder;
        auto path = folder / "shared.db";
        // Maps 3 to 2, 6 to 5 and 11 to 10; 2, 5 and 10 keep their own number, so those files are
        // built and stamped with the same version.
        std::int64_t schema_of = version == 3 ? 2 : version == 6 ? 5 : version == 11 ? 10 : version;
        build_database(path, schema_of, version);
        EXPECT_TRUE(validate_database_file(path));
    }
    TempFolder folder;
    auto path = folder / "v3-as-v4.db";
    build_database(path, 3, 4);
    EXPECT_FALSE(validate_database_file(path));
}

// Whether this process still has a descriptor open on the file.
bool open_in_this_process(const std::filesystem::path& path) {
    // Compares the canonical path, with links resolved, to the target of every entry in
    // /proc/self/fd. Errors come back as codes rather than exceptions, and if that folder cannot
    // be listed the loop does not run and the answer is false.
    std::error_code error;
    auto file = std::filesystem::canonical(path, error);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        // The iterator itself holds a descriptor, but its target is the /proc/self/fd folder,
        // never the database file.
        auto target = std::filesystem::read_symlink(entry.path(), error);
        if (!error && target == file) return true;
    }
    return false;
}

// After a successful validation nothing in this process holds the file, so it can be renamed away.
// Validating the old path then fails to open it read-only, and the last check shows the failed
// open left no empty file there.
TEST(SchemaContract, ValidationLeavesNoHandleOnTheFile) {
    TempFolder folder;
    auto path = folder / "moved.db";
    build_database(path, 11);
    ASSERT_TRUE(validate_database_file(path));
    EXPECT_FALSE(open_in_this_process(path));
    EXPECT_EQ(std::rename(path.c_str(), (folder / "elsewhere.db").c_str()), 0);
    auto missing = validate_database_file(path);
    EXPECT_EQ(missing.message(),
              "Could not open the read-only local database: unable to open database file");
    EXPECT_FALSE(std::filesystem::exists(path));
}

// An empty file (0 steps) gives 0 whatever user_version says. With tables from 1 or 2 steps, a
// user_version of 0, 1 or -3 gives way to what the tables show. 5 stamped 5 stays 5, and 11 steps
// stamped 12 gives 12.
TEST(SchemaVersions, EffectiveVersionOfAFile) {
    struct Case {
        std::int64_t steps;
        std::int64_t user_version;
        std::int64_t effective;
    };
    const Case cases[] = {{0, 7, 0}, {1, 0, 1},  {1, 1, 1}, {2, 0, 2},
                          {2, 1, 2}, {2, -3, 2}, {5, 5, 5}, {11, 12, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.steps) + "/" + std::to_string(c.user_version));
        TempFolder folder;
        auto path = folder / "effective.db";
        build_database(path, c.steps, c.user_version);
        with_connection(path, [&](Connection& connection) {
            // The result is dereferenced without a check, so every case expects the call itself to
            // succeed.
            EXPECT_EQ(*effective_schema_version(connection, c.user_version), c.effective);
        });
    }
}

TEST(SchemaVersions, TableExistsOnlyForATableOfExactlyThatName) {
    TempFolder folder;
    auto path = folder / "exists.db";
    build_database(path, 0, 0);
    with_connection(path, [](Connection& connection) {
        exec(connection, "CREATE TABLE Counter_Accounts (a);");
        EXPECT_FALSE(*table_exists(connection, "counter_accounts"));
        EXPECT_TRUE(*table_exists(connection, "Counter_Accounts"));
        // An index named counter_accounts must not count either: only an object of type table with
        // that exact name answers.
        exec(connection,
             "DROP TABLE Counter_Accounts; CREATE TABLE t (a);"
             "CREATE INDEX counter_accounts ON t(a);");
        EXPECT_FALSE(*table_exists(connection, "counter_accounts"));
    });
}

}  // namespace
}  // namespace tavoline::storage
