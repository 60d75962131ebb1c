#include "insights/sales_filter.h"

#include "wire/record_reader.h"

namespace tavoline::records {

Result<SalesFilter> read_sales_filter_argument(const Json& value) {
    using R = SalesFilter;
    using Texts = std::vector<std::string>;
    static const RecordDescription<R> description{
        "SalesFilter",
        {
            required("from", &R::from, read_text),
            required("to", &R::to, read_text),
            // Null is refused for the lists and flags: the defaults apply only to absent keys.
            defaulted("paymentMethods", &R::payment_methods, read_text_list, Texts()),
            defaulted("statuses", &R::statuses, read_text_list, Texts()),
            defaulted("staffId", &R::staff_id, nullable(read_text), std::optional<std::string>()),
            defaulted("search", &R::search, nullable(read_text), std::optional<std::string>()),
            defaulted("discountedOnly", &R::discounted_only, read_bool, false),
            defaulted("includeCancelled", &R::include_cancelled, read_bool, false),
        }};
    return read_record(description, value);
}

}  // namespace tavoline::records
