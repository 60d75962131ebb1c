#include "app/command_table.h"

#include "accounts/commands.h"
#include "app/bootstrap.h"
#include "backup/commands.h"
#include "catalogue/commands.h"
#include "insights/commands.h"
#include "intake/commands.h"
#include "office/commands.h"
#include "payments/commands.h"
#include "print_layout/commands.h"
#include "printing/commands.h"
#include "shop_settings/commands.h"
#include "tracking/commands.h"

namespace tavoline {
namespace {

std::vector<CommandEntry> shell_commands() {
    return {
        {"counter_bootstrap", bind_command(counter_bootstrap)},
        // counter_lock is answered inside the dispatcher; its entry only makes the name known.
        {kLockCommand, nullptr},
    };
}

void join(std::vector<CommandEntry>& table, std::vector<CommandEntry> list) {
    for (auto& entry : list) table.push_back(std::move(entry));
}

// One line a subsystem, each between lines that stay, so that subsystems landing side by side do
// not touch the same lines.
std::vector<CommandEntry> joined_lists() {
    std::vector<CommandEntry> table = shell_commands();
    // staff accounts
    join(table, accounts_commands());
    // catalogue, rate card and discounts
    join(table, catalogue_commands());
    // order intake
    join(table, intake_commands());
    // payments
    join(table, payments_commands());
    // shop settings
    join(table, shop_settings_commands());
    // print documents
    join(table, print_layout_commands());
    // printers and print jobs
    join(table, printing_commands());
    // order tracking, hand-over and trash
    join(table, tracking_commands());
    // backup and restore
    join(table, backup_commands());
    // back office
    join(table, office_commands());
    // sales insights and reports
    join(table, insights_commands());
    return table;
}

}  // namespace

const CommandTable& command_table() {
    static const CommandTable table(joined_lists());
    return table;
}

}  // namespace tavoline
