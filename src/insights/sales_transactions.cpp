#include "insights/sales_transactions.h"

#include <algorithm>

#include "insights/report_read.h"
#include "insights/sales_day_counts.h"
#include "insights/sales_orders.h"
#include "insights/sales_rows.h"
#include "wire/row_lists.h"

namespace tavoline {
namespace {

// The keys of one half: what the page is picked and ordered by, and nothing else.
std::string movement_keys(const ValidSalesFilter& filter, std::string_view kind,
                          std::string_view time_column) {
    return "SELECT p.id AS id, '" + std::string(kind) + "' AS kind, " + epoch_of(time_column) +
           " AS at_s FROM payments p JOIN orders o ON o.id = p.order_id WHERE " +
           sales_payment_where_in_days(filter, time_column);
}

}  // namespace

// Counting the keys counts the same movements as counting the full rows.
std::string sales_transactions_count_sql(const ValidSalesFilter& filter) {
    return "SELECT COUNT(*) FROM (" + movement_keys(filter, "payment", "p.recorded_at") +
           " UNION ALL " + movement_keys(filter, "refund", "p.voided_at") + ")";
}

// The page's movements are picked by their keys alone (id, kind, second), and only those rows are
// read in full with their names. The rows and their order are those of the single statement that
// builds every movement of the filter in full and sorts afterwards. A page in the older half is
// picked from the oldest end, so the keys kept while sorting never number more than half the
// movements plus one page; the page comes out newest first either way.
std::string sales_transactions_page_sql(const ValidSalesFilter& filter, std::uint32_t limit,
                                        std::uint32_t offset, bool from_oldest) {
    std::string direction = from_oldest ? " ASC" : " DESC";
    return "SELECT p.id AS id, k.kind AS kind, CASE k.kind WHEN 'payment' THEN p.recorded_at "
           "ELSE p.voided_at END AS at, " +
           paise_of("p.amount") +
           " AS amount, p.method AS method, p.reference_number AS reference, p.order_id AS "
           "order_id, o.order_number AS order_number, o.customer_name AS customer_name, "
           "o.customer_phone AS customer_phone, o.status AS order_status, p.recorded_by AS "
           "staff_id, (SELECT full_name FROM counter_accounts WHERE id = p.recorded_by) AS "
           "staff_name, (SELECT full_name FROM counter_accounts WHERE id = p.voided_by) AS "
           "voided_by_name, p.void_reason AS void_reason FROM (" +
           movement_keys(filter, "payment", "p.recorded_at") + " UNION ALL " +
           movement_keys(filter, "refund", "p.voided_at") + " ORDER BY at_s" + direction + ", id" +
           direction + ", kind" + direction + " LIMIT " + std::to_string(limit) + " OFFSET " +
           std::to_string(offset) +
           ") k JOIN payments p ON p.id = k.id JOIN orders o ON o.id = p.order_id ORDER BY k.at_s "
           "DESC, k.id DESC, k.kind DESC";
}

MovementWindow sales_transactions_window(std::int64_t total, std::uint32_t offset,
                                         std::uint32_t limit) {
    std::int64_t end = std::min<std::int64_t>(total, std::int64_t{offset} + limit);
    if (end <= offset) return {0, 0, false};
    std::int64_t from_oldest = total - end;
    if (from_oldest < offset) {
        return {static_cast<std::uint32_t>(end - offset), static_cast<std::uint32_t>(from_oldest),
                true};
    }
    return {static_cast<std::uint32_t>(end - offset), offset, false};
}

Result<records::SalesPage<records::SalesTransactionRecord>> counter_sales_transactions(
    const DatabaseState& state, CounterSession& session, records::SalesFilter filter,
    std::uint32_t offset, std::uint32_t limit) {
    return run_sales_report(
        state, session, "view sales transactions", filter, check_sales_page(offset, limit),
        [&](storage::Connection& connection, const ValidSalesFilter& valid)
            -> Result<records::SalesPage<records::SalesTransactionRecord>> {
            auto list = sales_list_window(connection, valid, KeptSalesRows::movements, offset,
                                          sales_transactions_count_sql);
            if (!list) return std::move(list).failure();
            const std::int64_t total = list->total;
            MovementWindow window = sales_transactions_window(total, offset, limit);
            if (list->kept) {
                // The page lies among the movements older than `before`, a day's worth in at most.
                window.offset = list->offset;
                window.from_oldest = false;
            }
            if (window.limit == 0) {
                return records::SalesPage<records::SalesTransactionRecord>{{}, total};
            }
            auto rows = query_sales(connection,
                                    sales_transactions_page_sql(list->filter, window.limit,
                                                                window.offset, window.from_oldest),
                                    list->filter);
            if (!rows) return std::move(rows).failure();
            auto items = wire::collect_rows(*rows, records::decode_sales_transaction_row);
            if (!items) return std::move(items).failure();
            return records::SalesPage<records::SalesTransactionRecord>{std::move(*items), total};
        });
}

}  // namespace tavoline
