/*
 * Holds the records that report queries fill and declares the write_json overloads that put them
 * on the wire: one overload per record, plus a template for a page of any record. Amounts are
 * 64-bit integers that default to zero. Nested records and vectors of records are written by their
 * own overloads. A DashboardOverview therefore writes two whole SalesSummary objects and two
 * WaitingOrderList objects inside itself.
 */
#pragma once
// The dashboard, the sales reports and the daily report as the interface receives them. Every
// member is always written; a missing text (and a profit that was not computed) is null.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "wire/json_writer.h"
#include "wire/reply_encoder.h"

namespace tavoline::records {

// One entry of a summary's byMethod list. payments counts payments and is not an amount.
struct MethodSales {
    std::string method;
    std::int64_t collected_minor = 0;
    std::int64_t refunded_minor = 0;
    std::int64_t payments = 0;
};

struct StatusSales {
    std::string status;
    std::int64_t orders = 0;
    std::int64_t net_billed_minor = 0;
};

// staff_id is always text, while name may be absent and is written as null.
struct StaffSales {
    std::string staff_id;
    std::optional<std::string> name;
    std::int64_t orders = 0;
    std::int64_t net_billed_minor = 0;
    std::int64_t collected_minor = 0;
    std::int64_t refunded_minor = 0;
};

// One entry of byService, holding pieces and an amount added up per service text.
struct ServiceSales {
    std::string service;
    std::int64_t pieces = 0;
    std::int64_t amount_minor = 0;
};

// The amounts a summary and a series point share.
struct SalesTotals {
    // Written in two groups: orders through net_billed_minor by write_billed_amounts, and
    // collected_minor to the end by write_collected_amounts.
    std::int64_t orders = 0;
    std::int64_t pieces = 0;
    std::int64_t gross_minor = 0;
    std::int64_t discount_minor = 0;
    std::int64_t net_billed_minor = 0;
    std::int64_t collected_minor = 0;
    std::int64_t refunded_minor = 0;
    std::int64_t advance_collected_minor = 0;
    std::int64_t balance_collected_minor = 0;
    std::int64_t advance_refunded_minor = 0;
    std::int64_t balance_refunded_minor = 0;
};

struct SalesSummary {
    SalesTotals totals;  // written with averageOrderMinor between netBilledMinor and collectedMinor
    std::int64_t average_order_minor = 0;
    // Written after the collected group, followed by the cancelled count and amount, the expenses
    // and the profit.
    std::int64_t net_collected_minor = 0;
    std::int64_t cancelled_count = 0;
    std::int64_t cancelled_minor = 0;
    std::int64_t expenses_minor = 0;
    std::optional<std::int64_t> profit_minor;
    // Each breakdown list is written in its vector order.
    std::vector<MethodSales> by_method;
    std::vector<StatusSales> by_status;
    std::vector<StaffSales> by_staff;
    std::vector<ServiceSales> by_service;
};

// A series point has no average, net collection, cancellation, expense, profit or breakdown.
struct SalesSeriesPoint {
    // The bucket's own text; the kind of bucket is held once, on SalesSeries.
    std::string bucket;
    SalesTotals totals;
};

struct SalesSeries {
    std::string bucket;  // "hour", "day" or "month"
    std::vector<SalesSeriesPoint> points;
};

// An order row of the orders list and of the dashboard's recent orders.
struct SalesOrderRecord {
    std::string id;
    std::string order_number;
    std::string received_at;
    std::string customer_name;
    std::string customer_phone;
    std::string status;
    std::int64_t piece_count = 0;
    std::int64_t gross_minor = 0;
    std::int64_t discount_minor = 0;
    std::int64_t total_minor = 0;
    std::int64_t paid_minor = 0;
    std::int64_t balance_minor = 0;
    // Written as a JSON array of texts.
    std::vector<std::string> methods;
    // staff_id is optional here, while SalesTransactionRecord holds it as plain text.
    std::optional<std::string> staff_id;
    std::optional<std::string> staff_name;
    std::optional<std::string> cancelled_at;
};

// A payment-side row with its order's number, customer, status and staff joined in.
struct SalesTransactionRecord {
    std::string id;
    std::string kind;
    std::string at;
    std::int64_t amount_minor = 0;
    std::string method;
    // reference, staff_name, voided_by_name and void_reason may be absent.
    std::optional<std::string> reference;
    std::string order_id;
    std::string order_number;
    std::string customer_name;
    std::string customer_phone;
    std::string order_status;
    std::string staff_id;
    std::optional<std::string> staff_name;
    std::optional<std::string> voided_by_name;
    std::optional<std::string> void_reason;
};

// One page of the orders list or of the transactions list.
template <class Item>
struct SalesPage {
    std::vector<Item> items;
    std::int64_t total = 0;  // matching rows over all pages
};

struct StaffOption {
    std::string id;
    std::string full_name;
};

// The same six amounts serve as one bill's row and as the day's totals.
struct DailyReportTotals {
    std::int64_t billed_minor = 0;
    std::int64_t cash_minor = 0;
    std::int64_t upi_minor = 0;
    std::int64_t other_minor = 0;
    std::int64_t refunded_minor = 0;
    std::int64_t net_minor = 0;
};

// The bill number followed by that bill's six amounts.
struct DailyReportRow {
    std::string bill_number;
    DailyReportTotals amounts;  // written flat, after billNumber
};

// shop_date is text. The rows and their totals are separate members, and the totals are written
// after the rows.
struct DailyReport {
    std::string shop_date;
    std::vector<DailyReportRow> rows;
    DailyReportTotals totals;
};

// The path of the exported file, with the report it holds.
struct DailyReportExport {
    std::string path;
    DailyReport report;
};

// The count of orders in each of the three queue stages.
struct DashboardQueue {
    std::int64_t received = 0;
    std::int64_t in_process = 0;
    std::int64_t ready = 0;
};

struct ReceivableTotal {
    std::int64_t orders = 0;
    std::int64_t minor = 0;
};

// An order still at the counter, with how long it has waited and its open balance.
struct WaitingOrder {
    std::string id;
    std::string order_number;
    std::string customer_name;
    std::string customer_phone;
    std::string status;
    std::int64_t piece_count = 0;
    // promised_at may be absent, while since_at is always text.
    std::optional<std::string> promised_at;
    std::string since_at;
    std::int64_t days_waiting = 0;
    std::int64_t balance_minor = 0;
    bool overdue = false;
};

// total and the orders vector are separate, so total need not equal the vector's size.
struct WaitingOrderList {
    std::int64_t total = 0;
    std::vector<WaitingOrder> orders;
};

// Every member is written, the nested ones through their own overloads.
struct DashboardOverview {
    std::string generated_at;
    std::string today_date;
    std::string month_start_date;
    SalesSummary today;
    SalesSummary month_to_date;
    DashboardQueue queue;
    ReceivableTotal receivable;
    WaitingOrderList ready_waiting;
    WaitingOrderList in_process;
    std::int64_t low_stock_count = 0;
    std::vector<SalesOrderRecord> recent_orders;
};

// One overload per record. A vector of records and an optional value are written by the overloads
// their callers reach through the included wire headers.
void write_json(wire::JsonWriter& out, const MethodSales& entry);
void write_json(wire::JsonWriter& out, const StatusSales& entry);
void write_json(wire::JsonWriter& out, const StaffSales& entry);
void write_json(wire::JsonWriter& out, const ServiceSales& entry);
void write_json(wire::JsonWriter& out, const SalesSummary& summary);
void write_json(wire::JsonWriter& out, const SalesSeriesPoint& point);
void write_json(wire::JsonWriter& out, const SalesSeries& series);
void write_json(wire::JsonWriter& out, const SalesOrderRecord& order);
void write_json(wire::JsonWriter& out, const SalesTransactionRecord& transaction);
void write_json(wire::JsonWriter& out, const StaffOption& option);
void write_json(wire::JsonWriter& out, const DailyReportTotals& totals);
void write_json(wire::JsonWriter& out, const DailyReportRow& row);
void write_json(wire::JsonWriter& out, const DailyReport& report);
void write_json(wire::JsonWriter& out, const DailyReportExport& report_export);
void write_json(wire::JsonWriter& out, const DashboardQueue& queue);
void write_json(wire::JsonWriter& out, const ReceivableTotal& receivable);
void write_json(wire::JsonWriter& out, const WaitingOrder& order);
void write_json(wire::JsonWriter& out, const WaitingOrderList& list);
void write_json(wire::JsonWriter& out, const DashboardOverview& overview);

// A page is written as its items, then the total over all pages.
template <class Item>
void write_json(wire::JsonWriter& out, const SalesPage<Item>& page) {
    out.begin_object();
    out.key("items");
    write_json(out, page.items);
    out.key("total").value(page.total);
    out.end_object();
}

}  // namespace tavoline::records
