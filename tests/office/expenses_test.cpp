// Expenses: listing with totals, recording and deleting.

#include <gtest/gtest.h>

#include <fstream>

#include "office/expenses.h"
#include "office_database.h"

namespace tavoline {
namespace {

using namespace std::chrono;

// Each test drives the counter_* expense calls with the fixture's state_ and session_, and checks
// stored rows with count, text and audit_rows.
class Expenses : public testing::OfficeDatabase {
  protected:
    // Returns the new id on success and the failure message otherwise, so one string comparison
    // covers either outcome; description is always left empty and no notes are passed.
    std::string record(const std::string& date, const std::string& category, std::int64_t amount,
                       const std::string& method = "cash") {
        auto created = counter_create_expense(state_, session_,
                                              {date, category, std::nullopt, amount, method});
        return created ? created->id : created.message();
    }
    // A failed listing marks the test failed but still returns an empty list, so the checks that
    // follow run instead of reading a failed result.
    ExpenseList list(ExpenseFilter filter) {
        auto listed = counter_list_expenses(state_, session_, std::move(filter));
        EXPECT_TRUE(listed) << listed.message();
        return listed ? *listed : ExpenseList{};
    }
    // 20:00 UTC on 10 March is already 11 March at the shop.
    FixedClock clock_{SystemTime(sys_days(year{2026} / 3 / 10) + hours(20))};
};

// The third case is wrong in category, amount and method at once yet reports only the category, so
// category is checked before amount and method. With the shop day at 11 March, 12 March is in the
// future. Payment methods must match exactly: "Cash" and " cash" are refused.
TEST_F(Expenses, RecordingChecksInOrder) {
    struct Case {
        ExpenseInput input;
        std::string message;
    } cases[] = {
        {{"2026-03-12", "Rent", std::nullopt, 100, "cash"},
         "The expense date cannot be in the future."},
        {{"2026-3-11", "Rent", std::nullopt, 100, "cash"},
         "Expense date must be a date like 2026-01-31."},
        {{"2026-03-11", "  ", std::nullopt, 0, "x"}, "Category is required."},
        {{"2026-03-11", "Rent", std::nullopt, 0, "cash"},
         "The amount must be between ₹0.01 and ₹10,00,000."},
        {{"2026-03-11", "Rent", std::nullopt, 100'000'001, "cash"},
         "The amount must be between ₹0.01 and ₹10,00,000."},
        {{"2026-03-11", "Rent", std::nullopt, -5, "cash"},
         "The amount must be between ₹0.01 and ₹10,00,000."},
        {{"2026-03-11", "Rent", std::nullopt, 100, "Cash"}, "Choose a valid payment method."},
        {{"2026-03-11", "Rent", std::nullopt, 100, " cash"}, "Choose a valid payment method."},
        {{"2026-03-11", "Rent", std::nullopt, 100, "credit"}, "Choose a valid payment method."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(counter_create_expense(state_, session_, c.input).message(), c.message);
    }
    // None of the refused inputs may leave a row behind.
    EXPECT_EQ(count("SELECT COUNT(*) FROM expenses"), 0);
}

// Date and category are trimmed, an all-blank description becomes absent and notes trim to "note";
// created_at is the UTC instant while expense_date is the shop date, a day later.
TEST_F(Expenses, RecordsTrimmedFieldsAndAudits) {
    auto created = counter_create_expense(
        state_, session_,
        {" 2026-03-11 ", "  Soap ", std::string("   "), 29, "upi", std::string(" note ")});
    ASSERT_TRUE(created) << created.message();
    EXPECT_EQ(created->expense_date, "2026-03-11");
    EXPECT_EQ(created->category, "Soap");
    EXPECT_FALSE(created->description);
    EXPECT_EQ(created->amount_minor, 29);  // 0.29 rupees reads back as 29 paise
    EXPECT_EQ(created->created_by_name, "Asha");
    EXPECT_EQ(created->created_at, "2026-03-10T20:00:00+00:00");
    // The audit details are JSON with keys in alphabetical order and the absent description
    // written as null.
    EXPECT_EQ(audit_rows(),
              "admin-1 expense_created expense {\"amountMinor\":29,\"category\":\"Soap\","
              "\"description\":null,\"expenseDate\":\"2026-03-11\",\"notes\":\"note\","
              "\"paymentMethod\":\"upi\"}");
    // Both amount bounds are accepted: 100'000'000 paise (₹10,00,000) and 1 paisa each yield a
    // 36-character id rather than a message.
    EXPECT_EQ(record("2026-03-11", "x", 100'000'000).size(), 36u);
    EXPECT_EQ(record("2026-03-11", "x", 1).size(), 36u);
}

TEST_F(Expenses, ListsInclusiveRangeWithTotalsOverEveryMatch) {
    // Data: 250 Rent rows on 1 March at 100, one lowercase rent on 28 February at 7 and Soap on 5
    // March at 50.
    for (int i = 0; i < 250; ++i) record("2026-03-01", "Rent", 100);
    record("2026-02-28", "rent", 7);
    record("2026-03-05", "Soap", 50);
    // From 1 March with a blank To gives 250 + 1 = 251 matches totalling 25,000 + 50 = 25,050,
    // while items stop at 200.
    auto all = list({std::string("2026-03-01"), std::string(" "), std::nullopt, std::nullopt});
    EXPECT_EQ(all.items.size(), 200u);
    EXPECT_EQ(all.matching, 251);
    EXPECT_EQ(all.total_minor, 25050);
    EXPECT_EQ(all.items[0].category, "Soap");  // newest shop date first
    EXPECT_EQ(all.categories.size(), 2u);
    // Up to 1 March with category RENT matches both Rent and rent, so 250 + 1 = 251 items fit
    // under the limit of 500 and total 25,000 + 7 = 25,007.
    auto rent = list({std::nullopt, std::string("2026-03-01"), std::string("RENT"), 500u});
    EXPECT_EQ(rent.items.size(), 251u);
    EXPECT_EQ(rent.total_minor, 25007);
    // From and To are inclusive: a one-day window still finds the 28 February row.
    auto day =
        list({std::string("2026-02-28"), std::string("2026-02-28"), std::nullopt, std::nullopt});
    EXPECT_EQ(day.matching, 1);
    EXPECT_EQ(counter_list_expenses(state_, session_,
                                    {std::string("2026-03-02"), std::string("2026-03-01")})
                  .message(),
              "The From date must not be after the To date.");
    // Limits 0 and 501 are refused, while 500 was accepted above.
    for (std::uint32_t limit : {0u, 501u}) {
        EXPECT_EQ(counter_list_expenses(state_, session_, {{}, {}, {}, limit}).message(),
                  "The requested page is out of range.");
    }
}

// Rows on the same expense date list in reverse recording order, so the one recorded a second
// later comes first; categories come back as A, B, not in item order.
TEST_F(Expenses, SameDayListsLaterRecordedFirst) {
    auto first = record("2026-03-01", "A", 1);
    clock_.advance(seconds(1));
    auto second = record("2026-03-01", "B", 1);
    auto listed = list({});
    ASSERT_EQ(listed.items.size(), 2u);
    EXPECT_EQ(listed.items[0].id, second);
    EXPECT_EQ(list({}).categories, (std::vector<std::string>{"A", "B"}));
}

// A staff session is refused before the empty reason is looked at. An admin then hits the reason
// length check, then the unknown id, and the accepted reason is trimmed from " typo " to typo.
TEST_F(Expenses, DeletionIsForAdministratorsWithAReason) {
    auto id = record("2026-03-01", "Rent", 500);
    sign_in_staff();
    EXPECT_EQ(counter_delete_expense(state_, session_, id, "").message(),
              "Administrator access is required to delete an expense.");
    sign_in_admin();
    EXPECT_EQ(counter_delete_expense(state_, session_, id, "ab").message(),
              "Give a reason of 3 to 200 characters.");
    EXPECT_EQ(counter_delete_expense(state_, session_, "nothing", "typo").message(),
              "Expense not found.");
    ASSERT_TRUE(counter_delete_expense(state_, session_, id, " typo "));
    EXPECT_EQ(count("SELECT COUNT(*) FROM expenses"), 0);
    // The audit keeps the deleted expense itself under expense, followed by the reason.
    std::string details =
        text("SELECT details_json AS v FROM counter_audit WHERE action='expense_deleted'");
    EXPECT_EQ(details.rfind("{\"expense\":{\"amountMinor\":500,\"category\":\"Rent\","
                            "\"createdAt\":",
                            0),
              0u)
        << details;
    EXPECT_NE(details.find("\"reason\":\"typo\"}"), std::string::npos);
}

// A file named laundry.restore.pending.db in the fixture folder is enough to refuse writes, yet
// the row recorded before it still lists.
TEST_F(Expenses, AStagedRestoreBlocksRecordingButNotListing) {
    record("2026-03-01", "Rent", 500);
    std::ofstream(folder_ / "laundry.restore.pending.db") << "x";
    EXPECT_EQ(record("2026-03-01", "Rent", 500),
              "A restore is staged. Close and reopen the app before writing.");
    EXPECT_EQ(list({}).matching, 1);
}

}  // namespace
}  // namespace tavoline
