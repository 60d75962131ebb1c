#pragma once
// The thread "backup": a backup soon after start unless the last one is under ten minutes old,
// then one every interval for as long as the program runs. The registry owns the thread: when the
// program closes, a pass under way ends after its current copy step and leaves no file.

#include <chrono>
#include <optional>

#include "dispatch/app_registry.h"
#include "storage/database_state.h"
#include "storage/snapshots.h"

namespace tavoline {

inline constexpr std::chrono::seconds kRecentBackupAge{600};

// Removes the mirror copies an earlier run left unfinished, then starts the thread and hands it to
// the registry; a thread that cannot start leaves the program
// without automatic backups and says nothing.
void start_backup_thread(AppRegistry& registry, std::optional<std::chrono::seconds> interval);

// The thread's body. Returns once `stop` is requested, or after the first pass when no interval
// is given.
void backup_thread_main(const DatabaseState& state, std::optional<std::chrono::seconds> interval,
                        const storage::StopRequest& stop);

// One attempt: skipped while the database is unavailable, a restore is staged or a stop is
// requested; the run stores its own outcome.
void backup_pass(const DatabaseState& state, const storage::StopRequest& stop = {});

}  // namespace tavoline
