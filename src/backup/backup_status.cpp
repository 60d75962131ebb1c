/*
 * Describes BackupStatus to the wire layer in one table that maps each field to its camel-case
 * JSON key, and writes a status through that table.
 */
#include "backup/backup_status.h"

namespace tavoline::records {

const wire::WrittenRecord<BackupStatus>& backup_status_fields() {
    using R = BackupStatus;
    // A function-local static, built on the first call and reused by every later one.
    static const wire::WrittenRecord<R> description{
        "BackupStatus",
        {
            wire::written("folder", &R::folder),
            wire::written("mirrorDir", &R::mirror_dir),
            wire::written("mirrorStatus", &R::mirror_status),
            wire::written("lastBackupAt", &R::last_backup_at),
        }};
    return description;
}

void write_json(wire::JsonWriter& out, const BackupStatus& status) {
    wire::write_record(out, backup_status_fields(), status);
}

}  // namespace tavoline::records
