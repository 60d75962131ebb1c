/*
 * Tests voiding a payment through the PaymentsDatabase fixture, where each test starts from an
 * order paid with one 50000 payment and an administrator signed in. The tests check that the role
 * check comes before the reason check, that reasons are trimmed and counted in characters, and
 * which columns and audit JSON a void writes. They also check that a second void, an unknown order
 * or payment, or a switched-off administrator is refused and leaves the payment rows as they were.
 * The last test voids one part of a split payment and shows the other part still counts toward the
 * order.
 */
#include <gtest/gtest.h>

#include "payments_fixture.h"

namespace tavoline::testing {
namespace {

// The one refusal for every reason that is shorter or longer than allowed once it is trimmed.
constexpr const char* kReasonText = "Give a reason of 3 to 200 characters.";

class VoidPayment : public PaymentsDatabase {
  protected:
    // The payment is made first and the administrator is signed in after it, so every test starts
    // in the admin session that void_it needs. Tests that want staff sign in again themselves.
    void SetUp() override {
        PaymentsDatabase::SetUp();
        auto paid = pay(single(50000));
        ASSERT_TRUE(paid) << failure_text(paid);
        // pay(single(...)) makes exactly one payment, so index 0 is its id.
        payment_ = paid->payments[0].id;
        sign_in_admin();
    }
    std::string payment_;
};

// An empty reason would fail the reason check, so getting the administrator message here shows the
// role is checked first.
TEST_F(VoidPayment, StaffAreRefusedBeforeTheReasonIsRead) {
    sign_in_staff();
    EXPECT_EQ(failure_text(void_it(payment_, "")),
              "Administrator access is required to void a payment.");
}

TEST_F(VoidPayment, ReasonsAreTrimmedAndCountedInCharacters) {
    std::string two_hundred, two_hundred_one;
    // Each letter is three UTF-8 bytes, so 200 letters are 600 bytes. Accepting them shows the
    // limit counts characters, not bytes.
    for (int i = 0; i < 200; ++i) two_hundred += "\xE0\xA4\x95";  // a Devanagari letter
    two_hundred_one = two_hundred + "\xE0\xA4\x95";
    struct Case {
        std::string reason;
        const char* message;
    } cases[] = {
        {"  ab  ", kReasonText}, {"", kReasonText}, {two_hundred_one, kReasonText},
        {two_hundred, nullptr},  {"abc", nullptr},
    };
    exec("UPDATE orders SET total_amount=1000.0");
    int n = 0;
    for (const auto& c : cases) {
        // Each case pays as staff under its own key and then switches to admin to void that
        // payment.
        sign_in_staff();
        const std::string key = "case-" + std::to_string(n++);
        ASSERT_TRUE(pay(single(100, key)));
        sign_in_admin();
        // The new payment's id is found through the request key it was paid under.
        const std::string id = text(
            "SELECT payment_id AS v FROM counter_payment_requests WHERE request_id='" + key + "'");
        // Every case is padded with two leading spaces and one trailing space. So "  ab  " trims
        // to "ab", which has 2 characters and is refused, and the empty case stays empty.
        auto voided = void_it(id, "  " + c.reason + " ");
        // "<ok>" is the value compared on success. On failure the reason's byte length is printed
        // to tell the cases apart.
        EXPECT_EQ(failure_text(voided), c.message ? c.message : "<ok>") << c.reason.size();
        if (!c.message) {
            // The stored reason is the trimmed text without the padding.
            EXPECT_EQ(text("SELECT void_reason AS v FROM payments WHERE id='" + id + "'"),
                      c.reason);
        }
    }
}

// The amount column keeps 500.0 after the void. The audit turns it into 50000 minor units and
// records the trimmed reason. voided_at and updated_at both take the fixture's fixed clock time.
TEST_F(VoidPayment, MarksTheRowRefreshesTheStatusAndAudits) {
    auto voided = void_it(payment_, "  customer changed mind ");
    ASSERT_TRUE(voided) << failure_text(voided);
    EXPECT_EQ(voided->payment_status, "unpaid");
    ASSERT_EQ(voided->payments.size(), 1u);
    EXPECT_TRUE(voided->payments[0].voided);
    EXPECT_EQ(text("SELECT voided_at||'|'||voided_by||'|'||void_reason||'|'||updated_at||'|'||"
                   "amount AS v FROM payments"),
              "2026-01-05T09:00:00+00:00|admin-1|customer changed mind|2026-01-05T09:00:00+00:00|"
              "500.0");
    EXPECT_EQ(text("SELECT details_json AS v FROM counter_audit WHERE action='payment_voided'"),
              "{\"amountMinor\":50000,\"method\":\"cash\",\"paymentId\":\"" + payment_ +
                  "\",\"reason\":\"customer changed mind\"}");

    // Snapshot taken so the refused second void can be shown to change no row.
    const auto rows = payment_rows();
    EXPECT_EQ(failure_text(void_it(payment_, "again")), "This payment is already voided.");
    EXPECT_EQ(payment_rows(), rows);
}

// The amount and method are edited in the row first, so the audit must read them from the payment
// row: 125.50 rupees gives 12550 paise.
TEST_F(VoidPayment, TheAuditCarriesThePaiseOfTheRupeeColumn) {
    exec("UPDATE payments SET amount=125.50, method='card'");
    ASSERT_TRUE(void_it(payment_, "wrong card"));
    EXPECT_EQ(text("SELECT details_json AS v FROM counter_audit WHERE action='payment_voided'"),
              "{\"amountMinor\":12550,\"method\":\"card\",\"paymentId\":\"" + payment_ +
                  "\",\"reason\":\"wrong card\"}");
}

// A payment that belongs to another order and a payment that does not exist both get the same
// not-found message.
TEST_F(VoidPayment, OrderAndPaymentChecks) {
    EXPECT_EQ(failure_text(void_it(payment_, "reason", other_order_)),
              "Payment not found on this order.");
    EXPECT_EQ(failure_text(void_it("no-such-payment", "reason")),
              "Payment not found on this order.");
    EXPECT_EQ(failure_text(void_it(payment_, "reason", "no-such-order")), "Order not found.");
    exec("UPDATE orders SET status='collected', trashed_at='t' WHERE id='" + order_ + "'");
    exec("UPDATE orders SET status='cancelled' WHERE id='" + other_order_ + "'");
    // other_order_ does not hold this payment, yet the cancelled message wins. So the cancelled
    // check runs before the payment-order match.
    EXPECT_EQ(failure_text(void_it(payment_, "reason", other_order_)),
              "A cancelled order's payments are already voided.");
    EXPECT_TRUE(void_it(payment_, "reason"));
}

TEST_F(VoidPayment, AnAdministratorSwitchedOffIsRefused) {
    // No message is checked for this case. The test checks only that the void fails, writes
    // nothing, and leaves the order paid.
    exec("UPDATE counter_accounts SET active=0 WHERE id='admin-1'");
    const auto rows = payment_rows();
    auto voided = void_it(payment_, "reason");
    EXPECT_FALSE(voided);
    EXPECT_EQ(payment_rows(), rows);
    EXPECT_EQ(status_of(order_), "paid");
}

TEST_F(VoidPayment, AdvancesCanBeVoidedToo) {
    exec("UPDATE payments SET kind='advance'");
    auto voided = void_it(payment_, "reason");
    ASSERT_TRUE(voided) << failure_text(voided);
    // Voiding the only payment, even one of kind advance, leaves nothing counted as paid.
    EXPECT_EQ(voided->paid_minor, 0);
}

using VoidSplitPart = PaymentsDatabase;

TEST_F(VoidSplitPart, TheOtherPartKeepsCounting) {
    // 30000 cash plus 20000 by another method. The cash part is found by its method below.
    auto paid = pay_split(split(30000, 20000));
    ASSERT_TRUE(paid) << failure_text(paid);
    std::string cash_id;
    for (const auto& payment : paid->payments) {
        if (payment.method == "cash") cash_id = payment.id;
    }
    sign_in_admin();
    auto voided = void_it(cash_id, "cash was short");
    ASSERT_TRUE(voided) << failure_text(voided);
    // 50000 minus the voided 30000 leaves 20000, so the order is partially paid.
    EXPECT_EQ(voided->paid_minor, 20000);
    EXPECT_EQ(voided->payment_status, "partially_paid");
    const auto rows = payment_rows();
    // Sending the same split again adds no payment rows and reports the current 20000 paid, not a
    // new 50000.
    auto repeat = pay_split(split(30000, 20000));
    ASSERT_TRUE(repeat) << failure_text(repeat);
    EXPECT_EQ(repeat->paid_minor, 20000);
    EXPECT_EQ(payment_rows(), rows);
}

}  // namespace
}  // namespace tavoline::testing
