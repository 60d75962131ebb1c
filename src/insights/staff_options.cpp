#include "insights/staff_options.h"

#include "insights/report_read.h"
#include "insights/sales_rows.h"
#include "wire/row_lists.h"

namespace tavoline {

// Each account is looked for among the orders' and the payments' takers through their indexes: the
// same accounts as those in the takers of every order and payment gathered first.
const char* const kStaffOptionsSql =
    "SELECT a.id AS id, a.full_name AS full_name FROM counter_accounts a WHERE EXISTS (SELECT 1 "
    "FROM orders o WHERE "
    "o.created_by = a.id) OR EXISTS (SELECT 1 FROM payments p WHERE p.recorded_by = a.id) ORDER "
    "BY a.full_name COLLATE NOCASE, a.id";

namespace {

Result<std::vector<records::StaffOption>> read_staff_options(storage::Connection& connection) {
    auto rows = connection.query(kStaffOptionsSql);
    if (!rows) return fail(db_error_text(rows.message()));
    return wire::collect_rows(*rows, records::decode_staff_option_row);
}

}  // namespace

Result<std::vector<records::StaffOption>> counter_sales_staff_options(const DatabaseState& state,
                                                                      CounterSession& session) {
    constexpr std::string_view kAction = "view the sales staff filter";
    auto read = begin_report_read(state, session, kAction);
    if (!read) return std::move(read).failure();
    return end_report_read(*read, read_staff_options(read->connection()));
}

}  // namespace tavoline
