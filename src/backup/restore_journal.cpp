/*
 * Keeps the on-disk journal through which a staged restore takes the live database's place, and
 * runs it from whatever phase it records. Each phase change is written to a temporary file, synced
 * and renamed over the journal, so a start finds either the old phase or the new one whole.
 * run_restore_journal reads the journal and checks its file names, then moves the live database
 * aside, carries the bill counters into the staged file, validates it and moves it in. It checks
 * the installed file and the recovery snapshot before deleting the set-aside original and then the
 * journal. A failed check rolls back to the original, and each rename, deletion and journal write
 * calls the optional step observer.
 */
#include "backup/restore_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "backup/issued_bill_numbers.h"
#include "storage/database_files.h"
#include "storage/database_integrity.h"
#include "storage/snapshots.h"
#include "support/unique_fd.h"
#include "support/utf8.h"
#include "wire/json_writer.h"

namespace tavoline {
namespace {

using storage::path_exists;
using storage::system_error_text;

// Atomic so a test can set the observer while restore steps read it; null means nothing is called.
std::atomic<RestoreStepObserver> g_observer{nullptr};

// Far above the largest journal the program writes (a phase and two names of some 60 bytes).
constexpr std::size_t kMaxJournalBytes = 64 * 1024;

// Indexed by RestorePhase's value, so the order must match the enum's: prepared 0, original_moved
// 1, replacement_installed 2.
constexpr std::string_view kPhaseNames[] = {"prepared", "original_moved", "replacement_installed"};

// Falls back to the working directory when the database's folder cannot be found.
std::filesystem::path journal_folder(const std::filesystem::path& database_path) {
    auto folder = storage::database_folder(database_path);
    return folder ? *folder : std::filesystem::path(".");
}

// When too_large is set, text is empty and size is the larger of the stat size and the bytes
// actually read.
struct JournalBytes {
    std::string text;
    bool too_large = false;
    std::uintmax_t size = 0;
};

// The whole file, or only the knowledge that it is too large: a journal holds a phase and two file
// names, and a file far larger than that is never read whole at every start.
Result<JournalBytes> read_journal_bytes(const std::filesystem::path& path) {
    // Not blocking: a pipe under the journal's name must not hold the start for ever.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd) return fail(system_error_text(errno));
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return fail(system_error_text(errno));
    // A directory is refused with the text a read of it would give; any other non-regular file,
    // such as a pipe, gets a plain message.
    if (S_ISDIR(info.st_mode)) return fail(system_error_text(EISDIR));
    if (!S_ISREG(info.st_mode)) return fail("it is not a regular file");
    JournalBytes file;
    file.size = static_cast<std::uintmax_t>(info.st_size);
    char buffer[4096];
    // The size is not trusted: the file may grow while it is read.
    while (file.text.size() <= kMaxJournalBytes) {
        ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return fail(system_error_text(errno));
        }
        if (got == 0) break;
        file.text.append(buffer, static_cast<std::size_t>(got));
    }
    // Reading stops once more than kMaxJournalBytes is held, so at most 65,536 + 4,096 bytes are
    // taken; a file of exactly 65,536 bytes is still read whole and kept.
    if (file.text.size() > kMaxJournalBytes) {
        file.too_large = true;
        file.size = std::max<std::uintmax_t>(file.size, file.text.size());
        file.text.clear();
    }
    return file;
}

// The step is noted between the unlink and the folder sync, so a crash test can stop after the
// deletion but before it is made durable.
Status remove_file_synced(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) != 0) return fail(system_error_text(errno));
    note_restore_step();
    auto folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    return storage::sync_directory(folder);
}

// Only a rename that succeeded is noted as a step.
Status rename_step(const std::filesystem::path& from, const std::filesystem::path& to) {
    auto renamed = storage::rename_with_retry(from, to);
    if (renamed) note_restore_step();
    return renamed;
}

// The two files handled by name alone; a name breaking the journal's rules never reaches here.
struct JournalPaths {
    std::filesystem::path database;
    std::filesystem::path staged;
    std::optional<std::filesystem::path> original;
    std::optional<std::filesystem::path> recovery;
};

// The staged path comes from the database path, not the journal; each journal name is checked
// before a path is built from it, so a name with a separator or ".." is refused.
Result<JournalPaths> journal_paths(const std::filesystem::path& database_path,
                                   const ApplyJournal& journal) {
    JournalPaths paths{database_path, storage::staged_restore_path(database_path), {}, {}};
    if (journal.old_database) {
        if (auto safe = check_journal_file_name(*journal.old_database, kOriginalPrefix); !safe) {
            return std::move(safe).failure();
        }
        paths.original = journal_folder(database_path) / *journal.old_database;
    }
    if (journal.recovery_snapshot) {
        auto recovery = recovery_snapshot_path(database_path, *journal.recovery_snapshot);
        if (!recovery) return std::move(recovery).failure();
        paths.recovery = *recovery;
    }
    return paths;
}

// The phase is set in memory before the write, so after a failed write the in-memory journal holds
// the new phase while the file keeps the old one.
Status record_phase(const std::filesystem::path& database_path, ApplyJournal& journal,
                    RestorePhase phase) {
    journal.phase = phase;
    return write_restore_journal(database_path, journal);
}

}  // namespace

void set_restore_step_observer(RestoreStepObserver observer) {
    g_observer.store(observer);
}

void note_restore_step() {
    if (auto observer = g_observer.load()) observer();
}

std::string encode_restore_journal(const ApplyJournal& journal) {
    wire::JsonWriter out;
    out.begin_object();
    out.key("phase").value(kPhaseNames[static_cast<std::size_t>(journal.phase)]);
    out.key("old_database").value(journal.old_database);
    out.key("recovery_snapshot").value(journal.recovery_snapshot);
    out.end_object();
    return std::move(out).text();
}

std::filesystem::path restore_journal_path(const std::filesystem::path& database_path) {
    return journal_folder(database_path) / kRestoreJournalName;
}

Status write_restore_journal(const std::filesystem::path& database_path,
                             const ApplyJournal& journal) {
    std::string bytes = encode_restore_journal(journal);
    auto temp = journal_folder(database_path) / kRestoreJournalTempName;
    // O_TRUNC drops whatever a cut-short earlier write left in the temporary file; mode 0600
    // limits it to the owner.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fail("Could not write the restore journal: " + system_error_text(errno));
    // Every path after a successful open returns through close_with, so the descriptor is closed
    // on each one.
    auto close_with = [fd](Status status) {
        ::close(fd);
        return status;
    };
    std::size_t written = 0;
    while (written < bytes.size()) {
        // A write may take fewer bytes than asked; the loop carries on from the count already
        // written, and an interrupted write is retried.
        auto n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return close_with(
                fail("Could not write the restore journal: " + system_error_text(errno)));
        }
        written += static_cast<std::size_t>(n);
    }
    // The bytes are synced before the rename, so the name never points at a journal whose contents
    // have not reached the disk.
    if (::fsync(fd) != 0) {
        return close_with(fail("Could not sync the restore journal: " + system_error_text(errno)));
    }
    if (auto renamed = rename_step(temp, restore_journal_path(database_path)); !renamed) {
        return close_with(fail("Could not publish the restore journal: " + renamed.message()));
    }
    return close_with(storage::require_database_directory(database_path));
}

Result<ApplyJournal> read_restore_journal(const std::filesystem::path& database_path) {
    auto bytes = read_journal_bytes(restore_journal_path(database_path));
    if (!bytes) return fail("Could not read the restore journal: " + bytes.message());
    // A file far too large is left on disk and reported with its size, without being decoded.
    if (bytes->too_large) {
        return fail("The restore journal is invalid and was preserved: the file is " +
                    std::to_string(bytes->size) +
                    " bytes long, far longer than any restore journal.");
    }
    auto journal = decode_restore_journal(bytes->text);
    if (!journal)
        return fail("The restore journal is invalid and was preserved: " + journal.message());
    return journal;
}

Status remove_restore_journal(const std::filesystem::path& database_path) {
    auto path = restore_journal_path(database_path);
    // An absent journal counts as removed, so a second call, or one after a crash that already
    // deleted it, succeeds.
    if (!path_exists(path)) return done();
    if (auto removed = remove_file_synced(path); !removed) {
        return fail("Could not remove the completed restore journal: " + removed.message());
    }
    return storage::require_database_directory(database_path);
}

// With the prefix "restore-original-", the name "restore-original-1.db" passes,
// "../restore-original-1.db" fails on the slash, and "restore-original-1.db.tmp" fails on the
// extension.
Status check_journal_file_name(std::string_view name, std::string_view prefix) {
    const Status unsafe = fail("The restore journal contains an unsafe path.");
    std::filesystem::path path{std::string(name)};
    if (name.empty() || name.find('/') != std::string_view::npos ||
        name.find('\\') != std::string_view::npos || name == "." || name == "..") {
        return unsafe;
    }
    // Comparing against the path's own file name refuses any name the path library would read as
    // more than one component.
    if (path.filename().string() != name || !is_valid_utf8(name)) return unsafe;
    if (name.substr(0, prefix.size()) != prefix) return unsafe;
    auto dot = name.rfind('.');
    if (dot == std::string_view::npos || name.substr(dot + 1) != "db") return unsafe;
    return done();
}

// Unlike journal_folder, a database folder that cannot be found is an error here rather than the
// working directory.
Result<std::filesystem::path> recovery_snapshot_path(const std::filesystem::path& database_path,
                                                     std::string_view name) {
    if (auto safe = check_journal_file_name(name, kRecoveryPrefix); !safe) {
        return std::move(safe).failure();
    }
    auto folder = storage::database_folder(database_path);
    if (!folder) return fail(storage::kFolderUnavailableText);
    return *folder / storage::kBackupsFolderName / std::string(name);
}

Result<std::string> journal_file_name_text(const std::filesystem::path& path) {
    // A path ending in a separator has no file name and is refused, as is a file name that is not
    // valid UTF-8.
    if (!path.has_filename() || !is_valid_utf8(path.filename().string())) {
        return fail("The restore journal path is not valid UTF-8.");
    }
    return path.filename().string();
}

Status roll_back_restore(const std::filesystem::path& database_path,
                         const std::optional<std::filesystem::path>& original,
                         const std::string& message) {
    // With no set-aside original there is nothing to put back, so the journal stays on disk and
    // only the message is returned.
    if (!original || !path_exists(*original)) return fail(message);
    // Whatever sits at the database path is set aside as rejected first, so putting the original
    // back does not overwrite it.
    if (path_exists(database_path)) {
        auto rejected = storage::set_aside_rejected_database(database_path);
        if (!rejected)
            return fail(message + " Could not preserve the rejected file: " + rejected.message());
        note_restore_step();
    }
    if (auto renamed = rename_step(*original, database_path); !renamed) {
        return fail(message + " Could not restore the original database: " + renamed.message());
    }
    if (auto known = storage::require_database_directory(database_path); !known) return known;
    // The journal is removed only once the original is back in place; a failure before that leaves
    // the journal for the next start.
    if (auto removed = remove_restore_journal(database_path); !removed) return removed;
    return fail(message);
}

Result<std::optional<std::string>> run_restore_journal(const std::filesystem::path& database_path) {
    auto journal = read_restore_journal(database_path);
    if (!journal) return std::move(journal).failure();
    auto found = journal_paths(database_path, *journal);
    if (!found) return std::move(found).failure();
    const auto& [database, staged, original, recovery] = *found;
    // Named captures: clang before 16 cannot capture structured bindings implicitly.
    auto roll_back = [&database = database, &original = original](
                         const std::string& message) -> Result<std::optional<std::string>> {
        return roll_back_restore(database, original, message).failure();
    };

    // If the database is already absent, the move happened before a crash; a named original must
    // then exist, while a journal naming none goes on with nothing to replace.
    if (journal->phase == RestorePhase::prepared) {
        if (path_exists(database)) {
            if (!original)
                return fail("The restore journal is missing its original database path.");
            // The move would overwrite this file, so the run stops instead.
            if (path_exists(*original)) {
                return fail("The restore journal found an unexpected original database file.");
            }
            if (auto moved = rename_step(database, *original); !moved) {
                return fail("Could not preserve the current database: " + moved.message());
            }
            if (auto known = storage::require_database_directory(database); !known) {
                return std::move(known).failure();
            }
        } else if (original && !path_exists(*original)) {
            return fail("The restore journal cannot find the original database.");
        }
        if (auto recorded = record_phase(database, *journal, RestorePhase::original_moved);
            !recorded) {
            return std::move(recorded).failure();
        }
    }

    // Exactly one of the database and the staged file should exist here; which one shows whether
    // the install rename happened before a crash.
    if (journal->phase == RestorePhase::original_moved) {
        bool have_database = path_exists(database);
        bool have_staged = path_exists(staged);
        if (have_database && have_staged) {
            return fail("The restore journal found an unexpected database file.");
        }
        if (have_database) {
            // The staged file was moved in before the phase could be written.
            if (!storage::validate_database_file(database)) {
                return roll_back("The replacement database is invalid and was not installed.");
            }
        } else if (have_staged) {
            // Before the check, so the file installed is the one checked; and it takes the staged
            // file's write lock first, so a carry that a crash cut short is undone, not read.
            if (recovery) {
                if (auto carried = continue_issued_bill_numbers(*recovery, staged); !carried) {
                    return roll_back(carried.message());
                }
            }
            if (auto valid = storage::validate_database_file(staged); !valid) {
                return roll_back("The staged database failed validation: " + valid.message());
            }
            if (auto moved = rename_step(staged, database); !moved) {
                return fail("Could not install the staged database: " + moved.message());
            }
            if (auto known = storage::require_database_directory(database); !known) {
                return std::move(known).failure();
            }
        } else if (!original || !path_exists(*original)) {
            // Nothing was ever moved and nothing is left to install: keeping the journal would
            // fail every start with a message about a database that was never set aside.
            if (auto removed = remove_restore_journal(database); !removed) {
                return std::move(removed).failure();
            }
            return std::optional<std::string>(
                "The staged restore file is missing, so the restore did not happen. The database "
                "was left as it was.");
        } else {
            // The original was set aside but there is nothing to install, so it is put back.
            return roll_back(
                "The staged restore file is missing; the original database was preserved.");
        }
        if (auto recorded = record_phase(database, *journal, RestorePhase::replacement_installed);
            !recorded) {
            return std::move(recorded).failure();
        }
    }

    // Every phase reaches this check, so the installed file is checked again even right after it
    // passed as the staged file.
    if (auto valid = storage::validate_database_file(database); !valid) {
        return roll_back("The replacement database failed validation: " + valid.message());
    }
    // The original is deleted only after the installed database and the recovery snapshot both
    // pass, so until then a roll back can still restore it.
    if (original && path_exists(*original)) {
        if (!recovery) {
            return roll_back(
                "The restore journal has no recovery snapshot; the original database was "
                "restored.");
        }
        if (auto valid = storage::validate_database_file(*recovery); !valid) {
            return roll_back(
                "The recovery snapshot is invalid; the original database was restored: " +
                valid.message());
        }
        if (auto removed = remove_file_synced(*original); !removed) {
            return fail("Could not remove the temporary original database: " + removed.message());
        }
    }
    // Removing the journal last marks the restore finished; a crash before this repeats only these
    // final checks at the next start.
    if (auto removed = remove_restore_journal(database); !removed) {
        return std::move(removed).failure();
    }
    // An empty optional is success with no notice for the shop user.
    return std::optional<std::string>();
}

}  // namespace tavoline
