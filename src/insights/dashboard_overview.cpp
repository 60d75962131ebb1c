/*
 * Gathers the administrator dashboard in a single report read: counter_dashboard_overview opens
 * the read with begin_report_read, read_overview fills each part on that read's connection, and
 * end_report_read is handed the result. The open-order figures count and walk the kept
 * `open_orders` rows, and their SQL is built by the public statement functions so that the counts
 * and the pages select the same rows. Every step returns at its first failure, and database
 * messages go through db_error_text.
 */
#include "insights/dashboard_overview.h"

#include <chrono>

#include "insights/report_read.h"
#include "insights/sales_conditions.h"
#include "insights/sales_orders.h"
#include "insights/sales_rows.h"
#include "insights/sales_summary.h"
#include "orders/order_statuses.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "support/clock.h"
#include "support/money.h"
#include "wire/row_fields.h"
#include "wire/row_lists.h"

namespace tavoline {
namespace {

// Two days in seconds (2 × 86400); a ready order is listed only once its ready_since is at or
// before now minus this.
constexpr std::int64_t kWaitingCutoff = 172800;  // two days
// The most orders a waiting list's page holds; the count statement still counts every matching
// row.
constexpr int kWaitingListed = 20;

// The orders not in the trash and neither collected nor cancelled each keep a row of what these
// figures read of them (`open_orders`, kept in step by triggers), so that the figures count and
// walk those rows however many orders a shop leaves uncollected. A kept balance is NULL where the
// order's amounts are too far from zero to be summed safely in a trigger; it is then worked out
// here from the order's rows.
std::string kept_balance() {
    // The subtraction is total paise minus paid, read from the order itself; the subquery is only
    // the fallback that COALESCE takes when the kept balance_minor is NULL.
    return "COALESCE(k.balance_minor, (SELECT " + paise_of("o.total_amount") + " - " +
           kOrderPaidSql + " FROM orders o WHERE o.id = k.id))";
}

// The waiting list's kept rows and their order over the rows named `row`.
struct WaitingRows {
    // The FROM and WHERE clauses that select the list's kept rows, always naming the kept table
    // `k`.
    std::string from;
    // The ORDER BY keys, written over the alias `row` so that the page statement can apply them
    // again to its outer select.
    std::string order;
};

// Ready list: only ready orders, oldest ready_since first. In-process list: the CASE key puts
// orders with an expected_ready_at before those without, then the earliest expected time first.
// Both lists break ties by id.
WaitingRows waiting_rows(std::int64_t now, bool ready_list, const std::string& row = "k") {
    // A ready order waits from its newest status change, else from its last update (kept as its
    // `ready_since`); an order in the work waits from its reception.
    const std::string statuses = ready_list ? orders::sql_text_list({&orders::kReadyStatus, 1})
                                            : orders::sql_text_list(orders::kInProcessStatuses);
    // Example: with now = 1,000,000 the ready list keeps only rows whose ready_since is at or
    // before second 827,200.
    const std::string condition = ready_list ? " AND " + epoch_of("k.ready_since") +
                                                   " <= " + std::to_string(now - kWaitingCutoff)
                                             : "";
    // Rows with no pieces are left out of both lists, as they are from the queue and the
    // receivable figures.
    return {"FROM open_orders k WHERE k.status IN (" + statuses + ") AND k.pieces > 0" + condition,
            ready_list ? epoch_of(row + ".ready_since") + " ASC, " + row + ".id"
                       : "CASE WHEN " + row + ".expected_ready_at IS NULL THEN 1 ELSE 0 END, " +
                             epoch_of(row + ".expected_ready_at") + " ASC, " + row + ".id"};
}

// One row arrives per status. Ready and received take their counts directly, and every other
// status adds into in_process with saturating_add, so a huge sum stops at the limit rather than
// wrapping.
Result<records::DashboardQueue> read_queue(storage::Connection& connection) {
    auto rows = connection.query(kDashboardQueueSql);
    if (!rows) return fail(db_error_text(rows.message()));
    records::DashboardQueue queue;
    for (const auto& row : *rows) {
        std::int64_t n = 0;
        std::string status;
        auto read = wire::RowFields(row).integer("n", n).text("status", status).status();
        if (!read) return std::move(read).failure();
        if (status == orders::kReadyStatus) {
            queue.ready = n;
        } else if (status == orders::kReceivedStatus) {
            queue.received = n;
        } else {
            queue.in_process = saturating_add(queue.in_process, n);
        }
    }
    return queue;
}

// If the statement returns no row, the zeroed default totals are returned.
Result<records::ReceivableTotal> read_receivable(storage::Connection& connection) {
    auto rows = connection.query(receivable_sql());
    if (!rows) return fail(db_error_text(rows.message()));
    records::ReceivableTotal receivable;
    if (rows->empty()) return receivable;
    auto read = wire::RowFields(rows->front())
                    .integer("n", receivable.orders)
                    .integer("minor", receivable.minor)
                    .status();
    if (!read) return std::move(read).failure();
    return receivable;
}

// Every figure uses the same `now`. Day numbers count days since 1970 of the shop date. Today's
// range runs from today's day at second 0 to tomorrow's day at second 0. The month's range starts
// on day 1 of the same month and ends at the same point, so month-to-date includes today.
Result<records::DashboardOverview> read_overview(storage::Connection& connection, SystemTime now) {
    using namespace std::chrono;
    records::DashboardOverview overview;
    year_month_day today = shop_date(now);
    std::int64_t today_days = sys_days(today).time_since_epoch().count();
    std::int64_t month_days =
        sys_days(year_month_day{today.year(), today.month(), day(1)}).time_since_epoch().count();
    ShopDateTime tomorrow{today_days + 1, 0};

    auto day_summary = compute_sales_summary(
        connection, unfiltered_sales_filter({today_days, 0}, tomorrow), false);
    if (!day_summary) return std::move(day_summary).failure();
    overview.today = std::move(*day_summary);
    auto month_summary = compute_sales_summary(
        connection, unfiltered_sales_filter({month_days, 0}, tomorrow), false);
    if (!month_summary) return std::move(month_summary).failure();
    overview.month_to_date = std::move(*month_summary);

    auto queue = read_queue(connection);
    if (!queue) return std::move(queue).failure();
    overview.queue = *queue;
    auto receivable = read_receivable(connection);
    if (!receivable) return std::move(receivable).failure();
    overview.receivable = *receivable;

    // Whole seconds since 1970, floored so that the instant is never moved later than `now`.
    std::int64_t now_seconds = floor<seconds>(now).time_since_epoch().count();
    auto ready = list_waiting_orders(connection, now_seconds, true);
    if (!ready) return std::move(ready).failure();
    overview.ready_waiting = std::move(*ready);
    auto in_process = list_waiting_orders(connection, now_seconds, false);
    if (!in_process) return std::move(in_process).failure();
    overview.in_process = std::move(*in_process);

    // Items with a minimum of 0 are never counted; any other item counts when its quantity is at
    // or below its minimum.
    auto low_stock = connection.query_integer(
        "SELECT COUNT(*) FROM inventory_items WHERE minimum_quantity > 0 AND current_quantity <= "
        "minimum_quantity");
    if (!low_stock) return fail(db_error_text(low_stock.message()));
    overview.low_stock_count = *low_stock;

    // The first page of eight, starting at offset 0.
    auto recent =
        list_recent_orders(connection, dashboard_ranges(), 8, 0, RecentOrder::by_received_text);
    if (!recent) return std::move(recent).failure();
    overview.recent_orders = std::move(*recent);

    overview.generated_at = rfc3339_utc_millis(now);
    overview.today_date = day_text(today_days);
    overview.month_start_date = day_text(month_days);
    return overview;
}

}  // namespace

const char* const kDashboardQueueSql =
    "SELECT status, COUNT(*) AS n FROM open_orders WHERE pieces > 0 GROUP BY status";

// Only positive balances count, so an overpaid order neither adds to the count nor lowers the sum.
// When no balance is positive, COALESCE turns SUM's NULL into 0.
std::string receivable_sql() {
    return "SELECT COUNT(*) AS n, COALESCE(SUM(bal), 0) AS minor FROM (SELECT " + kept_balance() +
           " AS bal FROM open_orders k WHERE k.pieces > 0) WHERE bal > 0";
}

std::string waiting_orders_count_sql(std::int64_t now, bool ready_list) {
    return "SELECT COUNT(*) " + waiting_rows(now, ready_list).from;
}

// The inner select orders the kept rows and keeps the first 20; the join then reads totals and
// payments for just those ids. The outer ORDER BY applies the same keys again over `page`, because
// the join's output order is not guaranteed.
std::string waiting_orders_page_sql(std::int64_t now, bool ready_list) {
    // The page is picked from the kept rows alone, and only its orders are read in full.
    const WaitingRows rows = waiting_rows(now, ready_list);
    return "SELECT o.id, o.order_number, o.customer_name, o.customer_phone, o.status, "
           "o.expected_ready_at, " +
           std::string(ready_list ? "page.ready_since" : "o.received_at") + " AS since_at, " +
           paise_of("o.total_amount") + " AS t, " + kOrderPaidSql +
           " AS paid, page.pieces AS pc FROM (SELECT k.id, k.ready_since, k.expected_ready_at, "
           "k.pieces " +
           rows.from + " ORDER BY " + rows.order + " LIMIT " + std::to_string(kWaitingListed) +
           ") page CROSS JOIN orders o ON o.id = page.id ORDER BY " +
           waiting_rows(now, ready_list, "page").order;
}

// Two statements run with the same `now`, so the count and the page apply the same cutoff; each
// page row is decoded with that `now`.
Result<records::WaitingOrderList> list_waiting_orders(storage::Connection& connection,
                                                      std::int64_t now, bool ready_list) {
    auto total = connection.query_integer(waiting_orders_count_sql(now, ready_list));
    if (!total) return fail(db_error_text(total.message()));
    auto rows = connection.query(waiting_orders_page_sql(now, ready_list));
    if (!rows) return fail(db_error_text(rows.message()));
    auto orders = wire::collect_rows(*rows, [&](const storage::Row& row) {
        return records::decode_waiting_order_row(row, now, ready_list);
    });
    if (!orders) return std::move(orders).failure();
    return records::WaitingOrderList{*total, std::move(*orders)};
}

Result<records::DashboardOverview> counter_dashboard_overview(const DatabaseState& state,
                                                              CounterSession& session) {
    constexpr std::string_view kAction = "view the dashboard";
    // The clock is read before the read begins, and that instant dates the whole overview.
    SystemTime now = clock_now();
    auto read = begin_report_read(state, session, kAction);
    if (!read) return std::move(read).failure();
    return end_report_read(*read, read_overview(read->connection(), now));
}

}  // namespace tavoline
