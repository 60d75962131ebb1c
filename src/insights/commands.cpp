/*
 * Lists the insights commands for the command table. Most handlers are bound with bind_command and
 * readers for their arguments. The daily report export has its own runner, because it needs the
 * registry's dialog host as well as the shared values.
 */
#include "insights/commands.h"

#include "insights/daily_report.h"
#include "insights/dashboard_overview.h"
#include "insights/sales_filter.h"
#include "insights/sales_orders.h"
#include "insights/sales_series.h"
#include "insights/sales_summary.h"
#include "insights/sales_transactions.h"
#include "insights/staff_options.h"

namespace tavoline {
namespace {

// The export asks the host's save dialog itself, so it takes the dialogs beside the shared values.
Result<wire::JsonText> run_daily_report_export(const CommandCall& call, AppRegistry& registry) {
    // The shared values are looked up first, so their failure is returned before the dialog host
    // is checked.
    auto context = look_up_shared_values(call, registry, true);
    if (!context) return std::move(context).failure();
    DialogHost* dialogs = registry.dialogs();
    // Without a dialog host the export fails before any session check or dialog.
    if (!dialogs) return fail(std::string("The save dialog could not be opened: no dialog host."));
    auto exported = counter_export_daily_report_csv(*context->state, *context->session, *dialogs);
    if (!exported) return std::move(exported).failure();
    // A cancelled dialog comes back as an empty optional and is still encoded as a reply, not as a
    // failure.
    return wire::encode_reply(*exported);
}

}  // namespace

std::vector<CommandEntry> insights_commands() {
    // Only the export entry uses the runner above instead of bind_command.
    return {
        {"counter_dashboard_overview", bind_command(counter_dashboard_overview)},
        {"counter_sales_summary",
         bind_command(counter_sales_summary,
                      record("filter", records::read_sales_filter_argument))},
        {"counter_sales_series",
         bind_command(counter_sales_series, record("filter", records::read_sales_filter_argument),
                      text("bucket"))},
        {"counter_sales_orders",
         bind_command(counter_sales_orders, record("filter", records::read_sales_filter_argument),
                      u32("offset"), u32("limit"))},
        {"counter_sales_transactions",
         bind_command(counter_sales_transactions,
                      record("filter", records::read_sales_filter_argument), u32("offset"),
                      u32("limit"))},
        {"counter_sales_staff_options", bind_command(counter_sales_staff_options)},
        {"counter_daily_report", bind_command(counter_daily_report)},
        {"counter_export_daily_report_csv", run_daily_report_export},
    };
}

}  // namespace tavoline
