#pragma once
// The thread "backup": a backup soon after start unless the last one is under ten minutes old,
// then one every interval for as long as the program runs.

#include <chrono>
#include <memory>
#include <optional>

#include "dispatch/app_registry.h"
#include "storage/database_state.h"

namespace tavoline {

inline constexpr std::chrono::seconds kRecentBackupAge{600};

// Starts the detached thread; a thread that cannot start leaves the program without automatic
// backups and says nothing.
void start_backup_thread(AppRegistry& registry, std::optional<std::chrono::seconds> interval);

// The thread's body. Returns only when no interval is given.
void backup_thread_main(std::shared_ptr<const DatabaseState> state,
                        std::optional<std::chrono::seconds> interval);

// One attempt: skipped while the database is unavailable or a restore is staged; the run stores
// its own outcome.
void backup_pass(const DatabaseState& state);

}  // namespace tavoline
