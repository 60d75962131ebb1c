/*
 * Tests the split payment command, which records one cash and one UPI settlement under a single
 * key. The fingerprint digests an array tagged "split" holding both amounts and the reference.
 * Validation checks the key, then that both parts are positive, then that their sum fits in a
 * 64-bit integer. Fixture tests check the two payment rows, the request row and the exact audit
 * details. They also check that the sum is bounded by the balance, that a repeat replays without
 * writing, and that trashed or cancelled orders are refused.
 */
#include <gtest/gtest.h>

#include <limits>

#include "payments_fixture.h"
#include "support/digest.h"

namespace tavoline::testing {
namespace {

constexpr const char* kKeyUsed = "Payment request key was already used for a different payment.";
constexpr const char* kPartsText = "Enter a positive Cash amount and a positive UPI amount.";

TEST(SplitPaymentInput, FingerprintAndChecks) {
    orders::RecordSplitPaymentInput input{30000, 20000, std::nullopt, "k"};
    // The leading "split" sets this array apart from the single payment's [amount, method,
    // reference] form. As there, the key is left out.
    EXPECT_EQ(fingerprint_split_payment(input), sha256_hex("[\"split\",30000,20000,null]"));
    input.reference = "";
    EXPECT_EQ(fingerprint_split_payment(input), sha256_hex("[\"split\",30000,20000,\"\"]"));

    // kMax + 1 overflows, so it is refused as too large, while (kMax - 1) + 1 equals kMax and
    // passes.
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    struct Case {
        std::int64_t cash, upi;
        std::string key;
        const char* message;
    } cases[] = {
        {1, 1, std::string(100, 'k'), nullptr},
        {1, 1, std::string(101, 'k'), "A payment submission key is required."},
        {0, 0, "  ", "A payment submission key is required."},
        {0, 100, "k", kPartsText},
        {100, 0, "k", kPartsText},
        {-1, 100, "k", kPartsText},
        {kMax, 1, "k", "The split amount is too large."},
        {kMax - 1, 1, "k", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failure_text(validate_split_payment_input({c.cash, c.upi, std::nullopt, c.key})),
                  c.message ? c.message : "<ok>")
            << c.cash << " + " << c.upi;
    }
}

using SplitPayment = PaymentsDatabase;

TEST_F(SplitPayment, TwoSettlementRowsOneRequestAndAnExactAudit) {
    // 30000 + 20000 pays off the whole 50000, so the order is paid. Both rows share the reference
    // and the clock time.
    auto paid = pay_split(split(30000, 20000, "s-1", "ref"));
    ASSERT_TRUE(paid) << failure_text(paid);
    EXPECT_EQ(paid->payment_status, "paid");
    ASSERT_EQ(paid->payments.size(), 2u);
    std::string cash_id, upi_id;
    for (const auto& payment : paid->payments) {
        EXPECT_EQ(payment.kind, "settlement");
        EXPECT_EQ(payment.reference, "ref");
        EXPECT_EQ(payment.at, "2026-01-05T09:00:00+00:00");
        (payment.method == "cash" ? cash_id : upi_id) = payment.id;
        EXPECT_EQ(payment.amount_minor, payment.method == "cash" ? 30000 : 20000);
    }
    ASSERT_FALSE(cash_id.empty());
    ASSERT_FALSE(upi_id.empty());
    // The details are compared as exact text, so their key order (cashMinor, cashPaymentId,
    // upiMinor, upiPaymentId) is part of what is tested.
    EXPECT_EQ(text("SELECT details_json AS v FROM counter_audit WHERE "
                   "action='split_payment_recorded'"),
              "{\"cashMinor\":30000,\"cashPaymentId\":\"" + cash_id +
                  "\",\"upiMinor\":20000,\"upiPaymentId\":\"" + upi_id + "\"}");
    EXPECT_EQ(text("SELECT request_id||'|'||cash_payment_id||'|'||upi_payment_id AS v FROM "
                   "counter_split_payment_requests"),
              "s-1|" + cash_id + "|" + upi_id);
}

TEST_F(SplitPayment, TheOutstandingBalanceBoundsTheSum) {
    // 30000 + 20001 = 50001, one over the balance. Later, 10000 + 10000 leaves 30000, which 20000
    // + 10000 pays off exactly.
    EXPECT_EQ(failure_text(pay_split(split(30000, 20001))),
              "The split payment cannot exceed the outstanding balance.");
    auto part = pay_split(split(10000, 10000, "part"));
    ASSERT_TRUE(part) << failure_text(part);
    EXPECT_EQ(part->payment_status, "partially_paid");
    auto rest = pay_split(split(20000, 10000, "rest"));
    ASSERT_TRUE(rest) << failure_text(rest);
    EXPECT_EQ(rest->payment_status, "paid");
}

TEST_F(SplitPayment, ARepeatWritesNothingEvenAfterAVoidCancelOrTrash) {
    auto first = pay_split(split(100, 200));
    ASSERT_TRUE(first) << failure_text(first);
    sign_in_admin();
    // Only one of the two payments is voided, yet a repeat still returns both rows.
    ASSERT_TRUE(void_it(first->payments[0].id, "wrong part"));
    sign_in_staff();
    const auto rows = payment_rows();
    for (const char* change :
         {"", "UPDATE orders SET trashed_at='t'", "UPDATE orders SET status='cancelled'"}) {
        if (*change) exec(change);
        auto again = pay_split(split(100, 200));
        ASSERT_TRUE(again) << change << ": " << failure_text(again);
        EXPECT_EQ(again->payments.size(), 2u);
        EXPECT_EQ(payment_rows(), rows) << change;
    }
    // A different cash amount, UPI amount, reference or order under the default key "split-1" is
    // refused as a reused key.
    for (const auto& [input, order] :
         std::vector<std::pair<orders::RecordSplitPaymentInput, std::string>>{
             {split(101, 200), ""},
             {split(100, 201), ""},
             {split(100, 200, "split-1", "x"), ""},
             {split(100, 200), other_order_},
         }) {
        EXPECT_EQ(failure_text(pay_split(input, order)), kKeyUsed);
    }
}

TEST_F(SplitPayment, CancelledThenTrashedOrdersAreRefused) {
    // A trashed order refuses a split, whereas a single payment is accepted on one.
    exec("UPDATE orders SET trashed_at='t' WHERE id='" + order_ + "'");
    EXPECT_EQ(failure_text(pay_split(split(100, 100, "a"))),
              "Payments cannot be added to a trashed order.");
    exec("UPDATE orders SET status='cancelled' WHERE id='" + order_ + "'");
    // Once the order is also cancelled, the cancelled message is given instead of the trashed one.
    EXPECT_EQ(failure_text(pay_split(split(100, 100, "b"))),
              "Payments cannot be added to a cancelled order.");
    EXPECT_EQ(failure_text(pay_split(split(100, 100, "c"), "nope")), "Order not found.");
    // None of the three refusals wrote a payment row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM payments"), 0);
}

}  // namespace
}  // namespace tavoline::testing
