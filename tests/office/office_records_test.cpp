// Golden compact JSON of the office records.

#include <gtest/gtest.h>

#include "office/office_records.h"
#include "testing/json_helpers.h"

namespace tavoline::records {
namespace {

using wire::testing::compact;

// Each record has two JSON forms. compact(record) writes members in declared order, while the
// *_to_json_value form comes out with keys sorted by bytes. Both escape the embedded quotes and
// write absent options as null.
TEST(OfficeRecords, TextAndValueForms) {
    CustomerRecord customer{"c1",
                            "C-c1",
                            "Asha \"A\"",
                            "98",
                            std::nullopt,
                            std::nullopt,
                            "regular",
                            std::nullopt,
                            "2026-01-01T00:00:00+00:00",
                            0,
                            0,
                            std::nullopt,
                            false};
    EXPECT_EQ(compact(customer),
              R"({"id":"c1","customerCode":"C-c1","name":"Asha \"A\"","phone":"98",)"
              R"("alternatePhone":null,"address":null,"customerType":"regular","notes":null,)"
              R"("createdAt":"2026-01-01T00:00:00+00:00","orderCount":0,"billedMinor":0,)"
              R"("lastOrderAt":null,"hasDiscountRule":false})");
    EXPECT_EQ(compact(customer_record_to_json_value(customer)),
              R"({"address":null,"alternatePhone":null,"billedMinor":0,)"
              R"("createdAt":"2026-01-01T00:00:00+00:00","customerCode":"C-c1",)"
              R"("customerType":"regular","hasDiscountRule":false,"id":"c1","lastOrderAt":null,)"
              R"("name":"Asha \"A\"","notes":null,"orderCount":0,"phone":"98"})");
    // The detail nests the customer's compact text unchanged, and no recent orders gives an empty
    // array.
    EXPECT_EQ(compact(CustomerDetail{customer, {}}),
              R"({"customer":)" + compact(customer) + R"(,"recentOrders":[]})");

    ExpenseRecord expense{"e1",   "2026-01-31", "Soap", std::nullopt, 2500,
                          "cash", std::nullopt, "a1",   "Admin",      "2026-01-31T10:00:00+00:00"};
    // The sorted-key form of an expense, with the empty description and notes written as null.
    EXPECT_EQ(compact(expense_record_to_json_value(expense)),
              R"({"amountMinor":2500,"category":"Soap","createdAt":"2026-01-31T10:00:00+00:00",)"
              R"("createdBy":"a1","createdByName":"Admin","description":null,)"
              R"("expenseDate":"2026-01-31","id":"e1","notes":null,"paymentMethod":"cash"})");
    // List members come out in declared order, and the categories keep the order they were given.
    EXPECT_EQ(compact(ExpenseList{{}, 0, 0, {"Soap", "Rent"}}),
              R"({"items":[],"totalMinor":0,"matching":0,"categories":["Soap","Rent"]})");

    InventoryItemRecord item{"i1", "Soap", "kg", 3, 1, std::nullopt, std::nullopt, "u", false};
    // The quantities are doubles, so 3 and 1 are written as 3.0 and 1.0.
    EXPECT_EQ(
        compact(inventory_item_record_to_json_value(item)),
        R"({"currentQuantity":3.0,"id":"i1","lowStock":false,"minimumQuantity":1.0,)"
        R"("name":"Soap","notes":null,"purchaseCostMinor":null,"unit":"kg","updatedAt":"u"})");
    item.current_quantity = std::numeric_limits<double>::infinity();
    // JSON has no infinity, so a non-finite quantity comes out as null in the value form.
    EXPECT_EQ(inventory_item_record_to_json_value(item)["currentQuantity"], wire::Json(nullptr));
    MachineRecord machine{"m1",         "Washer",     "washer",     "8 kg", std::nullopt,
                          std::nullopt, "2026-03-01", std::nullopt, true};
    // The machine's declared-order form, followed by its sorted-key form.
    EXPECT_EQ(
        compact(machine),
        R"({"id":"m1","name":"Washer","machineType":"washer","capacity":"8 kg",)"
        R"("purchaseDate":null,"lastMaintenanceDate":null,"nextMaintenanceDate":"2026-03-01",)"
        R"("notes":null,"maintenanceDue":true})");
    EXPECT_EQ(compact(machine_record_to_json_value(machine)),
              R"({"capacity":"8 kg","id":"m1","lastMaintenanceDate":null,"machineType":"washer",)"
              R"("maintenanceDue":true,"name":"Washer","nextMaintenanceDate":"2026-03-01",)"
              R"("notes":null,"purchaseDate":null})");
    // The negative change of -2.5 keeps its fraction, and the absent reason is written as null.
    EXPECT_EQ(compact(inventory_transaction_to_json_value(
                  {"t1", -2.5, "stock_out", std::nullopt, "a1", "2026-01-31T10:00:00+00:00"})),
              R"({"changeQuantity":-2.5,"createdAt":"2026-01-31T10:00:00+00:00","createdBy":"a1",)"
              R"("id":"t1","reason":null,"transactionType":"stock_out"})");
}

}  // namespace
}  // namespace tavoline::records
