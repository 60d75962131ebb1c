#include "backup/commands.h"

#include "dispatch/not_available.h"

namespace tavoline {

std::vector<CommandEntry> backup_commands() {
    // Not built yet: each entry already takes its arguments as the finished command will.
    return {
        not_available("counter_backup_settings"),
        not_available("counter_backup_now"),
        not_available("counter_set_backup_mirror", text_or_null("directory")),
        not_available("counter_restore_backup", text("sourcePath")),
    };
}

}  // namespace tavoline
