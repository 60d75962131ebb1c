/*
 * Carries out the administrator's backup commands against the database state and the counter
 * session. Each command first passes require_admin. Backup now runs backup_database before
 * answering, and the settings command answers at once; both answers come from read_backup_status,
 * which takes the backups folder from the database path and the three stored settings through one
 * reader read. Setting the mirror folder checks a non-blank path on the file system first: it must
 * be absolute, an existing folder, outside the data folder, on another device and writable. Only
 * then does it open the write transaction, store the path, add an audit row and commit.
 */
#include "backup/backup_commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "backup/backup_run.h"
#include "session/audit_writer.h"
#include "session/handler_helpers.h"
#include "session/session_checks.h"
#include "storage/database_files.h"
#include "storage/write_gate.h"
#include "storage/writer_reads.h"
#include "support/clock.h"
#include "support/digest.h"
#include "support/unicode_text.h"
#include "support/uuid.h"

namespace tavoline {
namespace {

using storage::system_error_text;

constexpr const char* kMirrorAction = "change backup settings";
constexpr const char* kNotWritableText = "That folder cannot be written to: ";

// An empty stored string counts as no value, so a cleared mirror folder (stored as "") and a run
// with no mirror folder (status stored as "") both read back as none.
std::optional<std::string> stored_value(storage::Connection& connection, std::string_view key) {
    auto value = read_app_setting(connection, key);
    if (!value || value->empty()) return std::nullopt;
    return value;
}

// The file system's own path of an existing folder, links resolved; none when it cannot say.
std::optional<std::filesystem::path> resolved(const std::filesystem::path& path) {
    std::error_code error;
    auto canonical = std::filesystem::canonical(path, error);
    if (error) return std::nullopt;
    return canonical;
}

// A component-wise prefix test on resolved paths: /data/app/x lies within /data/app, while
// /data/apple does not, since "apple" differs from "app" as a whole component. A path equal to the
// outer one also lies within it.
bool lies_within(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    auto a = inner.begin();
    for (auto b = outer.begin(); b != outer.end(); ++b, ++a) {
        if (a == inner.end() || *a != *b) return false;
    }
    return true;
}

// Two folders on one file system share a device number; a bind mount of the same device does
// too, and rightly counts as the same drive.
bool same_file_system(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat first {};
    struct stat second {};
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
    return first.st_dev == second.st_dev;
}

// When either path cannot be resolved, the two comparisons are skipped and only the absolute and
// existing checks decide.
Status check_mirror_folder(const DatabaseState& state, const std::string& value) {
    std::filesystem::path folder(value);
    if (!folder.is_absolute()) {
        return fail("Enter the full path of the folder, for example /media/usb/Backups.");
    }
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return fail("That folder does not exist. Connect the drive and check the path.");
    }
    auto data_folder = local_database_directory(state);
    if (!data_folder) return std::move(data_folder).failure();
    // Both sides are compared after canonical resolution, so a symbolic link that leads into the
    // data folder is judged as the folder it points to.
    auto chosen = resolved(folder);
    auto data = resolved(*data_folder);
    if (chosen && data && lies_within(*chosen, *data)) {
        return fail("Choose a folder outside the app's own data folder.");
    }
    if (chosen && data && same_file_system(*chosen, *data)) {
        return fail(
            "Choose a different drive from the one that holds the app's data (for example a USB "
            "stick), so one failed disk cannot take both copies.");
    }
    return done();
}

// Creates the mirror subfolder, then writes and deletes a probe file in it, so a read-only mount
// or a missing permission is reported now rather than at the next backup run.
Status prove_writable(const std::filesystem::path& subfolder) {
    std::error_code error;
    std::filesystem::create_directories(subfolder, error);
    if (error) return fail(kNotWritableText + error.message());
    // The random name keeps this probe from meeting another file of the same name; O_TRUNC reuses
    // one if it does.
    auto uuid = random_uuid();
    std::string hex = hex_string(
        std::string_view(reinterpret_cast<const char*>(uuid.bytes.data()), uuid.bytes.size()));
    auto probe = subfolder / (".laundry-write-test-" + hex);
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fail(kNotWritableText + system_error_text(errno));
    bool written = ::write(fd, "ok", 2) == 2;
    // errno is saved before close, which may change it.
    int write_error = errno;
    ::close(fd);
    // The probe's removal is checked before the write result, so a failed unlink is the error
    // reported even when the write failed too.
    if (::unlink(probe.c_str()) != 0) return fail(kNotWritableText + system_error_text(errno));
    if (!written) return fail(kNotWritableText + system_error_text(write_error));
    return done();
}

}  // namespace

// The folder path is worked out before any connection is taken; a failed reader read fails the
// whole status.
Result<records::BackupStatus> read_backup_status(const DatabaseState& state) {
    auto folder = storage::database_folder(state.database_path);
    if (!folder) return fail(storage::kFolderUnavailableText);
    records::BackupStatus status;
    status.folder = path_text(*folder / storage::kBackupsFolderName);
    auto read = begin_reader_read(state);
    if (!read) return std::move(read).failure();
    status.mirror_dir = stored_value(read->connection(), "backup_mirror_dir");
    status.mirror_status = stored_value(read->connection(), "backup_mirror_status");
    status.last_backup_at = stored_value(read->connection(), "backup_last_at");
    return status;
}

Result<records::BackupStatus> counter_backup_now(const DatabaseState& state,
                                                 CounterSession& session) {
    if (auto admin = require_admin(state, session, "back up the database"); !admin) {
        return std::move(admin).failure();
    }
    // Also while a restore is staged: a copy of the data as it stands does no harm.
    if (auto backup = backup_database(state); !backup) return std::move(backup).failure();
    return read_backup_status(state);
}

Result<records::BackupStatus> counter_backup_settings(const DatabaseState& state,
                                                      CounterSession& session) {
    if (auto admin = require_admin(state, session, "view backup settings"); !admin) {
        return std::move(admin).failure();
    }
    return read_backup_status(state);
}

Result<Done> counter_set_backup_mirror(const DatabaseState& state, CounterSession& session,
                                       std::optional<std::string> directory) {
    if (auto admin = require_admin(state, session, kMirrorAction); !admin) {
        return std::move(admin).failure();
    }
    // A missing argument and one of only white space both become "", which skips the checks and
    // clears the stored folder.
    std::string value = trim_white_space(directory.value_or(""));
    if (!value.empty()) {
        if (auto checked = check_mirror_folder(state, value); !checked) return checked.failure();
        // The probe runs in the subfolder named after this installation, where backups are
        // actually copied, not in the chosen folder itself.
        if (auto writable = prove_writable(mirror_backup_folder(state, value)); !writable) {
            return writable.failure();
        }
    }
    // One timestamp serves both the setting's updated_at and the audit row.
    std::string now = rfc3339_utc(clock_now());

    // The file system checks above all run before the writer is taken, so the drive is never
    // touched while the write transaction is open.
    auto transaction = begin_counter_write(state);
    if (!transaction) return std::move(transaction).failure();
    // The admin check is repeated inside the transaction, so it reads the account under the same
    // write as the change.
    auto admin = require_active_admin(*transaction, session, kMirrorAction);
    if (!admin) return std::move(admin).failure();
    // The upsert keeps one row per key and replaces its value and time.
    if (auto stored = run_statement(transaction->connection(),
                                    "INSERT INTO app_settings(key,value,updated_at) VALUES(?,?,?) "
                                    "ON CONFLICT(key) DO UPDATE SET value=excluded.value,"
                                    "updated_at=excluded.updated_at",
                                    {"backup_mirror_dir", value, now});
        !stored) {
        return stored.failure();
    }
    // Neither folder is recorded: the audit trail says that the setting changed, not where to.
    if (auto audit =
            write_counter_audit_bare(*transaction, admin->account_id, "backup_mirror_changed",
                                     "settings", "backup_mirror_dir", now);
        !audit) {
        return audit.failure();
    }
    if (auto committed = commit_write(*transaction); !committed) return committed.failure();
    return done();
}

}  // namespace tavoline
