/*
 * Turns a JSON argument into one of the back-office input structs. Each reader builds a table that
 * pairs a camelCase wire key with a struct member and a kind reader (text, u32, i64 or f64), and
 * marks the entry required or optional. It hands that table and the value to wire::read_record and
 * returns its Result unchanged. Every table lists its entries in the member order of its struct.
 */
#include "office/office_inputs.h"

#include "wire/record_reader.h"

namespace tavoline {

using namespace wire;

Result<CustomerFields> read_customer_fields_argument(const Json& value) {
    using R = CustomerFields;
    // The table is a function-local static, so it is built on the first call and reused by every
    // later one. A struct member with no entry here is never named to read_record and keeps its
    // default.
    static const RecordDescription<R> description{
        "CustomerFields",
        {
            required("name", &R::name, read_text),
            required("phone", &R::phone, read_text),
            optional("alternatePhone", &R::alternate_phone, read_text),
            optional("address", &R::address, read_text),
            optional("customerType", &R::customer_type, read_text),
            optional("notes", &R::notes, read_text),
        }};
    return wire::read_record(description, value);
}

// No entry is required, so the filter names no key it must carry. limit is read as an unsigned
// 32-bit count.
Result<ExpenseFilter> read_expense_filter_argument(const Json& value) {
    using R = ExpenseFilter;
    static const RecordDescription<R> description{"ExpenseFilter",
                                                  {
                                                      optional("from", &R::from, read_text),
                                                      optional("to", &R::to, read_text),
                                                      optional("category", &R::category, read_text),
                                                      optional("limit", &R::limit, read_u32),
                                                  }};
    return wire::read_record(description, value);
}

// amountMinor is read as a signed 64-bit integer, so a negative amount gets past this reader.
Result<ExpenseInput> read_expense_input_argument(const Json& value) {
    using R = ExpenseInput;
    static const RecordDescription<R> description{
        "ExpenseInput",
        {
            required("expenseDate", &R::expense_date, read_text),
            required("category", &R::category, read_text),
            optional("description", &R::description, read_text),
            required("amountMinor", &R::amount_minor, read_i64),
            required("paymentMethod", &R::payment_method, read_text),
            optional("notes", &R::notes, read_text),
        }};
    return wire::read_record(description, value);
}

// The quantities are doubles, while purchaseCostMinor is an integer. openingQuantity may be left
// out, but minimumQuantity may not.
Result<InventoryItemInput> read_inventory_item_input_argument(const Json& value) {
    using R = InventoryItemInput;
    static const RecordDescription<R> description{
        "InventoryItemInput",
        {
            required("name", &R::name, read_text),
            required("unit", &R::unit, read_text),
            required("minimumQuantity", &R::minimum_quantity, read_f64),
            optional("openingQuantity", &R::opening_quantity, read_f64),
            optional("purchaseCostMinor", &R::purchase_cost_minor, read_i64),
            optional("notes", &R::notes, read_text),
        }};
    return wire::read_record(description, value);
}

// changeQuantity is a double with no sign rule here, so increases and decreases arrive in the same
// shape. transactionType is free text at this level.
Result<StockAdjustment> read_stock_adjustment_argument(const Json& value) {
    using R = StockAdjustment;
    static const RecordDescription<R> description{
        "StockAdjustment",
        {
            required("itemId", &R::item_id, read_text),
            required("transactionType", &R::transaction_type, read_text),
            required("changeQuantity", &R::change_quantity, read_f64),
            required("reason", &R::reason, read_text),
        }};
    return wire::read_record(description, value);
}

// All four dates are plain optional text, and their form is not checked here. decode_machine_row
// later compares nextMaintenanceDate with today as text.
Result<MachineInput> read_machine_input_argument(const Json& value) {
    using R = MachineInput;
    static const RecordDescription<R> description{
        "MachineInput",
        {
            required("name", &R::name, read_text),
            required("machineType", &R::machine_type, read_text),
            optional("capacity", &R::capacity, read_text),
            optional("purchaseDate", &R::purchase_date, read_text),
            optional("lastMaintenanceDate", &R::last_maintenance_date, read_text),
            optional("nextMaintenanceDate", &R::next_maintenance_date, read_text),
            optional("notes", &R::notes, read_text),
        }};
    return wire::read_record(description, value);
}

}  // namespace tavoline
