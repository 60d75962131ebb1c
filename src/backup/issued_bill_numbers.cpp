/*
 * Carries the per-day bill counters of the database being replaced into a restored file before
 * that file is installed. The replaced file is opened read-only through a one-connection pool and
 * its rows are read into DayCounter values. The restored file is opened writable, its write lock
 * is taken first, and each counter is upserted so the larger value wins, all in one committed
 * transaction. Each failure message names which of the two files stopped it and is worded to
 * follow a roll back.
 */
#include "backup/issued_bill_numbers.h"

#include <string>
#include <utility>
#include <vector>

#include "backup/restore_journal.h"
#include "storage/connection_pool.h"
#include "storage/transaction.h"

namespace tavoline {
namespace {

// One row of order_day_sequences: the day's text and the next number that day would issue.
struct DayCounter {
    std::string day;
    std::int64_t next_number = 0;
};

std::string replaced_unreadable(const std::string& cause) {
    return "The recovery snapshot is invalid; the original database was restored: " + cause;
}

std::string restored_unwritable(const std::string& cause) {
    return "The restored database could not continue the bill numbers already issued; the "
           "original database was restored: " +
           cause;
}

// The counters of the replaced database. A file from before the counters existed has none.
Result<std::vector<DayCounter>> read_day_counters(const std::filesystem::path& replaced) {
    // One connection is enough for the single read, and the pool is closed right after, whether or
    // not the read worked.
    auto pool = storage::open_read_only_pool(replaced.string(), 1);
    if (!pool) return fail(replaced_unreadable(pool.message()));
    auto counters = [&]() -> Result<std::vector<DayCounter>> {
        auto lease = (*pool)->acquire();
        if (!lease) return fail(replaced_unreadable(lease.message()));
        auto present = lease->get().query_integer(
            "SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND "
            "name='order_day_sequences'");
        if (!present) return fail(replaced_unreadable(present.message()));
        std::vector<DayCounter> found;
        // A file without the table gives an empty list, so there is nothing to carry and the
        // restore goes on.
        if (*present == 0) return found;
        auto rows = lease->get().query("SELECT day,next_number FROM order_day_sequences");
        if (!rows) return fail(replaced_unreadable(rows.message()));
        for (const auto& row : *rows) {
            auto day = row.text("day");
            if (!day) return fail(replaced_unreadable(day.message()));
            auto next = row.integer("next_number");
            if (!next) return fail(replaced_unreadable(next.message()));
            found.push_back({std::move(*day), *next});
        }
        return found;
    }();
    (*pool)->close();
    return counters;
}

}  // namespace

Status continue_issued_bill_numbers(const std::filesystem::path& replaced,
                                    const std::filesystem::path& restored) {
    auto pool = storage::open_writable_pool(restored.string(), 1, /*write_ahead_log=*/false);
    if (!pool) return fail(restored_unwritable(pool.message()));
    Status continued = [&]() -> Status {
        auto lease = (*pool)->acquire();
        if (!lease) return fail(restored_unwritable(lease.message()));
        // BEGIN IMMEDIATE takes the write lock before anything reads the file, so a change that an
        // interrupted run left half-written is rolled back first.
        auto transaction = storage::Transaction::begin(std::move(*lease), "BEGIN IMMEDIATE");
        if (!transaction) return fail(restored_unwritable(transaction.message()));
        auto counters = read_day_counters(replaced);
        if (!counters) return std::move(counters).failure();
        for (const auto& counter : *counters) {
            auto raised = transaction->connection().execute(
                "INSERT INTO order_day_sequences(day,next_number) VALUES(?,?) "
                "ON CONFLICT(day) DO UPDATE SET next_number=max(next_number,excluded.next_number)",
                {counter.day, counter.next_number});
            if (!raised) return fail(restored_unwritable(raised.message()));
        }
        // A crash test may stop here, leaving the change half-written for the next start.
        note_restore_step();
        if (auto committed = transaction->commit(); !committed) {
            return fail(restored_unwritable(committed.message()));
        }
        return done();
    }();
    (*pool)->close();
    // The step is noted only after the commit and the pool's close, so a crash test can stop
    // between a finished carry and the install that follows.
    if (continued) note_restore_step();
    return continued;
}

}  // namespace tavoline
