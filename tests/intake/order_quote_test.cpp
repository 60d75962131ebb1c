/*
 * Checks the counter's order quote: prices from the seeded rate card, the validation messages and
 * the order in which they are checked, and the limits themselves. It also covers the automatic and
 * manual discounts, how a draft's customer is matched to pick a customer discount rule, the
 * promised time across the shop day, and the need for a signed-in account. Every test gets a fresh
 * IntakeDatabase with staff signed in and the clock at 09:00Z.
 */
#include <gtest/gtest.h>

#include "intake_fixture.h"

namespace tavoline::testing {
namespace {

using namespace std::chrono;

class OrderQuote : public IntakeDatabase {};

TEST_F(OrderQuote, PricesEachLineFromTheRateCard) {
    // Worked: Dry Clean is 3 × 4000 = 12000 and the Iron override is 2 × 1500 = 3000, giving
    // subtotal 15000 and 5 pieces. The override shows as unitPriceMinor while listPriceMinor keeps
    // 1000.
    auto quoted = quote(draft({line(kShirt, kDryClean, 3), line(kShirt, kIron, 2, 1500)}));
    ASSERT_TRUE(quoted) << quoted.message();
    // A quote taken at 09:00Z on the 5th promises 11:30Z on the 7th. The rate and catalogue
    // versions travel with the quote so that a later save can spot a change.
    EXPECT_EQ(json_of(*quoted),
              R"j({"lines":[{"garmentId":"g-shirt","serviceId":"svc-dry-clean",)j"
              R"j("garment":"Shirt / T-shirt","service":"Dry Clean",)j"
              R"j("serviceKey":"dry_clean","quantity":3,"unitPriceMinor":4000,)j"
              R"j("listPriceMinor":4000,"lineTotalMinor":12000,"rateVersion":3},)j"
              R"j({"garmentId":"g-shirt","serviceId":"svc-iron",)j"
              R"j("garment":"Shirt / T-shirt","service":"Iron",)j"
              R"j("serviceKey":"iron","quantity":2,"unitPriceMinor":1500,"listPriceMinor":1000,)j"
              R"j("lineTotalMinor":3000,"rateVersion":1}],"subtotalMinor":15000,)j"
              R"j("discountPercentBp":0,"discountMinor":0,"manualDiscountMinor":0,)j"
              R"j("totalMinor":15000,"pieceCount":5,"promisedAt":"2026-01-07T11:30:00.000Z",)j"
              R"j("catalogueVersion":"2"})j");
}

TEST_F(OrderQuote, AnswersTheFirstProblemInTheirOrder) {
    std::vector<orders::LineInput> many(101, line("nope", "nope", 0));
    // Each 200 is a valid quantity, but 3 × 200 = 600 pieces goes over the 500 cap.
    std::vector<orders::LineInput> six_hundred(3, line(kShirt, kIron, 200));
    auto with_address = [](std::string address) {
        auto input = draft({line(kShirt, kIron, 1)});
        input.customer.address = std::move(address);
        return input;
    };
    // The cases follow the order in which the rules are checked, and each message is the first
    // rule its draft breaks. The first draft also has a blank name yet reports the missing
    // garment, and the 101 unusable lines report the line count before their zero quantity or
    // unknown ids.
    struct Case {
        orders::OrderInput input;
        std::string message;
    } cases[] = {
        {draft({}, "  "), "Add at least one garment."},
        {with_address(std::string(301, 'a')), "Address must be 300 characters or fewer."},
        {with_address("a\tb"), "Address contains characters that are not allowed."},
        {draft({line(kShirt, kIron, 1)}, " "), "Enter the customer name."},
        {draft({line(kShirt, kIron, 1)}, std::string(101, 'n'), "98765"),
         "Customer name must be 100 characters or fewer."},
        {draft({line(kShirt, kIron, 1)}, "Ravi", "98765 4321x"),
         "The phone number may only contain digits, spaces and a leading +91."},
        {draft({line(kShirt, kIron, 1)}, "Ravi", "98765"), "Enter a 10-digit mobile number."},
        {draft(many), "An order can have at most 100 different lines."},
        {draft({line(kShirt, kIron, 0)}),
         "Garment quantities must be whole numbers from 1 to 200."},
        {draft({line(kShirt, kIron, 201)}),
         "Garment quantities must be whole numbers from 1 to 200."},
        {draft({line(kShirt, "svc-wash-only", 1)}),
         "This garment and service combination is unavailable."},
        {draft({line("g-missing", kIron, 1)}),
         "This garment and service combination is unavailable."},
        {draft({line(kShirt, kIron, 1, -1)}), "Enter a price between 0 and 10,000 rupees."},
        {draft({line(kShirt, kIron, 1, 1'000'001)}), "Enter a price between 0 and 10,000 rupees."},
        {draft(six_hundred), "An order can have at most 500 pieces; split it into two orders."},
        {draft({line(kShirt, kIron, 100, 1'000'000), line(kShirt, kIron, 1, 1)}),
         "This order's total is unusually large; check the quantities."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failure_text(quote(c.input)), c.message) << c.message;
    }
}

TEST_F(OrderQuote, AcceptsTheLimitsThemselves) {
    // Exactly 500 pieces, split 200 + 200 + 100 so that no line goes over 200.
    auto pieces = quote(
        draft({line(kShirt, kIron, 200), line(kShirt, kIron, 200), line(kShirt, kIron, 100)}));
    ASSERT_TRUE(pieces) << pieces.message();
    EXPECT_EQ(pieces->piece_count, 500u);
    // 100 × 1,000,000 = 100,000,000 is the largest subtotal accepted; the last refused case above
    // adds one paisa to reach 100,000,001.
    auto subtotal = quote(draft({line(kShirt, kIron, 100, 1'000'000)}));
    ASSERT_TRUE(subtotal) << subtotal.message();
    EXPECT_EQ(subtotal->subtotal_minor, 100'000'000);
    // A zero override is a free line that still reports its list price.
    auto free_line = quote(draft({line(kShirt, kIron, 2, 0)}));
    ASSERT_TRUE(free_line) << free_line.message();
    EXPECT_EQ(free_line->lines[0].line_total_minor, 0);
    EXPECT_EQ(free_line->lines[0].list_price_minor, 1000);
    // Exactly 100 lines is accepted.
    std::vector<orders::LineInput> hundred(100, line(kShirt, kIron, 1));
    EXPECT_TRUE(quote(draft(hundred)));
    // A name is counted in characters once trimmed.
    std::string name;
    for (int i = 0; i < 100; ++i) name += "\xE0\xA4\x85";  // Devanagari letter a
    // Each letter is three bytes, so the 300-byte name passes, while the 101-letter name below
    // fails.
    EXPECT_TRUE(quote(draft({line(kShirt, kIron, 1)}, "  " + name + "  ")));
    EXPECT_EQ(failure_text(quote(draft({line(kShirt, kIron, 1)}, name + "n"))),
              "Customer name must be 100 characters or fewer.");
}

TEST_F(OrderQuote, AnInactiveGarmentIsUnavailableEvenWithAConfiguredRate) {
    // Only the garment is switched off; its Iron rate row stays as it was.
    exec("UPDATE garments SET active=0 WHERE id='g-shirt'");
    EXPECT_EQ(failure_text(quote(draft({line(kShirt, kIron, 1)}))),
              "This garment and service combination is unavailable.");
}

TEST_F(OrderQuote, RoundsTheAutomaticDiscountHalfUp) {
    // Worked: 12345 × 7.5% = 925.875 rounds to 926; 1 × 50% = 0.5 rounds up to 1; 1 × 49.99%
    // rounds down to 0; 100% takes the whole 777.
    struct Case {
        int bp;
        std::int64_t subtotal;
        std::int64_t discount;
    } cases[] = {{750, 12345, 926}, {5000, 1, 1}, {4999, 1, 0}, {10000, 777, 777}};
    // One shop-wide rule, whose percent each case rewrites in place.
    add_rule("all", "", 0);
    for (const auto& c : cases) {
        exec("UPDATE counter_discounts SET percent_bp=" + std::to_string(c.bp));
        auto quoted = quote(draft({line(kShirt, kIron, 1, c.subtotal)}));
        ASSERT_TRUE(quoted) << quoted.message();
        EXPECT_EQ(quoted->discount_minor, c.discount) << c.bp << " " << c.subtotal;
        EXPECT_EQ(quoted->total_minor, c.subtotal - c.discount);
    }
}

TEST_F(OrderQuote, ManualDiscountUpToWhatTheCustomerOwes) {
    add_rule("all", "", 1000);
    auto input = draft({line(kShirt, kIron, 10)});
    // 10 Iron pieces at 1000 make 10000, and the 10% rule takes 1000, leaving 9000 owed. A 9000
    // manual discount therefore brings the total to 0, and discount_minor reports both discounts
    // together.
    input.manual_discount_minor = 9000;
    auto zero = quote(input);
    ASSERT_TRUE(zero) << zero.message();
    EXPECT_EQ(zero->discount_minor, 10000);
    EXPECT_EQ(zero->total_minor, 0);
    input.manual_discount_minor = 9001;
    EXPECT_EQ(failure_text(quote(input)),
              "The extra discount cannot be more than the customer owes.");
    input.manual_discount_minor = -1;
    EXPECT_EQ(failure_text(quote(input)), "The discount cannot be less than zero.");
}

TEST_F(OrderQuote, CustomerRuleBeforeTheShopRule) {
    add_customer("cust-1", "Ravi  KUMAR", "9876543210");
    add_rule("all", "", 1000);
    add_rule("mine", "cust-1", 0);
    // This draft matches the stored customer despite differing case, spacing and the +91 prefix,
    // so that customer's 0% rule applies ahead of the shop's 10%: a zero-percent rule still counts
    // as a rule.
    auto input = draft({line(kShirt, kIron, 1)}, " ravi kumar ", "+91 98765 43210");
    EXPECT_EQ(quote(input)->discount_percent_bp, 0);
    // With the customer rule inactive, the shop rule is used again.
    exec("UPDATE counter_discounts SET active=0 WHERE id='mine'");
    EXPECT_EQ(quote(input)->discount_percent_bp, 1000);
    // Someone else with the phone is not this customer.
    EXPECT_EQ(quote(draft({line(kShirt, kIron, 1)}, "Sunita"))->discount_percent_bp, 1000);
}

TEST_F(OrderQuote, OfTwoMatchingCustomersTheOlderOneCounts) {
    add_customer("newer", "Ravi Kumar", "9876543210", "2025-06-01T00:00:00.000Z");
    // Both rows match the draft; only created_at tells them apart.
    add_customer("older", "ravi kumar", "98765 43210", "2025-01-01T00:00:00.000Z");
    add_rule("r-newer", "newer", 500);
    add_rule("r-older", "older", 700);
    auto input = draft({line(kShirt, kIron, 1)}, "Ravi Kumar", "98765 43210");
    auto found = [&] {
        // The lease lives only inside the lambda, so the writer connection is handed back before
        // quote runs.
        auto lease = std::get<DatabasePools>(state_.open_result).writer->acquire();
        return orders::find_order_customer(lease->get(), input.customer);
    }();
    ASSERT_TRUE(found) << found.message();
    EXPECT_EQ(found->value_or("<none>"), "older");
    EXPECT_EQ(quote(input)->discount_percent_bp, 700);
}

TEST_F(OrderQuote, APickedCustomerMustStillAgreeWithTheDraft) {
    add_customer("picked", "Anita", "9876543210");
    add_customer("other", "Ravi Kumar", "9876543210", "2025-02-01T00:00:00.000Z");
    add_rule("r-picked", "picked", 900);
    add_rule("r-other", "other", 300);
    add_rule("all", "", 100);
    auto input = draft({line(kShirt, kIron, 1)});
    input.customer.customer_id = "picked";
    // The name differs from the picked one: the phone-and-name match decides.
    EXPECT_EQ(quote(input)->discount_percent_bp, 300);
    // When no customer matches on name and phone, the shop rule applies even though an id was
    // picked.
    input.customer.name = "Nobody";
    EXPECT_EQ(quote(input)->discount_percent_bp, 100);
    // A name that differs from the picked customer's only in case agrees with it, so the picked
    // customer's rule applies.
    input.customer.name = "anita";
    EXPECT_EQ(quote(input)->discount_percent_bp, 900);
}

TEST_F(OrderQuote, APickedCustomerWithAnUnreadableStoredPhoneDoesNotBlockTheQuote) {
    add_customer("old", "Ravi Kumar", "phone lost");
    add_rule("r-old", "old", 900);
    add_rule("all", "", 100);
    auto input = draft({line(kShirt, kIron, 1)});
    input.customer.customer_id = "old";
    // The picked row's phone cannot match the draft's, so the quote goes on without that customer
    // and uses the shop rule.
    auto quoted = quote(input);
    ASSERT_TRUE(quoted) << quoted.message();
    EXPECT_EQ(quoted->discount_percent_bp, 100);
}

TEST_F(OrderQuote, PromisedTimeMovesWithTheShopDay) {
    const auto day = sys_days(year{2026} / 1 / 5);
    // One second before the shop day turns, the promise falls on the 7th at 11:30Z; from 18:30Z it
    // moves to the 8th.
    clock_.set(day + hours(18) + minutes(29) + seconds(59));
    EXPECT_EQ(quote(draft({line(kShirt, kIron, 1)}))->promised_at, "2026-01-07T11:30:00.000Z");
    clock_.set(day + hours(18) + minutes(30));
    EXPECT_EQ(quote(draft({line(kShirt, kIron, 1)}))->promised_at, "2026-01-08T11:30:00.000Z");
}

TEST_F(OrderQuote, NeedsASignedInAccount) {
    // With no account the quote is refused, even though the draft is valid.
    session_.clear();
    EXPECT_EQ(failure_text(quote(draft({line(kShirt, kIron, 1)}))),
              "Log in before using the local counter.");
}

}  // namespace
}  // namespace tavoline::testing
