/*
 * Checks each statement the subsystem files registered against a database built at the latest
 * schema, through one leased connection that each test keeps from SetUp to TearDown. For each
 * statement, run_and_undo first executes it with its samples inside a savepoint that is rolled
 * back, and inspect_plan then reads the EXPLAIN QUERY PLAN lines, maps aliases back to tables and
 * collects the growing tables read whole and the index each scan walks. Tables a list statement
 * declares in walks are excused, and where it names through indexes, its walks must go through one
 * of them. Two tests pin that detection on hand-written statements, and the last requires an index
 * leading with each foreign-key column between growing tables.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "query_plans/query_plan_registry.h"
#include "storage/schema_versions.h"
#include "testing/temp_folder.h"
#include "testing/test_databases.h"

namespace tavoline::testing {
namespace {

// Tables whose rows grow with every order the shop takes.
const std::set<std::string> kGrowingTables = {
    "orders",
    "order_items",
    "order_pieces",
    "piece_matches",
    "payments",
    "print_jobs",
    "print_job_attempts",
    "counter_audit",
    "customers",
    "order_status_history",
    "order_day_sequences",
    "counter_order_requests",
    "counter_payment_requests",
    "counter_collection_requests",
    "counter_split_payment_requests",
    "audit_log",
    // one row for each order a shop has not yet collected or cancelled, however old
    "open_orders",
};

// Owns one prepared statement and finalizes it on destruction; copying is deleted, so no two
// objects finalize the same handle.
class Prepared {
  public:
    // When preparing fails, statement_ stays null and error_ holds the connection's message;
    // callers read error() before stepping, and an empty error means the statement prepared.
    Prepared(sqlite3* db, const std::string& sql) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK) {
            error_ = sqlite3_errmsg(db);
        }
    }
    // Finalizing a null statement is a no-op in SQLite, so a failed prepare needs no special case
    // here.
    ~Prepared() { sqlite3_finalize(statement_); }
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;

    const std::string& error() const { return error_; }
    sqlite3_stmt* get() const { return statement_; }

    // Binds samples[i] to parameter i+1, so samples must be in parameter order; a monostate binds
    // NULL. SQLITE_TRANSIENT makes SQLite copy the text at bind time. run_and_undo compares the
    // parameter count with the sample count before it calls this.
    void bind(const std::vector<SampleValue>& samples) {
        for (std::size_t i = 0; i < samples.size(); ++i) {
            // SQLite numbers parameters from 1: the first sample binds ?1 and the tenth binds ?10.
            int at = static_cast<int>(i + 1);
            const SampleValue& value = samples[i];
            if (const auto* number = std::get_if<std::int64_t>(&value)) {
                sqlite3_bind_int64(statement_, at, *number);
            } else if (const auto* real = std::get_if<double>(&value)) {
                sqlite3_bind_double(statement_, at, *real);
            } else if (const auto* text = std::get_if<std::string>(&value)) {
                sqlite3_bind_text(statement_, at, text->c_str(), static_cast<int>(text->size()),
                                  SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_null(statement_, at);
            }
        }
    }

  private:
    sqlite3_stmt* statement_ = nullptr;
    std::string error_;
};

// The table a plan line names: a table of that name, or the table the statement gave that alias.
std::string table_behind(const std::string& sql, const std::string& name,
                         const std::set<std::string>& tables) {
    // A name that is itself a table of the schema comes back at once, so a plan line for an
    // unaliased table never reaches the regex.
    if (tables.count(name)) return name;
    // Finds "<word> <name>" or "<word> AS <name>" anywhere in the statement and keeps the first
    // word that is a real table. For the plan name "o" in "SELECT o.id FROM orders o JOIN ...",
    // "SELECT o" matches first but SELECT is no table, so the loop goes on to "orders o" and
    // returns orders.
    std::regex aliased("\\b(\\w+)\\s+(?:AS\\s+)?" + name + "\\b", std::regex::icase);
    for (auto it = std::sregex_iterator(sql.begin(), sql.end(), aliased);
         it != std::sregex_iterator(); ++it) {
        if (tables.count((*it)[1].str())) return (*it)[1].str();
    }
    // A name with no table before it comes back unchanged, and the caller then checks that name
    // against kGrowingTables.
    return name;
}

// The result of one plan inspection; error is set only when the EXPLAIN statement fails to
// prepare, and then the other members stay empty.
struct PlanFinding {
    std::set<std::string> read_whole;  // growing tables scanned or indexed on the fly
    // Each growing table scanned, with the index the scan walks ("" for the table itself).
    std::set<std::pair<std::string, std::string>> walked;
    std::string plan;  // every line, for the failure message
    std::string error;
};

PlanFinding inspect_plan(sqlite3* db, const std::string& sql,
                         const std::vector<SampleValue>& samples,
                         const std::set<std::string>& tables) {
    PlanFinding finding;
    // Prefixing EXPLAIN QUERY PLAN makes SQLite report the plan instead of running the statement;
    // the same samples are bound so the planner sees the parameters the registry gives.
    Prepared explained(db, "EXPLAIN QUERY PLAN " + sql);
    if (!explained.error().empty()) {
        finding.error = explained.error();
        return finding;
    }
    explained.bind(samples);
    // A SCAN line reads a whole table or index, and SEARCH ... USING AUTOMATIC means SQLite builds
    // a temporary index, which itself reads the whole table. The ^ anchor leaves "SEARCH t USING
    // INDEX ..." lines, the wanted indexed reads, unmatched.
    std::regex whole_read("^(?:SCAN (\\w+)|SEARCH (\\w+) USING AUTOMATIC)");
    // Names the index a scan walks: "SCAN c USING COVERING INDEX idx_customers_name" yields
    // idx_customers_name, while a bare "SCAN customers" has no match and is recorded with "".
    std::regex walked_index("^SCAN \\w+ USING (?:COVERING )?INDEX (\\w+)");
    while (sqlite3_step(explained.get()) == SQLITE_ROW) {
        // Column 3 of an EXPLAIN QUERY PLAN row is its readable detail text.
        std::string detail = reinterpret_cast<const char*>(sqlite3_column_text(explained.get(), 3));
        // Every line goes into plan, matched or not, so a failure message shows the whole plan,
        // subquery and join lines included.
        finding.plan += "\n    " + detail;
        std::smatch match;
        if (!std::regex_search(detail, match, whole_read)) continue;
        // Group 1 holds the name after SCAN and group 2 the name after SEARCH; only one of the two
        // alternatives can match.
        std::string name = match[1].matched ? match[1].str() : match[2].str();
        std::string table = table_behind(sql, name, tables);
        // Tables outside kGrowingTables, such as garments in the detection test, may be scanned
        // freely.
        if (!kGrowingTables.count(table)) continue;
        finding.read_whole.insert(table);
        std::smatch index;
        // Only SCAN lines record a walk; an automatic-index search lands in read_whole alone, so
        // the only way to excuse it is to list the table in walks.
        if (match[1].matched) {
            finding.walked.emplace(
                table, std::regex_search(detail, index, walked_index) ? index[1].str() : "");
        }
    }
    return finding;
}

// Lists the schema's real tables so table_behind can tell a table name standing before an alias
// from a keyword or column standing there.
std::set<std::string> schema_tables(sqlite3* db) {
    std::set<std::string> tables;
    Prepared listed(db, "SELECT name FROM sqlite_master WHERE type='table'");
    while (sqlite3_step(listed.get()) == SQLITE_ROW) {
        tables.insert(reinterpret_cast<const char*>(sqlite3_column_text(listed.get(), 0)));
    }
    return tables;
}

// The statement runs on the fixture and is undone: its text and its parameters are usable.
std::string run_and_undo(sqlite3* db, const PlannedStatement& statement) {
    Prepared prepared(db, statement.sql);
    if (!prepared.error().empty()) return prepared.error();
    // sqlite3_bind_parameter_count gives the largest parameter index, so a statement using ?1 to
    // ?10 wants ten samples; "WHERE order_id=? AND id=?" with one sample returns "takes 2
    // parameters, given 1 samples".
    auto wanted = static_cast<std::size_t>(sqlite3_bind_parameter_count(prepared.get()));
    if (wanted != statement.samples.size()) {
        return "takes " + std::to_string(wanted) + " parameters, given " +
               std::to_string(statement.samples.size()) + " samples";
    }
    prepared.bind(statement.samples);
    // The savepoint opens a transaction, so UPDATE and DELETE samples leave the fixture as built
    // for the next statement and for the plan check.
    sqlite3_exec(db, "SAVEPOINT plan_sample", nullptr, nullptr, nullptr);
    int stepped = SQLITE_ROW;
    while (stepped == SQLITE_ROW) stepped = sqlite3_step(prepared.get());
    std::string error = stepped == SQLITE_DONE ? "" : sqlite3_errmsg(db);
    // ROLLBACK TO undoes the changes but keeps the savepoint and its transaction open; RELEASE
    // then ends it, so later statements do not run inside a leftover transaction.
    sqlite3_exec(db, "ROLLBACK TO plan_sample; RELEASE plan_sample", nullptr, nullptr, nullptr);
    return error;
}

class QueryPlans : public ::testing::Test {
  protected:
    // Each test gets a new plans.db in its own temporary folder, so no statement sees another
    // test's changes; the lease is kept in lease_ so db() returns one connection for the whole
    // test.
    void SetUp() override {
        build_database(folder_ / "plans.db", storage::LATEST_SCHEMA_VERSION);
        pool_ = writable_pool(folder_ / "plans.db");
        ASSERT_TRUE(pool_);
        auto lease = pool_->acquire();
        ASSERT_TRUE(lease) << lease.message();
        lease_.emplace(std::move(*lease));
        tables_ = schema_tables(db());
    }
    // The lease goes back first, then the pool closes.
    void TearDown() override {
        lease_.reset();
        if (pool_) pool_->close();
    }
    // Valid only between SetUp and TearDown, while lease_ holds a connection.
    sqlite3* db() { return lease_->get().handle(); }

    TempFolder folder_;
    std::shared_ptr<storage::ConnectionPool> pool_;
    std::optional<storage::PooledConnection> lease_;
    std::set<std::string> tables_;
};

TEST_F(QueryPlans, EveryRegisteredStatementReachesGrowingTablesThroughAnIndex) {
    // An empty registry fails the test, so it cannot pass when no statement file registered
    // anything.
    ASSERT_FALSE(query_plan_registry().empty());
    for (const PlannedStatement& statement : query_plan_registry()) {
        SCOPED_TRACE(statement.name);
        // EXPECT rather than ASSERT: a statement that fails to run still has its plan inspected,
        // and the loop goes on to the other statements.
        EXPECT_EQ(run_and_undo(db(), statement), "") << statement.sql;
        PlanFinding finding = inspect_plan(db(), statement.sql, statement.samples, tables_);
        ASSERT_EQ(finding.error, "") << statement.sql;
        // Walks are checked against through only for tables listed in walks and only when through
        // is not empty; "the order queue, not collected" must walk orders through
        // idx_orders_open_queue, so a bare scan recorded with "" fails it.
        for (const auto& [table, index] : finding.walked) {
            bool listed = std::find(statement.walks.begin(), statement.walks.end(), table) !=
                          statement.walks.end();
            // A walk of an unlisted table is left to the read_whole check below, and an empty
            // through accepts any walk of a listed table.
            if (!listed || statement.through.empty()) continue;
            EXPECT_NE(std::find(statement.through.begin(), statement.through.end(), index),
                      statement.through.end())
                << statement.name << " walks " << table << " through \"" << index
                << "\", not an index in its own order\n  plan:" << finding.plan;
        }
        // Removing the listed tables excuses their scans and automatic-index searches; any growing
        // table still left is read whole without being declared.
        for (const std::string& walked : statement.walks) finding.read_whole.erase(walked);
        EXPECT_TRUE(finding.read_whole.empty())
            << statement.name
            << " reads whole tables: " << ::testing::PrintToString(finding.read_whole) << "\n  "
            << statement.sql << "\n  plan:" << finding.plan;
    }
}

// Hand-written statements with known plans: an indexed lookup reads nothing whole, scans reached
// through an alias, a correlated subquery's alias and a join alias each resolve to the real table,
// and a table outside kGrowingTables is ignored.
TEST_F(QueryPlans, TheCheckSeesWholeReadsThroughAliasesSubqueriesAndAutomaticIndexes) {
    struct Case {
        const char* sql;
        std::set<std::string> read_whole;
    };
    const Case cases[] = {
        {"SELECT id FROM order_items WHERE order_id=?", {}},
        {"SELECT i.id FROM order_items i WHERE i.item_name=?", {"order_items"}},
        {"SELECT o.id,(SELECT COUNT(*) FROM print_job_attempts a WHERE a.error=o.id) FROM orders o "
         "WHERE o.id=?",
         {"print_job_attempts"}},
        {"SELECT o.id FROM orders o JOIN payments p ON p.method=o.status WHERE p.notes=?",
         {"payments"}},
        {"SELECT id FROM garments WHERE name_en=?", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        // Each case has exactly one ? parameter, so one text sample fits all of them.
        PlanFinding finding = inspect_plan(db(), c.sql, {std::string("x")}, tables_);
        ASSERT_EQ(finding.error, "");
        EXPECT_EQ(finding.read_whole, c.read_whole) << finding.plan;
    }
}

// Pins the walked pairs: an unindexed filter scans the table itself (""), an ORDER BY served by an
// index names that index, and a lookup by id records no walk.
TEST_F(QueryPlans, TheCheckNamesTheIndexEachWalkGoesThrough) {
    using Walks = std::set<std::pair<std::string, std::string>>;
    struct Case {
        const char* sql;
        Walks walked;
    };
    const Case cases[] = {
        {"SELECT id FROM customers WHERE address=?", {{"customers", ""}}},
        {"SELECT id FROM customers ORDER BY name COLLATE NOCASE,created_at LIMIT 5",
         {{"customers", "idx_customers_listed"}}},
        {"SELECT name FROM customers ORDER BY name", {{"customers", "idx_customers_name"}}},
        {"SELECT id FROM customers WHERE id=?", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        std::vector<SampleValue> samples;
        // Only a statement with a ? gets a sample, so the ORDER BY cases are explained with no
        // parameter bound.
        if (std::string(c.sql).find('?') != std::string::npos) samples.emplace_back("x");
        PlanFinding finding = inspect_plan(db(), c.sql, samples, tables_);
        ASSERT_EQ(finding.error, "");
        EXPECT_EQ(finding.walked, c.walked) << finding.plan;
    }
}

// Removing an order, a line, a piece, a payment or a print job makes the engine look up the rows
// that refer to it (to cascade or to refuse); each such look-up needs an index that starts with
// the referring column, or every removal reads the whole referring table.
TEST_F(QueryPlans, RowsReferringToAnOrderSideRowAreFoundThroughAnIndex) {
    for (const std::string& child : kGrowingTables) {
        Prepared keys(db(), "SELECT \"table\", \"from\" FROM pragma_foreign_key_list(?)");
        sqlite3_bind_text(keys.get(), 1, child.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(keys.get()) == SQLITE_ROW) {
            std::string parent = reinterpret_cast<const char*>(sqlite3_column_text(keys.get(), 0));
            std::string column = reinterpret_cast<const char*>(sqlite3_column_text(keys.get(), 1));
            // Only keys whose parent is also a growing table are checked.
            if (!kGrowingTables.count(parent)) continue;
            // Counts the child's non-partial indexes whose first column (seqno 0) is the referring
            // column; an index holding the column in a later place, or a partial one, cannot serve
            // every look-up from the parent side.
            Prepared leading(db(),
                             "SELECT COUNT(*) FROM pragma_index_list(?1) l "
                             "JOIN pragma_index_info(l.name) i ON i.seqno=0 "
                             "WHERE l.partial=0 AND i.name=?2");
            sqlite3_bind_text(leading.get(), 1, child.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(leading.get(), 2, column.c_str(), -1, SQLITE_TRANSIENT);
            // The count query yields one row; anything else means it failed, and the connection's
            // message is shown.
            ASSERT_EQ(sqlite3_step(leading.get()), SQLITE_ROW) << sqlite3_errmsg(db());
            EXPECT_GT(sqlite3_column_int(leading.get(), 0), 0)
                << child << "." << column << " refers to " << parent << " without an index";
        }
    }
}

}  // namespace
}  // namespace tavoline::testing
