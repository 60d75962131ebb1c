#pragma once
// Where the backups go and how the last one went, as the backup commands reply.

#include <optional>
#include <string>

#include "wire/json_writer.h"

namespace tavoline::records {

struct BackupStatus {
    std::string folder;
    std::optional<std::string> mirror_dir;
    std::optional<std::string> mirror_status;
    std::optional<std::string> last_backup_at;
};

void write_json(JsonWriter& out, const BackupStatus& status);

}  // namespace tavoline::records
