/*
 * Writes each report record as one JSON object through wire::JsonWriter, with its keys in a fixed
 * order. Three helpers write the groups of amounts that several records share, so a summary, a
 * series point, a daily row and the daily totals name those amounts with the same keys in the same
 * order. Nested records and vectors are handed to their own write_json overloads. Each object is
 * opened and closed in the same function, so an overload can be called anywhere a value is
 * expected, after `key`.
 */
#include "insights/report_records.h"

namespace tavoline::records {
namespace {

// The six amounts of a daily report row and of its totals, in their shared order.
void write_daily_amounts(wire::JsonWriter& out, const DailyReportTotals& t) {
    // The daily row and the daily totals both go through here. A row's keys are therefore the
    // totals' keys with billNumber in front.
    out.key("billedMinor").value(t.billed_minor);
    out.key("cashMinor").value(t.cash_minor);
    out.key("upiMinor").value(t.upi_minor);
    out.key("otherMinor").value(t.other_minor);
    out.key("refundedMinor").value(t.refunded_minor);
    out.key("netMinor").value(t.net_minor);
}

// The billed half of SalesTotals: the two counts first, then gross, discount and net billed. The
// summary and the series point both call it first.
void write_billed_amounts(wire::JsonWriter& out, const SalesTotals& t) {
    out.key("orders").value(t.orders);
    out.key("pieces").value(t.pieces);
    out.key("grossMinor").value(t.gross_minor);
    out.key("discountMinor").value(t.discount_minor);
    out.key("netBilledMinor").value(t.net_billed_minor);
}

// The collected half of SalesTotals: collected and refunded, then each split into its advance and
// balance parts. It is written after the billed half, and after averageOrderMinor in a summary.
void write_collected_amounts(wire::JsonWriter& out, const SalesTotals& t) {
    out.key("collectedMinor").value(t.collected_minor);
    out.key("refundedMinor").value(t.refunded_minor);
    out.key("advanceCollectedMinor").value(t.advance_collected_minor);
    out.key("balanceCollectedMinor").value(t.balance_collected_minor);
    out.key("advanceRefundedMinor").value(t.advance_refunded_minor);
    out.key("balanceRefundedMinor").value(t.balance_refunded_minor);
}

}  // namespace

// One object of a summary's byMethod list. payments is a count, not an amount.
void write_json(wire::JsonWriter& out, const MethodSales& e) {
    out.begin_object();
    out.key("method").value(e.method);
    out.key("collectedMinor").value(e.collected_minor);
    out.key("refundedMinor").value(e.refunded_minor);
    out.key("payments").value(e.payments);
    out.end_object();
}

void write_json(wire::JsonWriter& out, const StatusSales& e) {
    out.begin_object();
    out.key("status").value(e.status);
    out.key("orders").value(e.orders);
    out.key("netBilledMinor").value(e.net_billed_minor);
    out.end_object();
}

// The staff name is optional text and is passed to `value` as the optional it is.
void write_json(wire::JsonWriter& out, const StaffSales& e) {
    out.begin_object();
    out.key("staffId").value(e.staff_id);
    out.key("name").value(e.name);
    out.key("orders").value(e.orders);
    out.key("netBilledMinor").value(e.net_billed_minor);
    out.key("collectedMinor").value(e.collected_minor);
    out.key("refundedMinor").value(e.refunded_minor);
    out.end_object();
}

void write_json(wire::JsonWriter& out, const ServiceSales& e) {
    out.begin_object();
    out.key("service").value(e.service);
    out.key("pieces").value(e.pieces);
    out.key("amountMinor").value(e.amount_minor);
    out.end_object();
}

// The totals are split by averageOrderMinor, which falls between the two helper calls. The figures
// that only a summary has come next. The four breakdowns close the object, each a list written by
// the vector overload.
void write_json(wire::JsonWriter& out, const SalesSummary& s) {
    out.begin_object();
    write_billed_amounts(out, s.totals);
    out.key("averageOrderMinor").value(s.average_order_minor);
    write_collected_amounts(out, s.totals);
    out.key("netCollectedMinor").value(s.net_collected_minor);
    out.key("cancelledCount").value(s.cancelled_count);
    out.key("cancelledMinor").value(s.cancelled_minor);
    out.key("expensesMinor").value(s.expenses_minor);
    out.key("profitMinor").value(s.profit_minor);
    out.key("byMethod");
    write_json(out, s.by_method);
    out.key("byStatus");
    write_json(out, s.by_status);
    out.key("byStaff");
    write_json(out, s.by_staff);
    out.key("byService");
    write_json(out, s.by_service);
    out.end_object();
}

// A point carries the same two groups of amount keys as a summary, written back to back, after its
// bucket text.
void write_json(wire::JsonWriter& out, const SalesSeriesPoint& p) {
    out.begin_object();
    out.key("bucket").value(p.bucket);
    write_billed_amounts(out, p.totals);
    write_collected_amounts(out, p.totals);
    out.end_object();
}

// The series' bucket kind goes before the points, so each point's bucket is read against it.
void write_json(wire::JsonWriter& out, const SalesSeries& series) {
    out.begin_object();
    out.key("bucket").value(series.bucket);
    out.key("points");
    write_json(out, series.points);
    out.end_object();
}

// methods is written as an array of texts. staffId, staffName and cancelledAt are optionals, and
// the rest always hold a value.
void write_json(wire::JsonWriter& out, const SalesOrderRecord& o) {
    out.begin_object();
    out.key("id").value(o.id);
    out.key("orderNumber").value(o.order_number);
    out.key("receivedAt").value(o.received_at);
    out.key("customerName").value(o.customer_name);
    out.key("customerPhone").value(o.customer_phone);
    out.key("status").value(o.status);
    out.key("pieceCount").value(o.piece_count);
    out.key("grossMinor").value(o.gross_minor);
    out.key("discountMinor").value(o.discount_minor);
    out.key("totalMinor").value(o.total_minor);
    out.key("paidMinor").value(o.paid_minor);
    out.key("balanceMinor").value(o.balance_minor);
    out.key("methods");
    write_json(out, o.methods);
    out.key("staffId").value(o.staff_id);
    out.key("staffName").value(o.staff_name);
    out.key("cancelledAt").value(o.cancelled_at);
    out.end_object();
}

// A payment-side row carries its order's number, customer and status, so a row can be shown
// without a second lookup. The void fields stay optional.
void write_json(wire::JsonWriter& out, const SalesTransactionRecord& t) {
    out.begin_object();
    out.key("id").value(t.id);
    out.key("kind").value(t.kind);
    out.key("at").value(t.at);
    out.key("amountMinor").value(t.amount_minor);
    out.key("method").value(t.method);
    out.key("reference").value(t.reference);
    out.key("orderId").value(t.order_id);
    out.key("orderNumber").value(t.order_number);
    out.key("customerName").value(t.customer_name);
    out.key("customerPhone").value(t.customer_phone);
    out.key("orderStatus").value(t.order_status);
    out.key("staffId").value(t.staff_id);
    out.key("staffName").value(t.staff_name);
    out.key("voidedByName").value(t.voided_by_name);
    out.key("voidReason").value(t.void_reason);
    out.end_object();
}

// A staff choice for the filter: its id and full name only.
void write_json(wire::JsonWriter& out, const StaffOption& option) {
    out.begin_object();
    out.key("id").value(option.id);
    out.key("fullName").value(option.full_name);
    out.end_object();
}

// The totals object holds nothing but the six daily amounts.
void write_json(wire::JsonWriter& out, const DailyReportTotals& totals) {
    out.begin_object();
    write_daily_amounts(out, totals);
    out.end_object();
}

void write_json(wire::JsonWriter& out, const DailyReportRow& row) {
    out.begin_object();
    out.key("billNumber").value(row.bill_number);
    write_daily_amounts(out, row.amounts);
    out.end_object();
}

// rows is written before totals, and each row carries its own six amounts.
void write_json(wire::JsonWriter& out, const DailyReport& report) {
    out.begin_object();
    out.key("shopDate").value(report.shop_date);
    out.key("rows");
    write_json(out, report.rows);
    out.key("totals");
    write_json(out, report.totals);
    out.end_object();
}

// The exported file's path goes beside the report it holds, and the report is nested whole under
// "report".
void write_json(wire::JsonWriter& out, const DailyReportExport& report_export) {
    out.begin_object();
    out.key("path").value(report_export.path);
    out.key("report");
    write_json(out, report_export.report);
    out.end_object();
}

// The three queue counts, one per stage key.
void write_json(wire::JsonWriter& out, const DashboardQueue& queue) {
    out.begin_object();
    out.key("received").value(queue.received);
    out.key("inProcess").value(queue.in_process);
    out.key("ready").value(queue.ready);
    out.end_object();
}

// The number of orders with a balance and the sum of those balances.
void write_json(wire::JsonWriter& out, const ReceivableTotal& receivable) {
    out.begin_object();
    out.key("orders").value(receivable.orders);
    out.key("minor").value(receivable.minor);
    out.end_object();
}

// promisedAt is optional, while sinceAt, daysWaiting and overdue are always written.
void write_json(wire::JsonWriter& out, const WaitingOrder& o) {
    out.begin_object();
    out.key("id").value(o.id);
    out.key("orderNumber").value(o.order_number);
    out.key("customerName").value(o.customer_name);
    out.key("customerPhone").value(o.customer_phone);
    out.key("status").value(o.status);
    out.key("pieceCount").value(o.piece_count);
    out.key("promisedAt").value(o.promised_at);
    out.key("sinceAt").value(o.since_at);
    out.key("daysWaiting").value(o.days_waiting);
    out.key("balanceMinor").value(o.balance_minor);
    out.key("overdue").value(o.overdue);
    out.end_object();
}

// total is written before the orders array. It is a separate count and is not taken from the
// array's length.
void write_json(wire::JsonWriter& out, const WaitingOrderList& list) {
    out.begin_object();
    out.key("total").value(list.total);
    out.key("orders");
    write_json(out, list.orders);
    out.end_object();
}

// today and monthToDate are full summaries with their breakdowns. readyWaiting and inProcess are
// both waiting lists, and recentOrders is a list of order records.
void write_json(wire::JsonWriter& out, const DashboardOverview& d) {
    out.begin_object();
    out.key("generatedAt").value(d.generated_at);
    out.key("todayDate").value(d.today_date);
    out.key("monthStartDate").value(d.month_start_date);
    out.key("today");
    write_json(out, d.today);
    out.key("monthToDate");
    write_json(out, d.month_to_date);
    out.key("queue");
    write_json(out, d.queue);
    out.key("receivable");
    write_json(out, d.receivable);
    out.key("readyWaiting");
    write_json(out, d.ready_waiting);
    out.key("inProcess");
    write_json(out, d.in_process);
    out.key("lowStockCount").value(d.low_stock_count);
    out.key("recentOrders");
    write_json(out, d.recent_orders);
    out.end_object();
}

}  // namespace tavoline::records
