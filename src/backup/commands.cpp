/*
 * Builds the command table's entries for backups, restore and clearing all orders, binding each
 * command name to its handler and to the named text arguments read from the call.
 */
#include "backup/commands.h"

#include "backup/backup_commands.h"
#include "backup/clear_all_orders.h"
#include "backup/restore_staging.h"

namespace tavoline {

// The directory may be null; the source path and confirmation must be text.
std::vector<CommandEntry> backup_commands() {
    return {
        {"counter_backup_settings", bind_command(counter_backup_settings)},
        {"counter_backup_now", bind_command(counter_backup_now)},
        {"counter_set_backup_mirror",
         bind_command(counter_set_backup_mirror, text_or_null("directory"))},
        {"counter_restore_backup", bind_command(counter_restore_backup, text("sourcePath"))},
        // Order tracking's command, kept beside the backup it cannot go without.
        {"counter_clear_all_orders", bind_command(counter_clear_all_orders, text("confirmation"))},
    };
}

}  // namespace tavoline
