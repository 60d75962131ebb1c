#include "catalogue/rate_card_changes.h"

#include "wire/record_reader.h"

namespace tavoline::records {

Result<RateCardRowEdit> read_rate_card_row_edit(const Json& value) {
    using R = RateCardRowEdit;
    using Text = std::optional<std::string>;
    static const RecordDescription<R> description{
        "RateCardRowEdit",
        {
            required("id", &R::id, read_text),
            defaulted("name", &R::name, nullable(read_text), Text()),
            defaulted("picture", &R::picture, nullable(read_text), Text()),
            defaulted("removed", &R::removed, read_bool, false),
        }};
    return read_record(description, value);
}

Result<RateCardNewRow> read_rate_card_new_row(const Json& value) {
    using R = RateCardNewRow;
    static const RecordDescription<R> description{
        "RateCardNewRow",
        {
            required("ref", &R::ref, read_text),
            required("name", &R::name, read_text),
            defaulted("picture", &R::picture, nullable(read_text), std::optional<std::string>()),
        }};
    return read_record(description, value);
}

Result<RateCardPrice> read_rate_card_price(const Json& value) {
    using R = RateCardPrice;
    static const RecordDescription<R> description{
        "RateCardPrice",
        {
            required("garmentId", &R::garment_id, read_text),
            required("serviceId", &R::service_id, read_text),
            optional("priceMinor", &R::price_minor, read_i64),
        }};
    return read_record(description, value);
}

Result<RateCardChanges> read_rate_card_changes_argument(const Json& value) {
    using R = RateCardChanges;
    static const RecordDescription<R> description{
        "RateCardChanges",
        {
            defaulted("garments", &R::garments, list_of(read_rate_card_row_edit),
                      std::vector<RateCardRowEdit>()),
            defaulted("services", &R::services, list_of(read_rate_card_row_edit),
                      std::vector<RateCardRowEdit>()),
            defaulted("newGarments", &R::new_garments, list_of(read_rate_card_new_row),
                      std::vector<RateCardNewRow>()),
            defaulted("newServices", &R::new_services, list_of(read_rate_card_new_row),
                      std::vector<RateCardNewRow>()),
            defaulted("prices", &R::prices, list_of(read_rate_card_price),
                      std::vector<RateCardPrice>()),
        }};
    return read_record(description, value);
}

}  // namespace tavoline::records
