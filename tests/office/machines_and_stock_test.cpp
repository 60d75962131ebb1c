// The machines register and the inventory with its stock movements.

#include <gtest/gtest.h>

#include "office/inventory.h"
#include "office/machines.h"
#include "office_database.h"

namespace tavoline {
namespace {

using namespace std::chrono;

// Machines and inventory items go through the counter_* calls with the fixture's state_ and
// session_; the shop day stays 30 January until one more minute passes.
class MachinesAndStock : public testing::OfficeDatabase {
  protected:
    // Fields run name, type, capacity, purchase date, last and next maintenance, with capacity and
    // purchase date left empty; returns the id or the failure message.
    std::string add_machine(const std::string& name, std::optional<std::string> next,
                            std::optional<std::string> last = std::nullopt) {
        auto created = counter_create_machine(
            state_, session_, {name, "Washer", std::nullopt, std::nullopt, last, next});
        return created ? created->id : created.message();
    }
    // Renders names in list order, each marked with ! when maintenance is due, so order and due
    // state compare as one string.
    std::string listed_machines() {
        auto listed = counter_list_machines(state_, session_);
        EXPECT_TRUE(listed) << listed.message();
        std::string out;
        for (const auto& m : *listed) out += m.name + (m.maintenance_due ? "! " : " ");
        return out;
    }
    // Unit is always kg; a failure marks the test failed and returns a default record.
    InventoryItemRecord add_item(const std::string& name, double minimum,
                                 std::optional<double> opening) {
        auto created =
            counter_create_inventory_item(state_, session_, {name, "kg", minimum, opening});
        EXPECT_TRUE(created) << created.message();
        return created ? *created : InventoryItemRecord{};
    }
    // Success prints the new quantity through std::to_string, with six decimals; the reason is
    // always count.
    std::string adjust(const std::string& id, const std::string& type, double change) {
        auto changed = counter_adjust_inventory(state_, session_, {id, type, change, "count"});
        return changed ? "ok " + std::to_string(changed->current_quantity) : changed.message();
    }
    // 18:29 UTC on 30 January is still the 30th at the shop.
    FixedClock clock_{SystemTime(sys_days(year{2026} / 1 / 30) + hours(18) + minutes(29))};
};

// Dated machines come first by next maintenance date, and undated ones come after. At 18:29 the
// shop day is 30 January, so the machine named today is not yet due. One minute later the day
// turns to 31 January and it is due.
TEST_F(MachinesAndStock, MachinesListByNextServiceAndTurnDueWithTheShopDay) {
    EXPECT_EQ(listed_machines(), "");
    add_machine("march", "2026-03-01");
    add_machine("zed", std::nullopt);
    add_machine("Alpha", std::nullopt);
    add_machine("feb", "2026-02-01");
    add_machine("today", "2026-01-31");
    EXPECT_EQ(listed_machines(), "today feb march Alpha zed ");
    clock_.advance(minutes(1));
    EXPECT_EQ(listed_machines(), "today! feb march Alpha zed ");
}

// The first case has an empty name and an impossible date yet reports the date. Future dates are
// judged against shop day 30 January, and a next date before the last one is refused.
TEST_F(MachinesAndStock, MachineInputRules) {
    struct Case {
        MachineInput input;
        std::string message;
    } cases[] = {
        {{"", "Washer", std::nullopt, std::string("2026-02-30")},
         "Purchase date must be a date like 2026-01-31."},
        {{"W", "Washer", std::nullopt, std::string("2026-01-31")},
         "The purchase date cannot be in the future."},
        {{"W", "Washer", std::nullopt, std::nullopt, std::string("2026-01-31")},
         "The last maintenance date cannot be in the future."},
        {{"W", "Washer", std::nullopt, std::nullopt, std::string("2026-01-20"),
          std::string("2026-01-19")},
         "The next maintenance date cannot be before the last one."},
        {{std::string(81, 'a'), "Washer"}, "Machine name must be 80 characters or fewer."},
        {{"W", std::string(41, 'a')}, "Machine type must be 40 characters or fewer."},
        {{"W", "Washer", std::nullopt, std::string("1999-12-31")},
         "Purchase date is outside the supported range."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(counter_create_machine(state_, session_, c.input).message(), c.message);
    }
    // Blank capacity becomes absent, the purchase date is trimmed and equal last and next dates
    // are allowed; a next date of 20 January is already due.
    auto fine =
        counter_create_machine(state_, session_,
                               {"W", "Washer", std::string("  "), std::string(" 2026-01-30 "),
                                std::string("2026-01-20"), std::string("2026-01-20")});
    ASSERT_TRUE(fine) << fine.message();
    EXPECT_FALSE(fine->capacity);
    EXPECT_EQ(fine->purchase_date, "2026-01-30");
    EXPECT_TRUE(fine->maintenance_due);
}

// An update given only name and type clears the capacity, since every field is replaced, and it
// raises version to 2.
TEST_F(MachinesAndStock, UpdateReplacesEveryFieldAndDeleteEmbedsTheRecord) {
    auto created =
        counter_create_machine(state_, session_, {"Big", "Washer", std::string("12 kg")});
    ASSERT_TRUE(created);
    auto updated = counter_update_machine(state_, session_, created->id, {"Big", "Washer"});
    ASSERT_TRUE(updated) << updated.message();
    EXPECT_FALSE(updated->capacity);
    EXPECT_EQ(count("SELECT version FROM machines"), 2);
    EXPECT_EQ(counter_update_machine(state_, session_, "none", {"Big", "Washer"}).message(),
              "Machine not found.");
    // Staff are refused. The admin's reason " sold " is trimmed, and the audit embeds the whole
    // deleted record with keys in alphabetical order.
    sign_in_staff();
    EXPECT_EQ(counter_delete_machine(state_, session_, created->id, "").message(),
              "Administrator access is required to delete a machine.");
    sign_in_admin();
    ASSERT_TRUE(counter_delete_machine(state_, session_, created->id, " sold "));
    EXPECT_EQ(text("SELECT details_json AS v FROM counter_audit WHERE action='machine_deleted'"),
              "{\"machine\":{\"capacity\":null,\"id\":\"" + created->id +
                  "\",\"lastMaintenanceDate\":null,\"machineType\":\"Washer\","
                  "\"maintenanceDue\":false,\"name\":\"Big\",\"nextMaintenanceDate\":null,"
                  "\"notes\":null,\"purchaseDate\":null},\"reason\":\"sold\"}");
    EXPECT_EQ(text("SELECT details_json AS v FROM counter_audit WHERE action='machine_updated'")
                  .rfind("{\"new\":{\"capacity\":null,", 0),
              0u);
}

// Values round to three decimals, 0.0005 to 0.001 and 0.0004 to zero, yet 1,000,000.0004 is
// refused, so the range is checked on the raw value. Negative zero passes and prints as -0.000000.
// The negatives flag widens the lower bound to -1,000,000 and changes the message, and infinity
// fails either way.
TEST_F(MachinesAndStock, QuantityEdges) {
    struct Case {
        double value;
        bool negatives;
        std::string expected;
    } cases[] = {
        {1'000'000, false, "1000000.000000"},
        {1'000'000.0004, false, "Minimum quantity must be a number between 0 and 1,000,000."},
        {-0.001, false, "Minimum quantity must be a number between 0 and 1,000,000."},
        {-0.0, false, "-0.000000"},
        {0.0005, false, "0.001000"},
        {0.0004, false, "0.000000"},
        {-1'000'001, true, "Minimum quantity must be a number between -1,000,000 and 1,000,000."},
        {std::numeric_limits<double>::infinity(), true,
         "Minimum quantity must be a number between -1,000,000 and 1,000,000."},
    };
    for (const auto& c : cases) {
        auto checked = check_stock_quantity(c.value, "Minimum quantity", c.negatives);
        EXPECT_EQ(checked ? std::to_string(*checked) : checked.message(), c.expected) << c.value;
    }
}

// The opening 0.0005 is rounded to 0.001 and written as a single stock_in transaction with reason
// Opening stock.
TEST_F(MachinesAndStock, CreatingAnItemWritesItsOpeningStock) {
    auto soap = add_item("Soap", 5, 0.0005);
    EXPECT_DOUBLE_EQ(soap.current_quantity, 0.001);
    EXPECT_EQ(count("SELECT COUNT(*) FROM inventory_transactions WHERE change_quantity=0.001 AND "
                    "transaction_type='stock_in' AND reason='Opening stock'"),
              1);
    // No opening quantity writes no transaction. A name differing only in case counts as a
    // duplicate, a purchase cost of 100'000'001 is refused, and neither failure adds a
    // transaction.
    add_item("apron", 0, std::nullopt);
    EXPECT_EQ(counter_create_inventory_item(state_, session_, {"SOAP", "kg", 0}).message(),
              "An inventory item with this name already exists.");
    EXPECT_EQ(counter_create_inventory_item(state_, session_, {"Bags", "kg", 0, {}, 100'000'001})
                  .message(),
              "The purchase cost must be between ₹0 and ₹10,00,000.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM inventory_transactions"), 1);
    // apron lists before Soap although S precedes a in byte order; Soap at 0.001 is below its
    // minimum of 5, so it is low.
    auto listed = counter_list_inventory(state_, session_);
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 2u);
    EXPECT_EQ((*listed)[0].name, "apron");
    EXPECT_TRUE((*listed)[1].low_stock);
    EXPECT_FALSE((*listed)[0].low_stock);  // no warning level, never low
}

TEST_F(MachinesAndStock, StockNeverGoesNegative) {
    auto soap = add_item("Soap", 5, 5);
    EXPECT_EQ(adjust(soap.id, "stock_out", -5.001),
              "Stock cannot become negative; only 5 kg in stock.");
    EXPECT_EQ(adjust(soap.id, "Stock_in", 1), "Choose stock in, stock out or adjustment.");
    EXPECT_EQ(adjust(soap.id, "adjustment", 0.0004), "The stock change must not be zero.");
    EXPECT_EQ(adjust(soap.id, "stock_in", -1),
              "The stock change direction does not match the type.");
    EXPECT_EQ(adjust(soap.id, "stock_out", 1),
              "The stock change direction does not match the type.");
    EXPECT_EQ(adjust("none", "stock_in", 1), "Inventory item not found.");
    EXPECT_EQ(adjust(soap.id, "adjustment", 2.5), "ok 7.500000");
    EXPECT_EQ(adjust(soap.id, "stock_out", -7.5), "ok 0.000000");
    // The audit records old, change and new quantities, with whole numbers written as 0.0 and keys
    // in alphabetical order.
    EXPECT_EQ(text("SELECT details_json AS v FROM counter_audit WHERE action='inventory_adjusted' "
                   "ORDER BY rowid DESC LIMIT 1"),
              "{\"changeQuantity\":-7.5,\"newQuantity\":0.0,\"oldQuantity\":7.5,\"reason\":"
              "\"count\",\"transactionType\":\"stock_out\"}");
}

// Deleting an item removes its transactions from inventory_transactions. The audit still keeps the
// item and, after the reason, the list of its transactions, starting with the opening 2.0.
TEST_F(MachinesAndStock, DeletingAnItemKeepsItsHistoryInTheAudit) {
    auto soap = add_item("Soap", 0, 2);
    sign_in_staff();
    EXPECT_EQ(counter_delete_inventory_item(state_, session_, soap.id, "").message(),
              "Administrator access is required to delete an inventory item.");
    sign_in_admin();
    EXPECT_EQ(counter_delete_inventory_item(state_, session_, soap.id, "ab").message(),
              "Give a reason of 3 to 200 characters.");
    ASSERT_TRUE(counter_delete_inventory_item(state_, session_, soap.id, "gone"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM inventory_transactions"), 0);
    std::string details =
        text("SELECT details_json AS v FROM counter_audit WHERE action='inventory_item_deleted'");
    EXPECT_NE(details.find("\"reason\":\"gone\",\"transactions\":[{\"changeQuantity\":2.0,"),
              std::string::npos)
        << details;
    EXPECT_EQ(details.rfind("{\"item\":{\"currentQuantity\":2.0,", 0), 0u) << details;
}

}  // namespace
}  // namespace tavoline
