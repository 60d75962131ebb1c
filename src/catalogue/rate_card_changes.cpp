/*
 * Reads the "changes" argument of the rate-card save from JSON into records. Each record has a
 * static description that names its fields, how each is read, and the default for a field left
 * out. Elements of the outer record's lists go through the element readers defined here.
 */
#include "catalogue/rate_card_changes.h"

#include "wire/record_reader.h"

namespace tavoline::records {

Result<RateCardRowEdit> read_rate_card_row_edit(const wire::Json& value) {
    using R = RateCardRowEdit;
    using Text = std::optional<std::string>;
    // Built on the first call and shared by later ones. Only `id` is required. A left-out name or
    // picture gives none, which keeps the stored value, and a left-out `removed` is false.
    static const wire::RecordDescription<R> description{
        "RateCardRowEdit",
        {
            wire::required("id", &R::id, wire::read_text),
            wire::defaulted("name", &R::name, wire::nullable(wire::read_text), Text()),
            wire::defaulted("picture", &R::picture, wire::nullable(wire::read_text), Text()),
            wire::defaulted("removed", &R::removed, wire::read_bool, false),
        }};
    return wire::read_record(description, value);
}

Result<RateCardNewRow> read_rate_card_new_row(const wire::Json& value) {
    using R = RateCardNewRow;
    // A new row must carry both its ref and its name. The picture may be left out and then
    // defaults to none.
    static const wire::RecordDescription<R> description{
        "RateCardNewRow",
        {
            wire::required("ref", &R::ref, wire::read_text),
            wire::required("name", &R::name, wire::read_text),
            wire::defaulted("picture", &R::picture, wire::nullable(wire::read_text),
                            std::optional<std::string>()),
        }};
    return wire::read_record(description, value);
}

Result<RateCardPrice> read_rate_card_price(const wire::Json& value) {
    using R = RateCardPrice;
    // An optional field rather than a defaulted one: a left-out priceMinor gives none, which is
    // not the same as a price of 0.
    static const wire::RecordDescription<R> description{
        "RateCardPrice",
        {
            wire::required("garmentId", &R::garment_id, wire::read_text),
            wire::required("serviceId", &R::service_id, wire::read_text),
            wire::optional("priceMinor", &R::price_minor, wire::read_i64),
        }};
    return wire::read_record(description, value);
}

Result<RateCardChanges> read_rate_card_changes_argument(const wire::Json& value) {
    using R = RateCardChanges;
    // Each of the five lists defaults to empty, so a changes object that carries only "prices", or
    // nothing at all, is read without error. An empty object reads as an empty batch.
    static const wire::RecordDescription<R> description{
        "RateCardChanges",
        {
            wire::defaulted("garments", &R::garments, wire::list_of(read_rate_card_row_edit),
                            std::vector<RateCardRowEdit>()),
            wire::defaulted("services", &R::services, wire::list_of(read_rate_card_row_edit),
                            std::vector<RateCardRowEdit>()),
            wire::defaulted("newGarments", &R::new_garments, wire::list_of(read_rate_card_new_row),
                            std::vector<RateCardNewRow>()),
            wire::defaulted("newServices", &R::new_services, wire::list_of(read_rate_card_new_row),
                            std::vector<RateCardNewRow>()),
            wire::defaulted("prices", &R::prices, wire::list_of(read_rate_card_price),
                            std::vector<RateCardPrice>()),
        }};
    return wire::read_record(description, value);
}

}  // namespace tavoline::records
