// Years of one shop's data: start to first answer, an order's detail reads and each per-order
// statement, and the report commands at their widest range and deepest page beside the same
// reports as single statements run bare on SQLite, with how long an order save waits while each
// report runs; on a generated file of one, three or five years (five unless told). The file is
// generated once into the data folder and reused by later runs; the whole-file check that a start
// leaves to the background is timed on its own.
//
//   make bench    (or build/scale_bench --years=1 --data=build/bench-data --benchmark_filter=...)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/bootstrap.h"
#include "app/startup.h"
#include "bench/shop_history.h"
#include "insights/daily_report.h"
#include "insights/dashboard_overview.h"
#include "insights/sales_filter.h"
#include "insights/sales_orders.h"
#include "insights/sales_series.h"
#include "insights/sales_summary.h"
#include "insights/sales_transactions.h"
#include "insights/staff_options.h"
#include "session/counter_session.h"
#include "session/session_checks.h"
#include "storage/background_file_check.h"
#include "storage/connection_pool.h"
#include "storage/preparation.h"
#include "storage/write_gate.h"

namespace {

using namespace tavoline;
using Clock = std::chrono::steady_clock;

struct OrderRead {
    const char* name;
    const char* sql;
};

// What an order's detail reads, each with the order's identifier as its one parameter.
const OrderRead kDetailReads[] = {
    {"order_row",
     "SELECT id,order_number,customer_name,customer_phone,received_at,expected_ready_at,"
     "total_amount,subtotal,discount_amount,status,payment_status FROM orders WHERE id=?"},
    {"collection_time",
     "SELECT created_at FROM counter_collection_requests WHERE order_id=? ORDER BY created_at "
     "LIMIT 1"},
    {"payments",
     "SELECT id,recorded_at,method,amount,reference_number,kind,voided_at FROM payments WHERE "
     "order_id=? ORDER BY recorded_at,id"},
    {"manual_discount",
     "SELECT details_json FROM counter_audit WHERE entity_type='order' AND entity_id=? AND action "
     "IN ('order_manual_discount','order_edited') ORDER BY created_at DESC,rowid DESC LIMIT 1"},
    {"lines",
     "SELECT i.id,COALESCE(i.garment_id,'') AS garment_id,COALESCE(i.service_method_id,'') AS "
     "service_id,i.item_name,i.service_name,CAST(ROUND(i.quantity) AS INTEGER) AS "
     "quantity,CAST(ROUND(i.rate*100) AS INTEGER) AS unit_minor,CAST(ROUND(i.line_total*100) AS "
     "INTEGER) AS total_minor,(SELECT COUNT(*) FROM order_pieces op WHERE op.order_item_id=i.id) "
     "AS piece_count,(SELECT COUNT(*) FROM order_pieces op JOIN piece_matches m ON "
     "m.piece_id=op.id AND m.stage='collection' WHERE op.order_item_id=i.id) AS handed_over FROM "
     "order_items i WHERE i.order_id=? ORDER BY i.created_at,i.rowid"},
    {"pieces",
     "SELECT p.id,p.short_id,p.garment_id,p.garment_snapshot,p.service_snapshot,p.position,"
     "p.total,p.tagged,EXISTS(SELECT 1 FROM piece_matches m WHERE m.piece_id=p.id AND "
     "m.stage='packing') AS packing_matched,EXISTS(SELECT 1 FROM piece_matches m WHERE "
     "m.piece_id=p.id AND m.stage='collection') AS collection_matched FROM order_pieces p WHERE "
     "p.order_id=? ORDER BY p.position"},
    {"print_jobs",
     "SELECT j.id,j.kind,j.state,j.printer_id,j.os_job_id,j.last_error,j.order_id,o.order_number "
     "FROM print_jobs j JOIN orders o ON o.id=j.order_id WHERE j.order_id=? ORDER BY "
     "j.created_at"},
};

// Other reads of one order that the counter makes while it changes the order.
const OrderRead kOtherOrderReads[] = {
    {"paid_sum", "SELECT amount FROM payments WHERE order_id=? AND voided_at IS NULL"},
    {"newest_bill",
     "SELECT payload_json FROM print_jobs WHERE order_id=? AND kind='bill' AND source_job_id IS "
     "NULL ORDER BY created_at DESC,rowid DESC LIMIT 1"},
    {"line_ids", "SELECT id FROM order_items WHERE order_id=? ORDER BY created_at,rowid"},
    {"pieces_not_handed_over",
     "SELECT op.id,op.order_item_id FROM order_pieces op WHERE op.order_id=? AND NOT "
     "EXISTS(SELECT 1 FROM piece_matches m WHERE m.piece_id=op.id AND m.stage='collection')"},
};

// Folder holding laundry.db for the chosen year count, set once by prepare_file before any
// benchmark is registered; every pool and check in this file opens the file through it.
std::filesystem::path g_folder;
// About 64 order identifiers spread across the orders table, filled once by prepare_file; the
// order-read benchmarks cycle through them so each iteration reads a different order.
std::vector<std::string> g_order_ids;

// Any failed query or setup ends the whole process with status 1 rather than marking one benchmark
// as failed, so benchmarks after the failing one never run.
void fail_hard(const std::string& what) {
    std::fprintf(stderr, "scale_bench: %s\n", what.c_str());
    std::exit(1);
}

// A read-only pool of one connection on the shop file; each caller closes it when done, after its
// lease has gone out of scope.
std::shared_ptr<storage::ConnectionPool> reader() {
    auto pool = storage::open_read_only_pool((g_folder / "laundry.db").string(), 1);
    if (!pool) fail_hard(pool.message());
    return *pool;
}

// From opening the program to the answer of its first command.
void BM_StartToFirstAnswer(benchmark::State& state) {
    // Each iteration builds a fresh registry, so the timed part covers setup_application and
    // counter_bootstrap from nothing; only the teardown after the first answer is left out of the
    // time.
    for (auto _ : state) {
        auto registry = std::make_unique<AppRegistry>();
        setup_application(*registry, g_folder, kBackupInterval);
        auto answer = counter_bootstrap(*registry->state(), *registry->session());
        if (!answer) fail_hard(answer.message());
        state.PauseTiming();
        registry.reset();  // stops the background check this start began
        state.ResumeTiming();
    }
}

// Binds the order identifier as the statement's one parameter; the row count goes to DoNotOptimize
// so the result counts as used.
void run_read(storage::Connection& connection, const char* sql, const std::string& order_id) {
    auto rows = connection.query(sql, {order_id});
    if (!rows) fail_hard(rows.message());
    benchmark::DoNotOptimize(rows->size());
}

// Every read of an order's detail, one order after another.
void BM_OrderDetailReads(benchmark::State& state) {
    auto pool = reader();
    {
        // The lease lives in an inner block so it is handed back before pool->close() runs below.
        auto lease = pool->acquire();
        std::size_t next = 0;
        for (auto _ : state) {
            // next++ wraps over the sample: with 64 identifiers, iteration 64 reads the first
            // order again. prepare_file exits on an empty sample, so the modulo never divides by
            // zero.
            const std::string& order_id = g_order_ids[next++ % g_order_ids.size()];
            // One timed iteration is all seven detail reads for one order, in table order.
            for (const OrderRead& read : kDetailReads) run_read(lease->get(), read.sql, order_id);
        }
    }
    pool->close();
}

// Times a single statement from kDetailReads or kOtherOrderReads; main registers one benchmark per
// entry, named after it.
void BM_OrderRead(benchmark::State& state, const char* sql) {
    auto pool = reader();
    {
        auto lease = pool->acquire();
        std::size_t next = 0;
        for (auto _ : state) run_read(lease->get(), sql, g_order_ids[next++ % g_order_ids.size()]);
    }
    pool->close();
}

// The whole-file check a start leaves to the background, measured alone.
void BM_BackgroundWholeFileCheck(benchmark::State& state) {
    for (auto _ : state) {
        // A new refusal holder and check are built on each pass; wait() blocks until the check
        // ends, so the iteration time is the whole check. If the check records a reason, the run
        // stops there.
        auto refusal = std::make_shared<storage::WriteRefusal>();
        storage::BackgroundFileCheck check(g_folder / "laundry.db", refusal);
        check.wait();
        if (auto reason = refusal->reason()) fail_hard("the check refused the file: " + *reason);
    }
}

// ---- reports ------------------------------------------------------------------------------

// The shop as the reports see it: the real database state (reader and writer pools) and a signed-in
// administrator; the clock stands at noon of the last day of the history.
struct ReportShop {
    DatabaseState state;
    CounterSession session;
    std::string last_day;  // shop date "%Y-%m-%d"
    // Count of every row in orders, trashed and cancelled ones included; deepest_offset works from
    // it.
    std::int64_t orders = 0;
};
// Stays null until open_report_shop has filled the shop, and works as its "already opened" flag.
ReportShop* g_shop = nullptr;
// Fixed at noon UTC of the history's last day and kept for the rest of the process once the report
// shop is opened.
std::unique_ptr<FixedClock> g_clock;

// Only the range is set; every other filter field keeps its default.
records::SalesFilter filter_between(std::string from, std::string to) {
    records::SalesFilter filter;
    filter.from = std::move(from);
    filter.to = std::move(to);
    return filter;
}

// The widest range a command takes: ten years for the lists and the monthly graph, the last year
// for the summary and the daily graph.
records::SalesFilter ten_years() {
    // Fixed dates, so the range is the same whatever number of years the file holds.
    return filter_between("2016-01-01T00:00", "2025-12-31T00:00");
}
// Subtracts one from the year of the last day and keeps month and day: a last day of "2028-06-30"
// gives "2027-06-30T00:00" to "2028-06-30T00:00".
records::SalesFilter last_year() {
    std::string end = g_shop->last_day;
    std::string start = std::to_string(std::stoi(end.substr(0, 4)) - 1) + end.substr(4);
    return filter_between(start + "T00:00", end + "T00:00");
}
// Offset of the last page of 25: 40000 orders give 39975. Fewer than 25 orders give 0, and
// anything past 100025 orders is held at 100000.
std::uint32_t deepest_offset() {
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(g_shop->orders - 25, 0, 100000));
}

// Exits on an error result; otherwise passes the result's address to DoNotOptimize so the command
// call is kept.
template <class T>
void must(const Result<T>& result) {
    if (!result) fail_hard(result.message());
    benchmark::DoNotOptimize(&result);
}

// A plain function pointer, so each entry is a captureless lambda that reaches the shop through
// g_shop.
struct ReportCommand {
    const char* name;
    void (*run)();
};

// Each entry is registered twice by register_reports: once timed alone under "Report/" and once as
// the background load under "SaveWhileReport/".
const ReportCommand kReports[] = {
    {"dashboard", [] { must(counter_dashboard_overview(g_shop->state, g_shop->session)); }},
    {"summary_one_year",
     [] { must(counter_sales_summary(g_shop->state, g_shop->session, last_year())); }},
    {"daily_report", [] { must(counter_daily_report(g_shop->state, g_shop->session)); }},
    {"orders_deepest_page",
     [] {
         // The page size is 25, matching deepest_offset's arithmetic, so this asks for the oldest
         // page of the ten-year list.
         must(counter_sales_orders(g_shop->state, g_shop->session, ten_years(), deepest_offset(),
                                   25));
     }},
    {"orders_first_page",
     [] { must(counter_sales_orders(g_shop->state, g_shop->session, ten_years(), 0, 25)); }},
    {"transactions_deepest_page",
     [] {
         must(counter_sales_transactions(g_shop->state, g_shop->session, ten_years(),
                                         deepest_offset(), 25));
     }},
    {"series_daily_one_year",
     [] { must(counter_sales_series(g_shop->state, g_shop->session, last_year(), "day")); }},
    {"series_monthly_ten_years",
     [] { must(counter_sales_series(g_shop->state, g_shop->session, ten_years(), "month")); }},
    {"staff_options", [] { must(counter_sales_staff_options(g_shop->state, g_shop->session)); }},
};

// The reports as their single statements, run bare on a reader connection: every per-row figure
// for every matching row and sorted afterwards, cancellation and status times grouped over the
// whole audit table, payments found by their time text alone.
const OrderRead kBareReports[] = {
    {"orders_deepest_page",
     "SELECT o.id, o.order_number, o.received_at, o.updated_at, o.customer_name, "
     "o.customer_phone, o.status, o.created_by, (SELECT a.full_name FROM counter_accounts a WHERE "
     "a.id = o.created_by) AS staff_name, CAST(ROUND(o.subtotal * 100) AS INTEGER) AS g, "
     "CAST(ROUND(o.discount_amount * 100) AS INTEGER) AS d, CAST(ROUND(o.total_amount * 100) AS "
     "INTEGER) AS t, (SELECT COUNT(*) FROM order_pieces op WHERE op.order_id = o.id) AS pc, "
     "COALESCE((SELECT SUM(CAST(ROUND(lp.amount * 100) AS INTEGER)) FROM payments lp WHERE "
     "lp.order_id = o.id AND lp.voided_at IS NULL), 0) AS paid, (SELECT group_concat(DISTINCT "
     "ap.method) FROM payments ap WHERE ap.order_id = o.id) AS methods FROM orders o WHERE "
     "o.trashed_at IS NULL AND o.status <> 'cancelled' ORDER BY CAST(strftime('%s', "
     "o.received_at) AS INTEGER) DESC, o.id DESC LIMIT 25 OFFSET ?"},
    {"transactions_deepest_page",
     "SELECT t.*, (SELECT full_name FROM counter_accounts WHERE id = t.staff_id) AS staff_name, "
     "(SELECT full_name FROM counter_accounts WHERE id = t.voided_by) AS voided_by_name FROM "
     "(SELECT p.id AS id, 'payment' AS kind, p.recorded_at AS at, CAST(strftime('%s', "
     "p.recorded_at) AS INTEGER) AS at_s, CAST(ROUND(p.amount * 100) AS INTEGER) AS amount, "
     "p.method AS method, p.reference_number AS reference, p.order_id AS order_id, "
     "o.order_number AS order_number, o.customer_name AS customer_name, o.customer_phone AS "
     "customer_phone, o.status AS order_status, p.recorded_by AS staff_id, p.voided_by AS "
     "voided_by, p.void_reason AS void_reason FROM payments p JOIN orders o ON o.id = p.order_id "
     "WHERE o.trashed_at IS NULL UNION ALL SELECT p.id, 'refund', p.voided_at, "
     "CAST(strftime('%s', p.voided_at) AS INTEGER), CAST(ROUND(p.amount * 100) AS INTEGER), "
     "p.method, p.reference_number, p.order_id, o.order_number, o.customer_name, "
     "o.customer_phone, o.status, p.recorded_by, p.voided_by, p.void_reason FROM payments p JOIN "
     "orders o ON o.id = p.order_id WHERE o.trashed_at IS NULL AND p.voided_at IS NOT NULL) t "
     "ORDER BY t.at_s DESC, t.id DESC, t.kind DESC LIMIT 25 OFFSET ?"},
    {"ready_waiting",
     "SELECT o.id, COALESCE(rs.at, o.updated_at) AS since_at FROM orders o LEFT JOIN (SELECT "
     "entity_id, MAX(created_at) AS at FROM counter_audit WHERE action = 'order_status_changed' "
     "AND entity_type = 'order' GROUP BY entity_id) rs ON rs.entity_id = o.id WHERE "
     "o.trashed_at IS NULL AND o.status IN ('ready') AND ? IS NOT NULL ORDER BY "
     "CAST(strftime('%s', COALESCE(rs.at, o.updated_at)) AS INTEGER) ASC, o.id LIMIT 20"},
    {"year_of_payments_by_method",
     "SELECT p.method, p.recorded_by, COUNT(*) AS n, COALESCE(SUM(CAST(ROUND(p.amount * 100) AS "
     "INTEGER)), 0) FROM payments p JOIN orders o ON o.id = p.order_id WHERE "
     "CAST(strftime('%s', p.recorded_at) AS INTEGER) >= CAST(strftime('%s', ?) AS INTEGER) - "
     "31536000 AND o.trashed_at IS NULL GROUP BY p.method, p.recorded_by"},
};

// Opened when the first report runs: the start benchmark before it takes the instance lock itself.
void open_report_shop() {
    // The shop is static, so it lives until exit. The g_shop check makes every call after the
    // first return at once.
    static ReportShop shop;
    if (g_shop) return;
    // Opens the file through the same preparation the program uses, giving the reports the real
    // reader and writer pools.
    shop.state = storage::prepare_database(g_folder / "laundry.db");
    if (shop.state.open_error()) fail_hard(*shop.state.open_error());
    // Signs in as an admin with the identifier "staff-admin"; BM_SaveWhileReport writes audit rows
    // under that same actor.
    if (auto set = set_counter_session(shop.session, {"staff-admin", Role::admin}); !set) {
        fail_hard(set.message());
    }
    auto pool = reader();
    {
        auto lease = pool->acquire();
        // substr(..., 1, 10) keeps the date part of the newest received_at, for example
        // "2028-12-31T17:40:00Z" becomes "2028-12-31". Being an aggregate, the query returns its
        // one row together with the total order count.
        auto last = lease->get().query(
            "SELECT substr(MAX(received_at), 1, 10) AS d, COUNT(*) AS n FROM orders");
        if (!last || last->empty()) fail_hard("no orders");
        shop.last_day = *last->front().text("d");
        shop.orders = *last->front().integer("n");
    }
    pool->close();
    // Noon UTC of the last day: late afternoon at the shop, the day's bills all taken.
    std::tm parts{};
    // strptime fills the broken-down time, and timegm reads it as UTC: "2028-12-31 12:00:00"
    // becomes the epoch seconds of that UTC noon.
    strptime((shop.last_day + " 12:00:00").c_str(), "%Y-%m-%d %H:%M:%S", &parts);
    g_clock = std::make_unique<FixedClock>(SystemTime(std::chrono::seconds(timegm(&parts))));
    // Set only after every field is filled, so g_shop never points at a half-opened shop.
    g_shop = &shop;
}

void BM_Report(benchmark::State& state, void (*run)()) {
    // Opening happens before the loop, so the first benchmark's open is never timed.
    open_report_shop();
    for (auto _ : state) run();
}

void BM_BareReport(benchmark::State& state, const char* sql) {
    open_report_shop();
    auto pool = reader();
    {
        auto lease = pool->acquire();
        // The parameter is chosen by the statement's text. Paged statements get the deepest
        // offset. The others get the last day as "YYYY-MM-DDT00:00:00Z": ready_waiting uses it
        // only in "? IS NOT NULL", while the payments query counts back 31536000 seconds (365
        // days) from it.
        std::string parameter = std::string(sql).find("OFFSET ?") != std::string::npos
                                    ? std::to_string(deepest_offset())
                                    : g_shop->last_day + "T00:00:00Z";
        for (auto _ : state) {
            auto rows =
                std::string(sql).find("OFFSET ?") != std::string::npos
                    ? lease->get().query(sql, {static_cast<std::int64_t>(std::stoll(parameter))})
                    : lease->get().query(sql, {parameter});
            if (!rows) fail_hard(rows.message());
            benchmark::DoNotOptimize(rows->size());
        }
    }
    pool->close();
}

// An order save's write (the gate's transaction, a few inserted rows, the commit) taken every
// 10 ms while the report runs again and again on another thread: how long the save waits.
void BM_SaveWhileReport(benchmark::State& state, void (*run)()) {
    open_report_shop();
    // Atomic, so the report thread sees the store made after the loop ends.
    std::atomic<bool> stop{false};
    // The report command runs back to back on its own thread for the whole benchmark, so every
    // save below meets a running report.
    std::thread report([&] {
        while (!stop) run();
    });
    std::vector<double> waits;
    std::int64_t n = 0;
    for (auto _ : state) {
        // Timing starts before begin_counter_write, so the measured wait includes getting the
        // write gate while the report reads.
        auto began = Clock::now();
        auto write = begin_counter_write(g_shop->state);
        if (!write) fail_hard(write.message());
        // A fresh identifier on each save, so no insert collides with an earlier one within this
        // run.
        std::string id = "bench-save-" + std::to_string(n++);
        auto added = write->connection().execute(
            "INSERT INTO counter_audit(id,actor_id,action,entity_type,entity_id,details_json,"
            "created_at) VALUES(?,'staff-admin','bench_save','order',?,'{}','2020-01-01')",
            {id, id});
        if (!added) fail_hard(added.message());
        // Rolled back rather than committed, so the reused file stays unchanged from run to run.
        if (auto rolled = write->rollback(); !rolled) fail_hard(rolled.message());
        waits.push_back(std::chrono::duration<double, std::milli>(Clock::now() - began).count());
        state.PauseTiming();
        // The 10 ms gap between saves is paused, so it adds nothing to the reported time.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        state.ResumeTiming();
    }
    // The report thread is stopped and joined before the waits are sorted, and before stop and run
    // go out of scope.
    stop = true;
    report.join();
    std::sort(waits.begin(), waits.end());
    // With the 50 iterations register_reports sets, index 50*95/100 = 47 is the 48th smallest of
    // the 50 waits.
    state.counters["p95_wait_ms"] = waits[waits.size() * 95 / 100];
    state.counters["max_wait_ms"] = waits.back();
}

// Works on a copy, so the caller's vector is left unsorted. The index is p*(n-1) truncated: with
// 20 repetitions, p=0.5 gives 9.5, taken as index 9, and p=0.95 gives 18.05, taken as index 18.
double percentile(const std::vector<double>& values, double p) {
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    return sorted[static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1))];
}

void register_reports() {
    // Each repetition runs the command once and there are 20 repetitions. Only the aggregates are
    // printed, with p50 and p95 added to the library's own statistics.
    auto with_percentiles = [](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(20)
            ->ComputeStatistics("p50",
                                [](const std::vector<double>& v) { return percentile(v, 0.5); })
            ->ComputeStatistics("p95",
                                [](const std::vector<double>& v) { return percentile(v, 0.95); })
            ->ReportAggregatesOnly(true);
    };
    for (const ReportCommand& report : kReports) {
        with_percentiles(benchmark::RegisterBenchmark(
            (std::string("Report/") + report.name).c_str(), BM_Report, report.run));
    }
    for (const OrderRead& bare : kBareReports) {
        with_percentiles(benchmark::RegisterBenchmark(
            (std::string("BareReport/") + bare.name).c_str(), BM_BareReport, bare.sql));
    }
    // Fifty iterations per command, giving BM_SaveWhileReport fifty waits to rank.
    for (const ReportCommand& report : kReports) {
        benchmark::RegisterBenchmark((std::string("SaveWhileReport/") + report.name).c_str(),
                                     BM_SaveWhileReport, report.run)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(50);
    }
}

void prepare_file(int years, const std::filesystem::path& data) {
    // One folder per year count, for example --years=3 gives data/shop-3y/laundry.db. Files for
    // different year counts are therefore kept apart and each is reused on later runs.
    g_folder = data / ("shop-" + std::to_string(years) + "y");
    auto path = g_folder / "laundry.db";
    // Generation runs only when laundry.db is missing; an existing file is used as it stands.
    if (!std::filesystem::exists(path)) {
        std::filesystem::create_directories(g_folder);
        // The file is generated under another name and renamed only on success, so an interrupted
        // run leaves no laundry.db and the next run starts over. The remove clears any leftover
        // partial file first.
        auto partial = g_folder / "generating.db";
        std::filesystem::remove(partial);
        std::printf("Generating %d years of orders into %s ...\n", years, path.c_str());
        std::fflush(stdout);
        auto began = Clock::now();
        auto counts = bench::generate_shop_history(partial, years, 20240101);
        if (!counts) fail_hard(counts.message());
        std::filesystem::rename(partial, path);
        auto seconds = std::chrono::duration<double>(Clock::now() - began).count();
        std::printf(
            "Generated in %.1f s: %lld orders, %lld lines, %lld pieces, %lld payments, %lld "
            "print jobs, %lld audit rows, %.2f GB\n",
            seconds, static_cast<long long>(counts->orders), static_cast<long long>(counts->lines),
            static_cast<long long>(counts->pieces), static_cast<long long>(counts->payments),
            static_cast<long long>(counts->print_jobs), static_cast<long long>(counts->audit_rows),
            static_cast<double>(std::filesystem::file_size(path)) / 1e9);
    }
    auto pool = reader();
    {
        auto lease = pool->acquire();
        // Keeps every k-th rowid, where k = max(rowid)/64 + 1: a max rowid of 200000 gives k=3126
        // and 63 orders spread over the table. Below 64 rows, k is 1 and every order is kept.
        auto rows = lease->get().query(
            "SELECT id FROM orders WHERE rowid % ((SELECT max(rowid) FROM orders) / 64 + 1) = 0");
        if (!rows || rows->empty()) fail_hard("no orders to read");
        for (const auto& row : *rows) g_order_ids.push_back(*row.text("id"));
    }
    pool->close();
}

}  // namespace

int main(int argc, char** argv) {
    // The engine is configured before any connection opens, including the one that generates the
    // file.
    tavoline::storage::configure_engine();
    int years = 5;
    std::filesystem::path data = "build/bench-data";
    // --years and --data are taken out here, so only the remaining arguments reach
    // benchmark::Initialize.
    std::vector<char*> passed{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--years=", 8) == 0) {
            // A value that is not a number reads as 0, which the range check below turns away.
            years = std::atoi(argv[i] + 8);
        } else if (std::strncmp(argv[i], "--data=", 7) == 0) {
            data = argv[i] + 7;
        } else {
            passed.push_back(argv[i]);
        }
    }
    if (years < 1 || years > 10) fail_hard("--years takes 1 to 10");
    // The file and the order sample must exist before any benchmark runs, because the order reads
    // index g_order_ids.
    prepare_file(years, data);

    // Registered first so it runs before any report benchmark, while the report shop is not yet
    // opened.
    benchmark::RegisterBenchmark("StartToFirstAnswer", BM_StartToFirstAnswer)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("OrderDetailReads", BM_OrderDetailReads)
        ->Unit(benchmark::kMicrosecond);
    auto register_reads = [](const auto& reads) {
        for (const OrderRead& read : reads) {
            benchmark::RegisterBenchmark((std::string("OrderRead/") + read.name).c_str(),
                                         BM_OrderRead, read.sql)
                ->Unit(benchmark::kMicrosecond);
        }
    };
    register_reads(kDetailReads);
    register_reads(kOtherOrderReads);
    register_reports();
    // Registered last and run once; the time is shown in seconds.
    benchmark::RegisterBenchmark("BackgroundWholeFileCheck", BM_BackgroundWholeFileCheck)
        ->Unit(benchmark::kSecond)
        ->Iterations(1);

    int count = static_cast<int>(passed.size());
    // Initialize reads the flags left in passed, such as --benchmark_filter, and updates count.
    benchmark::Initialize(&count, passed.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
