// Costs on the command path: what the main thread pays per call, what one round trip through the
// worker pool and the database costs, the fixed price of a PIN hash, and the order handlers on a
// shop file that already holds ten thousand orders.
//
//   make bench            (or build/command_bench --benchmark_filter=...)

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "accounts/account_pins.h"
#include "accounts/first_run_setup.h"
#include "app/command_table.h"
#include "app/startup.h"
#include "dispatch/command_arguments.h"
#include "dispatch/dispatcher.h"
#include "intake/order_pricing.h"
#include "intake/order_save.h"
#include "platform/embedded_assets.h"
#include "storage/writer_reads.h"
#include "support/clock.h"
#include "tracking/order_detail_commands.h"

namespace {

using namespace tavoline;

// The main thread runs counter_lock to completion inside the dispatcher.
void BM_DispatchLockInline(benchmark::State& state) {
    AppRegistry registry;
    TaskRuntime runtime;
    CommandDispatcher dispatcher(command_table(), registry, runtime);
    setup_application(registry, fail("no folder"), kBackupInterval);
    for (auto _ : state) {
        CommandCall call{"counter_lock", wire::Json::object(), [](CommandReply) {}};
        benchmark::DoNotOptimize(dispatcher.dispatch_counter_command(std::move(call)));
    }
}
BENCHMARK(BM_DispatchLockInline);

void BM_TakeFourArguments(benchmark::State& state) {
    CommandCall call{"counter_search_orders",
                     *wire::parse_json(R"({"query":"98","offset":0,"limit":50,"filter":null})"),
                     nullptr};
    for (auto _ : state) {
        auto query = take_command_argument(call, text("query"));
        auto offset = take_command_argument(call, u32("offset"));
        auto limit = take_command_argument(call, u32("limit"));
        auto filter = take_command_argument(call, text_or_null("filter"));
        benchmark::DoNotOptimize(query.ok() && offset.ok() && limit.ok() && filter.ok());
    }
}
BENCHMARK(BM_TakeFourArguments);

// One counter_bootstrap: a task on the worker pool, three queries on the writer, the reply text.
void BM_BootstrapRoundTrip(benchmark::State& state) {
    auto folder =
        std::filesystem::temp_directory_path() / ("tavoline-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    {
        AppRegistry registry;
        TaskRuntime runtime;
        CommandDispatcher dispatcher(command_table(), registry, runtime);
        setup_application(registry, folder, kBackupInterval);
        for (auto _ : state) {
            std::promise<CommandReply> reply;
            CommandCall call{"counter_bootstrap", wire::Json::object(),
                             [&reply](CommandReply answer) { reply.set_value(std::move(answer)); }};
            dispatcher.dispatch_counter_command(std::move(call));
            benchmark::DoNotOptimize(reply.get_future().get());
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_BootstrapRoundTrip)->Unit(benchmark::kMicrosecond);

// Paid on every sign-in attempt that reaches the comparison, twice on a legacy upgrade.
void BM_HashPin(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(hash_pin("1234", "00000000-0000-4000-8000-000000000000"));
    }
}
BENCHMARK(BM_HashPin)->Unit(benchmark::kMillisecond);

// Several counters signing in at once: the wall time of N hashes started together, one a thread.
// On a machine with N cores or more it should stay close to the time of one.
void BM_HashPinInParallel(benchmark::State& state) {
    const auto hashes = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        std::vector<std::thread> threads;
        threads.reserve(hashes);
        for (std::size_t i = 0; i < hashes; ++i) {
            threads.emplace_back([] {
                benchmark::DoNotOptimize(hash_pin("1234", "00000000-0000-4000-8000-000000000000"));
            });
        }
        for (auto& thread : threads) thread.join();
    }
}
BENCHMARK(BM_HashPinInParallel)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

// The entry document is decompressed on every request.
void BM_ServeEntryDocument(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::serve_asset(platform::embedded_asset_table(), "/"));
    }
}
BENCHMARK(BM_ServeEntryDocument);

// A shop file with ten thousand saved orders of three lines each, about two hundred a day, made
// once through the save handler itself and shared by the order benchmarks. The clock stands
// still, moved on by hand, so bill numbers stay within a day's four digits.
class OrderShop {
  public:
    static OrderShop& get() {
        static OrderShop shop;
        return shop;
    }

    const DatabaseState& state() const { return *registry_->state(); }
    CounterSession& session() const { return *registry_->session(); }

    // A draft of the first `count` orderable garment and service pairs, one piece each.
    orders::OrderInput draft(std::size_t count) const {
        orders::OrderInput input;
        input.customer.name = "Ravi Kumar";
        input.customer.phone = "98765 43210";
        for (std::size_t i = 0; i < count && i < pairs_.size(); ++i) {
            input.items.push_back({pairs_[i].first, pairs_[i].second, 1, std::nullopt});
        }
        return input;
    }

    // Quoted a minute after the last order, so that no shop day runs past its numbers.
    orders::SaveInput save_input(const orders::OrderInput& input) {
        clock_.advance(std::chrono::minutes(1));
        auto quote = counter_quote_order(state(), session(), input);
        if (!quote) fail_hard(quote.message());
        orders::SaveInput save;
        save.order = input;
        save.idempotency_key = "bench-" + std::to_string(next_key_++);
        save.reviewed_quote = *quote;
        return save;
    }

    orders::OrderDetail save(const orders::SaveInput& input) {
        auto saved = counter_save_order(state(), session(), input);
        if (!saved) fail_hard(saved.message());
        return *saved;
    }

    const std::vector<std::string>& order_ids() const { return order_ids_; }

    ~OrderShop() {
        registry_.reset();
        std::filesystem::remove_all(folder_);
    }

  private:
    static constexpr int kOrders = 10000;

    OrderShop()
        : folder_(std::filesystem::temp_directory_path() /
                  ("tavoline-order-bench-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder_);
        setup_application(*registry_, folder_, kBackupInterval);
        auto admin = counter_setup_admin(state(), session(), {"Asha Admin", "2468"});
        if (!admin) fail_hard(admin.message());
        load_pairs();
        for (int i = 0; i < kOrders; ++i) {
            auto input = draft(3);
            input.customer.phone = "98" + std::to_string(10000000 + i % 2000);
            auto saved = save(save_input(input));
            if (i % 50 == 0) order_ids_.push_back(saved.order_id);
        }
    }

    static void fail_hard(const std::string& what) {
        std::fprintf(stderr, "command_bench: %s\n", what.c_str());
        std::exit(1);
    }

    void load_pairs() {
        auto lease = borrow_writer(state());
        if (!lease) fail_hard(lease.message());
        auto rows = lease->get().query(
            "SELECT r.garment_id,r.service_id FROM garment_service_rates r JOIN garments g ON "
            "g.id=r.garment_id JOIN service_methods s ON s.id=r.service_id WHERE r.configured=1 "
            "AND "
            "r.available=1 AND r.price_minor IS NOT NULL AND g.active=1 AND s.active=1 AND NOT "
            "(g.billing_unit='pair' AND s.service_key IN ('iron','wash_iron')) ORDER BY "
            "r.garment_id,r.service_id LIMIT 20");
        if (!rows) fail_hard(rows.message());
        for (const auto& row : *rows)
            pairs_.emplace_back(*row.text("garment_id"), *row.text("service_id"));
        if (pairs_.size() < 20) fail_hard("the seeded rate card has fewer than 20 priced pairs");
    }

    FixedClock clock_{SystemTime(std::chrono::sys_days(std::chrono::year{2026} / 1 / 5))};
    std::filesystem::path folder_;
    std::unique_ptr<AppRegistry> registry_ = std::make_unique<AppRegistry>();
    std::vector<std::pair<std::string, std::string>> pairs_;
    std::vector<std::string> order_ids_;
    int next_key_ = 0;
};

// The price of a draft as the counter asks for it on every change: one line, and a long bill.
void BM_QuoteOrder(benchmark::State& state) {
    auto& shop = OrderShop::get();
    auto input = shop.draft(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto quote = counter_quote_order(shop.state(), shop.session(), input);
        benchmark::DoNotOptimize(quote.ok());
    }
}
BENCHMARK(BM_QuoteOrder)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

// One new order of three lines: the fresh quote, the bill number, lines, pieces, print jobs and
// audit in one write. The quote it reviews is worked out outside the timing.
void BM_SaveOrder(benchmark::State& state) {
    auto& shop = OrderShop::get();
    for (auto _ : state) {
        state.PauseTiming();
        auto input = shop.save_input(shop.draft(3));
        state.ResumeTiming();
        benchmark::DoNotOptimize(shop.save(input));
    }
}
BENCHMARK(BM_SaveOrder)->Unit(benchmark::kMicrosecond);

// A saved order read back whole, as every save, edit and payment replies.
void BM_GetOrder(benchmark::State& state) {
    auto& shop = OrderShop::get();
    std::size_t next = 0;
    for (auto _ : state) {
        const auto& ids = shop.order_ids();
        auto order = counter_get_order(shop.state(), shop.session(), ids[next++ % ids.size()]);
        benchmark::DoNotOptimize(order.ok());
    }
}
BENCHMARK(BM_GetOrder)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
