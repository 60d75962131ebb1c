/*
 * Lists a sales range's orders a page at a time, with their money, pieces, payment methods and
 * cancellation time. counter_sales_orders hands the filter and the page check to run_sales_report.
 * Inside it, sales_list_window gives the total and where the page is read, and list_recent_orders
 * runs the page statement. list_recent_orders then gathers the page's cancelled ids and reads
 * their cancellation times in one more statement. decode_sales_order_row turns each row into a
 * record with its balance and sorted methods.
 */
#include "insights/sales_orders.h"

#include <algorithm>

#include "insights/report_read.h"
#include "insights/sales_day_counts.h"
#include "insights/sales_rows.h"
#include "storage/database_error.h"
#include "support/money.h"
#include "wire/json_value.h"
#include "wire/row_fields.h"
#include "wire/row_lists.h"

namespace tavoline {

// The ids go in as one JSON array text bound to the single parameter and are unpacked by
// json_each, so any number of orders needs only one statement. MAX picks the newest cancellation
// of an order cancelled more than once.
const char* const kCancellationTimesSql =
    "SELECT entity_id, MAX(created_at) AS at FROM counter_audit WHERE entity_type = 'order' AND "
    "action = 'order_cancelled' AND entity_id IN (SELECT value FROM json_each(?)) GROUP BY "
    "entity_id";

namespace {

constexpr std::uint32_t kLargestPage = 100;
constexpr std::uint32_t kDeepestOffset = 100000;

// The newest cancellation of each listed cancelled order, read through the audit index for those
// orders alone.
Result<std::map<std::string, std::string>> cancellation_times(
    storage::Connection& connection, const std::vector<std::string>& order_ids) {
    // With no cancelled orders on the page, no statement is run.
    if (order_ids.empty()) return std::map<std::string, std::string>();
    wire::Json ids = wire::Json::array();
    for (const auto& id : order_ids) ids.push_back(id);
    auto rows = connection.query(kCancellationTimesSql, {ids.dump()});
    if (!rows) return fail(db_error_text(rows.message()));
    return wire::collect_keyed_rows(*rows, records::decode_audit_time_row);
}

std::vector<std::string> split_methods(const std::optional<std::string>& methods) {
    std::vector<std::string> list;
    if (!methods) return list;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = methods->find(',', start);
        // On the last piece `comma` is npos, and substr stops at the end of the text, so the
        // remainder is taken whole.
        list.push_back(methods->substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Sorted so the methods read the same whatever order group_concat gave them; for example
    // "upi,cash" becomes cash, upi.
    std::sort(list.begin(), list.end());
    return list;
}

}  // namespace

// The page's ids are picked over the orders alone (filter, order, LIMIT and OFFSET), and the
// staff name, money, pieces and methods are worked out for those rows only: a deep page then costs
// what a scan of the matching orders costs, not a correlated read of every order's payments and
// pieces. The rows and their order are those of the single statement that computes everything
// for every matching order and sorts afterwards.
std::string sales_orders_page_sql(const ValidSalesFilter& filter, std::uint32_t limit,
                                  std::uint32_t offset, RecentOrder order) {
    // By instant, the rows sort on the parsed epoch, so times written in different forms still
    // fall in time order. By text, they sort on the stored string.
    const std::string page_at = order == RecentOrder::by_received_text
                                    ? std::string("o.received_at")
                                    : epoch_of("o.received_at");
    // The id breaks ties between orders at the same time, so a row never shows on two pages or on
    // none. The outer query sorts again because the join keeps no order of its own. Limit and
    // offset are written into the text as numbers.
    return "SELECT o.id, o.order_number, o.received_at, o.updated_at, o.customer_name, "
           "o.customer_phone, o.status, o.created_by, (SELECT a.full_name FROM counter_accounts a "
           "WHERE a.id = o.created_by) AS staff_name, " +
           paise_of("o.subtotal") + " AS g, " + paise_of("o.discount_amount") + " AS d, " +
           paise_of("o.total_amount") + " AS t, " + kOrderPieceCountSql + " AS pc, " +
           kOrderPaidSql +
           " AS paid, (SELECT group_concat(DISTINCT ap.method) FROM payments ap WHERE "
           "ap.order_id = o.id) AS methods FROM (SELECT o.id AS page_id, " +
           page_at + " AS page_at FROM orders o WHERE " + sales_order_where(filter) +
           " ORDER BY page_at DESC, o.id DESC LIMIT " + std::to_string(limit) + " OFFSET " +
           std::to_string(offset) +
           ") page JOIN orders o ON o.id = page.page_id ORDER BY page.page_at DESC, page.page_id "
           "DESC";
}

std::string sales_orders_count_sql(const ValidSalesFilter& filter) {
    // Uses the same conditions as the page's inner query, so the total counts exactly the rows the
    // pages walk.
    return "SELECT COUNT(*) FROM orders o WHERE " + sales_order_where(filter);
}

Status check_sales_page(std::uint32_t offset, std::uint32_t limit) {
    // For example, a limit of 0 or 101, or an offset of 100001, is refused, while an offset of
    // 100000 with a limit of 100 is accepted.
    if (offset > kDeepestOffset || limit == 0 || limit > kLargestPage) {
        return fail("Choose a page of 1 to " + std::to_string(kLargestPage) +
                    " rows starting at most " + std::to_string(kDeepestOffset) + " rows in.");
    }
    return done();
}

Result<std::int64_t> count_sales_rows(storage::Connection& connection, std::string_view sql,
                                      const ValidSalesFilter& filter) {
    auto rows = query_sales(connection, sql, filter);
    if (!rows) return std::move(rows).failure();
    if (rows->empty()) return fail(db_error_text("the count gave no row"));
    // The count is the first column of the first row, read by that column's own name, so any count
    // statement works whatever it names its column.
    auto count = rows->front().integer(rows->front().columns().at(0).name);
    if (!count) return fail(db_error_text(count.message()));
    return *count;
}

Result<records::SalesOrderRecord> decode_sales_order_row(
    const storage::Row& row, const std::map<std::string, std::string>& cancelled_at) {
    records::SalesOrderRecord order;
    std::optional<std::string> methods, updated_at;
    auto read = wire::RowFields(row)
                    .text("id", order.id)
                    .text("order_number", order.order_number)
                    .text("received_at", order.received_at)
                    .text("customer_name", order.customer_name)
                    .text("customer_phone", order.customer_phone)
                    .text("status", order.status)
                    .integer("t", order.total_minor)
                    .integer("paid", order.paid_minor)
                    .integer("pc", order.piece_count)
                    .integer("g", order.gross_minor)
                    .integer("d", order.discount_minor)
                    .optional_text("methods", methods)
                    .optional_text("created_by", order.staff_id)
                    .optional_text("staff_name", order.staff_name)
                    .optional_text("updated_at", updated_at)
                    .status();
    if (!read) return std::move(read).failure();
    bool cancelled = order.status == "cancelled";
    // A cancelled order owes nothing, and an overpaid one shows no negative balance.
    if (!cancelled && order.total_minor > order.paid_minor) {
        // Example: a total of 50000 paise with 20000 paid gives a balance of 30000; with 60000
        // paid, the balance stays at its default.
        order.balance_minor = saturating_sub(order.total_minor, order.paid_minor);
    }
    order.methods = split_methods(methods);
    if (cancelled) {
        auto found = cancelled_at.find(order.id);
        // With no cancellation in the audit, the order's last update time is shown as when it was
        // cancelled.
        order.cancelled_at = found != cancelled_at.end() ? found->second : updated_at;
    }
    return order;
}

Result<std::vector<records::SalesOrderRecord>> list_recent_orders(storage::Connection& connection,
                                                                  const ValidSalesFilter& filter,
                                                                  std::uint32_t limit,
                                                                  std::uint32_t offset,
                                                                  RecentOrder order) {
    auto rows =
        query_sales(connection, sales_orders_page_sql(filter, limit, offset, order), filter);
    if (!rows) return std::move(rows).failure();
    // Only the page's cancelled orders are looked up. A row with no readable status or id is
    // passed over here and left for the decoder to report.
    std::vector<std::string> cancelled;
    for (const auto& row : *rows) {
        auto status = row.text("status");
        auto id = row.text("id");
        if (status && *status == "cancelled" && id) cancelled.push_back(std::move(*id));
    }
    auto times = cancellation_times(connection, cancelled);
    if (!times) return std::move(times).failure();
    // Each row is decoded against the cancellation times of this page.
    return wire::collect_rows(
        *rows, [&](const storage::Row& row) { return decode_sales_order_row(row, *times); });
}

Result<records::SalesPage<records::SalesOrderRecord>> counter_sales_orders(
    const DatabaseState& state, CounterSession& session, records::SalesFilter filter,
    std::uint32_t offset, std::uint32_t limit) {
    // Each request is validated and run through run_sales_report with the page check's result. The
    // list window gives the total and, where the kept day counts answer, a narrowed range and a
    // smaller offset for the page read.
    return run_sales_report(
        state, session, "view sales orders", filter, check_sales_page(offset, limit),
        [&](storage::Connection& connection, const ValidSalesFilter& valid)
            -> Result<records::SalesPage<records::SalesOrderRecord>> {
            auto list =
                sales_list_window(connection, valid,
                                  valid.include_cancelled ? KeptSalesRows::orders_and_cancelled
                                                          : KeptSalesRows::orders,
                                  offset, sales_orders_count_sql);
            if (!list) return std::move(list).failure();
            // Ordered by received instant, the same measure the window's epoch bound cuts the rows
            // on.
            auto items = list_recent_orders(connection, list->filter, limit, list->offset,
                                            RecentOrder::by_received_instant);
            if (!items) return std::move(items).failure();
            return records::SalesPage<records::SalesOrderRecord>{std::move(*items), list->total};
        });
}

}  // namespace tavoline
