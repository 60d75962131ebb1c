/*
 * Lists the two shop settings commands by wire name, and binds the save command's "settings"
 * argument to the shop settings record reader.
 */
#include "shop_settings/commands.h"

#include "records/shop_settings_record.h"
#include "shop_settings/shop_settings_commands.h"

namespace tavoline {

std::vector<CommandEntry> shop_settings_commands() {
    return {
        {"counter_get_shop_settings", bind_command(counter_get_shop_settings)},
        {"counter_save_shop_settings",
         bind_command(counter_save_shop_settings,
                      record("settings", records::read_shop_settings_argument))},
    };
}

}  // namespace tavoline
