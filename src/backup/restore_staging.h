#pragma once
// Staging a restore while the program runs: the chosen backup is checked, copied and brought to
// the current schema beside the live database, and published under the fixed staged name once a
// safety backup of the live data exists. The live database is never replaced while open; the
// next start installs the staged file.

#include <filesystem>
#include <string>

#include "session/counter_session.h"
#include "storage/connection_pool.h"
#include "storage/database_state.h"
#include "storage/transaction.h"
#include "support/result.h"

namespace tavoline {

inline constexpr const char* kRestoreStagedText =
    "Restore staged. Close and reopen the app to apply it.";

Result<std::string> counter_restore_backup(const DatabaseState& state, CounterSession& session,
                                           std::string source_path);

Result<std::string> stage_restore(const RestoreStagingContext& request);

// Refuses the live database and the staged file under any spelling: another path, a symbolic
// link, or a hard link (same device and inode).
Status check_not_active_database(const std::filesystem::path& source,
                                 const std::filesystem::path& database_path);

// The ready copy: inspected in the untrusted mode, copied, migrated and copied again. Leaves no
// work copy, and on failure no ready copy.
Result<std::filesystem::path> prepare_restore_copy(const std::filesystem::path& source,
                                                   const std::filesystem::path& database_path);

// On the held live connection: the administrator re-checked and the request audited, committed.
Status record_restore_request(storage::Transaction& transaction, const std::string& actor_id,
                              const std::string& source_text);

// A backup of the live database through the held connection, then pruning.
Result<std::filesystem::path> write_safety_backup(storage::Connection& connection,
                                                  const std::filesystem::path& database_path);

Status publish_staged_restore(const std::filesystem::path& ready,
                              const std::filesystem::path& database_path);

}  // namespace tavoline
