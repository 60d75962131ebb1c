/*
 * Runs the database integrity check on a thread of its own and, when the check fails, records that
 * failure as the reason writes are refused. run and the destructor share running_on_ and stopping_
 * under the mutex. run publishes the connection handle only while the check runs, and the
 * destructor sets stopping_ and interrupts that handle. A check is therefore skipped, interrupted
 * or finished before the join returns.
 */
#include "storage/background_file_check.h"

#include <sqlite3.h>

#include "storage/connection_pool.h"
#include "storage/database_integrity.h"

namespace tavoline::storage {

void WriteRefusal::refuse(std::string reason) {
    std::lock_guard lock(mutex_);
    // Only the first reason is kept; later ones are dropped.
    if (!reason_) reason_ = std::move(reason);
}

std::optional<std::string> WriteRefusal::reason() const {
    std::lock_guard lock(mutex_);
    return reason_;
}

BackgroundFileCheck::BackgroundFileCheck(std::filesystem::path path,
                                         std::shared_ptr<WriteRefusal> refusal)
    : path_(std::move(path)), refusal_(std::move(refusal)) {
    thread_ = std::thread([this] { run(); });
}

BackgroundFileCheck::~BackgroundFileCheck() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        if (running_on_) sqlite3_interrupt(running_on_);
    }
    thread_.join();
}

void BackgroundFileCheck::wait() {
    std::unique_lock lock(mutex_);
    finished_signal_.wait(lock, [this] { return finished_; });
}

void BackgroundFileCheck::run() {
    Status checked = done();
    auto pool = open_read_only_pool(path_.string(), 1);
    if (!pool) {
        // A file that can no longer be opened for reading is no file to keep writing into.
        checked = std::move(pool).failure();
    } else {
        {
            // The lease is scoped so that it is back in the pool before close, which waits for
            // every lent connection.
            auto lease = (*pool)->acquire();
            if (!lease) {
                checked = fail("Could not check database integrity: " + lease.message());
            } else {
                bool stopped = false;
                {
                    std::lock_guard lock(mutex_);
                    stopped = stopping_;
                    if (!stopped) running_on_ = lease->get().handle();
                }
                if (!stopped) checked = check_database_integrity(lease->get());
                // Cleared before the lease is returned, so an interrupt never reaches a connection
                // that is back in the pool.
                std::lock_guard lock(mutex_);
                running_on_ = nullptr;
            }
        }
        (*pool)->close();
    }
    std::lock_guard lock(mutex_);
    // An interrupted check found nothing; the next start checks again.
    if (!checked && !stopping_) refusal_->refuse(checked.message());
    finished_ = true;
    finished_signal_.notify_all();
}

}  // namespace tavoline::storage
