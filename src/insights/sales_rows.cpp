/*
 * Turns the storage rows of the sales reports into report records. Each decoder chains named
 * column reads through wire::RowFields and checks the chain's status once, returning that failure
 * instead of a half-filled record. The waiting-order decoder works in two steps: it reads the raw
 * columns into a WaitingOrderRow and parses its two stored times, then hands them with the
 * caller's moment to waiting_order_from_row. That function computes days waited, outstanding
 * balance and the overdue flag, clamping where a subtraction would overflow rather than failing.
 */
#include "insights/sales_rows.h"

#include <limits>

#include "support/money.h"
#include "support/rfc3339_time.h"
#include "wire/row_fields.h"

namespace tavoline::records {

WaitingOrder waiting_order_from_row(WaitingOrderRow row, std::int64_t now,
                                    std::optional<std::int64_t> since_seconds,
                                    std::optional<std::int64_t> promised_seconds, bool ready_list) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // With no parsed start the order counts as starting now, so the wait is zero and it shows no
    // whole days.
    std::int64_t since = since_seconds.value_or(now);
    // Needs both the stored promise text and its parsed seconds, and must be strictly before now;
    // a promise equal to now has not passed.
    bool promise_passed = row.expected_ready_at && promised_seconds && *promised_seconds < now;

    WaitingOrder order;
    // The row was taken by value, so its strings are moved out rather than copied.
    order.id = std::move(row.id);
    order.order_number = std::move(row.order_number);
    order.customer_name = std::move(row.customer_name);
    order.customer_phone = std::move(row.customer_phone);
    order.status = std::move(row.status);
    order.piece_count = row.pc;
    order.promised_at = std::move(row.expected_ready_at);
    order.since_at = std::move(row.since_at);
    // Differences of far-apart values would overflow; their sign still decides the outcome.
    auto waited = checked_sub(now, since);
    // On overflow only the sign matters: a start far in the past saturates to kMax / 86400 days,
    // and anything else gives zero. For example now 172800 and since 0 give 2 days.
    std::int64_t days = waited ? *waited / 86400 : (now > since ? kMax / 86400 : 0);
    // Part days and future starts clamp to zero: 86399 seconds gives 0, and a negative gap gives
    // 0.
    order.days_waiting = days < 1 ? 0 : days;
    auto owed = checked_sub(row.t, row.paid);
    // The same saturation applies to money. For example t 50000 and paid 20000 owe 30000, while t
    // 20000 and paid 50000 give a negative value that the next line turns into 0.
    std::int64_t balance = owed ? *owed : (row.t > row.paid ? kMax : 0);
    order.balance_minor = balance < 1 ? 0 : balance;
    // The ready list never flags an order as overdue, whatever its promise time.
    order.overdue = promise_passed && !ready_list;
    return order;
}

Result<PaymentGroupRow> decode_payment_group_row(const storage::Row& row) {
    PaymentGroupRow group;
    auto read = wire::RowFields(row)
                    .text("method", group.method)
                    .text("staff", group.staff)
                    .integer("n", group.n)
                    .integer("amount", group.amount)
                    .status();
    // Any failed column discards the partly read group and passes the read error on.
    if (!read) return std::move(read).failure();
    return group;
}

Result<std::pair<std::string, std::string>> decode_staff_name_row(const storage::Row& row) {
    std::pair<std::string, std::string> name;
    auto read = wire::RowFields(row).text("id", name.first).text("full_name", name.second).status();
    if (!read) return std::move(read).failure();
    return name;
}

Result<ServiceSales> decode_service_sales_row(const storage::Row& row) {
    ServiceSales service;
    auto read = wire::RowFields(row)
                    .text("service", service.service)
                    .integer("pieces", service.pieces)
                    .integer("amount", service.amount_minor)
                    .status();
    if (!read) return std::move(read).failure();
    return service;
}

Result<std::pair<std::string, std::string>> decode_audit_time_row(const storage::Row& row) {
    std::pair<std::string, std::string> time;
    auto read = wire::RowFields(row).text("entity_id", time.first).text("at", time.second).status();
    if (!read) return std::move(read).failure();
    return time;
}

Result<SalesTransactionRecord> decode_sales_transaction_row(const storage::Row& row) {
    SalesTransactionRecord t;
    // reference, staff_name, voided_by_name and void_reason are read as optional text; each other
    // column is read in its fixed class.
    auto read = wire::RowFields(row)
                    .text("id", t.id)
                    .text("kind", t.kind)
                    .text("at", t.at)
                    .integer("amount", t.amount_minor)
                    .text("method", t.method)
                    .optional_text("reference", t.reference)
                    .text("order_id", t.order_id)
                    .text("order_number", t.order_number)
                    .text("customer_name", t.customer_name)
                    .text("customer_phone", t.customer_phone)
                    .text("order_status", t.order_status)
                    .text("staff_id", t.staff_id)
                    .optional_text("staff_name", t.staff_name)
                    .optional_text("voided_by_name", t.voided_by_name)
                    .optional_text("void_reason", t.void_reason)
                    .status();
    if (!read) return std::move(read).failure();
    return t;
}

Result<StaffOption> decode_staff_option_row(const storage::Row& row) {
    StaffOption option;
    auto read =
        wire::RowFields(row).text("id", option.id).text("full_name", option.full_name).status();
    if (!read) return std::move(read).failure();
    return option;
}

Result<WaitingOrder> decode_waiting_order_row(const storage::Row& row, std::int64_t now,
                                              bool ready_list) {
    WaitingOrderRow w;
    auto read = wire::RowFields(row)
                    .text("since_at", w.since_at)
                    .optional_text("expected_ready_at", w.expected_ready_at)
                    .text("id", w.id)
                    .text("order_number", w.order_number)
                    .text("customer_name", w.customer_name)
                    .text("customer_phone", w.customer_phone)
                    .text("status", w.status)
                    .integer("pc", w.pc)
                    .integer("t", w.t)
                    .integer("paid", w.paid)
                    .status();
    if (!read) return std::move(read).failure();
    // An unparseable start gives none here, which waiting_order_from_row treats as now.
    auto since = parse_stored_timestamp(w.since_at);
    // An absent promise is not parsed at all and stays none.
    auto promised =
        w.expected_ready_at ? parse_stored_timestamp(*w.expected_ready_at) : std::nullopt;
    // The times are parsed before this call because `w` is moved here and its strings would then
    // be empty.
    return waiting_order_from_row(std::move(w), now, since, promised, ready_list);
}

}  // namespace tavoline::records
