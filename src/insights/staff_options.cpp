#include "insights/staff_options.h"

#include "insights/report_read.h"
#include "records/row_lists.h"
#include "records/sales_rows.h"
#include "session/session_checks.h"

namespace tavoline {
namespace {

Result<std::vector<records::StaffOption>> read_staff_options(storage::Connection& connection) {
    auto rows = connection.query(
        "SELECT id, full_name FROM counter_accounts WHERE id IN (SELECT created_by FROM orders "
        "UNION SELECT recorded_by FROM payments) ORDER BY full_name COLLATE NOCASE, id");
    if (!rows) return fail(db_error_text(rows.message()));
    return records::collect_rows(*rows, records::decode_staff_option_row);
}

}  // namespace

Result<std::vector<records::StaffOption>> counter_sales_staff_options(const DatabaseState& state,
                                                                      CounterSession& session) {
    constexpr std::string_view kAction = "view the sales staff filter";
    if (auto account = session_role_check(session, kAction); !account) {
        return std::move(account).failure();
    }
    auto read = begin_report_read(state, session, kAction);
    if (!read) return std::move(read).failure();
    return end_report_read(*read, read_staff_options(read->connection()));
}

}  // namespace tavoline
