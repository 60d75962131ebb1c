#include "insights/summary_rows.h"

#include "insights/matched_order_keys.h"

namespace tavoline {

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

// The matching orders by status and creator; with `keys`, each order's keys are kept there too.
Result<std::vector<RowGroup>> order_groups(storage::Connection& connection,
                                           const ValidSalesFilter& filter, MatchedOrderKeys* keys) {
    if (!keys) return group_sales_rows(connection, summary_order_rows_sql(filter), filter, 2);
    const RowTest keep_keys = [&](const storage::RowCells& row) -> Result<bool> {
        auto received = row.optional_text(0);
        auto id = row.optional_text(1);
        keys->add(received ? *received : std::nullopt, id ? *id : std::nullopt);
        return true;
    };
    auto rows = group_admitted_rows(connection, summary_order_rows_sql(filter, true),
                                    {filter.staff_id, filter.text_pattern, filter.phone_pattern}, 2,
                                    keep_keys, 2);
    keys->sort();
    return rows;
}

// The matching orders' lines by service: read in one walk of the lines of the orders' received
// times when the orders' keys allow, else looked up order by order.
Result<std::vector<RowGroup>> service_groups(storage::Connection& connection,
                                             const ValidSalesFilter& filter,
                                             MatchedOrderKeys& keys) {
    if (!keys.usable()) {
        return group_sales_rows(connection, service_line_rows_sql(filter), filter, 1);
    }
    auto span = keys.received_span();
    if (!span) return std::vector<RowGroup>();
    const RowTest of_matching_order = [&](const storage::RowCells& row) -> Result<bool> {
        auto received = row.optional_text(0);
        auto order = row.optional_text(1);
        // A line whose keys are not text is no matching order's: those all have text keys.
        if (!received || !order || !*received || !*order) return false;
        return keys.admits(**received, **order);
    };
    return group_admitted_rows(connection, period_line_rows_sql(),
                               {std::string(span->first), std::string(span->second)}, 2,
                               of_matching_order, 1);
}

bool add_groups(std::vector<RowGroup>& into, const std::vector<RowGroup>& more) {
    for (const auto& group : more) {
        auto same = std::find_if(into.begin(), into.end(),
                                 [&](const RowGroup& known) { return known.key == group.key; });
        if (same == into.end()) {
            into.push_back(group);
            continue;
        }
        if (__builtin_add_overflow(same->rows, group.rows, &same->rows)) return false;
        for (std::size_t i = 0; i < group.sums.size() && i < same->sums.size(); ++i) {
            if (__builtin_add_overflow(same->sums[i], group.sums[i], &same->sums[i])) return false;
        }
    }
    return true;
}

}  // namespace

Result<SummaryGroups> row_summary_groups(storage::Connection& connection,
                                         const ValidSalesFilter& filter, bool services) {
    SummaryGroups groups;
    MatchedOrderKeys keys;
    auto orders = order_groups(connection, filter, services ? &keys : nullptr);
    if (!orders) return std::move(orders).failure();
    groups.orders = std::move(*orders);
    auto collected =
        group_sales_rows(connection, payment_rows_sql(filter, "p.recorded_at"), filter, 3);
    if (!collected) return std::move(collected).failure();
    groups.collected = std::move(*collected);
    auto refunded =
        group_sales_rows(connection, payment_rows_sql(filter, "p.voided_at"), filter, 3);
    if (!refunded) return std::move(refunded).failure();
    groups.refunded = std::move(*refunded);
    if (services) {
        auto lines = service_groups(connection, filter, keys);
        if (!lines) return std::move(lines).failure();
        groups.services = std::move(*lines);
    }
    return groups;
}

bool add_summary_groups(SummaryGroups& into, const SummaryGroups& more) {
    return add_groups(into.orders, more.orders) && add_groups(into.collected, more.collected) &&
           add_groups(into.refunded, more.refunded) && add_groups(into.services, more.services);
}

}  // namespace tavoline
