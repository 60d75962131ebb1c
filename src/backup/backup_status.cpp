#include "backup/backup_status.h"

namespace tavoline::records {

void write_json(JsonWriter& out, const BackupStatus& status) {
    out.begin_object();
    out.key("folder").value(status.folder);
    out.key("mirrorDir").value(status.mirror_dir);
    out.key("mirrorStatus").value(status.mirror_status);
    out.key("lastBackupAt").value(status.last_backup_at);
    out.end_object();
}

}  // namespace tavoline::records
