#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "storage/database_integrity.h"
#include "storage/migration.h"
#include "storage/schema_contract.h"
#include "storage/schema_versions.h"
#include "testing/migrated_file.h"
#include "testing/temp_folder.h"
#include "testing/test_databases.h"

namespace tavoline::storage {
namespace {

using testing::build_database;
using testing::exec;
using testing::integer;
using testing::TempFolder;
using testing::with_connection;
using testing::writable_pool;

// Every statement a connection runs, as prepared.
class StatementLog {
  public:
    // Registers record as this connection's SQLITE_TRACE_STMT callback, with this object's address
    // as the context pointer, so the log must stay at that address for as long as the connection
    // can run statements.
    explicit StatementLog(Connection& connection) {
        sqlite3_trace_v2(connection.handle(), SQLITE_TRACE_STMT, &StatementLog::record, this);
    }
    bool contains(const std::string& sql) const { return count(sql) > 0; }
    // Counts runs, not distinct statements: the trace fires when a prepared statement starts
    // running, so a statement run twice is counted twice.
    std::size_t count(const std::string& sql) const {
        std::size_t found = 0;
        for (const auto& statement : statements_) found += statement == sql ? 1 : 0;
        return found;
    }
    // Where the statement first ran, or past the end when it never did.
    std::size_t position(const std::string& sql) const {
        // std::find yields end() when the text is absent, so the result is then
        // statements_.size(); for a log of 5 entries without the text it is 5, which count_before
        // treats as the whole log.
        return static_cast<std::size_t>(std::find(statements_.begin(), statements_.end(), sql) -
                                        statements_.begin());
    }
    // Counts exact matches among the first `end` entries, that is, before the statement found at
    // that position.
    std::size_t count_before(const std::string& sql, std::size_t end) const {
        // Clamps `end` so that any position past the log, such as one from position() for an
        // absent statement, counts the whole log instead of running past its end.
        end = std::min(end, statements_.size());
        auto first = statements_.begin();
        return static_cast<std::size_t>(
            std::count(first, first + static_cast<std::ptrdiff_t>(end), sql));
    }

  private:
    // Has the shape SQLite's trace_v2 expects: event mask, context pointer, P and X. For
    // SQLITE_TRACE_STMT, P is the running sqlite3_stmt. The context pointer is the StatementLog
    // given at registration.
    static int record(unsigned, void* self, void* statement, void*) {
        // sqlite3_sql returns the text the statement was prepared from, with placeholders rather
        // than bound values, so a parameterised statement is logged with its ? marks.
        static_cast<StatementLog*>(self)->statements_.emplace_back(
            sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
        return 0;
    }
    // Statement texts in the order they started running.
    std::vector<std::string> statements_;
};

// Pairs the migration's outcome with the log of what it ran.
struct LoggedMigration {
    // Outcome of migrate_database; its message names the failure when it is false.
    Status result;
    // Held by pointer so the log keeps the address SQLite was given when LoggedMigration is moved
    // out of migrate_logged; moving a log held by value would leave the trace writing to the old
    // address.
    std::unique_ptr<StatementLog> log;
};

// Migrates the file through a pool whose only connection carries a statement log.
LoggedMigration migrate_logged(const std::filesystem::path& path,
                               const MigrationChecks& checks = {}) {
    // A fresh pool on the file; no statements run on it before the log is attached.
    auto pool = writable_pool(path);
    std::unique_ptr<StatementLog> log;
    {
        // The lease ends at the closing brace, so the connection is back in the pool before
        // migrate_database acquires one. The trace stays set on the connection handle, not on the
        // lease.
        auto lease = pool->acquire();
        log = std::make_unique<StatementLog>(lease->get());
    }
    // existing_file=true: the file was built beforehand, so the migration works from its recorded
    // version.
    Status migrated = migrate_database(*pool, /*existing_file=*/true, checks);
    // Closes the pool before the log is handed back, so no later statement on that connection can
    // call into the log while tests read it.
    pool->close();
    return {std::move(migrated), std::move(log)};
}

// A file created from nothing must end at version 27 with foreign keys enforced and a device_id of
// 32 lowercase hexadecimal characters, and must pass the version-27 schema check.
TEST(Migration, ANewFileReachesTheLatestVersionWithADeviceIdentifier) {
    TempFolder folder;
    auto path = folder / "new.db";
    auto pool = writable_pool(path);
    // existing_file=false: the pool opened an empty file, so the whole schema is created from
    // scratch.
    ASSERT_TRUE(migrate_database(*pool, /*existing_file=*/false));
    auto lease = pool->acquire();
    auto& connection = lease->get();
    EXPECT_EQ(integer(connection, "PRAGMA user_version"), 27);
    EXPECT_EQ(integer(connection, "PRAGMA foreign_keys"), 1);
    auto device = connection.query_first("SELECT value FROM app_settings WHERE key='device_id'");
    std::string id = *(*device)->text("value");
    EXPECT_EQ(id.size(), 32u);
    // npos from find_first_not_of means no character falls outside 0-9a-f; together with the
    // length check this fixes the identifier's format.
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_TRUE(verify_schema_version(connection, 27));
}

// Every supported starting shape, from an empty file stamped 7 to a full version-20 file, must end
// at version 27, pass the contract and the integrity check, and hold the same catalogue.
TEST(Migration, EveryOlderVersionUpgradesAndPassesTheContract) {
    struct Fixture {
        // Label shown through SCOPED_TRACE when a fixture fails.
        const char* name;
        // Generation build_database lays down: 0 for no user tables, otherwise the schema of that
        // version.
        std::int64_t steps;
        std::int64_t user_version;
    };
    const Fixture fixtures[] = {
        {"no user tables, version 7", 0, 7},
        {"unversioned first generation", 1, 0},
        {"first generation", 1, 1},
        {"counter tables, unversioned", 2, 0},
        {"counter tables marked 1", 2, 1},
        {"v2", 2, 2},
        {"v3", 3, 3},
        {"v4", 4, 4},
        {"v5", 5, 5},
        {"v6", 6, 6},
        {"v7", 7, 7},
        {"v8", 8, 8},
        {"v9", 9, 9},
        {"v10", 10, 10},
        {"v11", 11, 11},
        {"v12", 12, 12},
        {"v13", 13, 13},
        {"v14", 14, 14},
        {"v15", 15, 15},
        {"v16", 16, 16},
        {"v17", 17, 17},
        {"v18", 18, 18},
        {"v19", 19, 19},
        {"v20", 20, 20},
    };
    // Each fixture gets a new folder and file, so a failure in one cannot leave state for the
    // next.
    for (const Fixture& fixture : fixtures) {
        SCOPED_TRACE(fixture.name);
        TempFolder folder;
        auto path = folder / "old.db";
        build_database(path, fixture.steps, fixture.user_version);
        auto pool = writable_pool(path);
        auto migrated = migrate_database(*pool, true);
        // On failure, streams the migration's own message into the assertion output.
        ASSERT_TRUE(migrated) << migrated.message();
        auto lease = pool->acquire();
        auto& connection = lease->get();
        EXPECT_EQ(integer(connection, "PRAGMA user_version"), 27);
        EXPECT_TRUE(verify_schema_version(connection, 27));
        EXPECT_TRUE(check_database_integrity(connection));
        // Whatever the starting point, the finished file must hold the same catalogue: 33 garments
        // and 93 rates that are both configured and available.
        EXPECT_EQ(integer(connection, "SELECT COUNT(*) FROM garments"), 33);
        EXPECT_EQ(integer(connection,
                          "SELECT COUNT(*) FROM garment_service_rates "
                          "WHERE configured=1 AND available=1"),
                  93);
    }
}

TEST(Migration, ForeignKeysAreOffOnlyBelowTheLastTableRebuild) {
    for (std::int64_t version = 2; version <= 27; ++version) {
        SCOPED_TRACE(version);
        TempFolder folder;
        auto path = folder / "fk.db";
        build_database(path, version);
        auto migration = migrate_logged(path);
        ASSERT_TRUE(migration.result) << migration.result.message();
        EXPECT_EQ(migration.log->contains("PRAGMA foreign_keys = OFF"), version < 9);
        // A current file is only checked: no write transaction, no version written.
        EXPECT_EQ(migration.log->contains("BEGIN IMMEDIATE"), version < 27);
        // Stamping the new version is a logged statement of its own, and it must be absent when
        // the file is already at 27.
        EXPECT_EQ(migration.log->contains("PRAGMA user_version = 27"), version < 27);
    }
}

TEST(Migration, EachWholeFileCheckIsLeftToTheCallerOnlyWhenAsked) {
    using enum WholeFileCheck;
    // The latest version taken from the constant, so the current-file cases follow it.
    constexpr std::int64_t kLatest = LATEST_SCHEMA_VERSION;
    struct Case {
        // Version the test file is built at.
        std::int64_t version;
        // Whether the migration itself runs the whole-file check on the finished file.
        WholeFileCheck finished_file;
        // Whether the migration itself runs the whole-file check before its first step.
        WholeFileCheck before_steps;
        // Expected number of integrity_check runs, and separately of foreign_key_check runs,
        // before the first BEGIN IMMEDIATE.
        std::size_t checks_before_steps;
        // Expected integrity_check runs after that point; only the total over the whole log is
        // asserted for them.
        std::size_t checks_after_steps;
    };
    // Worked rows: {11, included, left_out} expects 0 checks before the steps and 1 after.
    // {kLatest, left_out, included} expects none at all, because a current file has no steps to
    // check before. {kLatest - 1, left_out, included} expects 1 before and 0 after.
    const Case cases[] = {
        // A current file has no steps: its one check is that of the finished file.
        {kLatest, included, included, 1, 0},     {kLatest, left_out, included, 0, 0},
        {kLatest, included, left_out, 1, 0},     {kLatest - 1, included, included, 1, 1},
        {11, included, included, 1, 1},          {4, included, included, 1, 1},
        {kLatest - 1, left_out, included, 1, 0}, {11, left_out, included, 1, 0},
        {4, left_out, included, 1, 0},           {11, included, left_out, 0, 1},
        {11, left_out, left_out, 0, 0},
    };
    // Three SCOPED_TRACE labels let a failure show the version and both settings of the case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        SCOPED_TRACE(c.finished_file == included ? "finished file included"
                                                 : "finished file left out");
        SCOPED_TRACE(c.before_steps == included ? "before steps included"
                                                : "before steps left out");
        TempFolder folder;
        auto path = folder / "checks.db";
        build_database(path, c.version);
        MigrationChecks checks;
        checks.finished_file = c.finished_file;
        checks.before_steps = c.before_steps;
        auto migration = migrate_logged(path, checks);
        ASSERT_TRUE(migration.result) << migration.result.message();
        // Where the steps would begin; the end of the log for a current file.
        auto steps = migration.log->position("BEGIN IMMEDIATE");
        // Both checks are expected the same number of times before the steps, so they run as a
        // pair there.
        EXPECT_EQ(migration.log->count_before("PRAGMA integrity_check", steps),
                  c.checks_before_steps);
        EXPECT_EQ(migration.log->count_before("PRAGMA foreign_key_check", steps),
                  c.checks_before_steps);
        // The total over the whole log is the sum of the two expectations, which is what pins the
        // count after the steps without needing a position for them.
        EXPECT_EQ(migration.log->count("PRAGMA integrity_check"),
                  c.checks_before_steps + c.checks_after_steps);
    }
}

// A version-11 file with one or two rows in each of ten order-related tables must keep every row
// count through the upgrade and gain three named indexes.
TEST(Migration, AVersionElevenFileWithOrdersKeepsEveryRowAndGainsTheIndexes) {
    TempFolder folder;
    auto path = folder / "v11.db";
    build_database(path, 11);
    // The tables whose row counts are compared; the same order is used for the counts taken before
    // and after.
    const char* tables[] = {"orders",
                            "order_items",
                            "order_pieces",
                            "piece_matches",
                            "payments",
                            "print_jobs",
                            "print_job_attempts",
                            "counter_audit",
                            "counter_payment_requests",
                            "order_status_history"};
    with_connection(path, [](Connection& connection) {
        // Parent rows go in before their children (user, then orders, items, pieces, payments,
        // print jobs), so every reference the later rows make already exists.
        exec(connection,
             "INSERT INTO local_users VALUES ('u1','Asha','h','s','admin','t','t');"
             "INSERT INTO counter_accounts (id,full_name,pin_hash,pin_salt,role,active,created_at,"
             "updated_at) VALUES ('u1','Asha','h','s','admin',1,'t','t');"
             "INSERT INTO orders (id,order_number,customer_name,customer_phone,order_type,"
             "received_at,created_by,created_at,updated_at,origin_device_id) VALUES "
             "('o1','202401010001','Ravi','9876543210','piece','t','u1','t','t','counter'),"
             "('o2','202401010002','Meera','9876543211','piece','t','u1','t','t','counter');"
             "INSERT INTO order_items (id,order_id,item_name,service_name,service_type,"
             "created_at) VALUES ('i1','o1','Shirt','Wash','piece','t'),"
             "('i2','o1','Saree','Dry Clean','piece','t'),('i3','o2','Shirt','Iron','piece','t');"
             "INSERT INTO order_pieces (id,short_id,order_id,order_item_id,garment_snapshot,"
             "service_snapshot,position,total,created_at) VALUES "
             "('p1','2401010001-1','o1','i1','Shirt','Wash',1,2,'t'),"
             "('p2','2401010001-2','o1','i2','Saree','Dry Clean',2,2,'t');"
             "INSERT INTO piece_matches VALUES ('m1','o1','p1','packing','u1','t');"
             "INSERT INTO payments (id,order_id,amount,method,recorded_at,recorded_by,created_at,"
             "updated_at,origin_device_id) VALUES ('pay1','o1',100,'cash','t','u1','t','t','c');"
             "INSERT INTO print_jobs (id,order_id,kind,state,payload_json,created_at,updated_at) "
             "VALUES ('j1','o1','bill','submitted','{}','t','t');"
             "INSERT INTO print_job_attempts (id,print_job_id,attempted_at,state) VALUES "
             "('a1','j1','t','submitted');"
             "INSERT INTO counter_audit VALUES ('c1','u1','order_saved','order','o1','{}','t');"
             "INSERT INTO counter_payment_requests VALUES ('r1','o1','pay1','h','t');"
             "INSERT INTO order_status_history VALUES ('h1','o1',NULL,'received','t','u1',NULL);");
    });
    // before[i] is the count of tables[i], read on a separate connection before the pool opens the
    // file.
    std::vector<std::int64_t> before;
    with_connection(path, [&](Connection& connection) {
        for (const char* table : tables) {
            before.push_back(integer(connection, std::string("SELECT COUNT(*) FROM ") + table));
        }
    });
    auto pool = writable_pool(path);
    auto migrated = migrate_database(*pool, true);
    ASSERT_TRUE(migrated) << migrated.message();
    auto lease = pool->acquire();
    auto& connection = lease->get();
    // Compares the counts index by index, naming the table when one differs.
    for (std::size_t i = 0; i < std::size(tables); ++i) {
        EXPECT_EQ(integer(connection, std::string("SELECT COUNT(*) FROM ") + tables[i]), before[i])
            << tables[i];
    }
    EXPECT_TRUE(verify_schema_version(connection, 27));
    EXPECT_TRUE(check_database_integrity(connection));
    // Looks the indexes up by name in sqlite_master; all three must exist.
    EXPECT_EQ(
        integer(connection,
                "SELECT COUNT(*) FROM sqlite_master WHERE type='index' AND name IN "
                "('idx_order_items_order','idx_counter_audit_entity','idx_print_jobs_order')"),
        3);
}

// A version-7 order line whose service_method_id is set must still carry the same value after the
// upgrade.
TEST(Migration, PastOrderLinesKeepTheirServiceThroughTheTableRebuilds) {
    TempFolder folder;
    auto path = folder / "orders.db";
    build_database(path, 7);
    with_connection(path, [](Connection& connection) {
        exec(connection,
             "INSERT INTO local_users VALUES ('u1','Asha','h','s','admin','t','t');"
             "INSERT INTO orders (id,order_number,customer_name,customer_phone,order_type,"
             "received_at,created_by,created_at,updated_at,origin_device_id) VALUES "
             "('o1','LA-1','Ravi','9876543210','piece','t','u1','t','t','counter');"
             "INSERT INTO order_items (id,order_id,service_id,item_name,service_name,service_type,"
             "created_at,service_method_id) VALUES "
             "('i1','o1','svc-wash','Shirt','Wash','piece','t','svc-wash');");
    });
    auto pool = writable_pool(path);
    ASSERT_TRUE(migrate_database(*pool, true));
    auto lease = pool->acquire();
    auto line = lease->get().query_first("SELECT service_method_id FROM order_items");
    EXPECT_EQ(*(*line)->text("service_method_id"), "svc-wash");
}

// A version-2 file is made to collide with a later step. The migration must fail with a message
// naming that step and SQLite's error, and leave the file as it was.
TEST(Migration, AFailingStepRollsBackEveryStepOfTheRunAndNamesTheStep) {
    TempFolder folder;
    auto path = folder / "failing.db";
    build_database(path, 2);
    // Within the version-2 rules: a service method already using the id that step 8 adds.
    with_connection(path, [](Connection& connection) {
        // The rates that use the old id are deleted first, so the rename leaves no rate pointing
        // at an id that no longer exists.
        exec(connection,
             "DELETE FROM garment_service_rates WHERE service_id='svc-dry-clean';"
             "UPDATE service_methods SET id='svc-wash-only' WHERE id='svc-dry-clean';");
    });
    auto pool = writable_pool(path);
    auto migrated = migrate_database(*pool, true);
    ASSERT_FALSE(migrated);
    // The message is the step's name followed by SQLite's own error text.
    EXPECT_EQ(migrated.message(),
              "The v8 wash only and wash + press migration failed: UNIQUE constraint failed: "
              "service_methods.id");
    auto lease = pool->acquire();
    auto& connection = lease->get();
    // Still 2: no version from the steps that ran before the failing one is kept.
    EXPECT_EQ(integer(connection, "PRAGMA user_version"), 2);
    // Version 2 is below 9, so this run turned foreign keys off; they must be enforced again even
    // though it failed.
    EXPECT_EQ(integer(connection, "PRAGMA foreign_keys"), 1);
    // 19 is the version-2 catalogue, not the 33 a finished upgrade holds, so no rows added by the
    // run survive.
    EXPECT_EQ(integer(connection, "SELECT COUNT(*) FROM garments"), 19);
    // Absent after the failure, like the other additions of the run.
    EXPECT_EQ(integer(connection,
                      "SELECT COUNT(*) FROM sqlite_master "
                      "WHERE name='order_day_sequences'"),
              0);
}

// A file of an older version holding `rows`, upgraded to the latest version and checked whole;
// `check` then reads it.
void upgrade_with_rows(std::int64_t version, const char* rows,
                       const std::function<void(Connection&)>& check) {
    // Every upgrade checked this way must first reach version 27 and pass the integrity check;
    // only then does `check` read it.
    testing::migrate_from(version, rows, [&](Connection& connection) {
        EXPECT_TRUE(verify_schema_version(connection, 27));
        EXPECT_TRUE(check_database_integrity(connection));
        check(connection);
    });
}

// Version 13. strftime('%s') drops fractions, so o1 at 10:00:00.500Z and o2 at 10:00:00Z share one
// second, and id DESC puts o2 first. o3's unreadable time casts to NULL, which sorts last under
// DESC. That gives o2,o1,o3.
TEST(Migration, AVersionThirteenFileKeepsItsOrdersAndListsThemByTheInstantIndex) {
    upgrade_with_rows(
        13,
        "INSERT INTO local_users VALUES ('u1','Asha','h','s','admin','t','t');"
        "INSERT INTO orders (id,order_number,customer_name,customer_phone,order_type,"
        "received_at,created_by,created_at,updated_at,origin_device_id) VALUES "
        "('o1','1','Ravi','9876543210','piece','2024-01-01T10:00:00.500Z','u1','t','t','c'),"
        "('o2','2','Meera','9876543211','piece','2024-01-01T10:00:00Z','u1','t','t','c'),"
        "('o3','3','Asha','9876543212','piece','not a time','u1','t','t','c');",
        [](Connection& connection) {
            // The ORDER BY expression must be written exactly as the index's expression for SQLite
            // to use an expression index.
            const std::string newest_first =
                "SELECT group_concat(id) AS v FROM (SELECT id FROM orders ORDER BY "
                "CAST(strftime('%s', "
                "received_at) AS INTEGER) DESC, id DESC)";
            auto ids = connection.query_first(newest_first);
            ASSERT_TRUE(ids && *ids);
            EXPECT_EQ(*(*ids)->text("v"), "o2,o1,o3");
            // The plan must read the rows through idx_orders_received_instant, and "TEMP B-TREE"
            // must not appear, meaning no separate sort step.
            auto plan = connection.query("EXPLAIN QUERY PLAN " + newest_first);
            ASSERT_TRUE(plan);
            std::string steps;
            // Joins every plan row's detail text, one per line, so the search and the failure
            // output cover the whole plan.
            for (const auto& row : *plan) steps += *row.text("detail") + "\n";
            EXPECT_NE(steps.find("idx_orders_received_instant"), std::string::npos) << steps;
            EXPECT_EQ(steps.find("TEMP B-TREE"), std::string::npos) << steps;
        });
}

// Version 15. INDEXED BY makes SQLite fail to prepare a query when the named index is missing or
// unusable, so each count shows its index exists and holds the right rows.
TEST(Migration, AVersionFifteenFileKeepsItsRowsAndCountsThemThroughTheNewIndexes) {
    upgrade_with_rows(
        15,
        "INSERT INTO local_users VALUES ('u1','Asha','h','s','admin','t','t');"
        "INSERT INTO orders (id,order_number,customer_name,customer_phone,order_type,"
        "received_at,status,created_by,created_at,updated_at,origin_device_id,trashed_at) "
        "VALUES ('o1','1','Ravi','98','piece','2024-01-01T10:00:00+05:30','ready','u1','t',"
        "'t','c',NULL),"
        "('o2','2','Meera','97','piece','2024-01-01T10:00:00Z','cancelled','u1','t','t','c',"
        "NULL),"
        "('o3','3','Asha','96','piece','not a time','ready','u1','t','t','c',NULL),"
        "('o4','4','Anu','95','piece','2024-01-01T11:00:00Z','ready','u1','t','t','c','t');"
        "INSERT INTO payments (id,order_id,amount,method,recorded_at,recorded_by,voided_at,"
        "created_at,updated_at,origin_device_id) VALUES "
        "('p1','o1',10,'cash','2024-01-01T10:00:00Z','u1',NULL,'t','t','c'),"
        "('p2','o1',20,'upi','2024-01-01T10:00:00Z','u1','2024-01-02T09:00:00Z','t','t','c'),"
        "('p3','o4',30,'cash','not a time','u1',NULL,'t','t','c');",
        [](Connection& connection) {
            // Each count read through one of the new indexes by name: the index exists and holds
            // the rows the table answers with.
            const std::pair<const char*, std::int64_t> cases[] = {
                {"SELECT COUNT(*) FROM orders INDEXED BY idx_orders_live_received WHERE "
                 "CAST(strftime('%s', received_at) AS INTEGER) >= 0 AND trashed_at IS NULL AND "
                 "status <> "
                 "'cancelled'",
                 1},
                {"SELECT COUNT(*) FROM payments p INDEXED BY idx_payments_recorded_instant JOIN "
                 "orders o "
                 "INDEXED BY idx_orders_id_trashed ON o.id = p.order_id WHERE CAST(strftime('%s', "
                 "p.recorded_at) AS INTEGER) >= 0 AND o.trashed_at IS NULL",
                 2},
                {"SELECT COUNT(*) FROM payments p INDEXED BY idx_payments_voided_instant WHERE "
                 "p.voided_at IS NOT NULL AND CAST(strftime('%s', p.voided_at) AS INTEGER) >= 0",
                 1},
            };
            // Live orders: only o1 counts (o2 is cancelled, o3's time casts to NULL, o4 is
            // trashed), giving 1. Payments of untrashed orders with readable times: p1 and p2,
            // voided or not, giving 2. Voided with a readable time: p2, giving 1.
            for (const auto& [sql, count] : cases) {
                SCOPED_TRACE(sql);
                EXPECT_EQ(integer(connection, sql), count);
            }
        });
}

// What the summary reads from the kept figures must equal what it would count: each order's
// pieces, and each line's copy of its order's received time.
std::int64_t kept_figures_off(Connection& connection) {
    // Returns the number of orders whose piece_count differs from their counted pieces, plus the
    // number of lines whose order_received_at differs from their order's time. IS NOT treats two
    // NULLs as equal, so 0 means every kept figure agrees.
    return integer(connection,
                   "SELECT (SELECT COUNT(*) FROM orders o WHERE o.piece_count <> (SELECT COUNT(*) "
                   "FROM order_pieces p WHERE p.order_id = o.id)) + (SELECT COUNT(*) FROM "
                   "order_items i WHERE i.order_received_at IS NOT (SELECT o.received_at FROM "
                   "orders o WHERE o.id = i.order_id))");
}

// Version 20. The piece counts start at 3,1,0: o1 has p1 to p3, o2 has p4, o3 has none. After each
// write, both the counts and the copied line times must still agree with the rows.
TEST(Migration, AVersionTwentyFileKeepsPieceCountsAndLineTimesThroughEveryWrite) {
    upgrade_with_rows(
        20,
        "INSERT INTO local_users VALUES ('u1','Asha','h','s','admin','t','t');"
        "INSERT INTO orders (id,order_number,customer_name,customer_phone,order_type,"
        "received_at,created_by,created_at,updated_at,origin_device_id) VALUES "
        "('o1','1','Ravi','98','piece','2024-01-01T10:00:00+05:30','u1','t','t','c'),"
        "('o2','2','Meera','97','piece','not a time','u1','t','t','c'),"
        "('o3','3','Anu','96','piece','2024-01-02T10:00:00Z','u1','t','t','c');"
        "INSERT INTO order_items (id,order_id,item_name,service_name,service_type,quantity,"
        "line_total,created_at) VALUES ('i1','o1','Shirt','Iron','piece',2,20,'t'),"
        "('i2','o1','Saree','Wash','piece','1',30,'t'),('i3','o2','Towel','Wash','weight',1.5,"
        "45,'t');"
        "INSERT INTO order_pieces (id,short_id,order_id,order_item_id,garment_snapshot,"
        "service_snapshot,position,total,created_at) VALUES "
        "('p1','s1','o1','i1','Shirt','Iron',1,3,'t'),('p2','s2','o1','i1','Shirt','Iron',2,3,"
        "'t'),('p3','s3','o1','i2','Saree','Wash',3,3,'t'),('p4','s4','o2','i3','Towel','Wash',1,"
        "1,'t');",
        [](Connection& connection) {
            // Counts in id order: o1, o2, o3.
            const std::string counts_sql =
                "SELECT group_concat(piece_count) AS v FROM (SELECT piece_count FROM orders ORDER "
                "BY id)";
            auto counted = connection.query_first(counts_sql);
            ASSERT_TRUE(counted && *counted);
            EXPECT_EQ(*(*counted)->text("v"), "3,1,0");
            EXPECT_EQ(kept_figures_off(connection), 0);
            struct Write {
                const char* what;
                const char* sql;
                const char* counts;  // o1,o2,o3 after the write
            };
            // Traced: p5 to o3 gives 3,1,1. Moving p1 gives 2,1,2. Deleting p2 gives 1,1,2. Moving
            // line i2 to o2 leaves its piece p3 in o1, so the counts hold. Rebuilding o3 removes
            // p5 and p1 and adds p6 and p7, which still gives 2.
            const Write writes[] = {
                {"a piece added",
                 "INSERT INTO order_pieces (id,short_id,order_id,order_item_id,"
                 "garment_snapshot,service_snapshot,position,total,created_at) VALUES "
                 "('p5','s5','o3','i3','Towel','Wash',1,1,'t')",
                 "3,1,1"},
                {"a piece moved to another order",
                 "UPDATE order_pieces SET order_id='o3', position=2 WHERE id='p1'", "2,1,2"},
                {"a piece deleted", "DELETE FROM order_pieces WHERE id='p2'", "1,1,2"},
                {"a line added, its time given wrong",
                 "INSERT INTO order_items (id,order_id,item_name,service_name,service_type,"
                 "quantity,line_total,created_at,order_received_at) VALUES ('i4','o3','Shirt',"
                 "'Iron','piece',1,10,'t','1999-01-01T00:00:00Z')",
                 "1,1,2"},
                {"a line moved to another order",
                 "UPDATE order_items SET order_id='o2' WHERE "
                 "id='i2'",
                 "1,1,2"},
                {"a line's time written over",
                 "UPDATE order_items SET order_received_at=NULL "
                 "WHERE id='i1'",
                 "1,1,2"},
                {"an order's received time changed",
                 "UPDATE orders SET "
                 "received_at='2024-01-03T08:00:00Z' WHERE id='o1'",
                 "1,1,2"},
                {"the lines and pieces of an order rebuilt",
                 "DELETE FROM order_pieces WHERE order_id='o3'; DELETE FROM order_items WHERE "
                 "order_id='o3'; INSERT INTO order_items (id,order_id,item_name,service_name,"
                 "service_type,quantity,line_total,created_at) VALUES ('i5','o3','Shirt','Iron',"
                 "'piece',2,20,'t'); INSERT INTO order_pieces (id,short_id,order_id,order_item_id,"
                 "garment_snapshot,service_snapshot,position,total,created_at) VALUES "
                 "('p6','s6','o3','i5','Shirt','Iron',1,2,'t'),('p7','s7','o3','i5','Shirt',"
                 "'Iron',2,2,'t')",
                 "1,1,2"},
                // The last piece of o1 goes with its line, moved to o2 before.
                {"an order deleted with its lines and pieces", "DELETE FROM orders WHERE id='o2'",
                 "0,2"},
            };
            // After each write, both kept figures must agree with the rows: the line's time is set
            // to its order's time even when the write gives another value or NULL.
            for (const auto& write : writes) {
                SCOPED_TRACE(write.what);
                exec(connection, write.sql);
                EXPECT_EQ(kept_figures_off(connection), 0);
                auto counts = connection.query_first(counts_sql);
                ASSERT_TRUE(counts && *counts);
                EXPECT_EQ(*(*counts)->text("v"), write.counts);
            }
        });
}

// Version 14. The explicit rowids 40 and 7 differ from insertion order, so the lookup only returns
// the right id if the search keys follow the orders' rowids.
TEST(Migration, AVersionFourteenFileFillsTheTextIndexFromItsOrders) {
    upgrade_with_rows(
        14,
        "INSERT INTO local_users VALUES ('u1','Asha','h','s','admin','t','t');"
        "INSERT INTO orders (rowid,id,order_number,customer_name,customer_phone,order_type,"
        "received_at,created_by,created_at,updated_at,origin_device_id) VALUES "
        "(40,'o1','202401010001','Ravi Kumar','9876543210','piece','t','u1','t','t','c'),"
        "(7,'o2','202401010002','सुनीता शर्मा','+91 91234 56789','piece','t','u1','t','t','c');",
        [](Connection& connection) {
            // FTS5's integrity-check command fails when the index disagrees with its content, so
            // the exec itself asserts consistency.
            exec(connection,
                 "INSERT INTO order_search_text(order_search_text) VALUES('integrity-check')");
            // "AVI KU" must match inside "Ravi Kumar", across the space and in another case.
            // "0001" is part of o1's number only, and "91234" is inside o2's spaced phone. The OR
            // query must return both orders in id order.
            const std::pair<const char*, const char*> cases[] = {
                {"\"AVI KU\"", "o1"},
                {"\"0001\"", "o1"},
                {"\"शर्मा\"", "o2"},
                {"\"91234\"", "o2"},
                {"\"98765\" OR \"सुनी\"", "o1,o2"},
            };
            for (const auto& [query, ids] : cases) {
                SCOPED_TRACE(query);
                auto found = connection.query_first(
                    "SELECT group_concat(id) AS v FROM (SELECT k.id FROM "
                    "order_search_text f JOIN order_search_rows k ON k.key=f.rowid WHERE "
                    "order_search_text MATCH ? ORDER BY k.id)",
                    {std::string(query)});
                ASSERT_TRUE(found && *found) << (found ? "" : found.message());
                EXPECT_EQ((*found)->optional_text("v")->value_or("<none>"), ids);
            }
        });
}

// Counting every order reads every page of the narrowest index the engine finds: after the
// upgrade that is the one-flag index, and it holds every order, trashed or not.
TEST(Migration, AVersionEighteenFileCountsItsOrdersThroughTheFlagIndex) {
    // Version 18: three orders, one of them trashed. COUNT(*) must be 3, while the flag index
    // filtered to untrashed rows must give 2 (o1 and o3), and the plan for the plain count must
    // name idx_orders_count.
    upgrade_with_rows(
        18,
        "INSERT INTO local_users VALUES ('u1','Asha','h','s','admin','t','t');"
        "INSERT INTO orders (id,order_number,customer_name,customer_phone,order_type,"
        "received_at,status,created_by,created_at,updated_at,origin_device_id,trashed_at) VALUES "
        "('o1','1','Ravi','98','piece','t','collected','u1','t','t','c',NULL),"
        "('o2','2','Meera','97','piece','t','cancelled','u1','t','t','c','t'),"
        "('o3','3','Asha','96','piece','t','ready','u1','t','t','c',NULL);",
        [](Connection& connection) {
            const std::string every_order = "SELECT COUNT(*) FROM orders";
            EXPECT_EQ(integer(connection, every_order), 3);
            EXPECT_EQ(integer(connection,
                              "SELECT COUNT(*) FROM orders INDEXED BY "
                              "idx_orders_count WHERE (trashed_at IS NULL)=1"),
                      2);
            auto plan = connection.query("EXPLAIN QUERY PLAN " + every_order);
            ASSERT_TRUE(plan);
            std::string steps;
            for (const auto& row : *plan) steps += *row.text("detail") + "\n";
            EXPECT_NE(steps.find("idx_orders_count"), std::string::npos) << steps;
        });
}

// The search rows are filled from the orders under the keys the text index already holds, so
// every text still leads to its order.
TEST(Migration, AVersionNineteenFileGivesEachOrderItsSearchRow) {
    // Version 19 with rowids 40 and 7. Each order must have one search row whose fields equal the
    // order's, and whose key joins to the text row with the same customer name.
    upgrade_with_rows(
        19,
        "INSERT INTO local_users VALUES ('u1','Asha','h','s','admin','t','t');"
        "INSERT INTO orders (rowid,id,order_number,customer_name,customer_phone,order_type,"
        "received_at,expected_ready_at,status,total_amount,created_by,created_at,updated_at,"
        "origin_device_id,trashed_at) VALUES "
        "(40,'o1','202401010001','Ravi Kumar','9876543210','piece','not a time',NULL,'ready',"
        "12.5,'u1','2024-01-01T10:00:00Z','t','c',NULL),"
        "(7,'o2','202401010002','सुनीता शर्मा','+91 91234 56789','piece',"
        "'2024-01-01T10:00:00+05:30','2024-01-03T10:00:00Z','cancelled',0,'u1','t','t','c','t');",
        [](Connection& connection) {
            // One row per order, not per text row.
            EXPECT_EQ(integer(connection, "SELECT COUNT(*) FROM order_search_rows"), 2);
            // IS is used for expected_ready_at and trashed_at because each holds a NULL on one of
            // the orders, and = would drop that order from the count.
            EXPECT_EQ(
                integer(connection,
                        "SELECT COUNT(*) FROM orders o JOIN order_search_rows s ON s.id=o.id "
                        "JOIN order_search_text f ON f.rowid=s.key WHERE "
                        "f.customer_name=o.customer_name AND s.order_number=o.order_number AND "
                        "s.customer_name=o.customer_name AND s.customer_phone=o.customer_phone AND "
                        "s.status=o.status AND s.received_at=o.received_at AND "
                        "s.expected_ready_at IS o.expected_ready_at AND s.created_at=o.created_at "
                        "AND s.total_amount=o.total_amount AND s.trashed_at IS o.trashed_at"),
                2);
            // The key table order_search_keys must no longer exist after the upgrade.
            EXPECT_EQ(integer(connection,
                              "SELECT COUNT(*) FROM sqlite_master WHERE name='order_search_keys'"),
                      0);
        });
}

// Each order out of the trash gets its rank row under its search key: its receiving second (none
// for a time the engine cannot read) and whether its searched texts are plain ASCII.
TEST(Migration, AVersionTwentyOneFileRanksEachOrderOutOfTheTrash) {
    // Version 21. o1 is 10:00 at +05:30, which is 04:30Z, the same second as o2: 1704083400. o3's
    // time is unreadable, so COALESCE shows "-". plain_texts is 1 for o1 and o3 and 0 for o2's
    // non-ASCII name. Trashed o4 has no rank row, so the inner join leaves it out.
    upgrade_with_rows(
        21,
        "INSERT INTO local_users VALUES ('u1','Asha','h','s','admin','t','t');"
        "INSERT INTO orders (id,order_number,customer_name,customer_phone,order_type,"
        "received_at,created_by,created_at,updated_at,origin_device_id,trashed_at) VALUES "
        "('o1','202401010001','Ravi Kumar','9876543210','piece','2024-01-01T10:00:00+05:30',"
        "'u1','t','t','c',NULL),"
        "('o2','202401010002','सुनीता शर्मा','9876543211','piece','2024-01-01T04:30:00Z','u1',"
        "'t','t','c',NULL),"
        "('o3','202401010003','Asha','9876543212','piece','not a time','u1','t','t','c',NULL),"
        "('o4','202401010004','Meera','9876543213','piece','2024-01-01T04:30:00Z','u1','t','t',"
        "'c','t');",
        [](Connection& connection) {
            auto ranks = connection.query_first(
                "SELECT group_concat(v,' ') AS v FROM (SELECT s.id||':'||"
                "COALESCE(r.received_epoch,'-')||':'||r.plain_texts AS v FROM order_search_rows s "
                "JOIN order_search_ranks r ON r.key=s.key ORDER BY s.id)");
            ASSERT_TRUE(ranks && *ranks) << (ranks ? "" : ranks.message());
            EXPECT_EQ((*ranks)->optional_text("v")->value_or("<none>"),
                      "o1:1704083400:1 o2:1704083400:0 o3:-:1");
        });
}

// Each rank row says whether its order is collected; an order in the trash still has none.
TEST(Migration, AVersionTwentyThreeFileMarksTheCollectedOrdersInTheirRankRows) {
    // Version 23: o1 and o3 are collected and get 1, even though o3's time is unreadable; o2 is
    // ready and gets 0. Trashed o4 has no rank row.
    upgrade_with_rows(
        23,
        "INSERT INTO local_users VALUES ('u1','Asha','h','s','admin','t','t');"
        "INSERT INTO orders (id,order_number,customer_name,customer_phone,order_type,"
        "received_at,status,created_by,created_at,updated_at,origin_device_id,trashed_at) VALUES "
        "('o1','202401010001','Ravi','98','piece','2024-01-01T10:00:00Z','collected','u1','t',"
        "'t','c',NULL),"
        "('o2','202401010002','Meera','97','piece','2024-01-01T10:00:00Z','ready','u1','t','t',"
        "'c',NULL),"
        "('o3','202401010003','Asha','96','piece','not a time','collected','u1','t','t','c',"
        "NULL),"
        "('o4','202401010004','Anu','95','piece','2024-01-01T10:00:00Z','collected','u1','t',"
        "'t','c','t');",
        [](Connection& connection) {
            auto ranks = connection.query_first(
                "SELECT group_concat(v,' ') AS v FROM (SELECT s.id||':'||r.collected AS v FROM "
                "order_search_rows s JOIN order_search_ranks r ON r.key=s.key ORDER BY s.id)");
            ASSERT_TRUE(ranks && *ranks) << (ranks ? "" : ranks.message());
            EXPECT_EQ((*ranks)->optional_text("v")->value_or("<none>"), "o1:1 o2:0 o3:1");
        });
}

// Version 24. o1: total 100 is 10000 in minor units; minus p1's 30 (3000), with voided p2 ignored,
// that leaves 7000. Its ready_since is s2, the later of its two status-change audit rows, while
// the edit row s3 is ignored. o2 has no such rows and shows its updated_at, u2.
TEST(Migration, AVersionTwentyFourFileKeepsWhatItsOpenOrdersShow) {
    upgrade_with_rows(
        24,
        "INSERT INTO local_users VALUES ('u1','Asha','h','s','admin','t','t');"
        "INSERT INTO counter_accounts (id,full_name,pin_hash,pin_salt,role,active,created_at,"
        "updated_at) VALUES ('u1','Asha','h','s','admin',1,'t','t');"
        "INSERT INTO orders (id,order_number,customer_name,customer_phone,order_type,"
        "received_at,status,total_amount,created_by,created_at,updated_at,origin_device_id,"
        "expected_ready_at,trashed_at) VALUES "
        "('o1','1','Ravi','98','piece','2024-01-01T10:00:00Z','ready',100,'u1','c1','u1','c',"
        "NULL,NULL),"
        "('o2','2','Meera','97','piece','2024-01-01T10:00:00Z','washing',50,'u1','c2','u2','c',"
        "'2024-01-02T10:00:00Z',NULL),"
        "('o3','3','Asha','96','piece','2024-01-01T10:00:00Z','collected',1,'u1','t','t','c',"
        "NULL,NULL),"
        "('o4','4','Anu','95','piece','2024-01-01T10:00:00Z','ready',1,'u1','t','t','c',NULL,"
        "'t'),"
        "('o5','5','Dev','94','piece','2024-01-01T10:00:00Z','cancelled',1,'u1','t','t','c',"
        "NULL,NULL);"
        "INSERT INTO order_items (id,order_id,item_name,service_name,service_type,quantity,"
        "line_total,created_at) VALUES ('l1','o1','Shirt','Wash','piece',2,100,'t');"
        "INSERT INTO order_pieces (id,short_id,order_id,order_item_id,garment_snapshot,"
        "service_snapshot,position,total,created_at) VALUES "
        "('x1','s1','o1','l1','Shirt','Wash',1,2,'t'),('x2','s2','o1','l1','Shirt','Wash',2,2,'t');"
        "INSERT INTO payments (id,order_id,amount,method,recorded_at,recorded_by,voided_at,"
        "created_at,updated_at,origin_device_id) VALUES "
        "('p1','o1',30,'cash','t','u1',NULL,'t','t','c'),"
        "('p2','o1',20,'upi','t','u1','v','t','t','c'),"
        "('p3','o2',1e15,'cash','t','u1',NULL,'t','t','c');"
        "INSERT INTO counter_audit (id,actor_id,action,entity_type,entity_id,details_json,"
        "created_at) VALUES ('a1','u1','order_status_changed','order','o1','{}','s1'),"
        "('a2','u1','order_status_changed','order','o1','{}','s2'),"
        "('a3','u1','order_edited','order','o1','{}','s3');",
        [](Connection& connection) {
            // The trashed, collected and cancelled orders keep nothing; a balance beyond what a
            // trigger sums safely is left to the reader.
            auto kept = connection.query_first(
                "SELECT group_concat(v, ' ') AS v FROM (SELECT id || ',' || status || ',' || "
                "pieces || ',' || quote(balance_minor) || ',' || created_at || ',' || "
                "quote(expected_ready_at) || ',' || ready_since AS v FROM open_orders ORDER BY "
                "id)");
            // quote() shows a NULL as NULL and text in quotes, so o2's missing balance and its set
            // ready time can be told apart.
            ASSERT_TRUE(kept && *kept);
            EXPECT_EQ(*(*kept)->text("v"),
                      "o1,ready,2,7000,c1,NULL,s2 o2,washing,0,NULL,c2,'2024-01-02T10:00:00Z',u2");
        });
}

// Every customer of the file is in the customers' text index under a key of its own, and the
// index answers for each searched text.
TEST(Migration, AVersionTwentyFourFileKeepsTheSearchedTextsOfItsCustomers) {
    // Version 24 customers. "avi" finds c1 by name and c3 through its code C-AVI3; limiting the
    // query to the name column leaves c1. The alternate phone is searchable, and a lowercase
    // accented query finds the uppercase accented name.
    upgrade_with_rows(
        24,
        "INSERT INTO customers (id,customer_code,name,phone,alternate_phone,created_at,"
        "updated_at,origin_device_id) VALUES "
        "('c1','C-0001','Ravi Kumar','9876543210',NULL,'t','t','d'),"
        "('c2','C-0002','Meera','9123456789','9000012345','t','t','d'),"
        "('c3','C-AVI3','\u00c9mile','9000000003',NULL,'t','t','d');",
        [](Connection& connection) {
            // FTS5 integrity-check: the exec fails if the customers' index disagrees with its
            // content.
            exec(connection,
                 "INSERT INTO customer_search_text(customer_search_text) "
                 "VALUES('integrity-check')");
            struct Case {
                const char* query;
                const char* ids;
            };
            const Case cases[] = {
                {"\"avi\"", "c1 c3"},
                {"name : \"avi\"", "c1"},
                {"alternate_phone : \"00012\"", "c2"},
                {"\"\u00e9mi\"", "c3"},
            };
            for (const Case& c : cases) {
                auto found = connection.query_first(
                    "SELECT group_concat(id,' ') AS v FROM (SELECT k.id FROM "
                    "customer_search_text f JOIN customer_search_rows k ON k.key=f.rowid WHERE "
                    "customer_search_text MATCH ? ORDER BY k.id)",
                    {std::string(c.query)});
                ASSERT_TRUE(found && *found) << (found ? "" : found.message());
                EXPECT_EQ((*found)->optional_text("v")->value_or("<none>"), c.ids) << c.query;
            }
        });
}

// Version 17. o2 at 19:00Z is 00:30 on the next day at +05:30, so it lands on 19724. p2 is taken
// on 19723 and voided on 19724. o3's unreadable time has no day. o5 is ready and untrashed, yet
// 19723 has only 1 live order and 1 odd time, so its day-number time counts as odd.
TEST(Migration, AVersionSeventeenFileCountsItsShopDaysFromItsRows) {
    upgrade_with_rows(
        17,
        "INSERT INTO local_users VALUES ('u1','Asha','h','s','admin','t','t');"
        "INSERT INTO orders (id,order_number,customer_name,customer_phone,order_type,"
        "received_at,status,created_by,created_at,updated_at,origin_device_id,trashed_at) "
        "VALUES ('o1','1','Ravi','98','piece','2024-01-01T10:00:00+05:30','ready','u1','t',"
        "'t','c',NULL),"
        "('o2','2','Meera','97','piece','2024-01-01T19:00:00Z','cancelled','u1','t','t','c',"
        "NULL),"
        "('o3','3','Asha','96','piece','not a time','ready','u1','t','t','c',NULL),"
        "('o4','4','Anu','95','piece','2024-01-01T11:00:00Z','ready','u1','t','t','c','t'),"
        "('o5','5','Dev','94','piece','2460311.0','ready','u1','t','t','c',NULL);"
        "INSERT INTO payments (id,order_id,amount,method,recorded_at,recorded_by,voided_at,"
        "created_at,updated_at,origin_device_id) VALUES "
        "('p1','o1',10,'cash','2024-01-01T10:00:00Z','u1',NULL,'t','t','c'),"
        "('p2','o1',20,'upi','2024-01-01T10:00:00Z','u1','2024-01-02T09:00:00Z','t','t','c'),"
        "('p3','o4',30,'cash','not a time','u1',NULL,'t','t','c'),"
        "('p4','o4',30,'cash','2024-01-01T12:00:00Z','u1','2024-01-01T13:00:00Z','t','t','c');",
        [](Connection& connection) {
            // Shop days 19723 and 19724 are 2024-01-01 and 2024-01-02 (UTC+05:30): live,
            // cancelled, taken, voided and odd times; the trashed order and its payments count
            // nothing, the day number counts as an odd time.
            auto kept = connection.query_first(
                "SELECT group_concat(day || ':' || live_orders || ',' || cancelled_orders || ',' "
                "|| payments_taken || ',' || payments_voided || ',' || odd_times, ' ') AS v FROM "
                "(SELECT * FROM sales_day_counts WHERE live_orders <> 0 OR cancelled_orders <> 0 "
                "OR payments_taken <> 0 OR payments_voided <> 0 OR odd_times <> 0 ORDER BY day)");
            // Only days with some nonzero figure are listed, so empty day rows do not show up in
            // the comparison.
            ASSERT_TRUE(kept && *kept);
            EXPECT_EQ(*(*kept)->text("v"), "19723:1,0,2,0,1 19724:0,1,0,1,0");
        });
}

// Version 22. Foreign keys are off while the rows go in, so line l9 can be written before its
// order o9; after the upgrade, l9 must hold o9's received time.
TEST(Migration, AVersionTwentyTwoFileKeepsTheFiguresOfItsShopDays) {
    upgrade_with_rows(
        22,
        "PRAGMA foreign_keys = OFF;"
        "INSERT INTO local_users VALUES ('u1','Asha','h','s','admin','t','t');"
        // A line written before its order, left without the copy of its received time.
        "INSERT INTO order_items (id,order_id,item_name,service_name,service_type,quantity,"
        "line_total,created_at) VALUES ('l9','o9','Shirt','Fold','piece',1,30,'t');"
        "INSERT INTO orders (id,order_number,customer_name,customer_phone,order_type,"
        "received_at,status,subtotal,discount_amount,total_amount,created_by,created_at,"
        "updated_at,origin_device_id,trashed_at) VALUES "
        "('o1','1','Ravi','98','piece','2024-01-01T10:00:00+05:30','ready',120,20,100,'u1','t',"
        "'t','c',NULL),"
        "('o2','2','Meera','97','piece','2024-01-01T19:00:00Z','cancelled',50,0,50,'u1','t','t',"
        "'c',NULL),"
        "('o3','3','Asha','96','piece','not a time','ready',1,0,1,'u1','t','t','c',NULL),"
        "('o4','4','Anu','95','piece','2024-01-01T11:00:00Z','ready',1,0,1,'u1','t','t','c','t'),"
        "('o5','5','Dev','94','piece','2460311.0','ready',1,0,1,'u1','t','t','c',NULL),"
        "('o9','9','Isha','93','piece','2024-01-02T06:00:00Z','received',30,0,30,'u1','t','t',"
        "'c',NULL);"
        "INSERT INTO order_items (id,order_id,item_name,service_name,service_type,quantity,"
        "line_total,line_total_minor,created_at) VALUES "
        "('l1','o1','Shirt','Wash','piece',2,40,NULL,'t'),"
        "('l2','o2','Shirt','Iron','weight',1.5,10,999,'t'),"
        "('l4','o4','Shirt','Iron','piece',1,10,NULL,'t');"
        "INSERT INTO payments (id,order_id,amount,method,recorded_at,recorded_by,voided_at,"
        "created_at,updated_at,origin_device_id,kind) VALUES "
        "('p1','o1',10,'cash','2024-01-01T10:00:00Z','u1',NULL,'t','t','c','settlement'),"
        "('p2','o1',20,'upi','2024-01-01T10:00:00Z','u1','2024-01-02T09:00:00Z','t','t','c',"
        "'advance'),"
        "('p3','o4',30,'cash','not a time','u1',NULL,'t','t','c','settlement'),"
        "('p4','o4',30,'cash','2024-01-01T12:00:00Z','u1','2024-01-01T13:00:00Z','t','t','c',"
        "'settlement'),"
        "('p5','o2',5,'card','2024-01-01T20:00:00Z','u1',NULL,'t','t','c','settlement');",
        [](Connection& connection) {
            // Shop days 19723 and 19724 are 2024-01-01 and 2024-01-02 (UTC+05:30). The order in
            // the trash and its line and payments keep nothing, the order without a time
            // nothing, the day number an odd row.
            auto kept = connection.query_first(
                "SELECT group_concat(v, ' ') AS v FROM (SELECT * FROM (SELECT 1 AS t, day || ':' "
                "|| status || ',' || staff || '=' || orders || ',' || gross || ',' || discount || "
                "',' || net || ',' || pieces || ',' || odd AS v FROM sales_day_orders ORDER BY "
                "day, status, staff) UNION ALL SELECT * FROM (SELECT 2, day || ':' || cancelled "
                "|| ',' || service || '=' || lines || ',' || pieces || ',' || amount || ',' || "
                "odd FROM sales_day_lines ORDER BY day, cancelled, service) UNION ALL SELECT * "
                "FROM (SELECT 3, day || ':' || method || ',' || staff || ',' || kind || '=' || "
                "taken || ',' || taken_amount || ',' || voided || ',' || voided_amount || ',' || "
                "odd FROM sales_day_payments ORDER BY day, method, staff, kind))");
            // o1: subtotal 120, discount 20 and total 100 become 12000, 2000 and 10000. l2's
            // line_total_minor of 999 is used over 10 times 100, and as a weight line it has 0
            // pieces. o5 gives the odd row, whose status and staff are empty strings, since NULL
            // would blank the whole concatenation. p5 on cancelled o2 still counts.
            ASSERT_TRUE(kept && *kept);
            EXPECT_EQ(*(*kept)->text("v"),
                      "19723:,=0,0,0,0,0,1 19723:ready,u1=1,12000,2000,10000,0,0 "
                      "19724:cancelled,u1=1,5000,0,5000,0,0 19724:received,u1=1,3000,0,3000,0,0 "
                      "19723:0,Wash=1,2,4000,0 19724:0,Fold=1,1,3000,0 19724:1,Iron=1,0,999,0 "
                      "19723:cash,u1,settlement=1,1000,0,0,0 19723:upi,u1,advance=1,2000,0,0,0 "
                      "19724:card,u1,settlement=1,500,0,0,0 19724:upi,u1,advance=0,0,1,2000,0");
            auto copy =
                connection.query_first("SELECT order_received_at FROM order_items WHERE id = 'l9'");
            ASSERT_TRUE(copy && *copy);
            EXPECT_EQ(*(*copy)->text("order_received_at"), "2024-01-02T06:00:00Z");
        });
}

TEST(Migration, RefusesVersionsItDoesNotKnowAndChangesNothing) {
    // One version past the latest and one negative; both must be refused with the same message,
    // carrying the version read from the file.
    for (std::int64_t version : {28, -1}) {
        SCOPED_TRACE(version);
        TempFolder folder;
        auto path = folder / "future.db";
        // Built with the version-27 schema but stamped with the unsupported user_version.
        build_database(path, 27, version);
        auto pool = writable_pool(path);
        auto migrated = migrate_database(*pool, true);
        ASSERT_FALSE(migrated);
        EXPECT_EQ(migrated.message(), "The local database uses unsupported schema version " +
                                          std::to_string(version) +
                                          ". This app supports versions up to 27; install the "
                                          "latest version of the app.");
        auto lease = pool->acquire();
        // The recorded version must be left exactly as it was.
        EXPECT_EQ(integer(lease->get(), "PRAGMA user_version"), version);
    }
}

// Only a missing device_id, an empty one or one of spaces is replaced by a new identifier of 32
// characters. A tab is kept as it is, and so is "abc", so the value's format is not checked.
TEST(Migration, RepairsOnlyAMissingOrBlankDeviceIdentifier) {
    struct Case {
        const char* setup;
        const char* expected;  // nullptr: a new 32-digit identifier
    };
    // expected is nullptr for the three cases that must get a new identifier; the other two must
    // come back unchanged.
    const Case cases[] = {
        {"DELETE FROM app_settings WHERE key='device_id'", nullptr},
        {"UPDATE app_settings SET value='' WHERE key='device_id'", nullptr},
        {"UPDATE app_settings SET value='   ' WHERE key='device_id'", nullptr},
        {"UPDATE app_settings SET value=char(9) WHERE key='device_id'", "\t"},
        {"UPDATE app_settings SET value='abc' WHERE key='device_id'", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        TempFolder folder;
        auto path = folder / "device.db";
        // A current file, so the migration runs no steps; the device_id repair still has to
        // happen.
        build_database(path, 27);
        with_connection(path, [&](Connection& connection) { exec(connection, c.setup); });
        auto pool = writable_pool(path);
        ASSERT_TRUE(migrate_database(*pool, true));
        auto lease = pool->acquire();
        auto row = lease->get().query_first("SELECT value FROM app_settings WHERE key='device_id'");
        std::string value = *(*row)->text("value");
        if (c.expected) {
            EXPECT_EQ(value, c.expected);
        } else {
            EXPECT_EQ(value.size(), 32u);
        }
    }
}

// A first-generation file with two administrators must end with both in counter_accounts. The
// fields are copied, with active set to 1, failed_attempts to 0 and locked_until NULL; only the
// first row, by id, is checked field by field.
TEST(Migration, CopiesFirstGenerationAdministratorsIntoCounterAccounts) {
    TempFolder folder;
    auto path = folder / "v1.db";
    build_database(path, 1, 0);
    with_connection(path, [](Connection& connection) {
        exec(connection,
             "INSERT INTO local_users VALUES ('a1','Meera','hash1','salt1','admin','c1','u1');"
             "INSERT INTO local_users VALUES ('a2','Kiran','hash2','salt2','admin','c2','u2');");
    });
    auto pool = writable_pool(path);
    ASSERT_TRUE(migrate_database(*pool, true));
    auto lease = pool->acquire();
    auto rows = lease->get().query(
        "SELECT id,full_name,pin_hash,pin_salt,role,active,created_at,updated_at,failed_attempts,"
        "locked_until FROM counter_accounts ORDER BY id");
    ASSERT_EQ(rows->size(), 2u);
    const auto& first = rows->front();
    EXPECT_EQ(*first.text("full_name"), "Meera");
    EXPECT_EQ(*first.text("pin_hash"), "hash1");
    EXPECT_EQ(*first.text("role"), "admin");
    EXPECT_EQ(*first.integer("active"), 1);
    EXPECT_EQ(*first.text("created_at"), "c1");
    EXPECT_EQ(*first.integer("failed_attempts"), 0);
    // optional_text yields an empty optional for SQL NULL, so the new account starts unlocked.
    EXPECT_FALSE(first.optional_text("locked_until")->has_value());
}

}  // namespace
}  // namespace tavoline::storage
