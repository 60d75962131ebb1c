#pragma once
// The money of the current shop day bill by bill, for any signed-in user, and its CSV file saved
// where the user chooses through the host's save dialog.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dispatch/dialogs.h"
#include "insights/report_records.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "storage/sqlite_connection.h"
#include "support/clock.h"
#include "support/result.h"

namespace tavoline {

// The bills of one shop day: ?1 and ?2 its first and end epoch, ?3 and ?4 the UTC dates one day
// before its start and one day after its end.
std::string daily_report_sql();

// Reads the shop day that contains `now` on the caller's read.
Result<records::DailyReport> load_daily_report(storage::Connection& connection, SystemTime now);

Result<records::DailyReport> counter_daily_report(const DatabaseState& state,
                                                  CounterSession& session);

// Null when the user cancelled the dialog.
Result<std::optional<records::DailyReportExport>> counter_export_daily_report_csv(
    const DatabaseState& state, CounterSession& session, DialogHost& dialogs);

std::string csv_cell(std::string_view text);
std::string csv_amount(std::int64_t paise);
std::string daily_report_csv_line(std::string_view shop_date, std::string_view bill_number,
                                  const records::DailyReportTotals& amounts);
std::string daily_report_csv(const records::DailyReport& report);

// Replaces `path` with `bytes` through a temporary file beside it, so a failed write leaves an
// existing file whole.
Status replace_file(const std::string& path, std::string_view bytes);

}  // namespace tavoline
