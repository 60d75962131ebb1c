/*
 * Decodes the arguments for quoting, saving, editing and payments from JSON into records through
 * declarative RecordDescriptions, and writes a save back out as canonical JSON text. Customer and
 * line descriptions are function-local statics built once and shared. The order description is
 * built twice from one template, each time with its own customer and line readers. Saving and
 * editing read only their own declared members, keep every other member aside and then read the
 * order from those. order_submission_text writes members in a fixed order taken from the decoded
 * record.
 */
#include "orders/order_inputs.h"

#include "wire/record_reader.h"

namespace tavoline::orders {
namespace {

// The order read directly, or out of the members a save or an edit set aside; the two differ
// only in how an over-long customer or line array is reported.
const wire::RecordDescription<CustomerInput>& customer_input_description() {
    using R = CustomerInput;
    // address accepts null through nullable and defaults to nullopt when absent; customerId is
    // read with wire::optional and no nullable wrapper.
    static const wire::RecordDescription<R> description{
        "CustomerInput",
        {
            wire::required("name", &R::name, wire::read_text),
            wire::required("phone", &R::phone, wire::read_text),
            wire::optional("customerId", &R::customer_id, wire::read_text),
            wire::defaulted("address", &R::address, wire::nullable(wire::read_text),
                            std::optional<std::string>()),
        }};
    return description;
}

const wire::RecordDescription<LineInput>& line_input_description() {
    using R = LineInput;
    // The price override accepts null or absence as no override; quantity is read by read_u32 into
    // the unsigned 32-bit field.
    static const wire::RecordDescription<R> description{
        "LineInput",
        {
            wire::required("garmentId", &R::garment_id, wire::read_text),
            wire::required("serviceId", &R::service_id, wire::read_text),
            wire::required("quantity", &R::quantity, wire::read_u32),
            wire::defaulted("unitPriceOverrideMinor", &R::unit_price_override_minor,
                            wire::nullable(wire::read_i64), std::optional<std::int64_t>()),
        }};
    return description;
}

// Same table as read_customer_input, but with elements_in_sequence; used only inside the order
// rebuilt from set-aside members.
Result<CustomerInput> read_set_aside_customer(const wire::Json& value) {
    return wire::read_record(customer_input_description(), value,
                             wire::OverLongArray::elements_in_sequence);
}

Result<LineInput> read_set_aside_line(const wire::Json& value) {
    return wire::read_record(line_input_description(), value,
                             wire::OverLongArray::elements_in_sequence);
}

// The two order descriptions differ only in the customer and line readers passed here; items is a
// list read with whichever line reader is given.
template <class CustomerReader, class LineReader>
wire::RecordDescription<OrderInput> make_order_input_description(CustomerReader customer,
                                                                 LineReader line) {
    using R = OrderInput;
    return {"OrderInput",
            {
                wire::required("customer", &R::customer, customer),
                wire::required("items", &R::items, wire::list_of(line)),
                wire::defaulted("manualDiscountMinor", &R::manual_discount_minor,
                                wire::nullable(wire::read_i64), std::optional<std::int64_t>()),
            }};
}

const wire::RecordDescription<OrderInput>& order_input_description() {
    // Built once from the public readers, for the plain order argument of quoting and previewing.
    static const auto description =
        make_order_input_description(read_customer_input, read_line_input);
    return description;
}

const wire::RecordDescription<OrderInput>& set_aside_order_input_description() {
    static const auto description =
        make_order_input_description(read_set_aside_customer, read_set_aside_line);
    return description;
}

// The record's own members come first, each converted as met; every other member is set aside
// unexamined, and the order is then read out of those.
template <class R>
Result<R> read_with_flattened_order(const wire::RecordDescription<R>& description,
                                    const wire::Json& value) {
    std::vector<wire::Member> set_aside;
    auto input = wire::read_record_object_only(description, value, &set_aside);
    // A failure among the record's own members returns first, so its error is reported before the
    // order is examined.
    if (!input) return input;
    // customer, items and manualDiscountMinor are read from the set-aside list; an error there
    // replaces the whole result.
    auto order = wire::record_from_members(set_aside_order_input_description(), set_aside);
    if (!order) return std::move(order).failure();
    // The order is filled in only once both reads have succeeded.
    input->order = std::move(*order);
    return input;
}

// All three members are always keyed, including an absent reference, unlike the customer and line
// writers, which drop absent optionals.
void write_payment_input(wire::JsonWriter& out, const PaymentInput& payment) {
    out.begin_object();
    out.key("amountMinor").value(payment.amount_minor);
    out.key("method").value(payment.method);
    out.key("reference").value(payment.reference);
    out.end_object();
}

}  // namespace

Result<CustomerInput> read_customer_input(const wire::Json& value) {
    return wire::read_record(customer_input_description(), value);
}

Result<LineInput> read_line_input(const wire::Json& value) {
    return wire::read_record(line_input_description(), value);
}

Result<PaymentInput> read_payment_input(const wire::Json& value) {
    using R = PaymentInput;
    // amountMinor and method are required; reference may be absent.
    static const wire::RecordDescription<R> description{
        "PaymentInput",
        {
            wire::required("amountMinor", &R::amount_minor, wire::read_i64),
            wire::required("method", &R::method, wire::read_text),
            wire::optional("reference", &R::reference, wire::read_text),
        }};
    return wire::read_record(description, value);
}

Result<OrderInput> read_order_input_argument(const wire::Json& value) {
    return wire::read_record(order_input_description(), value);
}

Result<SaveInput> read_save_input_argument(const wire::Json& value) {
    using R = SaveInput;
    // idempotencyKey, payment and reviewedQuote belong to the save itself; set_aside passes every
    // other member, customer, items and manualDiscountMinor among them, to the order reader.
    static const wire::RecordDescription<R> description{
        "SaveInput",
        {
            wire::required("idempotencyKey", &R::idempotency_key, wire::read_text),
            wire::optional("payment", &R::payment, read_payment_input),
            wire::required("reviewedQuote", &R::reviewed_quote, read_quote),
        },
        wire::UndeclaredKeys::set_aside};
    return read_with_flattened_order(description, value);
}

Result<EditOrderInput> read_edit_order_input_argument(const wire::Json& value) {
    using R = EditOrderInput;
    // reason and reviewedTotalMinor belong to the edit; every other member goes to the order
    // reader, as in a save.
    static const wire::RecordDescription<R> description{
        "EditOrderInput",
        {
            wire::required("reason", &R::reason, wire::read_text),
            wire::required("reviewedTotalMinor", &R::reviewed_total_minor, wire::read_i64),
        },
        wire::UndeclaredKeys::set_aside};
    return read_with_flattened_order(description, value);
}

void write_customer_input_field(wire::JsonWriter& out, std::string_view member,
                                const CustomerInput& customer) {
    // customerId is always keyed, even when absent, while address appears only when present.
    out.key(member).begin_object();
    out.key("name").value(customer.name);
    out.key("phone").value(customer.phone);
    out.key("customerId").value(customer.customer_id);
    if (customer.address) out.key("address").value(*customer.address);
    out.end_object();
}

void write_line_inputs_field(wire::JsonWriter& out, std::string_view member,
                             const std::vector<LineInput>& lines) {
    out.key(member).begin_array();
    for (const auto& line : lines) {
        out.begin_object();
        out.key("garmentId").value(line.garment_id);
        out.key("serviceId").value(line.service_id);
        out.key("quantity").value(line.quantity);
        // Only a present override is written, so a line without one has three members.
        if (line.unit_price_override_minor) {
            out.key("unitPriceOverrideMinor").value(*line.unit_price_override_minor);
        }
        out.end_object();
    }
    out.end_array();
}

// The fixed member order is customer, items, manualDiscountMinor when present, idempotencyKey,
// payment and reviewedQuote. Because the key is inside the text, the same order sent under two
// keys gives two different texts.
std::string order_submission_text(const SaveInput& input) {
    wire::JsonWriter out;
    out.begin_object();
    write_customer_input_field(out, "customer", input.order.customer);
    write_line_inputs_field(out, "items", input.order.items);
    if (input.order.manual_discount_minor) {
        out.key("manualDiscountMinor").value(*input.order.manual_discount_minor);
    }
    out.key("idempotencyKey").value(input.idempotency_key);
    // payment is always keyed and written as null when there is none, so a save with a payment
    // never shares text with one without.
    out.key("payment");
    if (input.payment) {
        write_payment_input(out, *input.payment);
    } else {
        out.null();
    }
    out.key("reviewedQuote");
    // The quote goes through its own write_json, so its member layout follows that writer.
    write_json(out, input.reviewed_quote);
    out.end_object();
    return std::move(out).text();
}

}  // namespace tavoline::orders
