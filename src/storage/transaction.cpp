/*
 * Runs an SQL transaction on a leased pooled connection. open_ records whether a ROLLBACK is still
 * owed when the object is reassigned or destroyed.
 */
#include "storage/transaction.h"

namespace tavoline::storage {

Result<Transaction> Transaction::begin(PooledConnection lease, std::string_view begin_sql) {
    if (auto begun = lease->execute(begin_sql); !begun) return std::move(begun).failure();
    return Transaction(std::move(lease));
}

Transaction& Transaction::operator=(Transaction&& other) noexcept {
    if (this != &other) {
        // The transaction held before the move is ended first, so its lease never goes back to the
        // pool with that transaction still open.
        if (open_) (void)rollback();
        lease_ = std::move(other.lease_);
        open_ = std::exchange(other.open_, false);
    }
    return *this;
}

Transaction::~Transaction() {
    if (open_) (void)rollback();
}

Status Transaction::commit() {
    auto committed = connection().execute("COMMIT");
    // A failed COMMIT can leave the transaction open; the lease rolls it back on release.
    open_ = false;
    return committed;
}

Status Transaction::rollback() {
    // Cleared first, so a failed ROLLBACK is not tried again by the destructor; with no
    // transaction open on the connection there is nothing to undo, and that counts as done.
    open_ = false;
    if (!connection().in_transaction()) return done();
    return connection().execute("ROLLBACK");
}

}  // namespace tavoline::storage
