/*
 * Checks that check_database_integrity reports structural damage only as a fixed message, leaving
 * out the engine's details, and reports foreign-key violations as a count.
 */
#include <gtest/gtest.h>

#include "storage/database_integrity.h"
#include "testing/temp_folder.h"
#include "testing/test_databases.h"

namespace tavoline::storage {
namespace {

using testing::exec;
using testing::TempFolder;
using testing::with_connection;

TEST(DatabaseIntegrity, ReportsDamageWithoutTheEnginesDetails) {
    TempFolder folder;
    auto path = folder / "damaged.db";
    with_connection(path, [](Connection& connection) {
        exec(connection,
             "CREATE TABLE t (a, b); CREATE INDEX t_a ON t(a);"
             "INSERT INTO t VALUES (1, 'x'), (2, 'y'), (3, 'z');"
             // The index now claims to cover another column than the one it was built from.
             "PRAGMA writable_schema=ON;"
             "UPDATE sqlite_master SET sql='CREATE INDEX t_a ON t(b)' WHERE name='t_a';"
             "PRAGMA writable_schema=OFF;");
    });
    // A fresh connection reads the altered schema, so its integrity check compares the index
    // against column b.
    with_connection(path, [](Connection& connection) {
        auto checked = check_database_integrity(connection);
        ASSERT_FALSE(checked);
        EXPECT_EQ(checked.message(), "The database failed SQLite integrity_check.");
    });
}

TEST(DatabaseIntegrity, CountsForeignKeyViolations) {
    TempFolder folder;
    auto path = folder / "violations.db";
    with_connection(path, [](Connection& connection) {
        exec(connection,
             "CREATE TABLE p (id INTEGER PRIMARY KEY);"
             "CREATE TABLE c (p_id REFERENCES p(id));");
        EXPECT_TRUE(check_database_integrity(connection));
        // With foreign keys off, three rows pointing at the empty table p get in. The check then
        // counts all 3 as violations.
        exec(
            connection,
            "PRAGMA foreign_keys=OFF; INSERT INTO c VALUES (1), (2), (3); PRAGMA foreign_keys=ON;");
        EXPECT_EQ(check_database_integrity(connection).message(),
                  "The database contains 3 foreign-key violation(s).");
    });
}

}  // namespace
}  // namespace tavoline::storage
