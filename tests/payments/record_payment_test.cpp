/*
 * Tests the single payment command, from its pure pieces up to the database. The submission
 * fingerprint digests compact JSON of amount, method and reference, leaving the key out.
 * Validation checks the key before the amount and method, and bounds the reference in characters.
 * Fixture tests then drive counter_record_payment against the saved 500.00 orders. They check the
 * rows written, how a reused key either replays the current order or is refused, how balance and
 * order state gate new payments, and how a staged restore lets only repeats through.
 */
#include <gtest/gtest.h>

#include "orders/keyed_payments.h"
#include "payments_fixture.h"
#include "support/digest.h"

namespace tavoline::testing {
namespace {

// Refusal texts are compared exactly, so any change in wording breaks these tests.
constexpr const char* kKeyText = "A payment submission key is required.";
constexpr const char* kAmountText = "Enter a positive whole-paise payment and a valid method.";
constexpr const char* kKeyUsed = "Payment request key was already used for a different payment.";
constexpr const char* kAboveBalance = "Payment cannot exceed the outstanding balance.";

TEST(PaymentFingerprint, DigestsTheCompactContentWithoutTheKey) {
    orders::RecordPaymentInput input{24050, "cash", std::nullopt, "any key"};
    // The digest covers the array [amount, method, reference], with an absent reference written as
    // null. Changing only the key leaves the digest the same.
    EXPECT_EQ(orders::fingerprint_payment_submission(input), sha256_hex("[24050,\"cash\",null]"));
    input.idempotency_key = "another key";
    EXPECT_EQ(orders::fingerprint_payment_submission(input), sha256_hex("[24050,\"cash\",null]"));

    // An empty reference serialises as "" rather than null, so it has a different fingerprint from
    // an absent one.
    input.reference = "";
    EXPECT_EQ(orders::fingerprint_payment_submission(input), sha256_hex("[24050,\"cash\",\"\"]"));
    input.reference = "a\"b\\c\x01\n\xE2\x82\xB9";
    EXPECT_EQ(orders::fingerprint_payment_submission(input),
              sha256_hex("[24050,\"cash\",\"a\\\"b\\\\c\\u0001\\n\xE2\x82\xB9\"]"));
}

TEST(PaymentValidation, KeyFirstThenAmountAndMethod) {
    // Both keys are 100 long, but the second has a space at each end. It is still accepted, so
    // spaces count toward the length but do not make the key blank.
    const std::string key100(100, 'k');
    const std::string spaced100 = " " + std::string(98, 'k') + " ";
    struct Case {
        std::string key;
        std::int64_t amount;
        std::string method;
        const char* message;  // nullptr: accepted
    } cases[] = {
        {"   ", 100, "cash", kKeyText},
        {"\xE2\x80\x83", 100, "cash", kKeyText},  // an em space only
        {key100, 100, "cash", nullptr},
        {spaced100, 100, "cash", nullptr},
        {key100 + "k", 100, "cash", kKeyText},
        {" " + key100, 100, "cash", kKeyText},
        {"k", 100, "credit", kAmountText},
        {"k", 100, "Cash", kAmountText},
        {"k", 0, "cash", kAmountText},
        {"k", -5, "upi", kAmountText},
        {"", 0, "credit", kKeyText},
        {"k", 1, "bank_transfer", nullptr},
    };
    for (const auto& c : cases) {
        auto checked = orders::validate_payment_input({c.amount, c.method, std::nullopt, c.key});
        EXPECT_EQ(failure_text(checked), c.message ? c.message : "<ok>")
            << "key of " << c.key.size() << " bytes, " << c.amount << " " << c.method;
    }
}

// Each kind of payment holds its reference to one bound, counted in characters as sent.
TEST(PaymentValidation, EveryPaymentKindBoundsItsReference) {
    constexpr const char* kTooLong = "Payment reference must be 100 characters or fewer.";
    // Each rupee sign is three bytes, so 100 of them are 300 bytes but 100 characters, and they
    // pass. One more character is refused, which shows the bound is counted in characters.
    std::string rupees;
    for (int i = 0; i < 100; ++i) rupees += "\xE2\x82\xB9";
    // Spaces are not trimmed: 101 of them are too long. A ten-million-character reference is
    // refused with the same text.
    const std::pair<std::optional<std::string>, const char*> cases[] = {
        {std::nullopt, nullptr},
        {"", nullptr},
        {rupees, nullptr},
        {std::string(100, 'u'), nullptr},
        {rupees + "1", kTooLong},
        {std::string(101, ' '), kTooLong},
        {std::string(10'000'000, 'u'), kTooLong},
    };
    for (const auto& [reference, message] : cases) {
        SCOPED_TRACE(reference ? reference->size() : 0);
        const char* expected = message ? message : "<ok>";
        // The same reference gets the same verdict from the single and the split validators.
        EXPECT_EQ(failure_text(orders::validate_payment_input({100, "upi", reference, "k"})),
                  expected);
        EXPECT_EQ(failure_text(validate_split_payment_input({100, 100, reference, "k"})), expected);
    }
}

using RecordPayment = PaymentsDatabase;

TEST_F(RecordPayment, AnOverLongReferenceWritesNothing) {
    // Validation fails before any write, so the payments count stays the same.
    const auto before = count("SELECT COUNT(*) FROM payments");
    EXPECT_EQ(failure_text(pay(single(100, "k", "upi", std::string(101, 'u')))),
              "Payment reference must be 100 characters or fewer.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM payments"), before);
}

TEST_F(RecordPayment, SignInComesBeforeTheInput) {
    // Amount 0 and an empty key are both invalid, yet the sign-in message wins, so the session is
    // checked before the input.
    clear_counter_session(session_);
    EXPECT_EQ(failure_text(pay(single(0, ""))), "Log in before using the local counter.");
}

TEST_F(RecordPayment, RecordsOneSettlementRowARequestAndAnAudit) {
    const auto audits_before = count("SELECT COUNT(*) FROM counter_audit");
    // 24050 paid on 50000 leaves 25950 and marks the order partially_paid. The payments row stores
    // the amount as 240.5 alongside the staff id, the fixed clock time and the device "counter".
    auto paid = pay(single(24050, "pay-1", "upi", "UTR 77"));
    ASSERT_TRUE(paid) << failure_text(paid);
    EXPECT_EQ(paid->payment_status, "partially_paid");
    EXPECT_EQ(paid->paid_minor, 24050);
    EXPECT_EQ(paid->balance_minor, 25950);
    ASSERT_EQ(paid->payments.size(), 1u);
    const auto& payment = paid->payments[0];
    EXPECT_EQ(payment.method, "upi");
    EXPECT_EQ(payment.amount_minor, 24050);
    EXPECT_EQ(payment.reference, "UTR 77");
    EXPECT_EQ(payment.kind, "settlement");
    EXPECT_FALSE(payment.voided);
    EXPECT_EQ(payment.at, "2026-01-05T09:00:00+00:00");
    EXPECT_EQ(text("SELECT amount||'|'||recorded_by||'|'||created_at||'|'||updated_at||'|'||"
                   "origin_device_id AS v FROM payments"),
              "240.5|staff-1|2026-01-05T09:00:00+00:00|2026-01-05T09:00:00+00:00|counter");
    EXPECT_EQ(text("SELECT request_id||'|'||order_id||'|'||payment_id||'|'||created_at AS v FROM "
                   "counter_payment_requests"),
              "pay-1|" + order_ + "|" + payment.id + "|2026-01-05T09:00:00+00:00");
    // The audit row carries empty details "{}", and exactly one audit row is added.
    EXPECT_EQ(text("SELECT actor_id||'|'||entity_type||'|'||entity_id||'|'||details_json||'|'||"
                   "created_at AS v FROM counter_audit WHERE action='payment_recorded'"),
              "staff-1|order|" + order_ + "|{}|2026-01-05T09:00:00+00:00");
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_audit"), audits_before + 1);
}

TEST_F(RecordPayment, AnAbsentAndAnEmptyReferenceAreDifferentContent) {
    // An absent reference is stored as NULL and an empty one as ''. Resubmitting "k-null" with ""
    // changes the fingerprint, so the key counts as used for different content.
    ASSERT_TRUE(pay(single(100, "k-null")));
    ASSERT_TRUE(pay(single(100, "k-empty", "cash", "")));
    EXPECT_EQ(text("SELECT group_concat(coalesce(reference_number,'<null>'),',') AS v FROM "
                   "(SELECT reference_number FROM payments ORDER BY amount, reference_number)"),
              "<null>,");
    EXPECT_EQ(failure_text(pay(single(100, "k-null", "cash", ""))), kKeyUsed);
}

TEST_F(RecordPayment, ARepeatWritesNothingAndAnswersTheCurrentOrder) {
    ASSERT_TRUE(pay(single(20000)));
    const auto after_first = payment_rows();
    // The same key with the same content returns the order as it stands, still with one payment,
    // and adds no rows.
    auto repeat = pay(single(20000));
    ASSERT_TRUE(repeat) << failure_text(repeat);
    EXPECT_EQ(repeat->payments.size(), 1u);
    EXPECT_EQ(payment_rows(), after_first);

    // The key belongs to that payment for good: after a void, a cancel or the trash it still
    // answers the order as it is and records nothing.
    sign_in_admin();
    auto voided = void_it(repeat->payments[0].id, "mistake");
    ASSERT_TRUE(voided) << failure_text(voided);
    sign_in_staff();
    const auto after_void = payment_rows();
    // The changes build on each other. Even once the order is cancelled, the repeat is answered
    // with the voided payment, so a replay is recognised before the cancelled-order refusal.
    for (const char* change : {"", "UPDATE orders SET status='cancelled'",
                               "UPDATE orders SET trashed_at='2026-01-05T10:00:00+00:00'"}) {
        if (*change) exec(change);
        auto again = pay(single(20000));
        ASSERT_TRUE(again) << change << ": " << failure_text(again);
        ASSERT_EQ(again->payments.size(), 1u);
        EXPECT_TRUE(again->payments[0].voided);
        EXPECT_EQ(payment_rows(), after_void) << change;
    }
}

TEST_F(RecordPayment, AKeyServesOneContentOnOneOrder) {
    ASSERT_TRUE(pay(single(20000, "pay-1", "cash", "r")));
    const auto rows = payment_rows();
    // Each input changes one thing: amount, method, reference case, reference removed, or target
    // order. Every one is refused as a reused key and nothing is written.
    for (const auto& [input, order] :
         std::vector<std::pair<orders::RecordPaymentInput, std::string>>{
             {single(20001, "pay-1", "cash", "r"), ""},
             {single(20000, "pay-1", "upi", "r"), ""},
             {single(20000, "pay-1", "cash", "R"), ""},
             {single(20000, "pay-1", "cash"), ""},
             {single(20000, "pay-1", "cash", "r"), other_order_},
         }) {
        EXPECT_EQ(failure_text(pay(input, order)), kKeyUsed) << input.amount_minor;
    }
    EXPECT_EQ(payment_rows(), rows);
    // Keys are compared as received: surrounding spaces make another key.
    EXPECT_TRUE(pay(single(100, " pay-1 ")));
}

TEST_F(RecordPayment, SingleAndSplitKeysDoNotMix) {
    // One key space is shared between single and split requests. Three payment rows result: two
    // from the split and one single.
    ASSERT_TRUE(pay_split(split(100, 100, "shared")));
    EXPECT_EQ(failure_text(pay(single(100, "shared"))), kKeyUsed);
    ASSERT_TRUE(pay(single(100, "single")));
    EXPECT_EQ(failure_text(pay_split(split(100, 100, "single"))), kKeyUsed);
    EXPECT_EQ(count("SELECT COUNT(*) FROM payments"), 3);
}

TEST_F(RecordPayment, TheBalanceDecidesAndTheStatusFollows) {
    // After 20000 paid, 30000 remains, so 30001 is refused. Then 10000 leaves the order
    // partially_paid, and 20000 more reaches 50000, so "paid" is returned and stored on the order.
    // After that even 1 exceeds the zero balance.
    ASSERT_TRUE(pay(single(20000, "first")));
    EXPECT_EQ(failure_text(pay(single(30001, "too-much"))), kAboveBalance);
    auto part = pay(single(10000, "part"));
    ASSERT_TRUE(part) << failure_text(part);
    EXPECT_EQ(part->payment_status, "partially_paid");
    auto rest = pay(single(20000, "rest"));
    ASSERT_TRUE(rest) << failure_text(rest);
    EXPECT_EQ(rest->payment_status, "paid");
    EXPECT_EQ(status_of(order_), "paid");
    EXPECT_EQ(failure_text(pay(single(1, "after"))), kAboveBalance);
}

TEST_F(RecordPayment, ExactlyTheBalanceIsAcceptedAndVoidedPaymentsDoNotCount) {
    // Paying exactly the balance is accepted. Voiding the 200.0 row directly in SQL returns 20000
    // to the balance, so another 20000 fits.
    ASSERT_TRUE(pay(single(20000, "first")));
    auto full = pay(single(30000, "full"));
    ASSERT_TRUE(full) << failure_text(full);
    EXPECT_EQ(full->payment_status, "paid");
    exec("UPDATE payments SET voided_at='v' WHERE amount=200.0");
    EXPECT_TRUE(pay(single(20000, "again")));
}

TEST_F(RecordPayment, AnOverpaidOrderRefusesEveryAmount) {
    // Lowering the total to 400.0 after 50000 paid leaves a balance of -10000, so no positive
    // amount can fit.
    ASSERT_TRUE(pay(single(50000)));
    exec("UPDATE orders SET total_amount=400.0");
    EXPECT_EQ(failure_text(pay(single(1, "more"))), kAboveBalance);
}

TEST_F(RecordPayment, CancelledRefusesWhileCollectedAndTrashedAccept) {
    // A cancelled order refuses payments. A collected order in the trash still takes a single
    // payment. An unknown order id is refused and writes nothing.
    exec("UPDATE orders SET status='cancelled' WHERE id='" + other_order_ + "'");
    EXPECT_EQ(failure_text(pay(single(100, "c"), other_order_)),
              "Payments cannot be added to a cancelled order.");
    exec("UPDATE orders SET status='collected', trashed_at='2026-01-05T08:00:00+00:00' WHERE id='" +
         order_ + "'");
    EXPECT_TRUE(pay(single(100, "t")));
    const auto rows = payment_rows();
    EXPECT_EQ(failure_text(pay(single(100, "unknown"), "no-such-order")), "Order not found.");
    EXPECT_EQ(payment_rows(), rows);
}

TEST_F(RecordPayment, WhileARestoreIsStagedOnlyRepeatsAreAnswered) {
    ASSERT_TRUE(pay(single(100, "done")));
    ASSERT_TRUE(pay_split(split(100, 100, "split-done")));
    // With a restore staged, an exact repeat is still answered, and the same key with new content
    // is still refused as used. A new key meets the gate. So does a key held by a split request,
    // which the single command does not answer as its own repeat.
    state_.restore_staged->store(true);
    EXPECT_TRUE(pay(single(100, "done")));
    EXPECT_EQ(failure_text(pay(single(200, "done"))), kKeyUsed);
    const std::string gate = "A restore is staged. Close and reopen the app before writing.";
    EXPECT_EQ(failure_text(pay(single(100, "new"))), gate);
    EXPECT_EQ(failure_text(pay(single(100, "split-done"))), gate);
}

}  // namespace
}  // namespace tavoline::testing
