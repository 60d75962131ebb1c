#include "catalogue/commands.h"

#include "dispatch/not_available.h"
#include "records/rate_card_changes.h"

namespace tavoline {

std::vector<CommandEntry> catalogue_commands() {
    // Not built yet: each entry already takes its arguments as the finished command will.
    return {
        not_available("counter_get_catalogue"),
        not_available("counter_save_rate_card",
                      record("changes", records::read_rate_card_changes_argument)),
        not_available("counter_list_discounts"),
        not_available("counter_set_discount", text_or_null("customerId"), i64("percentBp"),
                      boolean("active"), text("label")),
    };
}

}  // namespace tavoline
