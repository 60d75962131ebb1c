// Costs on the command path: what the main thread pays per call, what one round trip through the
// worker pool and the database costs, and the fixed price of a PIN hash.
//
//   make bench            (or build/command_bench --benchmark_filter=...)

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <future>
#include <thread>
#include <vector>

#include "accounts/account_pins.h"
#include "app/command_table.h"
#include "app/startup.h"
#include "dispatch/command_arguments.h"
#include "dispatch/dispatcher.h"
#include "platform/embedded_assets.h"

namespace {

using namespace tavoline;

// The main thread runs counter_lock to completion inside the dispatcher.
void BM_DispatchLockInline(benchmark::State& state) {
    AppRegistry registry;
    TaskRuntime runtime;
    CommandDispatcher dispatcher(command_table(), registry, runtime);
    setup_application(registry, fail("no folder"), kBackupInterval);
    for (auto _ : state) {
        CommandCall call{"counter_lock", records::Json::object(), [](CommandReply) {}};
        benchmark::DoNotOptimize(dispatcher.dispatch_counter_command(std::move(call)));
    }
}
BENCHMARK(BM_DispatchLockInline);

void BM_TakeFourArguments(benchmark::State& state) {
    CommandCall call{"counter_search_orders",
                     *records::parse_json(R"({"query":"98","offset":0,"limit":50,"filter":null})"),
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
            CommandCall call{"counter_bootstrap", records::Json::object(),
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

}  // namespace

BENCHMARK_MAIN();
