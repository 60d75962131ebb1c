#include "office/customer_directory.h"

#include "office/field_rules.h"
#include "office/office_rows.h"
#include "records/customer_identity.h"
#include "records/row_lists.h"
#include "session/command_read.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "storage/writer_reads.h"
#include "support/clock.h"
#include "support/unicode_text.h"

namespace tavoline {
namespace {

constexpr std::uint32_t kLargestCustomerPage = 200;
constexpr std::size_t kLongestSearch = 100;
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

std::string customer_phone_pattern(const std::string& trimmed_search) {
    std::string digits;
    for (char c : trimmed_search) {
        if (c >= '0' && c <= '9') digits.push_back(c);
    }
    if (!phone_like(trimmed_search) || digits.size() < 3) {
        return like_contains_pattern(trimmed_search);
    }
    auto mobile = records::normalize_mobile_number(trimmed_search);
    return "%" + (mobile ? *mobile : digits) + "%";
}

Result<std::vector<CustomerRecord>> counter_list_customers(const DatabaseState& state,
                                                           CounterSession& session,
                                                           std::string search, std::uint32_t offset,
                                                           std::uint32_t limit) {
    // The list only reads: it runs on a read-only connection and never waits for a write.
    auto lease = borrow_reader(state);
    if (!lease) return std::move(lease).failure();
    if (auto account = confirm_session_on(lease->get(), session); !account) {
        return std::move(account).failure();
    }
    if (auto page = check_page_range(offset, limit, kLargestCustomerPage); !page) {
        return std::move(page).failure();
    }
    std::string trimmed = trim_white_space(search);
    if (code_point_count(trimmed) > kLongestSearch) {
        return fail("Keep the search to 100 characters or fewer.");
    }
    std::string name_pattern = like_contains_pattern(trimmed);
    std::string phone_pattern = customer_phone_pattern(trimmed);

    // The page's customers first, in the order of the listing index; their order counts and sums
    // only for those. The row id settles the order of two customers of one name and one time.
    auto rows = lease->get().query(
        customer_record_statement(
            "JOIN (SELECT l.id FROM customers l WHERE ?1='' OR l.name LIKE ?2 ESCAPE '\\' OR "
            "l.customer_code LIKE ?2 ESCAPE '\\' OR l.phone LIKE ?3 ESCAPE '\\' OR "
            "l.alternate_phone LIKE ?3 ESCAPE '\\' ORDER BY l.name COLLATE NOCASE,l.created_at,"
            "l.rowid LIMIT ?4 OFFSET ?5) page ON c.id=page.id ORDER BY c.name COLLATE NOCASE,"
            "c.created_at,c.rowid"),
        {trimmed, name_pattern, phone_pattern, static_cast<std::int64_t>(limit),
         static_cast<std::int64_t>(offset)});
    if (!rows) return fail(db_error_text(rows.message()));
    return records::collect_rows(*rows, decode_customer_row);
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
    auto rows = connection.query(
        "SELECT o.id,o.order_number,o.customer_name,o.customer_phone,o.status,o.received_at,"
        "o.expected_ready_at,o.total_amount,COALESCE((SELECT SUM(ROUND(p.amount*100)) FROM "
        "payments "
        "p WHERE p.order_id=o.id AND p.voided_at IS NULL),0.0)/100.0 AS paid,COALESCE((SELECT "
        "COUNT(*) FROM "
        "order_pieces p WHERE p.order_id=o.id),0) AS pieces,COALESCE((SELECT COUNT(*) FROM "
        "order_pieces p WHERE p.order_id=o.id AND p.tagged=0),0) AS untagged,o.payment_status,"
        "(SELECT COUNT(*) FROM piece_matches pm WHERE pm.order_id=o.id AND "
        "pm.stage='collection') AS handed_over,COALESCE((SELECT group_concat(t,', ') FROM (SELECT "
        "CAST(ROUND(i.quantity) AS INTEGER)||' '||i.item_name||' · '||i.service_name AS t FROM "
        "order_items i WHERE i.order_id=o.id ORDER BY i.created_at,i.rowid)),'') AS items_text,"
        "CASE WHEN o.status IN ('received','washing','drying','ironing','quality_check','packing') "
        "AND CAST(strftime('%s',o.expected_ready_at) AS INTEGER) < ?4 THEN 1 ELSE 0 END AS overdue "
        "FROM orders o WHERE o.trashed_at IS NULL AND "
        "(o.customer_id=?1 OR (o.customer_id IS NULL AND o.customer_phone=?2)) ORDER BY "
        "o.created_at DESC LIMIT ?3",
        {customer_id, (*customer)->phone, kRecentOrders, now_seconds});
    if (!rows) return fail(db_error_text(rows.message()));
    auto orders = records::collect_rows(*rows, records::decode_customer_order_row);
    if (!orders) return std::move(orders).failure();
    return std::optional<CustomerDetail>(CustomerDetail{std::move(**customer), std::move(*orders)});
}

}  // namespace tavoline
