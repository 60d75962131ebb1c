// The back-office argument records.

#include <gtest/gtest.h>

#include "office/office_inputs.h"
#include "testing/json_helpers.h"

namespace tavoline::records {
namespace {

using wire::testing::failure_of;
using wire::testing::parse;

// An array with every place null reads with all four options empty. The object form takes its keys
// in any order.
TEST(ExpenseFilter, FormsAndLimits) {
    auto nulls = read_expense_filter_argument(parse("[null,null,null,null]"));
    ASSERT_TRUE(nulls);
    EXPECT_FALSE(nulls->from || nulls->to || nulls->category || nulls->limit);

    auto full = read_expense_filter_argument(
        parse(R"({"to":"2026-01-31","from":"2026-01-01","category":"Soap","limit":900})"));
    ASSERT_TRUE(full);
    EXPECT_EQ(*full->from, "2026-01-01");
    EXPECT_EQ(*full->to, "2026-01-31");
    EXPECT_EQ(*full->category, "Soap");
    // The reader accepts any u32 limit. Range rules beyond that belong to the command.
    EXPECT_EQ(*full->limit, 900u);  // the command, not the reader, refuses it

    // The limit must be a JSON integer that fits u32. A negative integer fails as a value, while
    // 20.0 fails as a type even though its fraction is zero.
    EXPECT_EQ(failure_of(read_expense_filter_argument(parse(R"({"limit":-5})"))),
              "invalid value: integer `-5`, expected u32");
    EXPECT_EQ(failure_of(read_expense_filter_argument(parse(R"({"limit":20.0})"))),
              "invalid type: floating point `20.0`, expected u32");
}

TEST(ExpenseInput, AmountIsAnIntegerOfPaise) {
    auto base = [](const char* amount) {
        return std::string(
                   R"({"expenseDate":"2026-01-31","category":"Soap","paymentMethod":"cash",)") +
               R"("amountMinor":)" + amount + "}";
    };
    // amountMinor must be a JSON integer. Both a fractional number and a numeric string are
    // refused as types.
    EXPECT_EQ(failure_of(read_expense_input_argument(parse(base("150.5")))),
              "invalid type: floating point `150.5`, expected i64");
    EXPECT_EQ(failure_of(read_expense_input_argument(parse(base("\"15000\"")))),
              "invalid type: string \"15000\", expected i64");
    // Negative amounts pass the reader. Omitted description and notes read as empty.
    auto negative = read_expense_input_argument(parse(base("-100")));
    ASSERT_TRUE(negative);
    EXPECT_EQ(negative->amount_minor, -100);
    EXPECT_FALSE(negative->description || negative->notes);

    // The array form is positional: date, category, description, amount, payment method, notes.
    auto array =
        read_expense_input_argument(parse(R"(["2026-01-31","Soap",null,2500,"upi","weekly"])"));
    ASSERT_TRUE(array);
    EXPECT_EQ(array->amount_minor, 2500);
    EXPECT_EQ(array->payment_method, "upi");
    EXPECT_EQ(*array->notes, "weekly");
}

TEST(InventoryItemInput, QuantitiesAreFloatingPoint) {
    auto item = read_inventory_item_input_argument(
        parse(R"({"name":"Soap","unit":"kg","minimumQuantity":5,"openingQuantity":null})"));
    ASSERT_TRUE(item);
    // The integer 5 reads into a double as 5.0. A null openingQuantity and an omitted
    // purchaseCostMinor both read as empty.
    EXPECT_EQ(item->minimum_quantity, 5.0);
    EXPECT_FALSE(item->opening_quantity);
    EXPECT_FALSE(item->purchase_cost_minor);
    // The array form must carry all six places; it cannot stop after the required ones.
    EXPECT_EQ(failure_of(read_inventory_item_input_argument(parse(R"(["Soap","kg"])"))),
              "invalid length 2, expected struct InventoryItemInput with 6 elements");
}

TEST(StockAdjustment, ChangeQuantityAndReason) {
    // changeQuantity must be a JSON number, so the string "12" fails. A missing reason is reported
    // by its field name.
    EXPECT_EQ(
        failure_of(read_stock_adjustment_argument(parse(
            R"({"itemId":"i","transactionType":"stock_in","changeQuantity":"12","reason":"r"})"))),
        "invalid type: string \"12\", expected f64");
    EXPECT_EQ(failure_of(read_stock_adjustment_argument(
                  parse(R"({"itemId":"i","transactionType":"stock_in","changeQuantity":1.5})"))),
              "missing field `reason`");
    // In the array form the integer -2 is accepted and stored as -2.0.
    auto adjustment = read_stock_adjustment_argument(parse(R"(["i","stock_out",-2,"used"])"));
    ASSERT_TRUE(adjustment);
    EXPECT_EQ(adjustment->change_quantity, -2.0);
}

TEST(MachineInput, ShapeAndUndeclaredKeys) {
    // The undeclared warranty key is ignored, and absent optional members read as empty.
    auto machine = read_machine_input_argument(
        parse(R"({"name":"Washer 1","machineType":"washer","warranty":{"years":[2]}})"));
    ASSERT_TRUE(machine);
    EXPECT_EQ(machine->name, "Washer 1");
    EXPECT_FALSE(machine->capacity || machine->notes);
    // A scalar fails as a type. An empty array fails on length and names the full count of seven
    // places.
    EXPECT_EQ(failure_of(read_machine_input_argument(parse("5"))),
              "invalid type: integer `5`, expected struct MachineInput");
    EXPECT_EQ(failure_of(read_machine_input_argument(parse("[]"))),
              "invalid length 0, expected struct MachineInput with 7 elements");
}

}  // namespace
}  // namespace tavoline::records
