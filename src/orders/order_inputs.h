#pragma once
// An order as entered at the counter, and the arguments of saving and editing one. SaveInput and
// EditOrderInput carry the order's three members flattened into themselves.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orders/quote_records.h"
#include "support/result.h"
#include "wire/json_value.h"
#include "wire/json_writer.h"

namespace tavoline::orders {

struct CustomerInput {
    std::string name;
    std::string phone;
    std::optional<std::string> customer_id;
    std::optional<std::string> address;
};

struct LineInput {
    std::string garment_id;
    std::string service_id;
    std::uint32_t quantity = 0;
    std::optional<std::int64_t> unit_price_override_minor;
};

struct OrderInput {
    CustomerInput customer;
    std::vector<LineInput> items;
    std::optional<std::int64_t> manual_discount_minor;
};

struct PaymentInput {
    std::int64_t amount_minor = 0;
    std::string method;
    std::optional<std::string> reference;
};

struct SaveInput {
    OrderInput order;
    std::string idempotency_key;
    std::optional<PaymentInput> payment;
    Quote reviewed_quote;
};

struct EditOrderInput {
    std::string reason;
    std::int64_t reviewed_total_minor = 0;
    OrderInput order;
};

Result<CustomerInput> read_customer_input(const wire::Json& value);
Result<LineInput> read_line_input(const wire::Json& value);
Result<PaymentInput> read_payment_input(const wire::Json& value);

// The `input` of counter_quote_order and counter_preview_draft_bill.
Result<OrderInput> read_order_input_argument(const wire::Json& value);
// Objects only.
Result<SaveInput> read_save_input_argument(const wire::Json& value);
Result<EditOrderInput> read_edit_order_input_argument(const wire::Json& value);

// The text whose SHA-256 digest fingerprints an order submission. Because it is rebuilt from the
// decoded record, key order in the submitted JSON does not matter, while any difference of value
// (an explicit 0 discount where none was sent included) changes it.
std::string order_submission_text(const SaveInput& input);

// The customer and the lines in their submission form: the address, a line's price override
// and the order's manual discount are left out when absent rather than written as null.
void write_customer_input_field(wire::JsonWriter& out, std::string_view member,
                                const CustomerInput& customer);
void write_line_inputs_field(wire::JsonWriter& out, std::string_view member,
                             const std::vector<LineInput>& lines);

}  // namespace tavoline::orders
