/*
 * Puts a statement trace and a commit hook on every connection opened after installation, through
 * an SQLite auto extension. A recording switches on collection into one shared list, guarded by a
 * mutex, and can make the commit hook refuse commits. Each statement is stored with the thread
 * that started it, with its bound values filled in. BareConnection removes both hooks from its own
 * connection and times a list of statements run on it.
 */
#include "bench/statement_capture.h"

#include <atomic>
#include <chrono>
#include <cstring>

namespace tavoline::bench {
namespace {

// Read by hooks on whatever thread runs a statement, and set by the recording's owner, so they are
// atomic.
std::atomic<bool> g_recording{false};
std::atomic<bool> g_refusing_commits{false};
std::mutex g_mutex;
std::vector<CapturedStatement> g_statements;  // guarded by g_mutex

int on_statement(unsigned, void*, void* statement, void* text) {
    if (!g_recording.load(std::memory_order_relaxed)) return 0;
    // A trigger's statements are reported as comments naming it.
    const char* unexpanded = static_cast<const char*>(text);
    if (unexpanded && std::strncmp(unexpanded, "--", 2) == 0) return 0;
    // A database in memory (the schema the file is compared with) is not the shop's file.
    const char* file =
        sqlite3_db_filename(sqlite3_db_handle(static_cast<sqlite3_stmt*>(statement)), "main");
    if (!file || !*file) return 0;
    // Expansion substitutes the bound values; if it returns null, the unexpanded text is kept
    // instead.
    char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
    std::string sql = expanded ? expanded : (unexpanded ? unexpanded : "");
    sqlite3_free(expanded);
    std::lock_guard lock(g_mutex);
    g_statements.push_back({std::this_thread::get_id(), std::move(sql)});
    return 0;
}

int on_commit(void*) {
    // A nonzero answer makes SQLite roll back instead of committing.
    return g_refusing_commits.load() ? 1 : 0;
}

int on_open(sqlite3* db, const char**, const sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, on_statement, nullptr);
    sqlite3_commit_hook(db, on_commit, nullptr);
    return SQLITE_OK;
}

bool is_commit(const std::string& sql) {
    // The match ignores case and checks only the start, so "commit" and "COMMIT TRANSACTION" both
    // count.
    return sql.size() >= 6 && sqlite3_strnicmp(sql.c_str(), "COMMIT", 6) == 0;
}

}  // namespace

void install_statement_capture() {
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&on_open));
}

StatementRecording::StatementRecording(bool refuse_commits) {
    {
        std::lock_guard lock(g_mutex);
        // Cleared first, so no statement from an earlier recording is returned by this one.
        g_statements.clear();
    }
    g_refusing_commits = refuse_commits;
    g_recording = true;
}

StatementRecording::~StatementRecording() {
    g_recording = false;
    g_refusing_commits = false;
}

std::vector<std::string> StatementRecording::statements_of(std::thread::id thread) const {
    std::lock_guard lock(g_mutex);
    std::vector<std::string> found;
    for (const auto& statement : g_statements) {
        if (statement.thread == thread) found.push_back(statement.sql);
    }
    return found;
}

std::vector<std::string> up_to_commit(const std::vector<std::string>& statements) {
    // Stays 0 when there is no COMMIT, which gives an empty list. [BEGIN, UPDATE, COMMIT, SELECT]
    // gives the first three.
    std::size_t end = 0;
    for (std::size_t i = 0; i < statements.size(); ++i) {
        if (is_commit(statements[i])) end = i + 1;
    }
    return {statements.begin(), statements.begin() + static_cast<std::ptrdiff_t>(end)};
}

Result<std::unique_ptr<BareConnection>> BareConnection::open(const std::filesystem::path& file) {
    storage::ConnectionSettings settings;
    settings.path = file.string();
    settings.write_ahead_log = true;
    auto connection = storage::Connection::open(settings);
    if (!connection) return std::move(connection).failure();
    // The auto extension hooked this connection as it opened; removing both hooks leaves its runs
    // unrecorded and unrefused.
    sqlite3_trace_v2((*connection)->handle(), 0, nullptr, nullptr);
    sqlite3_commit_hook((*connection)->handle(), nullptr, nullptr);
    return std::unique_ptr<BareConnection>(new BareConnection(std::move(*connection)));
}

Result<double> BareConnection::run(const std::vector<std::string>& statements) {
    sqlite3* db = connection_->handle();
    const auto began = std::chrono::steady_clock::now();
    for (const auto& sql : statements) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement,
                               nullptr) != SQLITE_OK) {
            return fail(std::string(sqlite3_errmsg(db)) + " preparing: " + sql);
        }
        int step = SQLITE_ROW;
        // Every row is stepped through and discarded, so reads are timed in full.
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        }
        // Finalized before the check, on success and failure alike.
        sqlite3_finalize(statement);
        if (step != SQLITE_DONE) return fail(std::string(sqlite3_errmsg(db)) + " running: " + sql);
    }
    // The time covers preparing as well as stepping.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
        .count();
}

}  // namespace tavoline::bench
