/*
 * Tests reading SQLite values through the `Row` accessors, and the `Connection` wrapper, against
 * fresh in-memory databases. `memory_connection` opens a private ":memory:" database for each
 * test, and `row_of` turns one SQL literal into a one-column row named "v". Table-driven cases can
 * then feed every storage class to `text`, `optional_text`, `integer`, `number` and
 * `unsigned_integer`. The remaining tests pin down failure messages, declared column types,
 * parameter binding, scripts that stop at their first error, foreign-key enforcement and the
 * linked library's version.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "storage/connection_pool.h"

namespace tavoline::storage {
namespace {

// Each call opens a new in-memory database, so no test sees another's tables.
std::unique_ptr<Connection> memory_connection() {
    ConnectionSettings settings;
    settings.path = ":memory:";
    auto connection = Connection::open(settings);
    EXPECT_TRUE(connection) << connection.message();
    return std::move(*connection);
}

// One row whose column "v" holds the given SQL expression.
Row row_of(Connection& connection, const std::string& expression) {
    // The expression is pasted into the SQL text, so only the tests' own literals go through here.
    // The first check is that the query ran; the second is that it yielded a row.
    auto row = connection.query_first("SELECT " + expression + " AS v");
    EXPECT_TRUE(row && *row);
    return std::move(**row);
}

TEST(ColumnReadings, FollowTheStorageClassOfTheValue) {
    auto connection = memory_connection();
    struct Case {
        const char* expression;
        const char* text;           // nullptr: the reading fails
        const char* optional_text;  // "<absent>" for none
        // std::nullopt means the integer reading must fail.
        std::optional<std::int64_t> integer;
    };
    // Read together, these cases say that text accepts TEXT and reads NULL as "", while
    // optional_text reads NULL as none. Integer accepts INTEGER and reads NULL as 0. REAL, BLOB
    // and text that is not valid UTF-8 fail all three readings, and an INTEGER fails both text
    // readings.
    const Case cases[] = {
        {"'abc'", "abc", "abc", std::nullopt},
        {"''", "", "", std::nullopt},
        {"NULL", "", "<absent>", 0},
        {"42", nullptr, nullptr, 42},
        {"-9223372036854775808", nullptr, nullptr, INT64_MIN},
        {"1.5", nullptr, nullptr, std::nullopt},
        {"x'00ff'", nullptr, nullptr, std::nullopt},
        {"CAST(x'ff' AS TEXT)", nullptr, nullptr, std::nullopt},  // not valid UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        Row row = row_of(*connection, c.expression);
        auto text = row.text("v");
        // An ASSERT here ends the whole test, so a case after a failing one does not run.
        ASSERT_EQ(text.ok(), c.text != nullptr);
        if (c.text) {
            EXPECT_EQ(*text, c.text);
        }
        auto optional = row.optional_text("v");
        ASSERT_EQ(optional.ok(), c.optional_text != nullptr);
        // The "<absent>" sentinel is only a marker in the case table and is never compared against
        // real text.
        if (c.optional_text && std::string(c.optional_text) == "<absent>") {
            EXPECT_FALSE(optional->has_value());
        } else if (c.optional_text) {
            // value_or keeps an unexpectedly empty optional from being dereferenced: the
            // comparison fails instead.
            EXPECT_EQ(optional->value_or("<absent>"), c.optional_text);
        }
        auto integer = row.integer("v");
        ASSERT_EQ(integer.ok(), c.integer.has_value());
        if (c.integer) {
            EXPECT_EQ(*integer, *c.integer);
        }
    }
}

// Number accepts only REAL and reads NULL as 0.0. Unsigned_integer accepts only INTEGER from 0 to
// 4294967295 and reads NULL as 0. Text, even text that looks numeric such as '1.5', fails both,
// and so does a BLOB.
TEST(ColumnReadings, NumberTakesRealAndUnsignedTakesA32BitCount) {
    auto connection = memory_connection();
    struct Case {
        const char* expression;
        std::optional<double> number;              // none: the reading fails
        std::optional<std::uint32_t> unsigned_32;  // none: the reading fails
    };
    const Case cases[] = {
        {"NULL", 0.0, 0u},
        {"1.005", 1.005, std::nullopt},
        {"-0.5", -0.5, std::nullopt},
        {"2.0", 2.0, std::nullopt},  // a whole REAL is still no INTEGER
        {"0", std::nullopt, 0u},     // an INTEGER is no number: the column holds rupees as REAL
        {"4294967295", std::nullopt, 4294967295u},
        {"4294967296", std::nullopt, std::nullopt},
        {"-1", std::nullopt, std::nullopt},
        {"'1.5'", std::nullopt, std::nullopt},
        {"x'01'", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        Row row = row_of(*connection, c.expression);
        auto number = row.number("v");
        ASSERT_EQ(number.ok(), c.number.has_value());
        if (c.number) {
            EXPECT_EQ(*number, *c.number);
        }
        auto count = row.unsigned_integer("v");
        ASSERT_EQ(count.ok(), c.unsigned_32.has_value());
        if (c.unsigned_32) {
            EXPECT_EQ(*count, *c.unsigned_32);
        }
    }
    // The range failure quotes the stored value and the accepted bounds; 4294967296 is one past
    // the 32-bit maximum.
    EXPECT_EQ(row_of(*connection, "4294967296").unsigned_integer("v").message(),
              "column \"v\" holds 4294967296, outside 0 to 4294967295");
    EXPECT_EQ(row_of(*connection, "7").number("v").message(),
              "column \"v\" holds INTEGER, not REAL");
    // A missing column fails with the same message whichever accessor asks for it.
    EXPECT_EQ(row_of(*connection, "7").number("w").message(),
              "no column named \"w\" in the result");
}

// The declared type is the table's text as written, so "varchar(40)" keeps its case and length. It
// follows the column through the alias nameEn. An untyped column and a computed expression both
// carry "".
TEST(ColumnReadings, CarryEachColumnsDeclaredTypeAsTheTableWroteIt) {
    auto connection = memory_connection();
    ASSERT_TRUE(connection->execute(
        "CREATE TABLE g (id TEXT, name varchar(40), active INTEGER, price REAL, untyped)"));
    ASSERT_TRUE(connection->execute("INSERT INTO g VALUES ('a','Shirt',1,2.5,3)"));
    auto row = connection->query_first(
        "SELECT id,name AS nameEn,active,price,untyped,active+1 AS next FROM g");
    ASSERT_TRUE(row && *row);
    std::vector<std::pair<std::string, std::string>> seen;
    // Columns come back in SELECT-list order, matching the expected vector.
    for (const ResultColumn& column : (*row)->columns()) {
        seen.emplace_back(column.name, column.declared_type);
    }
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"id", "TEXT"},    {"nameEn", "varchar(40)"}, {"active", "INTEGER"},
        {"price", "REAL"}, {"untyped", ""},           {"next", ""},
    };
    EXPECT_EQ(seen, expected);
    // Reading by position gives a variant that holds std::string for a TEXT value.
    EXPECT_EQ(std::get<std::string>((*row)->value(1)), "Shirt");
}

TEST(ColumnReadings, NameTheColumnInTheirFailures) {
    auto connection = memory_connection();
    Row row = row_of(*connection, "1.5");
    EXPECT_EQ(row.integer("v").message(), "column \"v\" holds REAL, not INTEGER");
    EXPECT_EQ(row.text("missing").message(), "no column named \"missing\" in the result");
}

// The hostile text is bound as a value, so it is stored verbatim and table t still exists for the
// SELECT that returns both rows. nullptr binds SQL NULL.
TEST(Connection, BindsParametersAsValuesNeverAsSql) {
    auto connection = memory_connection();
    ASSERT_TRUE(connection->execute("CREATE TABLE t (a TEXT, b INTEGER, c REAL)"));
    std::string hostile = "x'); DROP TABLE t; --";
    ASSERT_TRUE(connection->execute("INSERT INTO t VALUES (?, ?, ?)", {hostile, 7, 2.5}));
    ASSERT_TRUE(connection->execute("INSERT INTO t VALUES (?, ?, ?)", {nullptr, nullptr, nullptr}));
    auto rows = connection->query("SELECT a, b, c FROM t ORDER BY rowid");
    ASSERT_TRUE(rows) << rows.message();
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ(*(*rows)[0].text("a"), hostile);
    EXPECT_EQ(*(*rows)[0].integer("b"), 7);
    EXPECT_FALSE((*rows)[1].optional_text("a")->has_value());
}

// The script runs statement by statement, so the NOT NULL failure on the INSERT prevents CREATE
// TABLE u. The message is the library's error text.
TEST(Connection, ScriptStopsAtItsFirstFailingStatement) {
    auto connection = memory_connection();
    auto ran = connection->execute_script(
        "CREATE TABLE t (a INTEGER NOT NULL); INSERT INTO t VALUES (NULL); CREATE TABLE u (b);");
    ASSERT_FALSE(ran);
    EXPECT_EQ(ran.message(), "NOT NULL constraint failed: t.a");
    EXPECT_EQ(*connection->query_integer("SELECT COUNT(*) FROM sqlite_master WHERE name='u'"), 0);
}

// A freshly opened connection already reports foreign_keys as 1.
TEST(Connection, EnforcesForeignKeys) {
    auto connection = memory_connection();
    EXPECT_EQ(*connection->query_integer("PRAGMA foreign_keys"), 1);
}

TEST(SqliteLibrary, IsRecentEnough) {
    // sqlite3_libversion_number encodes X.Y.Z as X*1000000 + Y*1000 + Z, so 3037000 is 3.37.0.
    EXPECT_GE(sqlite3_libversion_number(), 3037000);
    EXPECT_TRUE(check_sqlite_library_version());
}

}  // namespace
}  // namespace tavoline::storage
