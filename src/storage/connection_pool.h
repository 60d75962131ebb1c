#pragma once
// A pool of SQLite connections on one database file. Callers that find no free connection wait in
// the order they asked, up to the acquire limit; connections are tested before they are handed out
// and retired after an idle spell or a maximum age, and a new one gets the same settings.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "storage/sqlite_connection.h"

namespace tavoline::storage {

struct PoolTimeouts {
    std::chrono::milliseconds acquire{std::chrono::seconds(30)};
    std::chrono::milliseconds idle{std::chrono::seconds(600)};
    std::chrono::milliseconds lifetime{std::chrono::seconds(1800)};
};

struct PoolSettings {
    ConnectionSettings connection;
    std::uint32_t max_connections = 1;
    PoolTimeouts timeouts;
};

class ConnectionPool;

// A connection lent by a pool; it goes back when this is destroyed. A transaction still open on it
// is rolled back first, so the next borrower never inherits half of someone else's work.
class PooledConnection {
  public:
    PooledConnection(PooledConnection&& other) noexcept = default;
    PooledConnection& operator=(PooledConnection&& other) noexcept;
    ~PooledConnection();

    Connection& operator*() const { return *connection_; }
    Connection* operator->() const { return connection_.get(); }
    Connection& get() const { return *connection_; }

    // Gives the connection back now.
    void release();

  private:
    friend class ConnectionPool;
    PooledConnection(std::shared_ptr<ConnectionPool> pool, std::unique_ptr<Connection> connection,
                     std::chrono::steady_clock::time_point opened_at)
        : pool_(std::move(pool)), connection_(std::move(connection)), opened_at_(opened_at) {}

    std::shared_ptr<ConnectionPool> pool_;
    std::unique_ptr<Connection> connection_;
    std::chrono::steady_clock::time_point opened_at_;
    std::thread::id holder_ = std::this_thread::get_id();
};

class ConnectionPool : public std::enable_shared_from_this<ConnectionPool> {
  public:
    // Opens one connection before returning, so a file that cannot be opened is reported now; the
    // connection stays in the pool.
    static Result<std::shared_ptr<ConnectionPool>> open(PoolSettings settings);

    ~ConnectionPool();
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    Result<PooledConnection> acquire();

    // Refuses new borrowers and waits until every lent connection has come back, then closes them
    // all. The caller must not hold one of them.
    void close();

    const PoolSettings& settings() const { return settings_; }

    // Callers queued for a connection right now.
    std::size_t waiting() const;
    // Acquires refused because the asking thread already held a connection and would have waited
    // for itself. Non-zero means a helper re-entered the pool inside its caller's transaction.
    std::size_t self_waits_refused() const;

  private:
    using Clock = std::chrono::steady_clock;
    struct IdleConnection {
        std::unique_ptr<Connection> connection;
        Clock::time_point opened_at;
        Clock::time_point idle_since;
    };
    // Lives on the waiting caller's stack while it is in `waiters_`; its fields below `thread` are
    // guarded by the pool's `mutex_`, written by whoever serves it and read by the waiter once
    // `served` is set.
    struct Waiter {
        std::condition_variable wake;
        std::thread::id thread = std::this_thread::get_id();
        bool served = false;
        bool closed = false;
        // Served with a connection, or with leave to open a new one when this is empty.
        std::unique_ptr<Connection> connection;
        Clock::time_point opened_at;
    };

    friend class PooledConnection;
    explicit ConnectionPool(PoolSettings settings) : settings_(std::move(settings)) {}

    Result<PooledConnection> open_new(std::unique_lock<std::mutex>& lock);
    Result<PooledConnection> lend(std::unique_lock<std::mutex>& lock,
                                  std::unique_ptr<Connection> connection,
                                  Clock::time_point opened_at);
    void give_back(std::unique_ptr<Connection> connection, Clock::time_point opened_at,
                   std::thread::id holder);
    // Under the lock: the slot of a connection that was closed goes to the first waiter.
    void pass_slot_on();
    bool expired(Clock::time_point opened_at, Clock::time_point now) const;
    bool holds_connection(std::thread::id thread) const;

    const PoolSettings settings_;  // never changes: read without the lock

    // `mutex_` guards every field below it, the waiters' fields included. It is never held while a
    // connection is opened, pinged or closed: those may wait on the disk.
    mutable std::mutex mutex_;
    std::condition_variable all_closed_;
    std::deque<IdleConnection> idle_;
    std::list<Waiter*> waiters_;
    // Connections that exist or are being opened: idle, lent, or promised to a waiter.
    std::uint32_t open_count_ = 0;
    std::vector<std::thread::id> holders_;
    std::size_t self_waits_refused_ = 0;
    bool closed_ = false;
};

// The two ways the program opens a database file. Every connection enforces foreign keys and waits
// up to 5 seconds for a lock held by another connection. A missing file is created (owner-only)
// by the writable pool and never by the read-only one.
Result<std::shared_ptr<ConnectionPool>> open_writable_pool(const std::string& path,
                                                           std::uint32_t max_connections,
                                                           bool write_ahead_log,
                                                           PoolTimeouts timeouts = {});
Result<std::shared_ptr<ConnectionPool>> open_read_only_pool(const std::string& path,
                                                            std::uint32_t max_connections,
                                                            PoolTimeouts timeouts = {});
// One read-only connection on a file from outside the program, in the untrusted mode of
// `ConnectionSettings`. A failure is `failure_text` followed by the engine's reason, so that it
// names the file the user chose rather than the program's own database.
Result<std::shared_ptr<ConnectionPool>> open_untrusted_read_only_pool(
    const std::string& path, const std::string& failure_text);

}  // namespace tavoline::storage
