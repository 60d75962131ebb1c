/*
 * Lists the catalogue commands for the command table, binding each command name to its handler and
 * to readers for its arguments. The rate-card save takes one "changes" record. The discount setter
 * takes four named fields, in the same order as its handler's parameters.
 */
#include "catalogue/commands.h"

#include "catalogue/catalogue_snapshot.h"
#include "catalogue/discount_rules.h"
#include "catalogue/rate_card_changes.h"
#include "catalogue/rate_card_save.h"

namespace tavoline {

std::vector<CommandEntry> catalogue_commands() {
    return {
        {"counter_get_catalogue", bind_command(counter_get_catalogue)},
        {"counter_save_rate_card",
         bind_command(counter_save_rate_card,
                      record("changes", records::read_rate_card_changes_argument))},
        {"counter_list_discounts", bind_command(counter_list_discounts)},
        {"counter_set_discount", bind_command(counter_set_discount, text_or_null("customerId"),
                                              i64("percentBp"), boolean("active"), text("label"))},
    };
}

}  // namespace tavoline
