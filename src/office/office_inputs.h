/*
 * Plain structs hold the argument of each back-office command once it is read, one struct per
 * reader declared at the end. Each reader returns a Result holding either the filled struct or a
 * failure.
 */
#pragma once
// What the back-office commands are given: customers, expenses, stock and machines as entered.
// The readers test shape and kind only; every content rule belongs to the command.

#include <cstdint>
#include <optional>
#include <string>

#include "support/result.h"
#include "wire/json_value.h"

namespace tavoline {

struct CustomerFields {
    std::string name;
    std::string phone;
    std::optional<std::string> alternate_phone;
    std::optional<std::string> address;
    std::optional<std::string> customer_type;
    std::optional<std::string> notes;
};

// Every part may be absent; an empty member means that part was not given.
struct ExpenseFilter {
    std::optional<std::string> from;
    std::optional<std::string> to;
    std::optional<std::string> category;
    // The type is unsigned, so a negative limit cannot be held; zero is a possible value.
    std::optional<std::uint32_t> limit;
};

struct ExpenseInput {
    std::string expense_date;
    std::string category;
    std::optional<std::string> description;
    // An integer rather than a double, unlike the stock quantities, and zero when default-built.
    std::int64_t amount_minor = 0;
    std::string payment_method;
    std::optional<std::string> notes;
};

struct InventoryItemInput {
    std::string name;
    std::string unit;
    double minimum_quantity = 0;
    // Left empty when openingQuantity is not sent, which is different from a sent zero.
    std::optional<double> opening_quantity;
    std::optional<std::int64_t> purchase_cost_minor;
    std::optional<std::string> notes;
};

struct StockAdjustment {
    std::string item_id;
    std::string transaction_type;
    // Zero when default-built; the sign is not constrained by this type.
    double change_quantity = 0;
    std::string reason;
};

// Mirrors MachineRecord without id and maintenance_due, which are filled when the register is
// read.
struct MachineInput {
    std::string name;
    std::string machine_type;
    std::optional<std::string> capacity;
    std::optional<std::string> purchase_date;
    std::optional<std::string> last_maintenance_date;
    std::optional<std::string> next_maintenance_date;
    std::optional<std::string> notes;
};

Result<CustomerFields> read_customer_fields_argument(const wire::Json& value);
Result<ExpenseFilter> read_expense_filter_argument(const wire::Json& value);
Result<ExpenseInput> read_expense_input_argument(const wire::Json& value);
Result<InventoryItemInput> read_inventory_item_input_argument(const wire::Json& value);
Result<StockAdjustment> read_stock_adjustment_argument(const wire::Json& value);
Result<MachineInput> read_machine_input_argument(const wire::Json& value);

}  // namespace tavoline
