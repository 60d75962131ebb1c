/*
 * Builds the sales summary. Staff names are read first so that every staff entry created later
 * carries its name. The additive order, payment and service groups then come either from the kept
 * day figures or from the rows, and are folded with saturating sums into the totals and into
 * per-status, per-method, per-staff and per-service lists, each of which is then stable-sorted.
 * Cancellations and expenses are read separately over the filter's range. The average order, net
 * collected and, only without a narrowing filter, profit are derived last.
 */
#include "insights/sales_summary.h"

#include <algorithm>
#include <limits>

#include "insights/grouped_rows.h"
#include "insights/report_read.h"
#include "insights/sales_day_figures.h"
#include "orders/payment_vocabulary.h"
#include "orders/shop_day.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "support/money.h"
#include "wire/row_lists.h"

namespace tavoline {
namespace {

using records::MethodSales;
using records::PaymentGroupRow;
using records::SalesSummary;
using records::ServiceSales;
using records::StaffSales;
using records::StatusSales;

void add_to(std::int64_t& total, std::int64_t amount) {
    total = saturating_add(total, amount);
}

template <class Row>
Result<std::int64_t> integer_of(const Row& row, std::string_view column) {
    auto value = row.integer(column);
    // Column errors are passed through db_error_text like every other database failure here.
    if (!value) return fail(db_error_text(value.message()));
    return *value;
}

// `stable_sort` gives the one order the comparators fix, whatever the list's length.
template <class T, class Less>
void sort_by(std::vector<T>& list, Less less) {
    std::stable_sort(list.begin(), list.end(), less);
}

}  // namespace

void sort_method_sales(std::vector<MethodSales>& list) {
    sort_by(list, [](const MethodSales& a, const MethodSales& b) {
        // Highest collected comes first, with ties broken by method name ascending. For example,
        // 5000 "cash" comes before 3000 "card", and 3000 "card" before 3000 "upi".
        if (a.collected_minor != b.collected_minor) return a.collected_minor > b.collected_minor;
        return a.method < b.method;
    });
}

void sort_status_sales(std::vector<StatusSales>& list) {
    sort_by(list, [](const StatusSales& a, const StatusSales& b) {
        // Most orders come first, with ties broken by status name ascending.
        if (a.orders != b.orders) return a.orders > b.orders;
        return a.status < b.status;
    });
}

void sort_staff_sales(std::vector<StaffSales>& list) {
    sort_by(list, [](const StaffSales& a, const StaffSales& b) {
        if (a.net_billed_minor != b.net_billed_minor) {
            return a.net_billed_minor > b.net_billed_minor;
        }
        // On equal net, unnamed staff come before named staff; named staff then sort by name, and
        // the account id decides the remaining ties.
        if (a.name.has_value() != b.name.has_value()) return !a.name.has_value();
        if (a.name && *a.name != *b.name) return *a.name < *b.name;
        return a.staff_id < b.staff_id;
    });
}

void sort_service_sales(std::vector<ServiceSales>& list) {
    sort_by(list, [](const ServiceSales& a, const ServiceSales& b) {
        // Highest amount comes first, with ties broken by service name ascending.
        if (a.amount_minor != b.amount_minor) return a.amount_minor > b.amount_minor;
        return a.service < b.service;
    });
}

namespace {

struct SummaryBuild {
    std::map<std::string, std::string> staff_names;
    std::map<std::string, MethodSales> methods;
    std::map<std::string, StaffSales> staff;

    // An entry is created on first use and takes its name from staff_names when the id is known,
    // so staff_names must be filled first. Unknown ids, including the "" of a NULL key, stay
    // unnamed.
    StaffSales& staff_entry(const std::string& id) {
        auto found = staff.find(id);
        if (found != staff.end()) return found->second;
        StaffSales entry;
        entry.staff_id = id;
        if (auto name = staff_names.find(id); name != staff_names.end()) entry.name = name->second;
        return staff.emplace(id, std::move(entry)).first->second;
    }
    MethodSales& method_entry(const std::string& method) {
        // operator[] creates a zeroed entry for a new method, and the method name is set on every
        // call.
        auto& entry = methods[method];
        entry.method = method;
        return entry;
    }
};

Status read_staff_names(storage::Connection& connection, SummaryBuild& build) {
    // Names of all counter accounts are loaded, not only those that appear in the figures.
    auto rows = connection.query("SELECT id, full_name FROM counter_accounts");
    if (!rows) return fail(db_error_text(rows.message()));
    auto names = wire::collect_keyed_rows(*rows, records::decode_staff_name_row);
    if (!names) return std::move(names).failure();
    build.staff_names = std::move(*names);
    return done();
}

// The orders' groups by status and creator into the totals, the statuses and the creators.
Status add_orders(const std::vector<RowGroup>& groups, SalesSummary& summary, SummaryBuild& build) {
    auto& totals = summary.totals;
    std::map<std::string, StatusSales> statuses;
    for (const auto& row : groups) {
        // A NULL status fails the whole summary.
        if (!row.key[0]) return fail(db_error_text("column status is NULL"));
        const std::string& status = *row.key[0];
        // The sums follow the statement's column order: gross, discount, net, then pieces.
        const std::int64_t n = row.rows, g = row.sums[0], d = row.sums[1], t = row.sums[2],
                           pc = row.sums[3];
        add_to(totals.orders, n);
        add_to(totals.gross_minor, g);
        add_to(totals.discount_minor, d);
        add_to(totals.net_billed_minor, t);
        add_to(totals.pieces, pc);
        auto& by_status = statuses[status];
        by_status.status = status;
        add_to(by_status.orders, n);
        add_to(by_status.net_billed_minor, t);
        // A NULL creator is filed under the "" account id.
        auto& creator = build.staff_entry(row.key[1].value_or(""));
        add_to(creator.orders, n);
        add_to(creator.net_billed_minor, t);
    }
    // Statuses come out of the map in name order and are then sorted by order count.
    summary.by_status = wire::collect_map_values(std::move(statuses));
    sort_status_sales(summary.by_status);
    return done();
}

// The payments' groups by method, recorder and kind: both the method-and-staff groups and the
// two kind sums are sums of them.
struct PaymentSums {
    // Keyed by method and recorder only, so groups that differ just by kind are merged here.
    std::map<std::pair<std::string, std::string>, PaymentGroupRow> groups;
    std::int64_t advance_minor = 0;
    std::int64_t balance_minor = 0;  // every kind but "advance"
};

Result<PaymentSums> sum_payments(const std::vector<RowGroup>& rows) {
    PaymentSums sums;
    for (const auto& row : rows) {
        if (!row.key[2]) return fail(db_error_text("column kind is NULL"));
        const std::int64_t amount = row.sums[0];
        // Every kind other than the advance kind, including an empty one, adds to the balance sum.
        add_to(*row.key[2] == orders::kAdvancePayment ? sums.advance_minor : sums.balance_minor,
               amount);
        const std::string method = row.key[0].value_or("");
        const std::string staff = row.key[1].value_or("");
        auto& entry = sums.groups[{method, staff}];
        entry.method = method;
        entry.staff = staff;
        add_to(entry.n, row.rows);
        add_to(entry.amount, amount);
    }
    return sums;
}

Status add_payments(const SummaryGroups& groups, SalesSummary& summary, SummaryBuild& build) {
    auto collected = sum_payments(groups.collected);
    if (!collected) return std::move(collected).failure();
    auto refunded = sum_payments(groups.refunded);
    if (!refunded) return std::move(refunded).failure();

    auto& totals = summary.totals;
    // The kind sums are assigned, while the overall collected and refunded totals are added below
    // from the same groups; both cover the same amounts.
    totals.advance_collected_minor = collected->advance_minor;
    totals.balance_collected_minor = collected->balance_minor;
    totals.advance_refunded_minor = refunded->advance_minor;
    totals.balance_refunded_minor = refunded->balance_minor;
    for (const auto& [key, row] : collected->groups) {
        // Method entries exist only for methods seen in collected or refunded payments.
        auto& method = build.method_entry(row.method);
        add_to(method.collected_minor, row.amount);
        add_to(method.payments, row.n);
        add_to(build.staff_entry(row.staff).collected_minor, row.amount);
        add_to(totals.collected_minor, row.amount);
    }
    for (const auto& [key, row] : refunded->groups) {
        add_to(build.method_entry(row.method).refunded_minor, row.amount);
        add_to(build.staff_entry(row.staff).refunded_minor, row.amount);
        add_to(totals.refunded_minor, row.amount);
    }
    // by_staff is gathered here, so add_orders must run before add_payments for creators' order
    // figures to appear in it; build's maps are left moved-from.
    summary.by_method = wire::collect_map_values(std::move(build.methods));
    summary.by_staff = wire::collect_map_values(std::move(build.staff));
    sort_method_sales(summary.by_method);
    sort_staff_sales(summary.by_staff);
    return done();
}

void add_services(const std::vector<RowGroup>& groups, SalesSummary& summary) {
    // The list is cleared so it holds only these groups' services.
    summary.by_service.clear();
    for (const auto& row : groups) {
        // key[0] is the service and sums[0] and sums[1] are pieces and amount, in ServiceSales'
        // field order.
        summary.by_service.push_back({row.key[0].value_or(""), row.sums[0], row.sums[1]});
    }
    sort_service_sales(summary.by_service);
}

// The additive parts: kept whole days and the edge days' rows where they answer exactly, else the
// rows of the whole range.
Result<SummaryGroups> summary_groups(storage::Connection& connection,
                                     const ValidSalesFilter& filter, bool include_services,
                                     bool rows_only) {
    if (!rows_only) {
        auto kept = kept_summary_groups(connection, filter, include_services);
        if (!kept) return std::move(kept).failure();
        // A kept answer is used only when present; none falls through to reading the rows.
        if (*kept) return std::move(**kept);
    }
    return row_summary_groups(connection, filter, include_services);
}

}  // namespace

// A cancelled order counts in the period its newest cancellation audit row falls in, else (with no
// such row) the period its last update falls in. Either time of an order counted lies in the
// period, so the orders that may count are found first through the indexes that keep those two
// times of cancellations only (named, and walked first: the planner would rather take the
// equality on the status or the entity type, which reads every cancellation the shop ever had).
// Each one's time is then worked out once (read as a plain subquery, it would be looked up again
// for each of the two bounds it is tested against).
std::string cancellations_sql(const ValidSalesFilter& filter) {
    // The range is half-open: from its first second inclusive to its second bound exclusive.
    const auto in_range = [&](const std::string& time) {
        return time + " >= " + std::to_string(filter.range->first) + " AND " + time + " < " +
               std::to_string(filter.range->second);
    };
    return "WITH cancelled AS MATERIALIZED (SELECT " + paise_of("o.total_amount") +
           " AS net, COALESCE(" + latest_order_audit_time("order_cancelled") +
           ", o.updated_at) AS cancelled_at FROM (SELECT ca.entity_id AS id FROM counter_audit ca "
           "INDEXED BY idx_counter_audit_order_cancelled WHERE ca.action = 'order_cancelled' AND "
           "ca.entity_type = 'order' AND " +
           in_range(epoch_of("ca.created_at")) +
           " UNION SELECT co.id FROM orders co INDEXED BY idx_orders_cancelled_updated WHERE "
           "co.status = 'cancelled' AND " +
           in_range(epoch_of("co.updated_at")) + ") c CROSS JOIN orders o ON o.id = c.id WHERE " +
           cancelled_order_where(filter) +
           ") SELECT COUNT(*) AS n, COALESCE(SUM(net), 0) AS amount FROM cancelled WHERE " +
           in_range(epoch_of("cancelled_at"));
}

namespace {

Status read_cancellations(storage::Connection& connection, const ValidSalesFilter& filter,
                          SalesSummary& summary) {
    // This cheap existence test skips the heavier cancellation statement when no untrashed order
    // is cancelled.
    auto any = connection.query_integer(
        "SELECT EXISTS(SELECT 1 FROM orders WHERE status = 'cancelled' AND trashed_at IS NULL)");
    if (!any) return fail(db_error_text(any.message()));
    // With nothing cancelled, or no range, the cancellation figures keep their defaults.
    if (*any == 0 || !filter.range) return done();
    auto rows = query_sales(connection, cancellations_sql(filter), filter);
    if (!rows) return std::move(rows).failure();
    // An empty result also leaves the defaults unchanged.
    if (rows->empty()) return done();
    auto n = integer_of(rows->front(), "n");
    if (!n) return std::move(n).failure();
    auto amount = integer_of(rows->front(), "amount");
    if (!amount) return std::move(amount).failure();
    summary.cancelled_count = *n;
    summary.cancelled_minor = *amount;
    return done();
}

Status read_expenses(storage::Connection& connection, const ValidSalesFilter& filter,
                     SalesSummary& summary) {
    // Shop dates, both inclusive: a period ending at midnight covers the day before it.
    std::string first = day_text(filter.from.days);
    // The minute subtracted places an end at midnight on the day before it. For example, an end at
    // the start of day 11 makes the last day day 10.
    std::int64_t last_second = filter.to.days * orders::kDaySeconds + filter.to.seconds - 60;
    std::string last = day_text(orders::floor_div(last_second, orders::kDaySeconds));
    // Amounts are stored in major units and rounded to paise; for example 12.5 becomes 1250. Dates
    // are compared by their first ten characters as text.
    auto total = connection.query_integer(
        "SELECT COALESCE(SUM(CAST(ROUND(amount * 100) AS INTEGER)), 0) FROM expenses WHERE "
        "substr(expense_date, 1, 10) >= ? AND substr(expense_date, 1, 10) <= ?",
        {first, last});
    if (!total) return fail(db_error_text(total.message()));
    summary.expenses_minor = *total;
    return done();
}

}  // namespace

Result<SalesSummary> compute_sales_summary(storage::Connection& connection,
                                           const ValidSalesFilter& filter, bool include_services,
                                           bool rows_only) {
    SalesSummary summary;
    SummaryBuild build;
    if (auto step = read_staff_names(connection, build); !step) return std::move(step).failure();
    auto groups = summary_groups(connection, filter, include_services, rows_only);
    if (!groups) return std::move(groups).failure();
    if (auto step = add_orders(groups->orders, summary, build); !step) {
        return std::move(step).failure();
    }
    if (auto step = add_payments(*groups, summary, build); !step) {
        return std::move(step).failure();
    }
    if (include_services) add_services(groups->services, summary);
    if (auto step = read_cancellations(connection, filter, summary); !step) {
        return std::move(step).failure();
    }
    if (auto step = read_expenses(connection, filter, summary); !step) {
        return std::move(step).failure();
    }
    const auto& totals = summary.totals;
    // Adding orders / 2 before dividing rounds to the nearest unit. For example, net 1001 over 2
    // orders gives (1001 + 1) / 2 = 501, and net 1000 over 3 gives 1001 / 3 = 333.
    summary.average_order_minor =
        totals.orders == 0
            ? 0
            : saturating_sub(totals.net_billed_minor, -(totals.orders / 2)) / totals.orders;
    summary.net_collected_minor = saturating_sub(totals.collected_minor, totals.refunded_minor);
    // Expenses are filtered only by date, so profit is set only when nothing besides the range
    // narrows the figures; otherwise it keeps its default.
    bool unfiltered = !filter.staff_id && !filter.text_pattern && filter.payment_methods.empty() &&
                      filter.statuses.empty() && !filter.discounted_only;
    if (unfiltered) {
        summary.profit_minor = saturating_sub(summary.net_collected_minor, summary.expenses_minor);
    }
    return summary;
}

Result<SalesSummary> counter_sales_summary(const DatabaseState& state, CounterSession& session,
                                           records::SalesFilter filter) {
    return run_sales_report(state, session, "view sales", filter, done(),
                            [](storage::Connection& connection, const ValidSalesFilter& valid) {
                                // Services are included, and rows_only keeps its default.
                                return compute_sales_summary(connection, valid, true);
                            });
}

}  // namespace tavoline
