#include "storage/sqlite_connection.h"

#include <sqlite3.h>

#include <limits>
#include <mutex>

#include "storage/log_checkpointer.h"
#include "support/utf8.h"

namespace tavoline::storage {
namespace {

// SQLite's version-number form, major times a million plus minor times a thousand plus patch, so
// this is 3.37.0; check_sqlite_library_version compares sqlite3_libversion_number against it.
constexpr int kMinimumLibraryVersion = 3037000;

// Goes by variant index, so the case order must match SqlValue's alternatives: monostate, int64,
// double, string, SqlBlob.
const char* storage_class_name(const SqlValue& value) {
    switch (value.index()) {
        case 0:
            return "NULL";
        case 1:
            return "INTEGER";
        case 2:
            return "REAL";
        case 3:
            return "TEXT";
        default:
            return "BLOB";
    }
}

// Failure text for a value a reader does not take; for example, a REAL read as an integer gives:
// column "x" holds REAL, not INTEGER.
Failure mismatch(std::string_view column, const SqlValue& value, const char* wanted) {
    return fail("column \"" + std::string(column) + "\" holds " + storage_class_name(value) +
                ", not " + wanted);
}

// With a handle, this gives the connection's last error message; without one, for example an open
// that got no handle, it gives the generic text for the code.
std::string error_text(sqlite3* db, int code) {
    if (db) return sqlite3_errmsg(db);
    return sqlite3_errstr(code);
}

// More distinct statements than this on one connection and the kept ones are all dropped: the
// program's own statements are far fewer, so only text built per call (which it has none of
// beyond the queue's few shapes) could fill it.
constexpr std::size_t kMaxPreparedStatements = 256;

// Binds positions 1, 2, 3 … in the order given, and the first bind the engine rejects ends the
// binding with its error. Text is bound with SQLITE_TRANSIENT, so the engine copies it, because a
// SqlParam only borrows its text for the call.
Status bind_all(sqlite3* db, sqlite3_stmt* stmt, SqlParams params) {
    int index = 1;
    for (const SqlParam& param : params) {
        int rc = std::visit(
            [&](const auto& value) -> int {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::monostate>) {
                    return sqlite3_bind_null(stmt, index);
                } else if constexpr (std::is_same_v<T, std::int64_t>) {
                    return sqlite3_bind_int64(stmt, index, value);
                } else if constexpr (std::is_same_v<T, double>) {
                    return sqlite3_bind_double(stmt, index, value);
                } else {
                    return sqlite3_bind_text64(stmt, index, value.data(), value.size(),
                                               SQLITE_TRANSIENT, SQLITE_UTF8);
                }
            },
            param.value());
        if (rc != SQLITE_OK) return fail(error_text(db, rc));
        ++index;
    }
    return done();
}

// Copies one cell out by its storage class. The length comes from sqlite3_column_bytes, so text
// with zero bytes inside stays whole. A zero-length blob gives a null pointer from the engine,
// hence the empty-string branch.
SqlValue column_value(sqlite3_stmt* stmt, int index) {
    switch (sqlite3_column_type(stmt, index)) {
        case SQLITE_INTEGER:
            return sqlite3_column_int64(stmt, index);
        case SQLITE_FLOAT:
            return sqlite3_column_double(stmt, index);
        case SQLITE_TEXT: {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index));
            return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, index)));
        }
        case SQLITE_BLOB: {
            auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, index));
            auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt, index));
            return SqlBlob{bytes ? std::string(bytes, size) : std::string()};
        }
        default:
            return std::monostate{};
    }
}

// Built once per run and shared by every Row through the pointer, so a thousand-row result holds
// one column list. A missing declared type, as for an expression, is stored as empty text.
std::shared_ptr<const std::vector<ResultColumn>> result_columns(sqlite3_stmt* stmt) {
    int count = sqlite3_column_count(stmt);
    auto columns = std::make_shared<std::vector<ResultColumn>>();
    columns->reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const char* declared = sqlite3_column_decltype(stmt, i);
        columns->push_back({sqlite3_column_name(stmt, i), declared ? declared : ""});
    }
    return columns;
}

Failure no_such_column(std::string_view column) {
    return fail("no column named \"" + std::string(column) + "\" in the result");
}

}  // namespace

// Searches the names linearly in result order; when two columns share a name, the first one wins.
const SqlValue* Row::find(std::string_view column) const {
    for (std::size_t i = 0; i < columns_->size(); ++i) {
        if ((*columns_)[i].name == column) return &values_[i];
    }
    return nullptr;
}

Result<std::string> Row::text(std::string_view column) const {
    const SqlValue* value = find(column);
    if (!value) return no_such_column(column);
    // NULL is answered before the type check, so a NULL never fails here.
    if (std::holds_alternative<std::monostate>(*value)) return std::string();
    const auto* text = std::get_if<std::string>(value);
    if (!text) return mismatch(column, *value, "TEXT");
    // Only TEXT gets this check, because column_value copies the stored bytes without validating
    // them.
    if (!is_valid_utf8(*text)) {
        return fail("column \"" + std::string(column) + "\" holds text that is not valid UTF-8");
    }
    return *text;
}

Result<std::optional<std::string>> Row::optional_text(std::string_view column) const {
    const SqlValue* value = find(column);
    if (!value) return no_such_column(column);
    if (std::holds_alternative<std::monostate>(*value)) return std::optional<std::string>();
    // The storage class is checked first so a mismatch reads the same as in text(); the call to
    // text() then repeats the lookup to apply the UTF-8 check.
    if (!std::holds_alternative<std::string>(*value)) return mismatch(column, *value, "TEXT");
    auto read = text(column);
    if (!read) return std::move(read).failure();
    return std::optional<std::string>(std::move(*read));
}

Result<std::int64_t> Row::integer(std::string_view column) const {
    const SqlValue* value = find(column);
    if (!value) return no_such_column(column);
    // Because NULL reads as 0 here, a caller that must tell NULL from 0 uses optional_integer.
    if (std::holds_alternative<std::monostate>(*value)) return std::int64_t{0};
    const auto* number = std::get_if<std::int64_t>(value);
    if (!number) return mismatch(column, *value, "INTEGER");
    return *number;
}

Result<double> Row::number(std::string_view column) const {
    const SqlValue* value = find(column);
    if (!value) return no_such_column(column);
    if (std::holds_alternative<std::monostate>(*value)) return 0.0;
    const auto* number = std::get_if<double>(value);
    if (!number) return mismatch(column, *value, "REAL");
    return *number;
}

Result<std::optional<std::int64_t>> Row::optional_integer(std::string_view column) const {
    const SqlValue* value = find(column);
    if (!value) return no_such_column(column);
    // NULL is caught here because integer() would read it as 0.
    if (std::holds_alternative<std::monostate>(*value)) return std::optional<std::int64_t>();
    auto read = integer(column);
    if (!read) return std::move(read).failure();
    return std::optional<std::int64_t>(*read);
}

// Goes through integer(), so NULL reads as 0 and a non-INTEGER fails before the range test; for
// example, -1 or 4294967296 fails with the value named.
Result<std::uint32_t> Row::unsigned_integer(std::string_view column) const {
    auto number = integer(column);
    if (!number) return std::move(number).failure();
    if (*number < 0 || *number > std::numeric_limits<std::uint32_t>::max()) {
        return fail("column \"" + std::string(column) + "\" holds " + std::to_string(*number) +
                    ", outside 0 to 4294967295");
    }
    return static_cast<std::uint32_t>(*number);
}

std::int64_t Connection::changes() const {
    return sqlite3_changes64(db_);
}

// The engine counts every allocation under one process-wide lock unless told not to; with the
// counter's writer and the readers of reports and backups allocating at once, that lock is where
// their threads meet. The program never reads those counts.
void configure_engine() {
    static std::once_flag once;
    // The engine accepts sqlite3_config only before it initializes, so call_once keeps this to a
    // single call before the first open made through this path.
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

Result<std::unique_ptr<Connection>> Connection::open(const ConnectionSettings& settings) {
    configure_engine();
    // With NOMUTEX the engine does no locking for this connection, so only one thread at a time
    // may use it.
    int flags = SQLITE_OPEN_NOMUTEX;
    if (settings.read_only) {
        flags |= SQLITE_OPEN_READONLY;
    } else {
        flags |= SQLITE_OPEN_READWRITE;
        if (settings.create_if_missing) flags |= SQLITE_OPEN_CREATE;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(settings.path.c_str(), &db, flags, nullptr);
    // The Connection owns the handle before rc is checked, so a handle the engine gave with a
    // failed open is closed by the destructor on that return.
    std::unique_ptr<Connection> connection(new Connection(db));
    if (rc != SQLITE_OK) return fail(error_text(db, rc));
    sqlite3_extended_result_codes(db, 1);
    // Both settings are read back through the out values; unless the library confirms defensive
    // mode on and trusted schema off, the open fails.
    if (settings.untrusted) {
        int defensive = 0;
        int trusted = 1;
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, &defensive);
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, &trusted);
        if (defensive != 1 || trusted != 0) return fail("the database library refused safe mode");
    }
    sqlite3_busy_timeout(db, static_cast<int>(settings.busy_timeout.count()));
    if (settings.write_ahead_log) {
        auto mode = connection->query_first("PRAGMA journal_mode = WAL");
        if (!mode) return std::move(mode).failure();
        auto name = *mode ? (*mode)->text("journal_mode") : Result<std::string>(std::string());
        if (!name || *name != "wal") {
            return fail("the database cannot use write-ahead logging (journal mode " +
                        (name ? *name : std::string("unknown")) + ")");
        }
        // Every acknowledged commit is in the log on the disk before the answer; said here so
        // that it never rests on how the library was built.
        if (auto synced = connection->execute("PRAGMA synchronous = FULL"); !synced) {
            return std::move(synced).failure();
        }
        // Attached only under write-ahead logging; the connection keeps a shared reference so the
        // checkpointer lives as long as the commits that report to it.
        if (settings.checkpointer) {
            settings.checkpointer->attach(db);
            connection->checkpointer_ = settings.checkpointer;
        }
    }
    if (settings.mapped_bytes > 0) {
        auto mapped =
            connection->query_first("PRAGMA mmap_size = " + std::to_string(settings.mapped_bytes));
        if (!mapped) return std::move(mapped).failure();
    }
    if (auto on = connection->execute("PRAGMA foreign_keys = ON"); !on) {
        return std::move(on).failure();
    }
    // The engine's default of 2 MB holds a small part of the pages a queue page or a save
    // touches once the file has years of orders in it; every page it drops is read from the file
    // again on the next command. Each connection may keep up to this much.
    if (auto cache = connection->execute("PRAGMA cache_size = -16384"); !cache) {
        return std::move(cache).failure();
    }
    // Opening is lazy in SQLite; reading the schema proves the file is a database now.
    if (auto probe = connection->execute("SELECT count(*) FROM sqlite_master"); !probe) {
        return std::move(probe).failure();
    }
    return connection;
}

// A kept statement lent to one run; it is reset and its values cleared when the run ends, so
// it holds no read or write transaction open on the connection.
class Connection::PreparedUse {
  public:
    explicit PreparedUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    // A null statement, from text that is only white space or comments, has nothing to reset.
    ~PreparedUse() {
        if (!stmt_) return;
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    PreparedUse(const PreparedUse&) = delete;
    PreparedUse& operator=(const PreparedUse&) = delete;
    sqlite3_stmt* stmt_;
};

Connection::~Connection() {
    // Every kept statement is finalized before the close, so close_v2 can release the handle now
    // instead of waiting on open statements.
    for (auto& [sql, stmt] : prepared_) sqlite3_finalize(stmt);
    sqlite3_close_v2(db_);
}

// Keyed by the exact text, so the same statement with different spacing gets its own entry.
// SQLITE_PREPARE_PERSISTENT tells the engine the statement will be reused many times.
Result<sqlite3_stmt*> Connection::prepared(std::string_view sql) {
    std::string key(sql);
    if (auto found = prepared_.find(key); found != prepared_.end()) return found->second;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        // Finalizing on failure releases anything partly prepared; it does nothing on a null
        // pointer.
        sqlite3_finalize(stmt);
        return fail(error_text(db_, rc));
    }
    // Only white space or comments: nothing to keep.
    if (!stmt) return stmt;
    // At the limit the whole cache is finalized and emptied, not one entry evicted, so the 257th
    // distinct text starts a fresh cache holding only itself.
    if (prepared_.size() >= kMaxPreparedStatements) {
        for (auto& [text, kept] : prepared_) sqlite3_finalize(kept);
        prepared_.clear();
    }
    prepared_.emplace(std::move(key), stmt);
    return stmt;
}

Result<std::vector<Row>> Connection::run(std::string_view sql, SqlParams params,
                                         bool first_row_only) {
    auto stmt = prepared(sql);
    if (!stmt) return std::move(stmt).failure();
    // From here the statement is reset on every return, failures included, so it never keeps a
    // transaction open.
    PreparedUse statement(*stmt);
    std::vector<Row> rows;
    if (!statement.stmt_) return rows;  // only white space or comments
    int rc = SQLITE_OK;
    if (auto bound = bind_all(db_, statement.stmt_, params); !bound) {
        return std::move(bound).failure();
    }
    int count = sqlite3_column_count(statement.stmt_);
    auto columns = result_columns(statement.stmt_);
    while (true) {
        rc = sqlite3_step(statement.stmt_);
        if (rc == SQLITE_DONE) break;
        // Any other step result, such as busy after the timeout or a constraint, fails the run and
        // drops the rows already copied.
        if (rc != SQLITE_ROW) return fail(error_text(db_, rc));
        std::vector<SqlValue> values;
        values.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) values.push_back(column_value(statement.stmt_, i));
        rows.emplace_back(columns, std::move(values));
        // Stopping here leaves the statement in the middle of its result, which PreparedUse's
        // reset ends.
        if (first_row_only) break;
    }
    return rows;
}

Result<std::optional<std::string_view>> RowCells::optional_text(std::size_t index) const {
    const int column = static_cast<int>(index);
    switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_NULL:
            return std::optional<std::string_view>();
        case SQLITE_TEXT: {
            // The view points into the engine's buffer for the current row and stays valid only
            // until the next step or reset. Its length is asked after the text, the order the
            // engine documents for a correct byte count.
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
            return std::optional<std::string_view>(std::in_place, text,
                                                   sqlite3_column_bytes(stmt_, column));
        }
        default:
            // The cell is copied only to name its storage class in the failure.
            return mismatch(name(index), column_value(stmt_, column), "TEXT");
    }
}

Result<std::optional<std::int64_t>> RowCells::optional_integer(std::size_t index) const {
    const int column = static_cast<int>(index);
    switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_NULL:
            return std::optional<std::int64_t>();
        case SQLITE_INTEGER:
            return std::optional<std::int64_t>(sqlite3_column_int64(stmt_, column));
        default:
            return mismatch(name(index), column_value(stmt_, column), "INTEGER");
    }
}

Status Connection::for_each_row(std::string_view sql, SqlParams params,
                                const std::function<Status(const RowCells&)>& visit) {
    auto stmt = prepared(sql);
    if (!stmt) return std::move(stmt).failure();
    PreparedUse statement(*stmt);
    if (!statement.stmt_) return done();
    if (auto bound = bind_all(db_, statement.stmt_, params); !bound) return bound;
    // One RowCells serves every row, because it reads whatever row the statement stands on when
    // the visitor calls it.
    const RowCells row(statement.stmt_, result_columns(statement.stmt_));
    while (true) {
        int rc = sqlite3_step(statement.stmt_);
        if (rc == SQLITE_DONE) return done();
        if (rc != SQLITE_ROW) return fail(error_text(db_, rc));
        // The visitor's failure is returned as it is, and PreparedUse resets the statement on the
        // way out.
        if (auto visited = visit(row); !visited) return visited;
    }
}

Status Connection::execute(std::string_view sql, SqlParams params) {
    auto rows = run(sql, params, /*first_row_only=*/false);
    if (!rows) return std::move(rows).failure();
    return done();
}

Status Connection::execute_script(const std::string& sql) {
    char* message = nullptr;
    // sqlite3_exec runs each statement in turn without using the kept statements; the message it
    // allocates is copied and then freed with sqlite3_free.
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return done();
    std::string text = message ? message : error_text(db_, rc);
    sqlite3_free(message);
    return fail(std::move(text));
}

Result<std::vector<Row>> Connection::query(std::string_view sql, SqlParams params) {
    return run(sql, params, /*first_row_only=*/false);
}

Result<std::optional<Row>> Connection::query_first(std::string_view sql, SqlParams params) {
    auto rows = run(sql, params, /*first_row_only=*/true);
    if (!rows) return std::move(rows).failure();
    if (rows->empty()) return std::optional<Row>();
    return std::optional<Row>(std::move(rows->front()));
}

Result<std::int64_t> Connection::query_integer(std::string_view sql, SqlParams params) {
    auto stmt = prepared(sql);
    if (!stmt) return std::move(stmt).failure();
    PreparedUse statement(*stmt);
    // Unlike run, empty text is a failure here, since there is no value to return.
    if (!statement.stmt_) return fail("the statement is empty");
    if (auto bound = bind_all(db_, statement.stmt_, params); !bound) {
        return std::move(bound).failure();
    }
    int rc = sqlite3_step(statement.stmt_);
    if (rc == SQLITE_DONE) return fail("the statement returned no row");
    if (rc != SQLITE_ROW) return fail(error_text(db_, rc));
    // Only the first row's first column is read, and a NULL, REAL or TEXT there fails rather than
    // being converted.
    if (sqlite3_column_type(statement.stmt_, 0) != SQLITE_INTEGER) {
        return fail("the statement did not return an integer");
    }
    return static_cast<std::int64_t>(sqlite3_column_int64(statement.stmt_, 0));
}

bool Connection::in_transaction() const {
    // Autocommit is off exactly while a BEGIN on this connection has not yet been committed or
    // rolled back.
    return sqlite3_get_autocommit(db_) == 0;
}

bool Connection::ping() {
    // Runs straight through sqlite3_exec, outside the kept statements, and discards its row.
    return sqlite3_exec(db_, "SELECT 1", nullptr, nullptr, nullptr) == SQLITE_OK;
}

Status check_sqlite_library_version() {
    if (sqlite3_libversion_number() >= kMinimumLibraryVersion) return done();
    return fail("Tavoline POS needs SQLite 3.37 or later; this computer has SQLite " +
                std::string(sqlite3_libversion()) + ".");
}

}  // namespace tavoline::storage
