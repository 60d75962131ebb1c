/*
 * Voids one payment of an order for an administrator, who gives a trimmed reason of 3 to 200
 * characters. In one write, the payment row is marked with the time, the voider and the reason,
 * the order's payment status is refreshed, an audit entry is written, and all of it commits
 * together. The administrator check runs once before the write and again inside it.
 */
#include "payments/void_payment.h"

#include "orders/payment_rows.h"
#include "payments/payment_order.h"
#include "session/audit_writer.h"
#include "session/handler_helpers.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "support/money.h"
#include "support/unicode_text.h"
#include "wire/row_fields.h"
#include "wire/text_pieces.h"

namespace tavoline {
namespace {

// The action named to both require_admin and require_active_admin, so the two checks describe the
// refusal alike.
constexpr const char* kVoidAction = "void a payment";

// Holds only what a void needs of a payment row; the amount stays in stored rupees until the audit
// converts it.
struct VoidablePayment {
    double amount = 0;
    std::string method;
    bool voided = false;
};

Result<std::optional<VoidablePayment>> read_payment(storage::Connection& transaction,
                                                    const std::string& order_id,
                                                    const std::string& payment_id) {
    // Matching on the order id as well keeps a payment of another order from being voided through
    // this one.
    auto row = transaction.query_first(
        "SELECT amount,method,voided_at FROM payments WHERE id=? AND order_id=?",
        {payment_id, order_id});
    if (!row) return fail(db_error_text(row.message()));
    if (!*row) return std::optional<VoidablePayment>();
    VoidablePayment payment;
    std::optional<std::string> voided_at;
    auto read = wire::RowFields(**row)
                    .number("amount", payment.amount)
                    .text("method", payment.method)
                    .optional_text("voided_at", voided_at)
                    .status();
    if (!read) return std::move(read).failure();
    payment.voided = voided_at.has_value();
    return std::optional<VoidablePayment>(std::move(payment));
}

}  // namespace

Result<orders::OrderDetail> void_payment(const DatabaseState& state, CounterSession& session,
                                         SystemTime now, const std::string& order_id,
                                         const std::string& payment_id,
                                         const std::string& reason_text) {
    // Staff are told they need an administrator before anything about their reason.
    if (auto admin = require_admin(state, session, kVoidAction); !admin) {
        return std::move(admin).failure();
    }
    const std::string reason = trim_white_space(reason_text);
    // The length is the count of pieces collect_text_chars returns after trimming, so surrounding
    // white space never counts toward the 3.
    const std::size_t reason_chars = wire::collect_text_chars(reason).size();
    if (reason_chars < 3 || reason_chars > 200) {
        return fail("Give a reason of 3 to 200 characters.");
    }

    auto transaction = begin_counter_write(state);
    if (!transaction) return std::move(transaction).failure();
    storage::Connection& connection = transaction->connection();
    // Asked again inside the write: an administrator switched off since signing in cannot void.
    auto admin = require_active_admin(*transaction, session, kVoidAction);
    if (!admin) return std::move(admin).failure();

    auto order = read_payable_order(connection, order_id);
    if (!order) return std::move(order).failure();
    if (!*order) return fail(std::string(orders::kOrderNotFoundText));
    // The cancellation voided every payment that still counted.
    if ((*order)->status == "cancelled")
        return fail("A cancelled order's payments are already voided.");
    // The payment is looked up only after the order checks, so an unknown or cancelled order is
    // reported before any payment lookup.
    auto payment = read_payment(connection, order_id, payment_id);
    if (!payment) return std::move(payment).failure();
    if (!*payment) return fail("Payment not found on this order.");
    // A second void of the same payment is refused, so the first void's time, voider and reason
    // are never overwritten.
    if ((*payment)->voided) return fail("This payment is already voided.");

    const std::string void_time = rfc3339_utc(now);
    // voided_at and updated_at get the same time. The row is matched by id alone because
    // read_payment has already tied it to this order.
    auto marked = run_statement(
        connection,
        "UPDATE payments SET voided_at=?,voided_by=?,void_reason=?,updated_at=? WHERE id=?",
        {void_time, admin->account_id, reason, void_time, payment_id});
    if (!marked) return std::move(marked).failure();
    // The status is recomputed from the payments still live after this void; force_unpaid is false
    // because the order is not cancelled here.
    if (auto status = orders::refresh_payment_status(connection, order_id, void_time, false);
        !status) {
        return std::move(status).failure();
    }
    // The audit records the amount in paise and the reason exactly as stored, trimmed.
    wire::Json details = {{"amountMinor", paise_from_rupees((*payment)->amount)},
                          {"method", (*payment)->method},
                          {"paymentId", payment_id},
                          {"reason", reason}};
    auto audited = write_counter_audit(*transaction, admin->account_id, "payment_voided", "order",
                                       order_id, details, void_time);
    if (!audited) return std::move(audited).failure();
    // Commits the void, the status and the audit together, and answers with the order's detail.
    return orders::commit_with_detail(*transaction, order_id);
}

Result<orders::OrderDetail> counter_void_payment(const DatabaseState& state,
                                                 CounterSession& session, std::string order_id,
                                                 std::string payment_id, std::string reason) {
    return void_payment(state, session, clock_now(), order_id, payment_id, reason);
}

}  // namespace tavoline
