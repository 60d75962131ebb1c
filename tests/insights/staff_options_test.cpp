/*
 * Checks that the counter's staff choices are exactly the accounts that took an order or recorded
 * a payment, by comparing the list from counter_sales_staff_options with one built independently
 * in SQL from the same tables. gathered() gives the expected space-separated ids, and listed_ids()
 * flattens the options in their returned order. The test compares the two before and after a
 * payment is removed.
 */
#include <gtest/gtest.h>

#include "insights/sales_database.h"
#include "insights/staff_options.h"

namespace tavoline {
namespace {

class StaffChoicesTest : public testing::SalesDatabase {
  protected:
    // The takers of every order and payment gathered first, then their accounts.
    std::string gathered() {
        // The UNION collects every order taker and payment recorder, and the IN keeps only those
        // that still have an account. "bina" and "BINA" are equal under NOCASE, so the id breaks
        // their tie: s-orders comes before s-payments.
        auto rows = writer().query(
            "SELECT group_concat(id, ' ') AS v FROM (SELECT id FROM counter_accounts WHERE id IN "
            "(SELECT created_by FROM orders UNION SELECT recorded_by FROM payments) ORDER BY "
            "full_name COLLATE NOCASE, id)");
        std::string ids;
        if (rows && !rows->empty()) {
            auto value = rows->front().optional_text("v");
            // No row, or a NULL group_concat when nobody qualifies, gives an empty string.
            ids = value && *value ? **value : "";
        }
        release_writer();
        return ids;
    }
    std::string listed_ids() {
        auto options = counter_sales_staff_options(state_, session_);
        std::string ids;
        // "<failed>" never equals a list of ids, so a failed lookup makes both comparisons fail.
        if (!options) return "<failed>";
        for (const auto& option : *options) ids += (ids.empty() ? "" : " ") + option.id;
        return ids;
    }
};

// Accounts that took orders only, payments only, both or neither, names equal but for letter
// case, and takers with no account left.
TEST_F(StaffChoicesTest, AreTheAccountsAmongTheTakersOfEveryOrderAndPayment) {
    // With foreign keys off, o3 and p3 can name takers ("gone", "left") that have no account row.
    exec("PRAGMA foreign_keys = OFF");
    add_account("s-orders", "bina", "staff");
    add_account("s-payments", "BINA", "staff");
    add_account("s-none", "Chitra", "staff");
    add_account("s-both", "Dev", "staff");
    add_order({.id = "o1", .created_by = "s-orders"});
    add_order({.id = "o2", .created_by = "s-both"});
    add_order({.id = "o3", .created_by = "gone"});
    add_payment({.id = "p1", .order_id = "o1", .recorded_by = "s-payments"});
    add_payment({.id = "p2", .order_id = "o2", .recorded_by = "s-both"});
    add_payment({.id = "p3", .order_id = "o3", .recorded_by = "left"});
    exec("PRAGMA foreign_keys = ON");
    EXPECT_EQ(listed_ids(), gathered());
    // s-none took nothing, and "gone" and "left" have no account, so three ids remain.
    EXPECT_EQ(listed_ids(), "s-orders s-payments s-both");
    // Without p1, s-payments has no order or payment left and drops out.
    exec("DELETE FROM payments WHERE id = 'p1'");
    EXPECT_EQ(listed_ids(), gathered());
    EXPECT_EQ(listed_ids(), "s-orders s-both");
}

}  // namespace
}  // namespace tavoline
