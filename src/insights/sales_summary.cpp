#include "insights/sales_summary.h"

#include <algorithm>
#include <limits>

#include "insights/grouped_rows.h"
#include "insights/matched_order_keys.h"
#include "insights/report_read.h"
#include "records/row_lists.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "support/money.h"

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
        if (a.collected_minor != b.collected_minor) return a.collected_minor > b.collected_minor;
        return a.method < b.method;
    });
}

void sort_status_sales(std::vector<StatusSales>& list) {
    sort_by(list, [](const StatusSales& a, const StatusSales& b) {
        if (a.orders != b.orders) return a.orders > b.orders;
        return a.status < b.status;
    });
}

void sort_staff_sales(std::vector<StaffSales>& list) {
    sort_by(list, [](const StaffSales& a, const StaffSales& b) {
        if (a.net_billed_minor != b.net_billed_minor) {
            return a.net_billed_minor > b.net_billed_minor;
        }
        if (a.name.has_value() != b.name.has_value()) return !a.name.has_value();
        if (a.name && *a.name != *b.name) return *a.name < *b.name;
        return a.staff_id < b.staff_id;
    });
}

void sort_service_sales(std::vector<ServiceSales>& list) {
    sort_by(list, [](const ServiceSales& a, const ServiceSales& b) {
        if (a.amount_minor != b.amount_minor) return a.amount_minor > b.amount_minor;
        return a.service < b.service;
    });
}

// The period's payments, one row each: the method, the recorder and the kind they are grouped by
// and the amount added up. Read through the payments' own index alone when the filter allows.
std::string payment_rows_sql(const ValidSalesFilter& filter, std::string_view time_column) {
    std::string select = "SELECT p.method AS method, p.recorded_by AS staff, p.kind AS kind, " +
                         paise_of("p.amount") + " AS amount FROM payments p ";
    if (auto where = sales_payment_where_without_orders(filter, time_column)) {
        return select + "WHERE " + *where;
    }
    return select + "JOIN orders o ON o.id = p.order_id WHERE " +
           sales_payment_where_in_days(filter, time_column);
}

// One pass over the period's payments grouped by method, recorder and kind gives both the
// method-and-staff groups and the two kind sums: each is the sum of its groups' rows.
Result<PaymentSums> sum_payments_by_method_and_staff(storage::Connection& connection,
                                                     const ValidSalesFilter& filter,
                                                     std::string_view time_column) {
    auto rows = group_sales_rows(connection, payment_rows_sql(filter, time_column), filter, 3);
    if (!rows) return std::move(rows).failure();
    PaymentSums sums;
    std::map<std::pair<std::string, std::string>, PaymentGroupRow> groups;
    for (const auto& row : *rows) {
        if (!row.key[2]) return fail(db_error_text("column kind is NULL"));
        const std::int64_t amount = row.sums[0];
        add_to(*row.key[2] == "advance" ? sums.advance_minor : sums.balance_minor, amount);
        const std::string method = row.key[0].value_or("");
        const std::string staff = row.key[1].value_or("");
        auto& entry = groups[{method, staff}];
        entry.method = method;
        entry.staff = staff;
        add_to(entry.n, row.rows);
        add_to(entry.amount, amount);
    }
    for (auto& [key, group] : groups) sums.groups.push_back(std::move(group));
    return sums;
}

// The matching orders, one row each: the status and creator they are grouped by and the figures
// added up. The piece count is the one kept on the order, equal to counting its pieces.
std::string summary_order_rows_sql(const ValidSalesFilter& filter, bool with_keys) {
    return std::string("SELECT ") +
           (with_keys ? "o.received_at AS received_at, o.id AS id, " : "") +
           "o.status AS status, o.created_by AS staff, " + paise_of("o.subtotal") + " AS g, " +
           paise_of("o.discount_amount") + " AS d, " + paise_of("o.total_amount") +
           " AS t, o.piece_count AS pc FROM orders o INDEXED BY idx_orders_live_sales WHERE " +
           sales_order_where(filter, SearchTest::when_searching);
}

// The matching orders' lines, one row each: the service and what it adds up. Each line keeps a
// copy of its order's received time, so the lines are found in the order the orders are walked.
std::string service_line_rows_sql(const ValidSalesFilter& filter) {
    return "SELECT oi.service_name AS service, CASE WHEN oi.service_type IN ('piece', "
           "'combined') THEN CAST(oi.quantity AS INTEGER) ELSE 0 END AS pieces, "
           "COALESCE(oi.line_total_minor, " +
           paise_of("oi.line_total") +
           ") AS amount FROM orders o INDEXED BY idx_orders_live_sales CROSS JOIN order_items oi "
           "INDEXED BY idx_order_items_sales ON oi.order_received_at = o.received_at AND "
           "oi.order_id = o.id WHERE " +
           sales_order_where(filter, SearchTest::when_searching);
}

namespace {

struct SummaryBuild {
    std::map<std::string, std::string> staff_names;
    std::map<std::string, MethodSales> methods;
    std::map<std::string, StaffSales> staff;

    StaffSales& staff_entry(const std::string& id) {
        auto found = staff.find(id);
        if (found != staff.end()) return found->second;
        StaffSales entry;
        entry.staff_id = id;
        if (auto name = staff_names.find(id); name != staff_names.end()) entry.name = name->second;
        return staff.emplace(id, std::move(entry)).first->second;
    }
    MethodSales& method_entry(const std::string& method) {
        auto& entry = methods[method];
        entry.method = method;
        return entry;
    }
};

Status read_staff_names(storage::Connection& connection, SummaryBuild& build) {
    auto rows = connection.query("SELECT id, full_name FROM counter_accounts");
    if (!rows) return fail(db_error_text(rows.message()));
    auto names = records::collect_keyed_rows(*rows, records::decode_staff_name_row);
    if (!names) return std::move(names).failure();
    build.staff_names = std::move(*names);
    return done();
}

// The matching orders by status and creator; with `keys`, each order's keys are kept there too.
Status read_orders(storage::Connection& connection, const ValidSalesFilter& filter,
                   SalesSummary& summary, SummaryBuild& build, MatchedOrderKeys* keys) {
    const RowTest keep_keys = [&](const storage::RowCells& row) -> Result<bool> {
        auto received = row.optional_text(0);
        auto id = row.optional_text(1);
        keys->add(received ? *received : std::nullopt, id ? *id : std::nullopt);
        return true;
    };
    auto rows =
        keys ? group_admitted_rows(connection, summary_order_rows_sql(filter, true),
                                   {filter.staff_id, filter.text_pattern, filter.phone_pattern}, 2,
                                   keep_keys, 2)
             : group_sales_rows(connection, summary_order_rows_sql(filter), filter, 2);
    if (!rows) return std::move(rows).failure();
    if (keys) keys->sort();
    auto& totals = summary.totals;
    std::map<std::string, StatusSales> statuses;
    for (const auto& row : *rows) {
        if (!row.key[0]) return fail(db_error_text("column status is NULL"));
        const std::string& status = *row.key[0];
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
        auto& creator = build.staff_entry(row.key[1].value_or(""));
        add_to(creator.orders, n);
        add_to(creator.net_billed_minor, t);
    }
    summary.by_status = records::collect_map_values(std::move(statuses));
    sort_status_sales(summary.by_status);
    return done();
}

Status read_payments(storage::Connection& connection, const ValidSalesFilter& filter,
                     SalesSummary& summary, SummaryBuild& build) {
    auto collected = sum_payments_by_method_and_staff(connection, filter, "p.recorded_at");
    if (!collected) return std::move(collected).failure();
    auto refunded = sum_payments_by_method_and_staff(connection, filter, "p.voided_at");
    if (!refunded) return std::move(refunded).failure();

    auto& totals = summary.totals;
    totals.advance_collected_minor = collected->advance_minor;
    totals.balance_collected_minor = collected->balance_minor;
    totals.advance_refunded_minor = refunded->advance_minor;
    totals.balance_refunded_minor = refunded->balance_minor;
    for (const auto& row : collected->groups) {
        auto& method = build.method_entry(row.method);
        add_to(method.collected_minor, row.amount);
        add_to(method.payments, row.n);
        add_to(build.staff_entry(row.staff).collected_minor, row.amount);
        add_to(totals.collected_minor, row.amount);
    }
    for (const auto& row : refunded->groups) {
        add_to(build.method_entry(row.method).refunded_minor, row.amount);
        add_to(build.staff_entry(row.staff).refunded_minor, row.amount);
        add_to(totals.refunded_minor, row.amount);
    }
    summary.by_method = records::collect_map_values(std::move(build.methods));
    summary.by_staff = records::collect_map_values(std::move(build.staff));
    sort_method_sales(summary.by_method);
    sort_staff_sales(summary.by_staff);
    return done();
}

// The matching orders' lines by service: read in one walk of the period's lines when the orders'
// keys allow, else looked up order by order.
Result<std::vector<RowGroup>> service_groups(storage::Connection& connection,
                                             const ValidSalesFilter& filter,
                                             MatchedOrderKeys& keys) {
    if (!keys.usable()) {
        return group_sales_rows(connection, service_line_rows_sql(filter), filter, 1);
    }
    const RowTest of_matching_order = [&](const storage::RowCells& row) -> Result<bool> {
        auto received = row.optional_text(0);
        auto order = row.optional_text(1);
        // A line whose keys are not text is no matching order's: those all have text keys.
        if (!received || !order || !*received || !*order) return false;
        return keys.admits(**received, **order);
    };
    return group_admitted_rows(connection, period_line_rows_sql(filter), {}, 2, of_matching_order,
                               1);
}

Status read_services(storage::Connection& connection, const ValidSalesFilter& filter,
                     SalesSummary& summary, MatchedOrderKeys& keys) {
    auto rows = service_groups(connection, filter, keys);
    if (!rows) return std::move(rows).failure();
    summary.by_service.clear();
    for (const auto& row : *rows) {
        summary.by_service.push_back({row.key[0].value_or(""), row.sums[0], row.sums[1]});
    }
    sort_service_sales(summary.by_service);
    return done();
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
    auto any = connection.query_integer(
        "SELECT EXISTS(SELECT 1 FROM orders WHERE status = 'cancelled' AND trashed_at IS NULL)");
    if (!any) return fail(db_error_text(any.message()));
    if (*any == 0 || !filter.range) return done();
    auto rows = query_sales(connection, cancellations_sql(filter), filter);
    if (!rows) return std::move(rows).failure();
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
    std::int64_t last_second = filter.to.days * 86400 + filter.to.seconds - 60;
    std::string last = day_text(floor_div(last_second, 86400));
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
                                           const ValidSalesFilter& filter, bool include_services) {
    SalesSummary summary;
    SummaryBuild build;
    if (auto step = read_staff_names(connection, build); !step) return std::move(step).failure();
    MatchedOrderKeys keys;
    if (auto step =
            read_orders(connection, filter, summary, build, include_services ? &keys : nullptr);
        !step) {
        return std::move(step).failure();
    }
    if (auto step = read_payments(connection, filter, summary, build); !step) {
        return std::move(step).failure();
    }
    if (include_services) {
        if (auto step = read_services(connection, filter, summary, keys); !step) {
            return std::move(step).failure();
        }
    }
    if (auto step = read_cancellations(connection, filter, summary); !step) {
        return std::move(step).failure();
    }
    if (auto step = read_expenses(connection, filter, summary); !step) {
        return std::move(step).failure();
    }
    const auto& totals = summary.totals;
    summary.average_order_minor =
        totals.orders == 0
            ? 0
            : saturating_sub(totals.net_billed_minor, -(totals.orders / 2)) / totals.orders;
    summary.net_collected_minor = saturating_sub(totals.collected_minor, totals.refunded_minor);
    bool unfiltered = !filter.staff_id && !filter.text_pattern && filter.payment_methods.empty() &&
                      filter.statuses.empty() && !filter.discounted_only;
    if (unfiltered) {
        summary.profit_minor = saturating_sub(summary.net_collected_minor, summary.expenses_minor);
    }
    return summary;
}

Result<SalesSummary> counter_sales_summary(const DatabaseState& state, CounterSession& session,
                                           records::SalesFilter filter) {
    constexpr std::string_view kAction = "view sales";
    if (auto account = session_role_check(session, kAction); !account) {
        return std::move(account).failure();
    }
    auto valid = validate_sales_filter(filter);
    if (!valid) return std::move(valid).failure();
    auto read = begin_report_read(state, session, kAction);
    if (!read) return std::move(read).failure();
    return end_report_read(*read, compute_sales_summary(read->connection(), *valid, true));
}

}  // namespace tavoline
