#include "insights/commands.h"

#include "dispatch/not_available.h"
#include "records/sales_filter.h"

namespace tavoline {

std::vector<CommandEntry> insights_commands() {
    // Not built yet: each entry already takes its arguments as the finished command will.
    return {
        not_available("counter_dashboard_overview"),
        not_available("counter_sales_summary",
                      record("filter", records::read_sales_filter_argument)),
        not_available("counter_sales_series", record("filter", records::read_sales_filter_argument),
                      text("bucket")),
        not_available("counter_sales_orders", record("filter", records::read_sales_filter_argument),
                      u32("offset"), u32("limit")),
        not_available("counter_sales_transactions",
                      record("filter", records::read_sales_filter_argument), u32("offset"),
                      u32("limit")),
        not_available("counter_sales_staff_options"),
        not_available("counter_daily_report"),
        not_available("counter_export_daily_report_csv"),
    };
}

}  // namespace tavoline
