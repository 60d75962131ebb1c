#pragma once
// The program's one handle on the local database, shared by every command. It is complete before
// it is registered and never replaced; afterwards only the restore-staged flag changes, and only
// from clear to set.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "storage/background_file_check.h"
#include "storage/connection_pool.h"
#include "storage/database_files.h"
#include "support/result.h"

namespace tavoline {

// Read-only connections at most. Every command that only reads, every session check and every
// report takes one, and a backup holds one for the whole of its copy; a screen that opens sends
// several commands at once. Beyond this many, a read waits its turn for a connection.
inline constexpr std::uint32_t kReadConnections = 8;

// The writer (one connection, write-ahead logging), which serves every change and the reads made
// inside one, and the read-only connections, which serve every other read.
struct DatabasePools {
    std::shared_ptr<storage::ConnectionPool> writer;
    std::shared_ptr<storage::ConnectionPool> reader;
};

struct DatabaseState {
    std::filesystem::path database_path;
    // Held from the moment preparation took it, also when a later step failed.
    std::shared_ptr<storage::InstanceLock> instance_lock;
    // The message that says why there are no pools, or both pools.
    std::variant<std::string, DatabasePools> open_result{"The local database is not prepared."};
    // Never present together with an open error: preparation folds it into that message.
    std::optional<std::string> startup_notice;
    // One flag shared with every restore staging made from this state.
    std::shared_ptr<std::atomic<bool>> restore_staged = std::make_shared<std::atomic<bool>>(false);
    // Set when preparation found the file current and left its whole-file check to the
    // background, so that the first answer does not wait for it.
    bool whole_file_check_due = false;
    // Filled by that check when it finds damage: from then on every write is refused with it.
    std::shared_ptr<storage::WriteRefusal> write_refusal =
        std::make_shared<storage::WriteRefusal>();
    // The running check; it is interrupted when the state goes away with the program.
    std::shared_ptr<storage::BackgroundFileCheck> background_check;

    // The open error, or null when the database is open.
    const std::string* open_error() const { return std::get_if<std::string>(&open_result); }

    // The form used when the data folder itself cannot be found.
    static DatabaseState unavailable(const std::string& reason);
};

struct DatabaseStatus {
    std::optional<std::string> open_error;
    std::optional<std::string> notice;
    bool restore_pending = false;
};

// What restore staging needs of the state, gathered so that it can outlive the command's borrow.
struct RestoreStagingContext {
    std::filesystem::path database_path;
    std::string source_path;
    std::optional<std::string> open_error;
    std::optional<std::string> acting_administrator;
    std::shared_ptr<std::atomic<bool>> restore_staged;
    std::shared_ptr<storage::ConnectionPool> writer_pool;
    bool instance_lock_held = false;
};

// The pools, or a copy of the open error word for word.
Result<DatabasePools> require_database(const DatabaseState& state);

Result<std::filesystem::path> local_database_directory(const DatabaseState& state);

DatabaseStatus snapshot_database_status(const DatabaseState& state);

RestoreStagingContext clone_database_state(const DatabaseState& state, std::string source_path);

// Whether a restore is staged: the flag, or else a staged file beside the database.
bool restore_is_staged(const DatabaseState& state);

// Starts the background whole-file check when preparation left it due and the database is open.
void start_background_file_check(DatabaseState& state);

}  // namespace tavoline
