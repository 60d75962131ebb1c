#include "storage/log_checkpointer.h"

#include <sqlite3.h>

#include <algorithm>
#include <system_error>

#include "storage/sqlite_connection.h"

namespace tavoline::storage {

LogCheckpointer::LogCheckpointer(std::string path, std::int64_t pages_before_emptying)
    : path_(std::move(path)), pages_before_emptying_(pages_before_emptying) {}

LogCheckpointer::~LogCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void LogCheckpointer::attach(sqlite3* db) {
    sqlite3_wal_hook(db, &LogCheckpointer::on_commit, this);
    // Without a limit the file keeps the size of the longest log it ever held.
    std::int64_t page_bytes = 4096;
    sqlite3_stmt* page = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &page, nullptr) == SQLITE_OK &&
        sqlite3_step(page) == SQLITE_ROW) {
        page_bytes = sqlite3_column_int64(page, 0);
    }
    sqlite3_finalize(page);
    const std::string limit =
        "PRAGMA journal_size_limit = " + std::to_string(pages_before_emptying_ * page_bytes);
    (void)sqlite3_exec(db, limit.c_str(), nullptr, nullptr, nullptr);
}

int LogCheckpointer::on_commit(void* self, sqlite3* db, const char* schema, int log_pages) {
    static_cast<LogCheckpointer*>(self)->committed(db, schema, log_pages);
    return SQLITE_OK;
}

void LogCheckpointer::committed(sqlite3* db, const char* schema, std::int64_t log_pages) {
    bool broken = false;
    {
        std::lock_guard lock(mutex_);
        // A shorter log than last time was started afresh after a complete copy.
        if (log_pages < copied_pages_) copied_pages_ = 0;
        log_pages_ = log_pages;
        ++commits_;
        // A long log wakes the thread too: its emptying may be due with little of it to copy.
        const bool due =
            log_pages_ - copied_pages_ >= kPagesBeforeCopy || log_pages_ >= pages_before_emptying_;
        if (!broken_ && !due) return;
        // Started at the first copy: a file that is seldom written needs no thread for it.
        if (!broken_ && !thread_.joinable()) {
            try {
                thread_ = std::thread([this] { run(); });
            } catch (const std::system_error&) {
                broken_ = true;
            }
        }
        broken = broken_;
    }
    if (broken) {
        // Without the thread the log would only grow: the commit copies as the engine would.
        if (log_pages >= kPagesBeforeCopy) sqlite3_wal_checkpoint(db, schema);
        return;
    }
    wake_.notify_one();
}

bool LogCheckpointer::copy_once(Copied& copied) {
    if (!connection_) {
        ConnectionSettings settings;
        settings.path = path_;
        // Only an emptying waits on this connection; a copy never does.
        settings.busy_timeout = kEmptyingWait;
        auto opened = Connection::open(settings);
        if (!opened) return false;
        connection_ = std::move(*opened);
    }
    int log_pages = 0;
    int copied_pages = 0;
    // Passive: copies what no open snapshot needs and waits for no one, the writer included.
    int rc = sqlite3_wal_checkpoint_v2(connection_->handle(), "main", SQLITE_CHECKPOINT_PASSIVE,
                                       &log_pages, &copied_pages);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) return false;
    copied.log_pages = log_pages;
    copied.copied_pages = copied_pages;
    return rc == SQLITE_OK;
}

bool LogCheckpointer::empty_once() {
    // Takes the writer's lock, copies what is left, waits for the readers still reading from the
    // log (readers that begin meanwhile read the file alone) and empties it; the busy wait of the
    // connection bounds each of those waits.
    return sqlite3_wal_checkpoint_v2(connection_->handle(), "main", SQLITE_CHECKPOINT_TRUNCATE,
                                     nullptr, nullptr) == SQLITE_OK;
}

void LogCheckpointer::run() {
    using Clock = std::chrono::steady_clock;
    std::unique_lock lock(mutex_);
    auto retry_at = Clock::now();
    auto empty_at = Clock::now();
    auto emptying_pause = kRetryPause;
    int failures = 0;
    int chases = 0;
    bool chase = false;
    while (!stopping_) {
        const auto now = Clock::now();
        bool full = log_pages_ - copied_pages_ >= kPagesBeforeCopy;
        bool retry = held_back_ && log_pages_ > copied_pages_;
        bool empty = log_pages_ >= pages_before_emptying_;
        if (broken_ || (!chase && !full && !retry && !empty)) {
            wake_.wait(lock);
            continue;
        }
        if (held_back_ && now < retry_at) {
            wake_.wait_until(lock, empty ? std::min(retry_at, empty_at) : retry_at);
            if (!empty || Clock::now() < empty_at) continue;
        } else if (!chase && !full && !retry && now < empty_at) {
            wake_.wait_until(lock, empty_at);
            continue;
        }
        const bool may_empty = empty && Clock::now() >= empty_at;
        const std::uint64_t commits_before = commits_;
        lock.unlock();
        Copied copied;
        bool ran = copy_once(copied);
        const bool emptied = ran && may_empty && copied.log_pages >= pages_before_emptying_ &&
                             copied.log_pages - copied.copied_pages <= kPagesLeftForEmptying &&
                             empty_once();
        lock.lock();
        chase = false;
        retry_at = Clock::now() + kRetryPause;
        if (emptied) {
            // Pages committed since the emptying are in a new log, which their commits report.
            if (commits_ == commits_before) log_pages_ = 0;
            copied_pages_ = 0;
            held_back_ = false;
            failures = 0;
            chases = 0;
            emptying_pause = kRetryPause;
            continue;
        }
        if (may_empty) {
            // Readers still in the log, or a copy that left too much: tried again later, less
            // and less often while it keeps failing, so that saves are seldom held back for it.
            empty_at = Clock::now() + emptying_pause;
            emptying_pause = std::min(emptying_pause * 2, kLongestEmptyingPause);
        }
        if (!ran) {
            // Another copy at work (a closing connection's) is tried again; a connection that
            // cannot be opened after many tries hands the copying back to the commits.
            held_back_ = true;
            if (++failures >= 50 && !connection_) broken_ = true;
            continue;
        }
        failures = 0;
        // Without a commit since, what the copy saw is the log as it is; otherwise the log may
        // have been started afresh since, and what the copy saw is all that is known.
        if (commits_ == commits_before) log_pages_ = copied.log_pages;
        copied_pages_ = std::min(copied.copied_pages, log_pages_);
        held_back_ = copied.copied_pages < copied.log_pages;
        if (log_pages_ < pages_before_emptying_) emptying_pause = kRetryPause;
        if (held_back_) continue;
        // The log starts afresh only at a write that begins with every page of it copied. Pages
        // committed while this copy ran would keep it growing under a steady stream of saves, so
        // they are copied at once too, a few times in a row at most.
        chase = log_pages_ > copied.log_pages && chases < kChasesInARow;
        chases = chase ? chases + 1 : 0;
    }
}

}  // namespace tavoline::storage
