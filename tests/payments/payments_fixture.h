/*
 * Adds to IntakeDatabase two saved orders, each one shirt for dry cleaning saved with its own
 * idempotency key. After saving, every order's total is set to 500.0. Helpers build single and
 * split payment inputs with fixed default keys and send them through the fixture's state and
 * session. They target order_ unless another order id is passed. Other helpers report row counts
 * and an order's payment status as text, so tests can prove a command wrote nothing.
 */
#pragma once
// A saved order of ₹500.00 (one shirt saved through the real save, its total then set), the staff
// member signed in, and helpers that send the three payment commands as the interface would.

#include <string>

#include "../intake/intake_fixture.h"
#include "payments/record_payment.h"
#include "payments/split_payment.h"
#include "payments/void_payment.h"

namespace tavoline::testing {

class PaymentsDatabase : public IntakeDatabase {
  protected:
    void SetUp() override {
        IntakeDatabase::SetUp();
        order_ = save_order("order-key-1");
        other_order_ = save_order("order-key-2");
        // No WHERE clause, so both orders start at 500.0, an outstanding balance of 50000 in minor
        // units.
        exec("UPDATE orders SET total_amount=500.0");
    }
    std::string save_order(const std::string& key) {
        // On a failed save the test is marked failed and the id comes back empty, so later calls
        // fail on the order lookup.
        auto saved = save(save_input(draft({line(kShirt, kDryClean, 1)}), key));
        EXPECT_TRUE(saved) << failure_text(saved);
        return saved ? saved->order_id : "";
    }

    // Fields follow RecordPaymentInput's order: amount, method, reference, key. Because the key
    // defaults to "pay-1", two calls without a key are treated as a repeat of one submission.
    static orders::RecordPaymentInput single(std::int64_t amount, std::string key = "pay-1",
                                             std::string method = "cash",
                                             std::optional<std::string> reference = {}) {
        return {amount, std::move(method), std::move(reference), std::move(key)};
    }
    // Fields are cash, UPI, reference and key; the key defaults to "split-1".
    static orders::RecordSplitPaymentInput split(std::int64_t cash, std::int64_t upi,
                                                 std::string key = "split-1",
                                                 std::optional<std::string> reference = {}) {
        return {cash, upi, std::move(reference), std::move(key)};
    }

    Result<orders::OrderDetail> pay(const orders::RecordPaymentInput& input,
                                    std::string order = "") {
        // An empty order argument means the fixture's first order.
        return counter_record_payment(state_, session_, order.empty() ? order_ : order, input);
    }
    Result<orders::OrderDetail> pay_split(const orders::RecordSplitPaymentInput& input,
                                          std::string order = "") {
        return counter_record_split_payment(state_, session_, order.empty() ? order_ : order,
                                            input);
    }
    Result<orders::OrderDetail> void_it(const std::string& payment_id, const std::string& reason,
                                        std::string order = "") {
        return counter_void_payment(state_, session_, order.empty() ? order_ : order, payment_id,
                                    reason);
    }

    // Every row count a payment command could change, as one text.
    std::string payment_rows() {
        std::string counts;
        for (const char* table : {"payments", "counter_payment_requests",
                                  "counter_split_payment_requests", "counter_audit"}) {
            counts += std::string(table) + "=" +
                      std::to_string(count(std::string("SELECT COUNT(*) FROM ") + table)) + " ";
        }
        // Voided rows are counted separately because a void only updates voided_at and changes no
        // table's row count.
        counts +=
            "voided=" +
            std::to_string(count("SELECT COUNT(*) FROM payments WHERE voided_at IS NOT NULL"));
        return counts;
    }
    std::string status_of(const std::string& order) {
        // Reads orders.payment_status through text(), which takes the column aliased as v.
        return text("SELECT payment_status AS v FROM orders WHERE id='" + order + "'");
    }

    std::string order_;
    std::string other_order_;
};

}  // namespace tavoline::testing
