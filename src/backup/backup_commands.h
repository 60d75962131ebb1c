#pragma once
// The administrator's backup commands: a backup on demand, the backup status, and the second
// backup folder on another drive.

#include <optional>
#include <string>

#include "backup/backup_status.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "support/result.h"

namespace tavoline {

Result<records::BackupStatus> counter_backup_now(const DatabaseState& state,
                                                 CounterSession& session);

Result<records::BackupStatus> counter_backup_settings(const DatabaseState& state,
                                                      CounterSession& session);

// Absent, null or blank clears the folder. The folder checks and the write test run before the
// write, and what they create (the mirror subfolder) stays when a later step refuses.
Result<Done> counter_set_backup_mirror(const DatabaseState& state, CounterSession& session,
                                       std::optional<std::string> directory);

// The backups folder as text and the three stored values, each null when absent or empty.
Result<records::BackupStatus> read_backup_status(const DatabaseState& state);

}  // namespace tavoline
