#include "shop_settings/commands.h"

#include "dispatch/not_available.h"
#include "records/shop_settings_record.h"

namespace tavoline {

std::vector<CommandEntry> shop_settings_commands() {
    // Not built yet: each entry already takes its arguments as the finished command will.
    return {
        not_available("counter_get_shop_settings"),
        not_available("counter_save_shop_settings",
                      record("settings", records::read_shop_settings_argument)),
    };
}

}  // namespace tavoline
