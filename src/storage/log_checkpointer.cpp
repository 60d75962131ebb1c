#include "storage/log_checkpointer.h"

#include <sqlite3.h>

#include <algorithm>
#include <system_error>

#include "storage/sqlite_connection.h"

namespace tavoline::storage {

LogCheckpointer::LogCheckpointer(std::string path) : path_(std::move(path)) {}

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
        if (!broken_ && log_pages_ - copied_pages_ < kPagesBeforeCopy) return;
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

void LogCheckpointer::run() {
    using Clock = std::chrono::steady_clock;
    std::unique_lock lock(mutex_);
    auto retry_at = Clock::now();
    int failures = 0;
    int chases = 0;
    bool chase = false;
    while (!stopping_) {
        bool full = log_pages_ - copied_pages_ >= kPagesBeforeCopy;
        bool retry = held_back_ && log_pages_ > copied_pages_;
        if (broken_ || (!chase && !full && !retry)) {
            wake_.wait(lock);
            continue;
        }
        if (held_back_ && Clock::now() < retry_at) {
            wake_.wait_until(lock, retry_at);
            continue;
        }
        lock.unlock();
        Copied copied;
        bool ran = copy_once(copied);
        lock.lock();
        chase = false;
        retry_at = Clock::now() + kRetryPause;
        if (!ran) {
            // Another copy at work (a closing connection's) is tried again; a connection that
            // cannot be opened after many tries hands the copying back to the commits.
            held_back_ = true;
            if (++failures >= 50 && !connection_) broken_ = true;
            continue;
        }
        failures = 0;
        // The log may have been started afresh since; what the copy saw is all that is known.
        copied_pages_ = std::min(copied.copied_pages, log_pages_);
        held_back_ = copied.copied_pages < copied.log_pages;
        if (held_back_) continue;
        // The log starts afresh only at a write that begins with every page of it copied. Pages
        // committed while this copy ran would keep it growing under a steady stream of saves, so
        // they are copied at once too, a few times in a row at most.
        chase = log_pages_ > copied.log_pages && chases < kChasesInARow;
        chases = chase ? chases + 1 : 0;
    }
}

}  // namespace tavoline::storage
