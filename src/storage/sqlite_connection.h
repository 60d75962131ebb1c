#pragma once
// A thin owning layer over the SQLite C API: one connection, statements with bound parameters,
// multi-statement scripts, and result rows copied out and read by column name.
//
// Failures carry SQLite's own description of the cause; callers put it into their message for the
// shop user.

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "support/result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tavoline::storage {

class LogCheckpointer;

// A value bound to one statement parameter. Texts are borrowed for the call only.
class SqlParam {
  public:
    SqlParam(std::nullptr_t) {}
    SqlParam(std::int64_t number) : value_(number) {}
    SqlParam(int number) : value_(static_cast<std::int64_t>(number)) {}
    SqlParam(double number) : value_(number) {}
    SqlParam(std::string_view text) : value_(text) {}
    SqlParam(const char* text) : value_(std::string_view(text)) {}
    SqlParam(const std::string& text) : value_(std::string_view(text)) {}
    SqlParam(const std::optional<std::string>& text) {
        if (text) value_ = std::string_view(*text);
    }

    const std::variant<std::monostate, std::int64_t, double, std::string_view>& value() const {
        return value_;
    }

  private:
    std::variant<std::monostate, std::int64_t, double, std::string_view> value_;
};

using SqlParams = std::initializer_list<SqlParam>;

struct SqlBlob {
    std::string bytes;
};

// One result column as SQLite stored it: NULL, INTEGER, REAL, TEXT or BLOB.
using SqlValue = std::variant<std::monostate, std::int64_t, double, std::string, SqlBlob>;

// One column of a statement's result, shared by all its rows.
struct ResultColumn {
    std::string name;  // as the query gives it: the alias where the query renames the column
    // The type name the table declares for the column, as written there; empty for an expression
    // or a column declared without a type.
    std::string declared_type;
};

class Row {
  public:
    Row(std::shared_ptr<const std::vector<ResultColumn>> columns, std::vector<SqlValue> values)
        : columns_(std::move(columns)), values_(std::move(values)) {}

    // The readings of a result column. They go by the value's own storage class, not by what the
    // column was declared: text takes TEXT (valid UTF-8) and reads NULL as the empty text;
    // optional text takes TEXT and reads NULL as absent; integer takes INTEGER and reads NULL as
    // 0; number takes REAL unchanged and reads NULL as 0; unsigned takes an INTEGER from 0 to
    // 4294967295 and reads NULL as 0. Anything else, and a column name the row does not have, is
    // a failure.
    Result<std::string> text(std::string_view column) const;
    Result<std::optional<std::string>> optional_text(std::string_view column) const;
    Result<std::int64_t> integer(std::string_view column) const;
    Result<double> number(std::string_view column) const;
    Result<std::uint32_t> unsigned_integer(std::string_view column) const;
    // Integer as above, but NULL reads as absent.
    Result<std::optional<std::int64_t>> optional_integer(std::string_view column) const;

    // Null when the row has no column of that name.
    const SqlValue* find(std::string_view column) const;

    // Every column in result order, for readers that turn a whole row into an object.
    const std::vector<ResultColumn>& columns() const { return *columns_; }
    const SqlValue& value(std::size_t index) const { return values_.at(index); }

  private:
    friend class Connection;
    std::shared_ptr<const std::vector<ResultColumn>> columns_;
    std::vector<SqlValue> values_;
};

// The row a statement stands on, read in place: nothing is copied, and a text it gives is valid
// only until the statement steps on. For a reader that folds a year of rows into a few figures,
// copying every row's values out cost more than stepping to them.
class RowCells {
  public:
    std::size_t size() const { return columns_->size(); }
    const std::string& name(std::size_t index) const { return (*columns_)[index].name; }
    // The readings of `Row`'s optional text and optional integer, by position: NULL is absent, a
    // value of any other storage class a failure. The text's bytes are not checked for UTF-8.
    Result<std::optional<std::string_view>> optional_text(std::size_t index) const;
    Result<std::optional<std::int64_t>> optional_integer(std::size_t index) const;

  private:
    friend class Connection;
    RowCells(sqlite3_stmt* stmt, std::shared_ptr<const std::vector<ResultColumn>> columns)
        : stmt_(stmt), columns_(std::move(columns)) {}
    sqlite3_stmt* stmt_;
    std::shared_ptr<const std::vector<ResultColumn>> columns_;
};

struct ConnectionSettings {
    std::string path;
    bool read_only = false;
    bool create_if_missing = false;
    bool write_ahead_log = false;
    // For a file from outside the program (a backup the user chose): SQLite's defensive mode, and
    // no function of the file's own schema (a trigger, a view) is trusted to run.
    bool untrusted = false;
    std::chrono::milliseconds busy_timeout{5000};
    // How much of the file reads may take straight from the operating system's cache, mapped into
    // memory, instead of copying each page into the connection's own small cache; 0 for none.
    std::int64_t mapped_bytes = 0;
    // For a writing connection under write-ahead logging: copies the log back into the file on
    // its own thread instead of at the commit that fills the log.
    std::shared_ptr<LogCheckpointer> checkpointer;
};

// The engine's own settings, for the whole process; it takes them only before its first use.
// Connection::open applies them, so only code that uses the engine directly before its first
// connection (a generator of test files) needs to call this first.
void configure_engine();

class Connection {
  public:
    // Opens the file and applies the settings: busy timeout, then write-ahead logging when asked,
    // then foreign-key enforcement, which every connection of the program has.
    static Result<std::unique_ptr<Connection>> open(const ConnectionSettings& settings);

    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // One statement; any rows it yields are discarded.
    Status execute(std::string_view sql, SqlParams params = {});
    // Several statements separated by semicolons, run in order; the first failure stops the rest.
    Status execute_script(const std::string& sql);
    // All rows of one statement.
    Result<std::vector<Row>> query(std::string_view sql, SqlParams params = {});
    // At most one row: the statement is not stepped past the first.
    Result<std::optional<Row>> query_first(std::string_view sql, SqlParams params = {});
    // The first column of the first row, which must be an integer.
    Result<std::int64_t> query_integer(std::string_view sql, SqlParams params = {});
    // Every row of one statement handed to `visit` as it is stepped, none kept or copied, for a
    // reader that folds many rows into a few figures. The first failure, the statement's or the
    // visit's, ends the walk and is returned.
    Status for_each_row(std::string_view sql, SqlParams params,
                        const std::function<Status(const RowCells&)>& visit);

    // Whether a transaction is open on this connection.
    bool in_transaction() const;

    // Rows changed by the last INSERT, UPDATE or DELETE on this connection.
    std::int64_t changes() const;
    // A cheap round trip that proves the connection still answers.
    bool ping();

    sqlite3* handle() const { return db_; }

  private:
    class PreparedUse;
    explicit Connection(sqlite3* db) : db_(db) {}
    Result<std::vector<Row>> run(std::string_view sql, SqlParams params, bool first_row_only);
    // The statement for this text, prepared once and kept: the counter runs the same few dozen
    // statements all day, and preparing them again on every run was much of a save's time.
    Result<sqlite3_stmt*> prepared(std::string_view sql);

    sqlite3* db_;
    // Kept while the connection is open: its commits report to it.
    std::shared_ptr<LogCheckpointer> checkpointer_;
    // Used only by the one thread that holds the connection, one statement at a time: every run
    // resets its statement before it returns, so a kept statement never holds a transaction.
    std::unordered_map<std::string, sqlite3_stmt*> prepared_;
};

// The migration steps and checks are written for SQLite 3.37 or later (UPDATE ... FROM, CHECK
// constraints of added columns tested against existing rows); checked once at start.
Status check_sqlite_library_version();

}  // namespace tavoline::storage
