// Years of one shop's data: start to first answer, an order's detail reads and each per-order
// statement, on a generated file of one, three or five years (five unless told). The file is
// generated once into the data folder and reused by later runs; the whole-file check that a start
// leaves to the background is timed on its own.
//
//   make bench    (or build/scale_bench --years=1 --data=build/bench-data --benchmark_filter=...)

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/bootstrap.h"
#include "app/startup.h"
#include "bench/shop_history.h"
#include "storage/background_file_check.h"
#include "storage/connection_pool.h"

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

std::filesystem::path g_folder;
std::vector<std::string> g_order_ids;

void fail_hard(const std::string& what) {
    std::fprintf(stderr, "scale_bench: %s\n", what.c_str());
    std::exit(1);
}

std::shared_ptr<storage::ConnectionPool> reader() {
    auto pool = storage::open_read_only_pool((g_folder / "laundry.db").string(), 1);
    if (!pool) fail_hard(pool.message());
    return *pool;
}

// From opening the program to the answer of its first command.
void BM_StartToFirstAnswer(benchmark::State& state) {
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

void run_read(storage::Connection& connection, const char* sql, const std::string& order_id) {
    auto rows = connection.query(sql, {order_id});
    if (!rows) fail_hard(rows.message());
    benchmark::DoNotOptimize(rows->size());
}

// Every read of an order's detail, one order after another.
void BM_OrderDetailReads(benchmark::State& state) {
    auto pool = reader();
    {
        auto lease = pool->acquire();
        std::size_t next = 0;
        for (auto _ : state) {
            const std::string& order_id = g_order_ids[next++ % g_order_ids.size()];
            for (const OrderRead& read : kDetailReads) run_read(lease->get(), read.sql, order_id);
        }
    }
    pool->close();
}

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
        auto refusal = std::make_shared<storage::WriteRefusal>();
        storage::BackgroundFileCheck check(g_folder / "laundry.db", refusal);
        check.wait();
        if (auto reason = refusal->reason()) fail_hard("the check refused the file: " + *reason);
    }
}

void prepare_file(int years, const std::filesystem::path& data) {
    g_folder = data / ("shop-" + std::to_string(years) + "y");
    auto path = g_folder / "laundry.db";
    if (!std::filesystem::exists(path)) {
        std::filesystem::create_directories(g_folder);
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
        auto rows = lease->get().query(
            "SELECT id FROM orders WHERE rowid % ((SELECT max(rowid) FROM orders) / 64 + 1) = 0");
        if (!rows || rows->empty()) fail_hard("no orders to read");
        for (const auto& row : *rows) g_order_ids.push_back(*row.text("id"));
    }
    pool->close();
}

}  // namespace

int main(int argc, char** argv) {
    int years = 5;
    std::filesystem::path data = "build/bench-data";
    std::vector<char*> passed{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--years=", 8) == 0) {
            years = std::atoi(argv[i] + 8);
        } else if (std::strncmp(argv[i], "--data=", 7) == 0) {
            data = argv[i] + 7;
        } else {
            passed.push_back(argv[i]);
        }
    }
    if (years < 1 || years > 10) fail_hard("--years takes 1 to 10");
    prepare_file(years, data);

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
    benchmark::RegisterBenchmark("BackgroundWholeFileCheck", BM_BackgroundWholeFileCheck)
        ->Unit(benchmark::kSecond)
        ->Iterations(1);

    int count = static_cast<int>(passed.size());
    benchmark::Initialize(&count, passed.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
