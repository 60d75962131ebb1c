/*
 * Lends SQLite connections from a pool of at most max_connections and takes them back when a
 * PooledConnection lets go. acquire takes the most recently returned idle connection, discarding
 * aged ones, or opens a new one while under the limit. Otherwise the caller queues as a Waiter
 * until give_back hands it a connection directly, or until pass_slot_on gives it the slot of a
 * closed one to open. open_count_ rises before an open and falls only when a connection is
 * destroyed or fails to open. holders_ records borrowing threads so that a thread never waits on
 * itself.
 */
#include "storage/connection_pool.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "storage/log_checkpointer.h"
#include "support/unique_fd.h"

namespace tavoline::storage {

// The current connection goes back before this one takes over; the moved-from object is left
// without pool or connection, so its destructor does nothing.
PooledConnection& PooledConnection::operator=(PooledConnection&& other) noexcept {
    if (this != &other) {
        release();
        pool_ = std::move(other.pool_);
        connection_ = std::move(other.connection_);
        opened_at_ = other.opened_at_;
        holder_ = other.holder_;
    }
    return *this;
}

PooledConnection::~PooledConnection() {
    release();
}

void PooledConnection::release() {
    // A moved-from or already released object has nothing to give back.
    if (!pool_ || !connection_) return;
    // A failed rollback drops the connection, and give_back then counts its slot as closed.
    if (connection_->in_transaction() && !connection_->execute("ROLLBACK")) {
        // A connection that cannot leave its transaction is not lent again.
        connection_.reset();
    }
    // pool_ is cleared first, so a second release does nothing.
    auto pool = std::move(pool_);
    pool->give_back(std::move(connection_), opened_at_, holder_);
}

Result<std::shared_ptr<ConnectionPool>> ConnectionPool::open(PoolSettings settings) {
    // Built with new because the constructor is private; shared_ptr ownership is what
    // shared_from_this needs in lend and open_new. The first lease goes back to idle when it
    // leaves scope at return.
    std::shared_ptr<ConnectionPool> pool(new ConnectionPool(std::move(settings)));
    auto first = pool->acquire();
    if (!first) return std::move(first).failure();
    return pool;
}

ConnectionPool::~ConnectionPool() = default;

bool ConnectionPool::expired(Clock::time_point opened_at, Clock::time_point now) const {
    // Lifetime counts from opening: with the 1800 s default, a connection opened 1800 s ago is
    // expired even if it was just returned.
    return now - opened_at >= settings_.timeouts.lifetime;
}

bool ConnectionPool::holds_connection(std::thread::id thread) const {
    return std::find(holders_.begin(), holders_.end(), thread) != holders_.end();
}

std::size_t ConnectionPool::waiting() const {
    std::lock_guard lock(mutex_);
    return waiters_.size();
}

std::size_t ConnectionPool::self_waits_refused() const {
    std::lock_guard lock(mutex_);
    return self_waits_refused_;
}

Result<PooledConnection> ConnectionPool::lend(std::unique_lock<std::mutex>& lock,
                                              std::unique_ptr<Connection> connection,
                                              Clock::time_point opened_at) {
    // The ping runs without the lock, since a ping may wait on the disk.
    lock.unlock();
    bool healthy = connection->ping();
    lock.lock();
    if (!healthy) {
        connection.reset();
        lock.unlock();
        return open_new(lock);  // keeps the slot the broken connection held
    }
    // Recorded so that a later acquire by this thread refuses to wait instead of waiting on
    // itself.
    holders_.push_back(std::this_thread::get_id());
    return PooledConnection(shared_from_this(), std::move(connection), opened_at);
}

// Opens a connection for a slot already counted in `open_count_`; takes the lock either way.
Result<PooledConnection> ConnectionPool::open_new(std::unique_lock<std::mutex>& lock) {
    if (lock.owns_lock()) lock.unlock();
    auto opened = Connection::open(settings_.connection);
    auto opened_at = Clock::now();
    lock.lock();
    if (!opened) {
        // A failed open frees its slot, offers it to the first waiter, and wakes close in case
        // this was the last slot.
        --open_count_;
        pass_slot_on();
        all_closed_.notify_all();
        return std::move(opened).failure();
    }
    holders_.push_back(std::this_thread::get_id());
    return PooledConnection(shared_from_this(), std::move(*opened), opened_at);
}

void ConnectionPool::pass_slot_on() {
    // Nothing is passed once the pool is closed or while the limit is reached; otherwise the
    // waiter's slot is counted here, before it opens.
    if (closed_ || waiters_.empty() || open_count_ >= settings_.max_connections) return;
    Waiter* first = waiters_.front();
    waiters_.pop_front();
    ++open_count_;
    first->served = true;
    first->wake.notify_one();
}

Result<PooledConnection> ConnectionPool::acquire() {
    std::unique_lock lock(mutex_);
    if (closed_) return fail("the connection pool is closed");
    // Idle and new connections are taken only when no one is queued, so a newcomer never jumps
    // ahead of a waiter.
    if (waiters_.empty()) {
        auto now = Clock::now();
        // Taken from the back, most recently returned first; each one too old or idle too long is
        // dropped on the way.
        while (!idle_.empty()) {
            IdleConnection idle = std::move(idle_.back());
            idle_.pop_back();
            if (expired(idle.opened_at, now) || now - idle.idle_since >= settings_.timeouts.idle) {
                idle.connection.reset();
                --open_count_;
                continue;
            }
            return lend(lock, std::move(idle.connection), idle.opened_at);
        }
        if (open_count_ < settings_.max_connections) {
            ++open_count_;
            return open_new(lock);
        }
    }
    // The self-wait test is made only on the path that would block; a thread holding a connection
    // can still take an idle one or open one under the limit.
    if (holds_connection(std::this_thread::get_id())) {
        // Waiting here would wait for a connection this very task holds.
        ++self_waits_refused_;
        return fail("this task already holds a connection of this pool and would wait for itself");
    }

    Waiter waiter;
    waiters_.push_back(&waiter);
    auto deadline = Clock::now() + settings_.timeouts.acquire;
    // The predicate is read again on return, so a waiter served right at the deadline keeps what
    // it was given.
    bool served = waiter.wake.wait_until(lock, deadline, [&] { return waiter.served; });
    if (!served) {
        // Removed under the lock, so no one can serve it after it gives up.
        waiters_.remove(&waiter);
        return fail("timed out after " + std::to_string(settings_.timeouts.acquire.count()) +
                    " ms waiting for a free database connection");
    }
    if (waiter.closed) return fail("the connection pool is closed");
    if (waiter.connection) return lend(lock, std::move(waiter.connection), waiter.opened_at);
    // Served with no connection: pass_slot_on has already counted the slot for this open.
    return open_new(lock);
}

void ConnectionPool::give_back(std::unique_ptr<Connection> connection, Clock::time_point opened_at,
                               std::thread::id holder) {
    std::unique_lock lock(mutex_);
    // Only one entry for this holder is removed; a thread holding two leases appears twice.
    if (auto held = std::find(holders_.begin(), holders_.end(), holder); held != holders_.end()) {
        holders_.erase(held);
    }
    auto now = Clock::now();
    // A dropped connection, a closed pool or an aged connection frees its slot instead of going
    // idle.
    if (!connection || closed_ || expired(opened_at, now)) {
        if (connection) {
            lock.unlock();
            connection.reset();  // closing may touch the disk; not under the lock
            lock.lock();
        }
        --open_count_;
        pass_slot_on();
        all_closed_.notify_all();
        return;
    }
    // A waiter gets the connection directly, never through idle_, and lend pings it.
    if (!waiters_.empty()) {
        Waiter* first = waiters_.front();
        waiters_.pop_front();
        first->connection = std::move(connection);
        first->opened_at = opened_at;
        first->served = true;
        first->wake.notify_one();
        return;
    }
    // idle_since starts now; acquire drops the connection once the idle timeout has passed.
    idle_.push_back(IdleConnection{std::move(connection), opened_at, now});
}

void ConnectionPool::close() {
    std::unique_lock lock(mutex_);
    closed_ = true;
    // Every waiter is woken as closed, so none waits out its timeout.
    for (Waiter* waiter : waiters_) {
        waiter->served = true;
        waiter->closed = true;
        waiter->wake.notify_one();
    }
    waiters_.clear();
    std::deque<IdleConnection> idle = std::move(idle_);
    idle_.clear();
    // Idle connections leave the count now and are destroyed outside the lock; lent ones reduce it
    // in give_back, which sees closed_.
    open_count_ -= static_cast<std::uint32_t>(idle.size());
    lock.unlock();
    idle.clear();
    lock.lock();
    // Returns only once every lent connection and every open in progress has been given back or
    // has failed.
    all_closed_.wait(lock, [&] { return open_count_ == 0; });
}

namespace {

// SQLite would create the file world-readable; the shop's data stays with its owner. The log and
// shared-memory files that SQLite adds later take the database file's mode.
void create_private_file_if_missing(const std::string& path) {
    // O_EXCL leaves an existing file alone; the descriptor closes at once, leaving an empty
    // owner-only file for SQLite to open.
    UniqueFd created(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
}

Result<std::shared_ptr<ConnectionPool>> open_pool(ConnectionSettings connection,
                                                  std::uint32_t max_connections,
                                                  PoolTimeouts timeouts,
                                                  const std::string& failure_text) {
    PoolSettings settings{std::move(connection), max_connections, timeouts};
    auto pool = ConnectionPool::open(std::move(settings));
    if (!pool) return fail(failure_text + pool.message());
    return pool;
}

}  // namespace

Result<std::shared_ptr<ConnectionPool>> open_writable_pool(const std::string& path,
                                                           std::uint32_t max_connections,
                                                           bool write_ahead_log,
                                                           PoolTimeouts timeouts) {
    // ":memory:" names SQLite's in-memory database, which has no file to create.
    if (path != ":memory:") create_private_file_if_missing(path);
    ConnectionSettings connection;
    connection.path = path;
    connection.create_if_missing = true;
    connection.write_ahead_log = write_ahead_log;
    if (write_ahead_log && path != ":memory:") {
        // A checkpointer is given only to a write-ahead-logged file on disk.
        connection.checkpointer = std::make_shared<LogCheckpointer>(path);
    }
    return open_pool(std::move(connection), max_connections, timeouts,
                     "Could not open the writable local database: ");
}

Result<std::shared_ptr<ConnectionPool>> open_read_only_pool(const std::string& path,
                                                            std::uint32_t max_connections,
                                                            PoolTimeouts timeouts) {
    ConnectionSettings connection;
    connection.path = path;
    connection.read_only = true;
    // Reports read large parts of a file of years; mapped, a page another read or the writer
    // brought into the system's cache costs no copy, and a commit by the counter, which empties a
    // connection's own cache, leaves the mapping's pages valid.
    connection.mapped_bytes = std::int64_t{2} << 30;
    return open_pool(std::move(connection), max_connections, timeouts,
                     "Could not open the read-only local database: ");
}

Result<std::shared_ptr<ConnectionPool>> open_untrusted_read_only_pool(
    const std::string& path, const std::string& failure_text) {
    ConnectionSettings connection;
    connection.path = path;
    connection.read_only = true;
    connection.untrusted = true;
    // One connection and default timeouts, so only one caller at a time reads the outside file.
    return open_pool(std::move(connection), 1, PoolTimeouts{}, failure_text);
}

}  // namespace tavoline::storage
