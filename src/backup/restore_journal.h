#pragma once
// The restore journal: the exchange of the live database for a staged restore in three recorded
// phases, each on disk before the next phase's file operations begin, so a start that finds the
// journal resumes where the last one stopped, and a replacement that fails its checks is undone.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "support/result.h"

namespace tavoline {

inline constexpr const char* kRestoreJournalName = "laundry.restore.apply.json";
inline constexpr const char* kRestoreJournalTempName = "laundry.restore.apply.json.tmp";
inline constexpr const char* kOriginalPrefix = "restore-original-";
inline constexpr const char* kRecoveryPrefix = "laundry-recovery-";

// The last phase whose file operations are complete.
enum class RestorePhase { prepared, original_moved, replacement_installed };

struct ApplyJournal {
    RestorePhase phase = RestorePhase::prepared;
    // Bare file names: the live database's set-aside name in the database folder, and the
    // recovery snapshot in the backups folder.
    std::optional<std::string> old_database;
    std::optional<std::string> recovery_snapshot;
};

// Compact JSON, keys in the order phase, old_database, recovery_snapshot.
std::string encode_restore_journal(const ApplyJournal& journal);
// The object or the three-element array form; the reader's message with the position where it
// found the fault.
Result<ApplyJournal> decode_restore_journal(std::string_view text);

std::filesystem::path restore_journal_path(const std::filesystem::path& database_path);

// Written under the ".tmp" name, synced, renamed over the journal, folder synced.
Status write_restore_journal(const std::filesystem::path& database_path,
                             const ApplyJournal& journal);
// Never changes or moves the file. A file far larger than any journal is refused unread.
Result<ApplyJournal> read_restore_journal(const std::filesystem::path& database_path);
Status remove_restore_journal(const std::filesystem::path& database_path);

// Runs the journal from its recorded phase to the end. Success may carry a notice for the shop
// user (a journal that had nothing left to do and was dropped); a failure either left the journal
// for the next start or rolled back to the original database and removed it.
Result<std::optional<std::string>> run_restore_journal(const std::filesystem::path& database_path);

// Puts the set-aside original back in place (the replacement set aside as rejected) and removes
// the journal. Always a failure: `message`, or what stopped the roll back.
Status roll_back_restore(const std::filesystem::path& database_path,
                         const std::optional<std::filesystem::path>& original,
                         const std::string& message);

// A single file name with the prefix and the extension "db"; anything else is refused.
Status check_journal_file_name(std::string_view name, std::string_view prefix);
Result<std::filesystem::path> recovery_snapshot_path(const std::filesystem::path& database_path,
                                                     std::string_view name);
Result<std::string> journal_file_name_text(const std::filesystem::path& path);

// For crash tests: called after every file operation of the restore (a rename, a deletion, a
// written journal), so a test can stop the process between any two of them.
using RestoreStepObserver = void (*)();
void set_restore_step_observer(RestoreStepObserver observer);
void note_restore_step();

}  // namespace tavoline
