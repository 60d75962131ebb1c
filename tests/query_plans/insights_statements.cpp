#include "insights/daily_report.h"
#include "insights/dashboard_overview.h"
#include "insights/kept_sales_days.h"
#include "insights/matched_order_keys.h"
#include "insights/sales_conditions.h"
#include "insights/sales_day_counts.h"
#include "insights/sales_day_figures.h"
#include "insights/sales_orders.h"
#include "insights/sales_series.h"
#include "insights/sales_summary.h"
#include "insights/sales_transactions.h"
#include "insights/staff_options.h"
#include "query_plans/query_plan_registry.h"

namespace tavoline::testing {
namespace {

// A sales filter of one shop year, as the sales screen sends it.
ValidSalesFilter one_year() {
    return unfiltered_sales_filter({19723, 0}, {20089, 0});
}

// A sales filter of ten shop years, whose kept days leave an edge day at each end.
constexpr std::int64_t kTenYearsFrom = 1451586600;  // 2016-01-01 in the shop
ValidSalesFilter ten_years() {
    return unfiltered_sales_filter({16801, 0}, {20453, 0});
}

// 2026-03-05T12:00:00Z, the moment of the dashboard's waiting lists.
constexpr std::int64_t kNow = 1772712000;

const std::vector<SampleValue> kNoFilter = {std::monostate{}, std::monostate{}, std::monostate{}};

// Sales insights: the two lists walk the table of their rows to pick a page and reach everything
// else per row of the page through an index; the dashboard's waiting lists and the cancellation
// times read only the orders they name.
const QueryPlans insights_statements{{
    {"a page of the sales orders",
     sales_orders_page_sql(one_year(), 25, 100000),
     kNoFilter,
     {"orders"}},
    {"the count of the sales orders", sales_orders_count_sql(one_year()), kNoFilter, {"orders"}},
    // The edge day of a range of years, which its instants pick, not the dates years apart.
    {"the count of the sales orders of a range's edge day",
     sales_orders_count_sql(sales_filter_within(ten_years(), kTenYearsFrom, kTenYearsFrom + 86400)),
     kNoFilter,
     {"orders"}},
    {"a page of the recent orders",
     sales_orders_page_sql(dashboard_ranges(), 8, 0, RecentOrder::by_received_text),
     kNoFilter,
     {"orders"}},
    {"the cancellation times of a page",
     kCancellationTimesSql,
     {std::string("[\"order-1\",\"order-2\"]")}},
    {"a page of the sales transactions",
     sales_transactions_page_sql(one_year(), 25, 100000),
     kNoFilter,
     {"payments"}},
    {"a page of the sales transactions counted from the oldest",
     sales_transactions_page_sql(one_year(), 25, 100000, true),
     kNoFilter,
     {"payments"}},
    {"the count of the sales transactions",
     sales_transactions_count_sql(one_year()),
     kNoFilter,
     {"payments"}},
    {"the kept counts of a range's shop days",
     kept_sales_days_sql(KeptSalesRows::movements),
     {std::int64_t{19724}, std::int64_t{20088}}},
    {"the sales staff choices", kStaffOptionsSql, {}},
    {"the cancellations of a period", cancellations_sql(one_year()), kNoFilter},
    {"the summary's orders by status and creator",
     summary_order_rows_sql(one_year()),
     kNoFilter,
     {"orders"}},
    {"the summary's payments taken",
     payment_rows_sql(one_year(), "p.recorded_at"),
     kNoFilter,
     {"payments"}},
    {"the summary's payments voided",
     payment_rows_sql(one_year(), "p.voided_at"),
     kNoFilter,
     {"payments"}},
    {"the summary's lines by service", service_line_rows_sql(one_year()), kNoFilter, {"orders"}},
    {"the summary's orders with their keys",
     summary_order_rows_sql(one_year(), true),
     kNoFilter,
     {"orders"}},
    {"the period's lines in their index's order",
     period_line_rows_sql(),
     {std::string("2025-01-01T00:00:00Z"), std::string("2025-12-31T23:59:59Z")}},
    {"the kept orders of a range's shop days",
     kept_order_figures_sql(false),
     {std::int64_t{19724}, std::int64_t{20088}}},
    {"the kept lines of a range's shop days",
     kept_line_figures_sql(true),
     {std::int64_t{19724}, std::int64_t{20088}}},
    {"the kept payments voided on a range's shop days",
     kept_payment_figures_sql(true),
     {std::int64_t{19724}, std::int64_t{20088}}},
    // The dashboard's open-order figures count or walk the rows the open orders keep; the
    // waiting lists read in full only the orders of their page.
    {"the open orders with pieces by stage", kDashboardQueueSql, {}, {"open_orders"}},
    {"the money owed on open orders", receivable_sql(), {}, {"open_orders"}},
    {"the count of the orders ready and waiting", waiting_orders_count_sql(kNow, true), {}},
    {"the orders ready and waiting", waiting_orders_page_sql(kNow, true), {}},
    {"the count of the orders in the work", waiting_orders_count_sql(kNow, false), {}},
    {"the orders in the work", waiting_orders_page_sql(kNow, false), {}, {"open_orders"}},
    {"the kept orders of a series' shop days",
     kept_series_order_sql(false),
     {std::int64_t{19724}, std::int64_t{20088}}},
    {"the kept payments of a series' shop days",
     kept_series_payment_sql(),
     {std::int64_t{19724}, std::int64_t{20088}}},
    {"the bills of one shop day",
     daily_report_sql(),
     {std::int64_t{1772649000}, std::int64_t{1772735400}, std::string("2026-03-03"),
      std::string("2026-03-06")}},
    {"a year of payments by method",
     "SELECT p.method, COUNT(*) FROM payments p JOIN orders o ON o.id = p.order_id WHERE " +
         sales_payment_where_in_days(one_year(), "p.recorded_at") + " GROUP BY p.method",
     kNoFilter,
     {"payments"}},
}};

}  // namespace
}  // namespace tavoline::testing
