#include "backup/backup_status.h"

namespace tavoline::records {

const WrittenRecord<BackupStatus>& backup_status_fields() {
    using R = BackupStatus;
    static const WrittenRecord<R> description{"BackupStatus",
                                              {
                                                  written("folder", &R::folder),
                                                  written("mirrorDir", &R::mirror_dir),
                                                  written("mirrorStatus", &R::mirror_status),
                                                  written("lastBackupAt", &R::last_backup_at),
                                              }};
    return description;
}

void write_json(JsonWriter& out, const BackupStatus& status) {
    write_record(out, backup_status_fields(), status);
}

}  // namespace tavoline::records
