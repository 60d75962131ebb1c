/*
 * Lists the account commands by name, binding each handler to the arguments it reads from a call.
 * These are a record input read by read_account_input_argument, texts such as userId and pin, or
 * the boolean active.
 */
#include "accounts/commands.h"

#include "accounts/account_input.h"
#include "accounts/first_run_setup.h"
#include "accounts/sign_in.h"
#include "accounts/staff_accounts.h"

namespace tavoline {

std::vector<CommandEntry> accounts_commands() {
    return {
        {"counter_setup_admin",
         bind_command(counter_setup_admin, record("input", read_account_input_argument))},
        {"counter_login", bind_command(counter_login, text("userId"), text("pin"))},
        {"counter_list_staff", bind_command(counter_list_staff)},
        {"counter_create_staff",
         bind_command(counter_create_staff, record("input", read_account_input_argument))},
        {"counter_set_staff_active",
         bind_command(counter_set_staff_active, text("userId"), boolean("active"))},
        {"counter_reset_staff_pin",
         bind_command(counter_reset_staff_pin, text("userId"), text("pin"))},
    };
}

}  // namespace tavoline
