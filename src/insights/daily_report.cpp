/*
 * Builds the shop day's sales report and saves it as CSV. load_daily_report runs one query over
 * the day's window, decodes each bill's amounts and sums them with saturation. The CSV functions
 * render those rows and then a TOTAL line. The export checks the session and asks the host's save
 * dialog for a file. It then checks the account, path and shop day again, reads the report, and
 * replaces the chosen file through a synced temporary file and a rename.
 */
#include "insights/daily_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>

#include "insights/report_read.h"
#include "insights/sales_conditions.h"
#include "orders/shop_day.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "storage/snapshots.h"
#include "support/money.h"
#include "wire/row_fields.h"
#include "wire/row_lists.h"

namespace tavoline {
namespace {

using records::DailyReport;
using records::DailyReportRow;
using records::DailyReportTotals;

// Days since the Unix epoch of the shop's date at that moment.
std::int64_t shop_day_of(SystemTime now) {
    return std::chrono::sys_days(shop_date(now)).time_since_epoch().count();
}

}  // namespace

// The statement reads one shop day: orders received in it (not cancelled) and orders with a
// payment recorded or voided in it, each bill once, its money split by method. The orders it may
// list are found first through the indexes on the three times, between the UTC dates one day
// either side of the window (?3, ?4): a stored time starts with its UTC date, so every time inside
// the window lies between them. The bill's own tests then run on those few orders only, and the
// rows are the same as when they run on every order of the file.
std::string daily_report_sql() {
    const std::string received = epoch_of("o.received_at");
    const std::string paid = epoch_of("p.recorded_at");
    const std::string voided = epoch_of("p.voided_at");
    const std::string other_paid = epoch_of("q.recorded_at");
    const std::string other_voided = epoch_of("q.voided_at");
    const std::string bill = paise_of("o.total_amount");
    const std::string amount = paise_of("p.amount");
    // Billed counts the bill's total only when the order was received in the window and is not
    // cancelled. Each payment recorded in the window goes to cash, UPI or other by its method. A
    // payment voided in the window counts as a refund whatever its method, so one recorded and
    // voided the same day shows in both columns. An order with no payments has NULL payment
    // columns, and its sums stay 0. Trashed orders never list; rows sort by bill number ignoring
    // case, then by id.
    return "SELECT o.order_number AS bill_number, CASE WHEN " + received + " >= ?1 AND " +
           received + " < ?2 AND o.status <> 'cancelled' THEN " + bill +
           " ELSE 0 END AS billed_minor, COALESCE(SUM(CASE WHEN " + paid + " >= ?1 AND " + paid +
           " < ?2 AND p.method = 'cash' THEN " + amount +
           " ELSE 0 END), 0) AS cash_minor, COALESCE(SUM(CASE WHEN " + paid + " >= ?1 AND " + paid +
           " < ?2 AND p.method = 'upi' THEN " + amount +
           " ELSE 0 END), 0) AS upi_minor, COALESCE(SUM(CASE WHEN " + paid + " >= ?1 AND " + paid +
           " < ?2 AND p.method NOT IN ('cash', 'upi') THEN " + amount +
           " ELSE 0 END), 0) AS other_minor, COALESCE(SUM(CASE WHEN " + voided + " >= ?1 AND " +
           voided + " < ?2 THEN " + amount +
           " ELSE 0 END), 0) AS refunded_minor FROM orders o LEFT JOIN payments p ON p.order_id = "
           "o.id WHERE o.id IN (SELECT id FROM orders WHERE received_at >= ?3 AND received_at < ?4 "
           "AND " +
           epoch_of("received_at") + " >= ?1 AND " + epoch_of("received_at") +
           " < ?2 UNION SELECT order_id FROM payments WHERE recorded_at >= ?3 AND recorded_at < ?4 "
           "AND " +
           epoch_of("recorded_at") + " >= ?1 AND " + epoch_of("recorded_at") +
           " < ?2 UNION SELECT order_id FROM payments WHERE voided_at >= ?3 AND voided_at < ?4 "
           "AND " +
           epoch_of("voided_at") + " >= ?1 AND " + epoch_of("voided_at") +
           " < ?2) AND o.trashed_at IS NULL AND ( (" + received + " >= ?1 AND " + received +
           " < ?2 AND o.status <> 'cancelled') OR EXISTS (SELECT 1 FROM payments q WHERE "
           "q.order_id = o.id AND ( (" +
           other_paid + " >= ?1 AND " + other_paid + " < ?2) OR (" + other_voided + " >= ?1 AND " +
           other_voided +
           " < ?2) )) ) GROUP BY o.id, o.order_number, o.received_at, o.status, o.subtotal, "
           "o.discount_amount, o.total_amount ORDER BY o.order_number COLLATE NOCASE, o.id";
}

namespace {

// Row nets and the day's totals are all added through saturating_add.
std::int64_t add(std::int64_t a, std::int64_t b) {
    return saturating_add(a, b);
}

Result<DailyReportRow> decode_daily_row(const storage::Row& row) {
    DailyReportRow out;
    auto& a = out.amounts;
    auto read = wire::RowFields(row)
                    .integer("billed_minor", a.billed_minor)
                    .integer("cash_minor", a.cash_minor)
                    .integer("upi_minor", a.upi_minor)
                    .integer("other_minor", a.other_minor)
                    .integer("refunded_minor", a.refunded_minor)
                    .text("bill_number", out.bill_number)
                    .status();
    if (!read) return std::move(read).failure();
    // Net is cash plus UPI plus other, less refunds: 50000 + 20000 + 0 received and 10000 refunded
    // give 60000.
    std::int64_t received = add(add(a.cash_minor, a.upi_minor), a.other_minor);
    a.net_minor = saturating_sub(received, a.refunded_minor);
    return out;
}

std::string io_error(int error) {
    return "The daily report could not be saved: " + std::string(std::strerror(error));
}

// What follows the last dot of the file name; none for a name that only starts with a dot.
bool has_csv_extension(const std::filesystem::path& path) {
    std::string name = path.filename().string();
    auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return false;
    std::string extension = name.substr(dot + 1);
    // Only exactly three letters count, compared in lower case: report.CSV passes, while
    // report.csv.txt and .csv fail.
    if (extension.size() != 3) return false;
    for (auto& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == "csv";
}

// A relative path would be written under the program's working folder, wherever that is; the
// dialog always knows the whole path.
Result<std::string> absolute_path(std::string path) {
    // Only a leading slash counts as a full path.
    if (path.empty() || path.front() != '/') {
        return fail("The daily report could not be saved: \"" + path +
                    "\" is not a full path. Choose the file again.");
    }
    return path;
}

// The dialog answers with a path or a local file URL.
Result<std::string> dialog_answer_path(const std::string& answer) {
    constexpr std::string_view kFile = "file://";
    if (answer.rfind(kFile, 0) != 0) return absolute_path(answer);
    std::string rest = answer.substr(kFile.size());
    std::string host;
    if (auto slash = rest.find('/'); slash != std::string::npos) {
        host = rest.substr(0, slash);
        rest = rest.substr(slash);
    }
    if (!host.empty() && host != "localhost") {
        return fail("The chosen file is not on this computer: " + answer);
    }
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // A percent sign followed by two hex digits becomes that byte, so %20 becomes a space; a
        // stray percent sign is kept. Decoding happens only after the host test.
        if (rest[i] == '%' && i + 2 < rest.size() && std::isxdigit(rest[i + 1]) &&
            std::isxdigit(rest[i + 2])) {
            path.push_back(static_cast<char>(std::stoi(rest.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            path.push_back(rest[i]);
        }
    }
    return absolute_path(std::move(path));
}

}  // namespace

Result<DailyReport> load_daily_report(storage::Connection& connection, SystemTime now) {
    std::int64_t day = shop_day_of(now);
    // The window runs from the shop day's start for kDaySeconds. ?3 and ?4 are the UTC date texts
    // of one day before the start and one day after the end.
    std::int64_t start = orders::shop_day_start(day);
    std::int64_t end = start + orders::kDaySeconds;
    auto rows = connection.query(daily_report_sql(),
                                 {start, end, epoch_to_utc_date_text(start - orders::kDaySeconds),
                                  epoch_to_utc_date_text(end + orders::kDaySeconds)});
    if (!rows) return fail(db_error_text(rows.message()));
    auto decoded = wire::collect_rows(*rows, decode_daily_row);
    if (!decoded) return std::move(decoded).failure();
    DailyReport report;
    report.shop_date = day_text(day);
    report.rows = std::move(*decoded);
    auto& t = report.totals;
    // The totals sum each column over the rows, net included, rather than working net out from the
    // total columns.
    for (const auto& row : report.rows) {
        const auto& a = row.amounts;
        t.billed_minor = add(t.billed_minor, a.billed_minor);
        t.cash_minor = add(t.cash_minor, a.cash_minor);
        t.upi_minor = add(t.upi_minor, a.upi_minor);
        t.other_minor = add(t.other_minor, a.other_minor);
        t.refunded_minor = add(t.refunded_minor, a.refunded_minor);
        t.net_minor = add(t.net_minor, a.net_minor);
    }
    return report;
}

Result<DailyReport> counter_daily_report(const DatabaseState& state, CounterSession& session) {
    SystemTime now = clock_now();
    // The time is taken before the read begins, and the report goes to end_report_read whether it
    // loaded or failed.
    auto read = begin_report_read(state, session, "");
    if (!read) return std::move(read).failure();
    return end_report_read(*read, load_daily_report(read->connection(), now));
}

std::string csv_cell(std::string_view text) {
    std::string cell(text);
    // A cell starting with =, +, -, @, a tab or a carriage return gets a leading apostrophe, so
    // -12 is written '-12.
    if (!cell.empty() &&
        std::string_view("=+-@\t\r").find(cell.front()) != std::string_view::npos) {
        cell.insert(cell.begin(), '\'');
    }
    // Only cells holding a quote, a comma or a line break are quoted, with each quote doubled: a"b
    // becomes "a""b".
    if (cell.find_first_of("\",\n\r") == std::string::npos) return cell;
    std::string quoted = "\"";
    for (char c : cell) {
        if (c == '"') quoted.push_back('"');
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}

std::string csv_amount(std::int64_t paise) {
    // The magnitude as unsigned, so the most negative value still prints.
    std::uint64_t magnitude =
        paise < 0 ? 0 - static_cast<std::uint64_t>(paise) : static_cast<std::uint64_t>(paise);
    // 12345 paise print as 123.45 and -5 as -0.05; the cents always take two digits and the sign
    // goes before the whole part.
    std::uint64_t cents = magnitude % 100;
    return (paise < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." +
           (cents < 10 ? "0" : "") + std::to_string(cents);
}

std::string daily_report_csv_line(std::string_view shop_date, std::string_view bill_number,
                                  const DailyReportTotals& amounts) {
    std::string line = csv_cell(shop_date) + "," + csv_cell(bill_number);
    // Six amounts follow the date and bill number, in the order of the header's columns.
    for (std::int64_t value : {amounts.billed_minor, amounts.cash_minor, amounts.upi_minor,
                               amounts.other_minor, amounts.refunded_minor, amounts.net_minor}) {
        line += "," + csv_amount(value);
    }
    return line + "\r\n";
}

std::string daily_report_csv(const DailyReport& report) {
    // The text starts with the UTF-8 byte order mark ahead of the header. Every line ends in CRLF,
    // and the TOTAL line comes last even when there are no rows.
    std::string text =
        "\xEF\xBB\xBF"
        "Shop date,Bill number,Billed today,Cash received,UPI received,Other received,Refunds,"
        "Net received\r\n";
    for (const auto& row : report.rows) {
        text += daily_report_csv_line(report.shop_date, row.bill_number, row.amounts);
    }
    return text + daily_report_csv_line(report.shop_date, "TOTAL", report.totals);
}

Status replace_file(const std::string& path, std::string_view bytes) {
    std::filesystem::path target(path);
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    // The temporary file sits in the target's own folder under a hidden name, so the rename stays
    // on one file system; mkstemp fills in the six X characters.
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) return fail(io_error(errno));
    // abandon closes and removes the temporary file and reports the given error; it is called only
    // while the descriptor is still open.
    auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(pattern.c_str());
        return fail(io_error(error));
    };
    // The figures are the shop's: a new file is the owner's alone, and a replaced one keeps the
    // access its owner gave it, never more. A link is replaced, not followed, so it lends the
    // report nothing of its target's access.
    struct stat replaced {};
    mode_t mode = ::lstat(target.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode)
                      ? (replaced.st_mode & 0777)
                      : 0600;
    if (::fchmod(fd, mode) != 0) return abandon(errno);
    // Writes until every byte is out: an interrupted call is retried, and a write of zero bytes
    // fails as EIO.
    for (std::size_t sent = 0; sent < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + sent, bytes.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return abandon(n < 0 ? errno : EIO);
        sent += static_cast<std::size_t>(n);
    }
    // The data is synced before the close and rename, so the file that replaces the target already
    // has every byte on disk.
    if (::fsync(fd) != 0) return abandon(errno);
    if (::close(fd) != 0) {
        int error = errno;
        ::unlink(pattern.c_str());
        return fail(io_error(error));
    }
    // When the rename fails, the temporary file is removed.
    if (auto renamed = storage::rename_with_retry(pattern, target); !renamed) {
        ::unlink(pattern.c_str());
        return fail("The daily report could not be saved: " + renamed.message());
    }
    return done();
}

Result<std::optional<records::DailyReportExport>> counter_export_daily_report_csv(
    const DatabaseState& state, CounterSession& session, DialogHost& dialogs) {
    using Export = std::optional<records::DailyReportExport>;
    // No database is needed to choose the file: its open error comes after the dialog.
    auto before = session_role_check(session, "");
    if (!before) return std::move(before).failure();
    // The day on which the dialog opens names the default file, and it must still be the shop day
    // once a path is chosen.
    std::int64_t dialog_day = shop_day_of(clock_now());

    SaveDialogOptions options;
    options.title = "Save the daily report";
    options.default_path = "daily-report-" + day_text(dialog_day) + ".csv";
    options.filters.push_back(FileFilter{"CSV (Excel)", {"csv"}});
    // The host runs the dialog on its own thread and this worker waits; nothing is held.
    std::optional<std::string> answer;
    try {
        answer = dialogs.save(options);
    } catch (const std::exception& error) {
        return fail("The save dialog could not be opened: " + std::string(error.what()));
    }
    // A cancelled dialog gives an empty result, not a failure.
    if (!answer) return Export();

    auto after = session_role_check(session, "");
    if (!after) return std::move(after).failure();
    // The session is checked again after the wait, and the account must be the one that opened the
    // dialog.
    if (after->account_id != before->account_id) {
        return fail("The signed-in account changed. Open Export CSV again.");
    }
    auto path = dialog_answer_path(*answer);
    if (!path) return std::move(path).failure();
    // This one time serves both the day check and the report, so the saved figures belong to the
    // day that was checked.
    SystemTime now = clock_now();
    if (shop_day_of(now) != dialog_day) {
        return fail("The shop date changed. Choose Export CSV again to save the new day.");
    }
    if (!has_csv_extension(*path)) return fail("Save the daily report as a .csv file.");

    auto read = begin_report_read(state, session, "");
    if (!read) return std::move(read).failure();
    // The session is confirmed again on the open connection, with the same account test, before
    // any figures are read.
    auto confirmed = confirm_session_on(read->connection(), session);
    if (!confirmed) return std::move(confirmed).failure();
    if (confirmed->account_id != before->account_id) {
        return fail("The signed-in account changed. Open Export CSV again.");
    }
    auto report = end_report_read(*read, load_daily_report(read->connection(), now));
    if (!report) return std::move(report).failure();
    // The file is written only after the report has loaded, so a failed read leaves any existing
    // file as it was.
    if (auto written = replace_file(*path, daily_report_csv(*report)); !written) {
        return std::move(written).failure();
    }
    return Export(records::DailyReportExport{*path, std::move(*report)});
}

}  // namespace tavoline
