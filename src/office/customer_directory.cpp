#include "office/customer_directory.h"

#include "office/field_rules.h"
#include "office/office_rows.h"
#include "orders/customer_identity.h"
#include "orders/order_statuses.h"
#include "session/command_read.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "storage/text_index.h"
#include "storage/writer_reads.h"
#include "support/clock.h"
#include "support/unicode_text.h"
#include "wire/row_lists.h"
#include "wire/search_text.h"

namespace tavoline {
namespace {

constexpr std::uint32_t kLargestCustomerPage = 200;
// Up to this many customers named by the text index are ranked; more walk the list instead.
constexpr std::int64_t kFewCustomerMatches = 1000;
constexpr std::int64_t kRecentOrders = 10;

bool phone_like(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text) {
        bool digit = c >= '0' && c <= '9';
        if (!digit && c != ' ' && c != '(' && c != ')' && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string customer_phone_text(const std::string& trimmed_search) {
    std::string digits;
    for (char c : trimmed_search) {
        if (c >= '0' && c <= '9') digits.push_back(c);
    }
    if (!phone_like(trimmed_search) || digits.size() < 3) return trimmed_search;
    auto mobile = orders::normalize_mobile_number(trimmed_search);
    return mobile ? *mobile : digits;
}

std::string customer_phone_pattern(const std::string& trimmed_search) {
    return like_contains_pattern(customer_phone_text(trimmed_search));
}

std::string customer_page_statement(CustomerPageRoute route) {
    // The search's own rules: ?2 in the name or the code, ?3 in either phone.
    constexpr const char* kMatches =
        "(l.name LIKE ?2 ESCAPE '\\' OR l.customer_code LIKE ?2 ESCAPE '\\' OR l.phone LIKE ?3 "
        "ESCAPE '\\' OR l.alternate_phone LIKE ?3 ESCAPE '\\')";
    std::string page;
    switch (route) {
        case CustomerPageRoute::every:
            page = "SELECT l.id FROM customers l";
            break;
        case CustomerPageRoute::walk:
            page =
                std::string("SELECT l.id FROM customers l INDEXED BY idx_customers_search WHERE ") +
                kMatches;
            break;
        case CustomerPageRoute::text_index:
            page = std::string(
                       "SELECT l.id FROM customers l WHERE l.id IN (SELECT k.id FROM "
                       "customer_search_text f JOIN customer_search_rows k ON k.key=f.rowid "
                       "WHERE customer_search_text MATCH ?1) AND ") +
                   kMatches;
            break;
    }
    // The page's customers first, in the order of the listing; their order counts and sums only
    // for those. The row id settles the order of two customers of one name and one time.
    return customer_record_statement(
        "JOIN (" + page +
        " ORDER BY l.name COLLATE NOCASE,l.created_at,l.rowid LIMIT ?4 OFFSET ?5) page ON "
        "c.id=page.id ORDER BY c.name COLLATE NOCASE,c.created_at,c.rowid");
}

std::string customer_recent_orders_statement() {
    return "SELECT o.id,o.order_number,o.customer_name,o.customer_phone,o.status,o.received_at,"
           "o.expected_ready_at,o.total_amount,COALESCE((SELECT SUM(ROUND(p.amount*100)) FROM "
           "payments "
           "p WHERE p.order_id=o.id AND p.voided_at IS NULL),0.0)/100.0 AS paid,COALESCE((SELECT "
           "COUNT(*) FROM "
           "order_pieces p WHERE p.order_id=o.id),0) AS pieces,COALESCE((SELECT COUNT(*) FROM "
           "order_pieces p WHERE p.order_id=o.id AND p.tagged=0),0) AS untagged,o.payment_status,"
           "(SELECT COUNT(*) FROM piece_matches pm WHERE pm.order_id=o.id AND "
           "pm.stage='collection') AS handed_over,COALESCE((SELECT group_concat(t,', ') FROM "
           "(SELECT "
           "CAST(ROUND(i.quantity) AS INTEGER)||' '||i.item_name||' · '||i.service_name AS t FROM "
           "order_items i WHERE i.order_id=o.id ORDER BY i.created_at,i.rowid)),'') AS items_text,"
           "CASE WHEN o.status IN (" +
           orders::sql_text_list(orders::kInProcessStatuses) +
           ") AND CAST(strftime('%s',o.expected_ready_at) AS INTEGER) < ?4 THEN 1 ELSE 0 END AS "
           "overdue "
           "FROM orders o WHERE o.trashed_at IS NULL AND "
           "(o.customer_id=?1 OR (o.customer_id IS NULL AND o.customer_phone=?2)) ORDER BY "
           "o.created_at DESC LIMIT ?3";
}

Result<std::vector<CustomerRecord>> counter_list_customers(const DatabaseState& state,
                                                           CounterSession& session,
                                                           std::string search, std::uint32_t offset,
                                                           std::uint32_t limit) {
    // The capped count that picks the way and the page itself read one committed state.
    auto read = begin_command_read(state, session);
    if (!read) return std::move(read).failure();
    if (auto page = check_page_range(offset, limit, kLargestCustomerPage); !page) {
        return std::move(page).failure();
    }
    auto trimmed = wire::bounded_search_text(search);
    if (!trimmed) return std::move(trimmed).failure();
    const std::string phone_text = customer_phone_text(*trimmed);
    std::string name_pattern = like_contains_pattern(*trimmed);
    std::string phone_pattern = like_contains_pattern(phone_text);

    // A text that few customers hold is found through the text index and only those are ranked;
    // a short text, or one that many hold, walks the list's order until a page of them is found,
    // which a common text fills at once.
    storage::Connection& connection = read->connection();
    CustomerPageRoute route = trimmed->empty() ? CustomerPageRoute::every : CustomerPageRoute::walk;
    auto index_query = storage::text_index_query(
        {{"{name customer_code}", *trimmed}, {"{phone alternate_phone}", phone_text}});
    if (index_query) {
        auto narrows = storage::text_index_narrows(connection, "customer_search_text", *index_query,
                                                   kFewCustomerMatches);
        if (!narrows) return fail(db_error_text(narrows.message()));
        if (*narrows) route = CustomerPageRoute::text_index;
    }
    auto rows =
        connection.query(customer_page_statement(route),
                         {index_query.value_or(""), name_pattern, phone_pattern,
                          static_cast<std::int64_t>(limit), static_cast<std::int64_t>(offset)});
    if (!rows) return fail(db_error_text(rows.message()));
    return wire::collect_rows(*rows, decode_customer_row);
}

Result<std::optional<CustomerDetail>> counter_get_customer(const DatabaseState& state,
                                                           CounterSession& session,
                                                           std::string customer_id) {
    auto read = begin_command_read(state, session);
    if (!read) return std::move(read).failure();
    storage::Connection& connection = read->connection();
    auto customer = load_customer(connection, customer_id);
    if (!customer) return std::move(customer).failure();
    if (!*customer) return std::optional<CustomerDetail>();

    // Each payment is rounded to paise before it is added, as the sales lists add them, so the
    // two never differ by a paisa; the sum goes back to rupees only for the shared row reader,
    // which rounds it to the same whole paise. Overdue is judged by the program's one clock.
    const std::int64_t now_seconds =
        std::chrono::duration_cast<std::chrono::seconds>(clock_now().time_since_epoch()).count();
    auto rows = connection.query(customer_recent_orders_statement(),
                                 {customer_id, (*customer)->phone, kRecentOrders, now_seconds});
    if (!rows) return fail(db_error_text(rows.message()));
    auto orders = wire::collect_rows(*rows, orders::decode_customer_order_row);
    if (!orders) return std::move(orders).failure();
    return std::optional<CustomerDetail>(CustomerDetail{std::move(**customer), std::move(*orders)});
}

}  // namespace tavoline
