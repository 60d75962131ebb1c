#pragma once
// A transaction that owns its pooled connection. Dropped without a commit, it rolls back before the
// connection serves anyone else, so an early return leaves nothing behind.

#include <string_view>
#include <utility>

#include "storage/connection_pool.h"

namespace tavoline::storage {

class Transaction {
  public:
    // `begin_sql` is "BEGIN" or "BEGIN IMMEDIATE"; the failure is the database's own text.
    static Result<Transaction> begin(PooledConnection lease, std::string_view begin_sql = "BEGIN");

    Transaction(Transaction&& other) noexcept
        : lease_(std::move(other.lease_)), open_(std::exchange(other.open_, false)) {}
    Transaction& operator=(Transaction&& other) noexcept;
    ~Transaction();

    // Every statement of the change, and every read that must see it, runs here: the connection
    // is the one the pool would otherwise hand out.
    Connection& connection() const { return lease_.get(); }

    Status commit();
    Status rollback();

  private:
    explicit Transaction(PooledConnection lease) : lease_(std::move(lease)) {}

    PooledConnection lease_;
    bool open_ = true;
};

}  // namespace tavoline::storage
