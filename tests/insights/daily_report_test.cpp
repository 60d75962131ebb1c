/*
 * Tests the counter's daily report: which orders and which money fall into one shop day, the
 * report's CSV text, how the file is written to disk, and the export flow around the save dialog.
 * The fixture builds on testing::SalesDatabase; add_order and add_payment fill the database that
 * counter_daily_report reads, and the shop day comes from clock_. A hand-written statement that
 * scans every order is the reference that daily_report_sql must match on both sides of the window
 * edges. The CSV and file tests call csv_cell, csv_amount, daily_report_csv and replace_file
 * directly, and the export tests script the save dialog through ScriptedDialogs.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "insights/daily_report.h"
#include "insights/rows_text.h"
#include "insights/sales_conditions.h"
#include "insights/sales_database.h"
#include "orders/shop_day.h"
#include "testing/child_process.h"

namespace tavoline {
namespace {

using namespace std::chrono_literals;
using testing::OrderRow;
using testing::PaymentRow;

// Turns seconds since the Unix epoch into a time point; at(kLastSecond + 1) is
// 2026-03-05T18:30:00Z, the first second of shop day 2026-03-06.
SystemTime at(std::int64_t epoch) {
    return SystemTime(std::chrono::seconds(epoch));
}

// 2026-03-05T18:29:59Z, the last second of shop day 2026-03-05.
constexpr std::int64_t kLastSecond = 1772735399;

// Reads raw bytes, so the byte-order mark and CR LF endings in CSV output are compared exactly.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DailyReportTest : public testing::SalesDatabase {
  protected:
    // Every report in these tests is taken at this clock's time, so set or advance moves the shop
    // day, as TheShopDayWindow shows.
    FixedClock clock_{at(kLastSecond)};

    // On failure the error text is recorded as a test failure and an empty report is returned, so
    // later size checks fail on their own instead of reading a failed result.
    records::DailyReport report() {
        auto result = counter_daily_report(state_, session_);
        EXPECT_TRUE(result) << result.message();
        return result ? *result : records::DailyReport{};
    }
};

TEST_F(DailyReportTest, TheShopDayWindow) {
    add_order({.id = "first", .received_at = "2026-03-04T18:30:00+00:00", .total = 10});
    // Fractions of a second count: 18:29:59.900Z is still before the 18:30:00Z boundary, so this
    // order is in and the total is 10 + 20 rupees, 3000 in minor units.
    add_order({.id = "last", .received_at = "2026-03-05T18:29:59.900+00:00", .total = 20});
    // Exactly 18:30:00Z already belongs to the next shop day.
    add_order({.id = "next", .received_at = "2026-03-05T18:30:00+00:00", .total = 40});
    auto today = report();
    EXPECT_EQ(today.shop_date, "2026-03-05");
    ASSERT_EQ(today.rows.size(), 2u);
    EXPECT_EQ(today.rows[0].bill_number, "B-first");
    EXPECT_EQ(today.totals.billed_minor, 3000);

    // One second later the window is 2026-03-05T18:30Z to 2026-03-06T18:30Z, so only "next"
    // remains.
    clock_.set(at(kLastSecond + 1));
    auto tomorrow = report();
    EXPECT_EQ(tomorrow.shop_date, "2026-03-06");
    ASSERT_EQ(tomorrow.rows.size(), 1u);
    EXPECT_EQ(tomorrow.rows[0].bill_number, "B-next");
}

TEST_F(DailyReportTest, WhichBillsAndWhichMoney) {
    // Cancelled today, advance today: listed with nothing billed.
    add_order({.id = "c", .total = 90, .status = "cancelled"});
    add_payment({.id = "pc", .order_id = "c", .amount = 30, .method = "upi"});
    // Cancelled without money today: absent.
    add_order({.id = "d", .status = "cancelled"});
    // Received earlier; paid earlier and voided today.
    add_order({.id = "e", .received_at = "2026-03-01T06:00:00+00:00"});
    add_payment({.id = "pe",
                 .order_id = "e",
                 .amount = 15,
                 .recorded_at = "2026-03-01T06:00:00Z",
                 .voided_at = "2026-03-05T10:00:00+00:00"});
    // Trashed with a payment today: absent.
    add_order({.id = "f", .trashed = true});
    add_payment({.id = "pf", .order_id = "f", .amount = 5});
    // Today, paid by card and cash, one payment voided the same day.
    add_order({.id = "g", .total = 100});
    add_payment({.id = "pg1", .order_id = "g", .amount = 60, .method = "card"});
    // No method is given; the asserted cash_minor of 4000 shows this payment counts as cash, and
    // voiding it the same day also adds it to refunds.
    add_payment(
        {.id = "pg2", .order_id = "g", .amount = 40, .voided_at = "2026-03-05T11:00:00+00:00"});
    auto r = report();
    // Rows come in bill-number order; d is left out because no money moved today, and f because it
    // is trashed.
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.rows[0].bill_number, "B-c");
    EXPECT_EQ(r.rows[0].amounts.billed_minor, 0);
    EXPECT_EQ(r.rows[0].amounts.upi_minor, 3000);
    EXPECT_EQ(r.rows[1].bill_number, "B-e");
    EXPECT_EQ(r.rows[1].amounts.cash_minor, 0);
    EXPECT_EQ(r.rows[1].amounts.refunded_minor, 1500);
    // Net is cash + UPI + other − refunds: for e, 0 + 0 + 0 − 1500 = −1500.
    EXPECT_EQ(r.rows[1].amounts.net_minor, -1500);
    const auto& g = r.rows[2].amounts;
    EXPECT_EQ(g.billed_minor, 10000);
    EXPECT_EQ(g.cash_minor, 4000);
    EXPECT_EQ(g.other_minor, 6000);
    EXPECT_EQ(g.refunded_minor, 4000);
    // For g: 4000 + 0 + 6000 − 4000 = 6000; the voided cash still counts as received because it
    // was recorded today.
    EXPECT_EQ(g.net_minor, 6000);
    EXPECT_EQ(r.totals.net_minor, 3000 - 1500 + 6000);
}

// The statement that reads every order of the file and tests the window on each.
std::string whole_file_daily_report_sql() {
    // Each time column is turned into epoch seconds and compared with ?1, the window start
    // (included), and ?2, the end (excluded), so text written with any zone offset lands in the
    // right day.
    auto e = [](const char* column) { return epoch_of(column); };
    auto in_window = [&](const char* column) {
        return e(column) + " >= ?1 AND " + e(column) + " < ?2";
    };
    // Amounts are decimal rupees; ROUND before the cast keeps a product such as 0.29 * 100, which
    // in double is just under 29, from truncating to 28.
    const std::string amount = "CAST(ROUND(p.amount * 100) AS INTEGER)";
    // An order is listed when it isn't trashed and was either received in the window and not
    // cancelled, or has any payment recorded or voided in the window; billed counts only in the
    // first case. A payment recorded and voided in the same window counts both under its method
    // and under refunds. The LEFT JOIN with COALESCE gives zeros for an order without payments,
    // and the ordering ignores case, then falls back to the id.
    return "SELECT o.order_number AS bill_number, CASE WHEN " + in_window("o.received_at") +
           " AND o.status <> 'cancelled' THEN CAST(ROUND(o.total_amount * 100) AS INTEGER) ELSE 0 "
           "END AS billed_minor, COALESCE(SUM(CASE WHEN " +
           in_window("p.recorded_at") + " AND p.method = 'cash' THEN " + amount +
           " ELSE 0 END), 0) AS cash_minor, COALESCE(SUM(CASE WHEN " + in_window("p.recorded_at") +
           " AND p.method = 'upi' THEN " + amount +
           " ELSE 0 END), 0) AS upi_minor, COALESCE(SUM(CASE WHEN " + in_window("p.recorded_at") +
           " AND p.method NOT IN ('cash', 'upi') THEN " + amount +
           " ELSE 0 END), 0) AS other_minor, COALESCE(SUM(CASE WHEN " + in_window("p.voided_at") +
           " THEN " + amount +
           " ELSE 0 END), 0) AS refunded_minor FROM orders o LEFT JOIN payments p ON p.order_id = "
           "o.id WHERE o.trashed_at IS NULL AND ( (" +
           in_window("o.received_at") +
           " AND o.status <> 'cancelled') OR EXISTS (SELECT 1 FROM payments q WHERE q.order_id = "
           "o.id AND ( (" +
           in_window("q.recorded_at") + ") OR (" + in_window("q.voided_at") +
           ") )) ) GROUP BY o.id, o.order_number, o.received_at, o.status, o.subtotal, "
           "o.discount_amount, o.total_amount ORDER BY o.order_number COLLATE NOCASE, o.id";
}

TEST_F(DailyReportTest, OrdersFoundThroughTheTimeIndexesEqualTheWholeFileStatement) {
    // Times on and either side of the window of 2026-03-05 (18:30Z the day before to 18:30Z),
    // written as the counter writes them and with another zone offset.
    const char* times[] = {"2026-03-04T18:29:59.999Z",      "2026-03-04T18:30:00Z",
                           "2026-03-05T00:00:00+05:30",     "2026-03-05T10:00:00+00:00",
                           "2026-03-05T23:59:59.900+05:30", "2026-03-05T18:30:00Z",
                           "2026-03-06T00:10:00+05:30",     "2026-03-01T06:00:00Z"};
    const char* statuses[] = {"received", "cancelled", "collected", "ready"};
    const char* methods[] = {"cash", "upi", "card", "credit"};
    // 8 times × 4 statuses give 32 orders; n also picks the trashed ones (0, 11 and 22), the
    // payment time, whether it is voided and its method, so many mixes of order and payment times
    // around the window turn up.
    int n = 0;
    for (const char* received : times) {
        for (const char* status : statuses) {
            std::string id = "o" + std::to_string(n);
            // Bill numbers that differ only in case sort together.
            add_order({.id = id,
                       .received_at = received,
                       .total = 10.0 + n,
                       .status = status,
                       .number = (n % 2 ? "b-" : "B-") + std::to_string(n / 2),
                       .trashed = n % 11 == 0});
            // Payment times are three places on from the order's time, and every third payment is
            // voided at a time five places on, so a payment often falls on a different side of the
            // window than its order.
            const char* paid = times[(n + 3) % 8];
            const char* voided = n % 3 == 0 ? times[(n + 5) % 8] : "";
            add_payment({.id = id + "-p",
                         .order_id = id,
                         .amount = 3.0 + n,
                         .method = methods[n % 4],
                         .recorded_at = paid,
                         .voided_at = voided});
            // Every fourth order from n = 1 gets a second payment, so the grouping must sum more
            // than one payment per order.
            if (n % 4 == 1) {
                add_payment({.id = id + "-q", .order_id = id, .amount = 2, .recorded_at = paid});
            }
            ++n;
        }
    }
    // The day before, the last second of 2026-03-05 and the first second of 2026-03-06; start is
    // the shop-day boundary at or before now, so the last two values sit on either side of one
    // boundary.
    for (std::int64_t now : {kLastSecond - 86400, kLastSecond, kLastSecond + 1}) {
        std::int64_t start = orders::floor_div(now + orders::kShopOffsetSeconds, 86400) * 86400 -
                             orders::kShopOffsetSeconds;
        std::int64_t end = start + 86400;
        // Besides the epochs, the fast statement takes the UTC dates one day before the start and
        // one day after the end; a time such as 2026-03-06T00:10:00+05:30 is 18:40Z on 03-05, so a
        // written date can differ from the UTC date.
        auto fast =
            writer().query(daily_report_sql(), {start, end, epoch_to_utc_date_text(start - 86400),
                                                epoch_to_utc_date_text(end + 86400)});
        auto whole = writer().query(whole_file_daily_report_sql(), {start, end});
        ASSERT_TRUE(fast && whole) << fast.message() << whole.message();
        // Guards against a pass where both statements return nothing.
        EXPECT_FALSE(whole->empty());
        EXPECT_EQ(testing::rows_text(*fast), testing::rows_text(*whole)) << now;
        release_writer();
    }
}

TEST_F(DailyReportTest, StaffReadsItAndNobodyElse) {
    sign_in_staff();
    EXPECT_TRUE(counter_daily_report(state_, session_));
    // Clearing the session alone is enough to refuse the report.
    session_.clear();
    EXPECT_EQ(counter_daily_report(state_, session_).message(),
              "Log in before using the local counter.");
}

// A cell starting with =, +, -, @, tab or CR gets a leading apostrophe so a spreadsheet shows it
// as text; a cell holding a comma, quote, CR or newline is quoted with inner quotes doubled, so CR
// gets both; other text, including non-ASCII, passes unchanged.
TEST(DailyReportCsvTest, CellsAndAmounts) {
    struct Cell {
        std::string in, out;
    } cells[] = {
        {"", ""},
        {"B-1", "B-1"},
        {"=1+2", "'=1+2"},
        {"+1", "'+1"},
        {"-1", "'-1"},
        {"@x", "'@x"},
        {"\tx", "'\tx"},
        {"\rx", "\"'\rx\""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"a\nb", "\"a\nb\""},
        {"बिल", "बिल"},
    };
    for (const auto& c : cells) EXPECT_EQ(csv_cell(c.in), c.out) << c.in;
    // The int64 extremes must print exactly; the minimum has no positive counterpart in int64, so
    // negating it before formatting would overflow.
    struct Amount {
        std::int64_t paise;
        std::string text;
    } amounts[] = {{0, "0.00"},
                   {5, "0.05"},
                   {120000, "1200.00"},
                   {-12345, "-123.45"},
                   {-5000, "-50.00"},
                   {std::numeric_limits<std::int64_t>::min(), "-92233720368547758.08"},
                   {std::numeric_limits<std::int64_t>::max(), "92233720368547758.07"}};
    for (const auto& a : amounts) EXPECT_EQ(csv_amount(a.paise), a.text);
}

TEST(DailyReportCsvTest, GoldenFiles) {
    // The header starts with the UTF-8 byte-order mark and every line ends in CR LF; the columns
    // follow the order of the six amounts in each row's braces below.
    const std::string header =
        "\xEF\xBB\xBFShop date,Bill number,Billed today,Cash received,UPI received,Other "
        "received,Refunds,Net received\r\n";
    // Even a day without rows gets a TOTAL row of zeros.
    records::DailyReport empty{"2026-03-05", {}, {}};
    EXPECT_EQ(daily_report_csv(empty),
              header + "2026-03-05,TOTAL,0.00,0.00,0.00,0.00,0.00,0.00\r\n");

    // The TOTAL row prints the totals passed in: refunds 4000 + 5000 = 9000 print as 90.00 and net
    // 6000 − 5000 = 1000 as 10.00; the first bill number is both prefixed and quoted.
    records::DailyReport report{
        "2026-03-05",
        {{"=B,1", {10000, 4000, 0, 6000, 4000, 6000}}, {"B-2", {0, 0, 0, 0, 5000, -5000}}},
        {10000, 4000, 0, 6000, 9000, 1000}};
    EXPECT_EQ(daily_report_csv(report),
              header +
                  "2026-03-05,\"'=B,1\",100.00,40.00,0.00,60.00,40.00,60.00\r\n"
                  "2026-03-05,B-2,0.00,0.00,0.00,0.00,50.00,-50.00\r\n"
                  "2026-03-05,TOTAL,100.00,40.00,0.00,60.00,90.00,10.00\r\n");
}

TEST(DailyReportCsvTest, AFailedWriteKeepsTheExistingFile) {
    testing::TempFolder folder;
    auto target = folder / "report.csv";
    { std::ofstream(target, std::ios::binary) << "old content"; }
    // The size limit is set in a child process so this process keeps its own; ignoring SIGXFSZ
    // makes a write past the limit fail with an error instead of killing the child.
    std::string said = testing::run_in_child([&]() -> std::string {
        ::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limits of 4 bytes; the 100-byte report surely exceeds them.
        rlimit limit{4, 4};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        auto written = replace_file(target.string(), std::string(100, 'x'));
        // An empty return means the write failed with the expected message prefix; anything else
        // comes back as the child's text.
        if (written) return "the write passed";
        if (written.message().rfind("The daily report could not be saved: ", 0) != 0) {
            return written.message();
        }
        return "";
    });
    EXPECT_EQ(said, "");
    EXPECT_EQ(read_file(target), "old content");
    // Exactly one entry: the failed attempt leaves no temporary file beside the target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
    // In this process the limit does not apply, so the same call succeeds.
    ASSERT_TRUE(replace_file(target.string(), "new"));
    EXPECT_EQ(read_file(target), "new");
}

TEST(DailyReportCsvTest, ANewFileIsTheOwnersAndAReplacedOneKeepsItsMode) {
    testing::TempFolder folder;
    auto target = folder / "report.csv";
    auto mode_of = [&] {
        return std::filesystem::status(target).permissions() & std::filesystem::perms::mask;
    };
    using std::filesystem::perms;
    // A file that replace_file creates is owner read and write only; a file it replaces keeps its
    // mode, checked below for three modes.
    ASSERT_TRUE(replace_file(target.string(), "first"));
    EXPECT_EQ(mode_of(), perms::owner_read | perms::owner_write);
    for (auto kept :
         {perms::owner_read | perms::owner_write,
          perms::owner_read | perms::owner_write | perms::group_read,
          perms::owner_read | perms::owner_write | perms::group_read | perms::others_read}) {
        std::filesystem::permissions(target, kept);
        ASSERT_TRUE(replace_file(target.string(), "again"));
        EXPECT_EQ(mode_of(), kept);
        EXPECT_EQ(read_file(target), "again");
    }
}

// A link is replaced by the report, its target never written; the report takes nothing of the
// target's access, however open that is.
TEST(DailyReportCsvTest, AReportWrittenOverALinkIsTheOwnersAlone) {
    testing::TempFolder folder;
    using std::filesystem::perms;
    auto open_target = folder / "shared.csv";
    { std::ofstream(open_target, std::ios::binary) << "the target's own"; }
    const perms everyone = perms::owner_read | perms::owner_write | perms::group_read |
                           perms::group_write | perms::others_read | perms::others_write;
    std::filesystem::permissions(open_target, everyone);
    std::filesystem::create_directory(folder / "a-folder");
    // The link points at a world-writable file, a folder and a missing path; each time the link
    // itself must become a regular owner-only file.
    for (const char* target : {"shared.csv", "a-folder", "missing.csv"}) {
        SCOPED_TRACE(target);
        auto link = folder / "report.csv";
        std::filesystem::remove(link);
        std::filesystem::create_symlink(folder / target, link);
        ASSERT_TRUE(replace_file(link.string(), "report"));
        // symlink_status looks at the link itself without following it, so this proves the link
        // was replaced.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(link)));
        EXPECT_EQ(std::filesystem::status(link).permissions() & perms::mask,
                  perms::owner_read | perms::owner_write);
        EXPECT_EQ(read_file(link), "report");
    }
    // The link's old target keeps both its content and its open mode.
    EXPECT_EQ(read_file(open_target), "the target's own");
    EXPECT_EQ(std::filesystem::status(open_target).permissions() & perms::mask, everyone);
}

// Answers the save dialog from a script: a path or a cancel, and something to do meanwhile.
class ScriptedDialogs : public DialogHost {
  public:
    // nullopt answers the dialog as a cancel.
    std::optional<std::string> answer;
    // Runs while the dialog is open, to change the session or the clock between asking and
    // answering.
    std::function<void()> meanwhile;
    // The options of the latest save dialog, checked by the tests after the call.
    SaveDialogOptions seen;
    int asked = 0;

    std::optional<std::string> open(const OpenDialogOptions&) override { return std::nullopt; }
    std::optional<std::string> save(const SaveDialogOptions& options) override {
        ++asked;
        seen = options;
        if (meanwhile) meanwhile();
        return answer;
    }
    bool message(const MessageDialogOptions&) override { return false; }
};

class DailyReportExportTest : public DailyReportTest {
  protected:
    ScriptedDialogs dialogs_;
    Result<std::optional<records::DailyReportExport>> run() {
        return counter_export_daily_report_csv(state_, session_, dialogs_);
    }
};

TEST_F(DailyReportExportTest, WritesTheReportWhereChosen) {
    add_order({.id = "g", .total = 100});
    auto path = (folder_ / "Day.CSV").string();
    { std::ofstream(path) << "an older report that is longer than the new one"; }
    dialogs_.answer = "file://" + path;
    auto exported = run();
    ASSERT_TRUE(exported) << exported.message();
    ASSERT_TRUE(*exported);
    EXPECT_EQ(dialogs_.seen.title, "Save the daily report");
    // The suggested name carries the shop date taken from the clock.
    EXPECT_EQ(dialogs_.seen.default_path, "daily-report-2026-03-05.csv");
    ASSERT_EQ(dialogs_.seen.filters.size(), 1u);
    EXPECT_EQ(dialogs_.seen.filters[0].name, "CSV (Excel)");
    EXPECT_EQ((*exported)->path, path);
    EXPECT_EQ(read_file(path), daily_report_csv((*exported)->report));
    EXPECT_EQ((*exported)->report.rows.size(), 1u);
}

TEST_F(DailyReportExportTest, RefusalsAfterTheDialog) {
    auto path = (folder_ / "day.csv").string();
    struct Case {
        std::string name;
        std::optional<std::string> answer;
        std::function<void()> meanwhile;
        std::string message;  // empty: the reply is null
    } cases[] = {
        {"cancelled", std::nullopt, nullptr, ""},
        {"locked", path, [this] { session_.clear(); }, "Log in before using the local counter."},
        {"switched", path, [this] { sign_in_staff(); },
         "The signed-in account changed. Open Export CSV again."},
        {"midnight", path, [this] { clock_.advance(1s); },
         "The shop date changed. Choose Export CSV again to save the new day."},
        {"txt", (folder_ / "day.txt").string(), nullptr, "Save the daily report as a .csv file."},
        {"csv.txt", (folder_ / "day.csv.txt").string(), nullptr,
         "Save the daily report as a .csv file."},
        {"no extension", (folder_ / "day").string(), nullptr,
         "Save the daily report as a .csv file."},
        {"dot name", (folder_ / ".csv").string(), nullptr, "Save the daily report as a .csv file."},
        {"remote", "file://elsewhere/day.csv", nullptr,
         "The chosen file is not on this computer: file://elsewhere/day.csv"},
        {"relative", "day.csv", nullptr,
         "The daily report could not be saved: \"day.csv\" is not a full path. Choose the file "
         "again."},
        {"relative url", "file:day.csv", nullptr,
         "The daily report could not be saved: \"file:day.csv\" is not a full path. Choose the "
         "file again."},
        {"empty", "", nullptr,
         "The daily report could not be saved: \"\" is not a full path. Choose the file again."},
    };
    // Each case starts signed in as administrator at the last second of the day, so only the
    // case's answer and meanwhile step differ; in "midnight" one second crosses the 18:30Z
    // shop-day boundary.
    for (const auto& c : cases) {
        sign_in_admin();
        clock_.set(at(kLastSecond));
        dialogs_.answer = c.answer;
        dialogs_.meanwhile = c.meanwhile;
        auto exported = run();
        if (c.message.empty()) {
            ASSERT_TRUE(exported) << c.name << ": " << exported.message();
            EXPECT_FALSE(*exported) << c.name;
        } else {
            EXPECT_EQ(exported.message(), c.message) << c.name;
        }
        // No refused case may write the chosen file, nor a day.csv relative to the working folder.
        EXPECT_FALSE(std::filesystem::exists(path)) << c.name;
        EXPECT_FALSE(std::filesystem::exists("day.csv")) << c.name;
    }
    // The same account signing in again passes.
    clock_.set(at(kLastSecond));
    dialogs_.answer = path;
    // Signing the administrator in again during the dialog keeps the same account, so this export
    // passes where "switched" was refused.
    dialogs_.meanwhile = [this] { sign_in_admin(); };
    EXPECT_TRUE(run());
}

TEST_F(DailyReportExportTest, WithoutADatabaseTheDialogStillOpens) {
    DatabaseState closed = DatabaseState::unavailable("gone");
    auto path = (folder_ / "day.csv").string();
    dialogs_.answer = std::nullopt;
    // Cancelling needs no database, so it gives a null reply; choosing a path then reports the
    // database's open error.
    auto cancelled = counter_export_daily_report_csv(closed, session_, dialogs_);
    ASSERT_TRUE(cancelled) << cancelled.message();
    EXPECT_FALSE(*cancelled);
    dialogs_.answer = path;
    EXPECT_EQ(counter_export_daily_report_csv(closed, session_, dialogs_).message(),
              *closed.open_error());
    // Both calls opened the dialog before the database was needed.
    EXPECT_EQ(dialogs_.asked, 2);
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace tavoline
