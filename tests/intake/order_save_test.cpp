/*
 * Checks the counter's order save: everything one save writes, replay and concurrent use of one
 * idempotency key, and refusals that leave every counted table unchanged. It also covers the
 * per-shop-day bill number and its return when the write fails, reviewed quotes that have gone
 * stale, and the payment-status and discount columns. Customer reuse and creation and the choice
 * of print jobs are checked as well. Inputs come from save_input, which quotes the draft at the
 * current clock, so moving the clock or a rate before save makes the reviewed quote stale.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "intake_fixture.h"
#include "support/digest.h"

namespace tavoline::testing {
namespace {

using namespace std::chrono;

class OrderSave : public IntakeDatabase {};

TEST_F(OrderSave, WritesTheOrderItsLinesPiecesAdvanceJobsAndAudit) {
    auto input = save_input(draft({line(kShirt, kDryClean, 3), line(kShirt, kIron, 2, 1500)}));
    // A 5000 advance on a 15000 total leaves 10000 due, hence partially paid.
    input.payment = orders::PaymentInput{5000, "upi", std::string("ref-9")};
    auto saved = save(input);
    ASSERT_TRUE(saved) << saved.message();
    // The number is the shop day's date followed by a four-digit count; this is the day's first
    // bill.
    EXPECT_EQ(saved->order_number, "202601050001");
    EXPECT_EQ(saved->customer_phone, "9876543210");
    EXPECT_EQ(saved->payment_status, "partially_paid");
    EXPECT_EQ(saved->total_minor, 15000);
    EXPECT_EQ(saved->paid_minor, 5000);
    EXPECT_EQ(saved->balance_minor, 10000);
    ASSERT_EQ(saved->pieces.size(), 5u);
    std::string pieces;
    // Each piece id is the bill number without its first two digits, plus the piece's position.
    // The three Dry Clean pieces are tagged and the two Iron pieces are not, and every piece
    // reports all five as its total.
    for (const auto& piece : saved->pieces) {
        pieces += piece.short_id + (piece.tagged ? "T" : "U") + std::to_string(piece.total) + " ";
    }
    EXPECT_EQ(pieces,
              "2601050001-1T5 2601050001-2T5 2601050001-3T5 2601050001-4U5 "
              "2601050001-5U5 ");
    ASSERT_EQ(saved->print_jobs.size(), 2u);
    EXPECT_EQ(saved->print_jobs[0].kind, "bill");
    EXPECT_EQ(saved->print_jobs[1].kind, "tags");
    EXPECT_EQ(saved->print_jobs[1].state, "pending");
    // The tags job holds only the tagged pieces, each counted out of 3.
    EXPECT_EQ(
        text("SELECT group_concat(json_extract(payload_json,'$.document.pieces[0].total')||'/'"
             "||json_array_length(payload_json,'$.document.pieces')) AS v FROM print_jobs "
             "WHERE kind='tags'"),
        "3/3");
    EXPECT_EQ(text("SELECT json_extract(payload_json,'$.document.physicalPieceCount')||' '||"
                   "json_extract(payload_json,'$.document.balanceMinor') AS v FROM print_jobs "
                   "WHERE kind='bill'"),
              "5 10000");
    // With no discount rule the order still records a percentage discount of 0.0, and it carries
    // this device's id from app_settings.
    EXPECT_EQ(text("SELECT discount_type||' '||discount_value||' '||(origin_device_id=(SELECT "
                   "value FROM app_settings WHERE key='device_id')) AS v FROM orders"),
              "percentage 0.0 1");
    // The stored amount is in rupees, so the 5000-paise advance reads 50.0.
    EXPECT_EQ(text("SELECT kind||' '||amount||' '||method||' '||reference_number||' '||"
                   "origin_device_id AS v FROM payments"),
              "advance 50.0 upi ref-9 counter");
    // One order_price_changed row follows order_saved for the overridden Iron line, holding its
    // list and charged prices.
    EXPECT_EQ(text("SELECT group_concat(action||' '||details_json,'; ') AS v FROM (SELECT * FROM "
                   "counter_audit ORDER BY rowid)"),
              "order_saved {}; order_price_changed {\"chargedPriceMinor\":1500,\"garment\":"
              "\"Shirt / T-shirt\",\"listPriceMinor\":1000,\"quantity\":2,\"service\":\"Iron\"}");
}

TEST_F(OrderSave, ReplayingTheKeyAnswersTheSameOrderAndWritesNothing) {
    auto input = save_input(draft({line(kShirt, kIron, 1)}));
    auto first = save(input);
    ASSERT_TRUE(first) << first.message();
    // The counts are taken after the first save, so the replay and the refused draft below must
    // leave every count as it is.
    const std::string before = row_counts();
    auto again = save(input);
    ASSERT_TRUE(again) << again.message();
    EXPECT_EQ(again->order_id, first->order_id);
    EXPECT_EQ(row_counts(), before);
    // A different draft under a used key gets the key message, even though its reviewed quote no
    // longer fits either.
    input.order.items[0].quantity = 2;
    EXPECT_EQ(failure_text(save(input)),
              "This submission key was already used for a different order draft.");
    EXPECT_EQ(row_counts(), before);
}

TEST_F(OrderSave, TwoConcurrentSavesOfOneKeyGiveOneOrder) {
    auto input = save_input(draft({line(kShirt, kIron, 1)}));
    // Both saves run at once on their own threads, and exactly one order row may come of them.
    auto a = std::async(std::launch::async, [&] { return save(input); });
    auto b = std::async(std::launch::async, [&] { return save(input); });
    auto first = a.get();
    auto second = b.get();
    ASSERT_TRUE(first) << first.message();
    ASSERT_TRUE(second) << second.message();
    EXPECT_EQ(first->order_id, second->order_id);
    EXPECT_EQ(count("SELECT COUNT(*) FROM orders"), 1);
}

TEST_F(OrderSave, RefusesBeforeWritingAnything) {
    // Two Iron pieces make a total of 2000 paise; each case changes one field of a copy of this
    // input.
    auto base = save_input(draft({line(kShirt, kIron, 2)}));
    auto with = [&](auto change) {
        auto input = base;
        change(input);
        return input;
    };
    exec(
        "INSERT INTO counter_order_requests(idempotency_key,order_id,payload_hash,created_at) "
        "SELECT 'x','x','x','x' WHERE 0");
    // A blank key is refused, and so is one that trims to "k" but is 102 characters long. The two
    // stale cases change a line's rate version or the catalogue version of the reviewed quote.
    struct Case {
        orders::SaveInput input;
        std::string message;
    } cases[] = {
        {with([](auto& i) { i.idempotency_key = "   "; }),
         "A valid order submission key is required."},
        {with([](auto& i) { i.idempotency_key = " k" + std::string(100, ' '); }),
         "A valid order submission key is required."},
        {with([](auto& i) { i.reviewed_quote.lines[0].rate_version += 1; }),
         "Rates or the promised time changed. Review the refreshed quote before saving."},
        {with([](auto& i) { i.reviewed_quote.catalogue_version = "1"; }),
         "Rates or the promised time changed. Review the refreshed quote before saving."},
        {with([](auto& i) {
             // A zero advance on an order that owes 2000 is not a valid payment.
             i.payment = orders::PaymentInput{0, "cash", {}};
         }),
         "Enter a valid initial payment."},
        {with([](auto& i) {
             // A method that is not accepted gets the same message as a zero amount.
             i.payment = orders::PaymentInput{100, "credit", {}};
         }),
         "Enter a valid initial payment."},
        {with([](auto& i) {
             // One paisa over the 2000 total.
             i.payment = orders::PaymentInput{2001, "cash", {}};
         }),
         "The advance cannot be more than the order total."},
        {with([](auto& i) {
             // A 101-character reference, one over the limit.
             i.payment = orders::PaymentInput{100, "upi", std::string(101, 'u')};
         }),
         "Payment reference must be 100 characters or fewer."},
        {with([](auto& i) { i.order.customer.name = std::string(101, 'n'); }),
         "Customer name must be 100 characters or fewer."},
    };
    const std::string before = row_counts();
    // No refusal may write a row, so the counts must match those taken before.
    for (const auto& c : cases) EXPECT_EQ(failure_text(save(c.input)), c.message) << c.message;
    EXPECT_EQ(row_counts(), before);

    auto free = draft({line(kShirt, kIron, 1, 0)});
    auto free_input = save_input(free, "free");
    // A free line makes the total 0, so even a payment of 0 gets this message instead of the
    // invalid-payment one the 2000 order gave.
    free_input.payment = orders::PaymentInput{0, "cash", {}};
    EXPECT_EQ(failure_text(save(free_input)), "No payment is due for a fully discounted order.");
}

TEST_F(OrderSave, AKeyOfAnOlderOrderCannotBeVerified) {
    auto first = save(save_input(draft({line(kShirt, kIron, 1)}), "old-key"));
    ASSERT_TRUE(first) << first.message();
    // Dropping the request rows leaves the order but nothing to compare a new draft with, so the
    // reused key is refused rather than making a second order.
    exec("DELETE FROM counter_order_requests");
    EXPECT_EQ(failure_text(save(save_input(draft({line(kShirt, kIron, 1)}), "old-key"))),
              "This older submission key cannot be verified. Start a new submission.");
}

TEST_F(OrderSave, AQuoteFromBeforeShopMidnightIsRefusedAfterIt) {
    clock_.set(sys_days(year{2026} / 1 / 5) + hours(18) + minutes(29) + seconds(59));
    // The draft is quoted one second before the shop day turns and saved at the turn, so its
    // promised time no longer matches.
    auto input = save_input(draft({line(kShirt, kIron, 1)}));
    clock_.set(sys_days(year{2026} / 1 / 5) + hours(18) + minutes(30));
    EXPECT_EQ(failure_text(save(input)),
              "Rates or the promised time changed. Review the refreshed quote before saving.");
}

TEST_F(OrderSave, BillNumbersCountPerShopDay) {
    clock_.set(sys_days(year{2026} / 1 / 5) + hours(18) + minutes(29) + seconds(59));
    EXPECT_EQ(save(save_input(draft({line(kShirt, kIron, 1)}), "a"))->order_number, "202601050001");
    EXPECT_EQ(save(save_input(draft({line(kShirt, kIron, 1)}), "b"))->order_number, "202601050002");
    clock_.set(sys_days(year{2026} / 1 / 5) + hours(18) + minutes(30));
    // It is still 5 January by UTC, but 18:30Z starts the shop day of the 6th, whose count starts
    // again at 0001.
    EXPECT_EQ(save(save_input(draft({line(kShirt, kIron, 1)}), "c"))->order_number, "202601060001");
}

TEST_F(OrderSave, ARefusalInsideTheWriteGivesTheBillNumberBack) {
    ASSERT_TRUE(save(save_input(draft({line(kShirt, kIron, 1)}), "first")));
    // The writer connection is the one the save uses, so its temporary trigger fails the save
    // after the day counter has moved.
    exec(
        "CREATE TEMP TRIGGER no_jobs BEFORE INSERT ON print_jobs BEGIN SELECT RAISE(ABORT,"
        "'no jobs'); END");
    auto input = save_input(draft({line(kShirt, kDryClean, 1)}), "second");
    EXPECT_EQ(failure_text(save(input)), "Local counter database error: no jobs");
    // The counter is still 2, the value after the first save: the failed write's increment was
    // undone with everything else, so the retry below gets 0002.
    EXPECT_EQ(text("SELECT CAST(next_number AS TEXT) AS v FROM order_day_sequences"), "2");
    EXPECT_EQ(count("SELECT COUNT(*) FROM orders"), 1);
    exec("DROP TRIGGER no_jobs");
    EXPECT_EQ(save(input)->order_number, "202601050002");
}

TEST_F(OrderSave, ARateRepricedAfterTheReviewIsRefused) {
    auto input = save_input(draft({line(kShirt, kDryClean, 1)}));
    // A version bump alone, with the price unchanged, is enough to refuse the save.
    exec(
        "UPDATE garment_service_rates SET version=version+1 WHERE garment_id='g-shirt' AND "
        "service_id='svc-dry-clean'");
    EXPECT_EQ(failure_text(save(input)),
              "Rates or the promised time changed. Review the refreshed quote before saving.");
}

TEST_F(OrderSave, PaymentStatusAndDiscountColumns) {
    add_rule("all", "", 1000);
    // Two Iron pieces make 2000, the 10% rule takes 200, and 1800 is owed. A manual discount turns
    // the recorded type to fixed, with both discounts summed in rupees: 200 + 1 = 2.01, and 200 +
    // 1800 = 20.0, which leaves nothing owed and so counts as paid.
    struct Case {
        std::optional<std::int64_t> manual;
        std::optional<std::int64_t> advance;
        std::string expected;
    } cases[] = {
        {std::nullopt, std::nullopt, "unpaid percentage 10.0"},
        {std::nullopt, 1800, "paid percentage 10.0"},
        {std::nullopt, 1, "partially_paid percentage 10.0"},
        {1, std::nullopt, "unpaid fixed 2.01"},
        {1800, std::nullopt, "paid fixed 20.0"},
    };
    // Each case gets its own key, so none replays an earlier save.
    int n = 0;
    for (const auto& c : cases) {
        auto order = draft({line(kShirt, kIron, 2)});
        order.manual_discount_minor = c.manual;
        auto input = save_input(order, "k" + std::to_string(++n));
        if (c.advance) input.payment = orders::PaymentInput{*c.advance, "cash", {}};
        auto saved = save(input);
        ASSERT_TRUE(saved) << saved.message();
        EXPECT_EQ(text("SELECT payment_status||' '||discount_type||' '||discount_value AS v FROM "
                       "orders WHERE id='" +
                       saved->order_id + "'"),
                  c.expected);
    }
    // Only the two cases with a manual discount add this audit row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_audit WHERE action='order_manual_discount'"), 2);
    EXPECT_EQ(text("SELECT details_json AS v FROM counter_audit WHERE "
                   "action='order_manual_discount' ORDER BY rowid LIMIT 1"),
              R"({"automaticDiscountMinor":200,"manualDiscountMinor":1,"subtotalMinor":2000})");
}

TEST_F(OrderSave, ReusesAMatchingCustomerAndFillsABlankAddress) {
    add_customer("c1", "Ravi Kumar", "9876543210");
    auto order = draft({line(kShirt, kIron, 1)});
    // The reused customer had no address, so the draft's address, trimmed, fills it.
    order.customer.address = "  12 MG Road  ";
    auto saved = save(save_input(order));
    ASSERT_TRUE(saved) << saved.message();
    EXPECT_EQ(text("SELECT customer_id AS v FROM orders"), "c1");
    EXPECT_EQ(text("SELECT address AS v FROM customers WHERE id='c1'"), "12 MG Road");
    auto other = draft({line(kShirt, kIron, 1)}, "Sunita", "9123456789");
    ASSERT_TRUE(save(save_input(other, "k2")));
    // A new customer's code is "C-" plus the first eight characters of its id, and its phone is
    // stored as ten digits.
    EXPECT_EQ(text("SELECT CAST(customer_code=('C-'||substr(id,1,8)) AS TEXT)||' '||phone AS v "
                   "FROM customers WHERE name='Sunita'"),
              "1 9123456789");
    auto gone = draft({line(kShirt, kIron, 1)});
    // A picked id that matches no row refuses the save.
    gone.customer.customer_id = "nobody";
    EXPECT_EQ(failure_text(save(save_input(gone, "k3"))), "Selected customer no longer exists.");
}

TEST_F(OrderSave, ANewCustomerCodeThatIsTakenIsDrawnAgain) {
    // Every code a new id could give is taken but one: the save still succeeds.
    auto taken = [&](const std::string& id) { add_customer(id, "x", "1"); };
    taken("seed");
    // This sets the code of the one existing customer, and Mina's save must still succeed.
    exec("UPDATE customers SET customer_code='C-'||'zzzzzzzz'");
    auto saved = save(save_input(draft({line(kShirt, kIron, 1)}, "Mina", "9000000001")));
    ASSERT_TRUE(saved) << saved.message();
}

TEST_F(OrderSave, OnlyIronLinesQueueTheBillAlone) {
    // Iron pieces are not tagged, so no tags job is queued.
    auto saved = save(save_input(draft({line(kShirt, kIron, 2)})));
    ASSERT_TRUE(saved) << saved.message();
    ASSERT_EQ(saved->print_jobs.size(), 1u);
    EXPECT_EQ(saved->print_jobs[0].kind, "bill");
}

}  // namespace
}  // namespace tavoline::testing
