#pragma once
// Where the backups go and how the last one went, as the backup commands reply.

#include <optional>
#include <string>

#include "wire/json_writer.h"
#include "wire/record_writer.h"

namespace tavoline::records {

struct BackupStatus {
    std::string folder;  // the backups folder inside the data folder
    std::optional<std::string> mirror_dir;
    // "ok", "failed: {reason}", or none before the first copy to a second folder.
    std::optional<std::string> mirror_status;
    std::optional<std::string> last_backup_at;  // RFC 3339 in UTC; none before the first backup
};

void write_json(wire::JsonWriter& out, const BackupStatus& status);
// The one table of the status's fields, which writes it and types it for the interface.
const wire::WrittenRecord<BackupStatus>& backup_status_fields();

}  // namespace tavoline::records
