/*
 * Reads the `filter` argument of the sales commands from JSON into a SalesFilter. `from` and `to`
 * must be present as texts. The two lists and two flags fall back to empty or false when their
 * keys are absent, and `staffId` and `search` also accept null as none.
 */
#include "insights/sales_filter.h"

#include "wire/record_reader.h"

namespace tavoline::records {

Result<SalesFilter> read_sales_filter_argument(const wire::Json& value) {
    using R = SalesFilter;
    using Texts = std::vector<std::string>;
    // Built once on the first call and shared by every later call.
    static const wire::RecordDescription<R> description{
        "SalesFilter",
        {
            wire::required("from", &R::from, wire::read_text),
            wire::required("to", &R::to, wire::read_text),
            // Null is refused for the lists and flags: the defaults apply only to absent keys.
            wire::defaulted("paymentMethods", &R::payment_methods, wire::read_text_list, Texts()),
            wire::defaulted("statuses", &R::statuses, wire::read_text_list, Texts()),
            wire::defaulted("staffId", &R::staff_id, wire::nullable(wire::read_text),
                            std::optional<std::string>()),
            wire::defaulted("search", &R::search, wire::nullable(wire::read_text),
                            std::optional<std::string>()),
            wire::defaulted("discountedOnly", &R::discounted_only, wire::read_bool, false),
            wire::defaulted("includeCancelled", &R::include_cancelled, wire::read_bool, false),
        }};
    return wire::read_record(description, value);
}

}  // namespace tavoline::records
