// The counter's hot paths as whole commands (worker pool, session check, statements, reply text)
// on a copy of a generated file of one, three or five years, as p50 and p95 against the goals,
// and how long a counter save waits while a backup runs. Prints a Markdown table;
// `bench/write-readme` puts it into bench/README.md.
//
//   build/hot_paths_bench --years=5 --data=build/bench-data

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/command_table.h"
#include "app/startup.h"
#include "bench/shop_history.h"
#include "dispatch/dispatcher.h"
#include "records/json_value.h"
#include "session/session_checks.h"
#include "storage/sqlite_connection.h"

namespace {

using namespace tavoline;
using records::Json;
using Clock = std::chrono::steady_clock;

[[noreturn]] void fail_hard(const std::string& why) {
    std::fprintf(stderr, "hot_paths_bench: %s\n", why.c_str());
    std::exit(1);
}

std::filesystem::path generated_file(const std::filesystem::path& data, int years) {
    auto folder = data / ("shop-" + std::to_string(years) + "y");
    auto path = folder / "laundry.db";
    if (!std::filesystem::exists(path)) {
        std::filesystem::create_directories(folder);
        auto partial = folder / "generating.db";
        std::filesystem::remove(partial);
        std::fprintf(stderr, "Generating %d years of orders into %s ...\n", years, path.c_str());
        auto counts = bench::generate_shop_history(partial, years, 20240101);
        if (!counts) fail_hard(counts.message());
        std::filesystem::rename(partial, path);
    }
    return path;
}

class Counter {
  public:
    explicit Counter(const std::filesystem::path& folder)
        : dispatcher_(command_table(), registry_, runtime_) {
        setup_application(registry_, folder, kBackupInterval);
    }

    Json call(const std::string& command, Json args, double* ms = nullptr) {
        std::promise<CommandReply> reply;
        const auto start = Clock::now();
        dispatcher_.dispatch_counter_command(
            {command, std::move(args),
             [&reply](CommandReply answer) { reply.set_value(std::move(answer)); }});
        CommandReply answer = reply.get_future().get();
        if (ms) *ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!answer.ok) fail_hard(command + " was refused: " + answer.json);
        auto value = records::parse_json(answer.json);
        return value ? *value : Json();
    }

    CounterSession& session() { return *registry_.session(); }

  private:
    AppRegistry registry_;
    TaskRuntime runtime_;
    CommandDispatcher dispatcher_;
};

struct Figure {
    std::string what;
    double p50 = 0;
    double p95 = 0;
    std::string goal;
};

Figure measure(const std::string& what, const std::string& goal, int runs,
               const std::function<double()>& once) {
    std::vector<double> times;
    for (int i = 0; i < 3; ++i) once();
    for (int i = 0; i < runs; ++i) times.push_back(once());
    std::sort(times.begin(), times.end());
    auto at = [&](double q) { return times[static_cast<std::size_t>(q * (times.size() - 1))]; };
    return {what, at(0.5), at(0.95), goal};
}

Json order_draft(int lines) {
    Json items = Json::array();
    for (int i = 0; i < lines; ++i) {
        items.push_back({{"garmentId", "g-shirt"},
                         {"serviceId", i % 2 ? "svc-iron" : "svc-dry-clean"},
                         {"quantity", 1 + i % 3}});
    }
    return {{"customer", {{"name", "Bench Customer"}, {"phone", "98765 43210"}}}, {"items", items}};
}

struct Sample {
    std::vector<std::string> order_ids, bill_numbers, phones, names, tags;
};

Sample sample_of(const std::filesystem::path& file) {
    storage::ConnectionSettings settings;
    settings.path = file.string();
    settings.read_only = true;
    auto connection = storage::Connection::open(settings);
    if (!connection) fail_hard(connection.message());
    auto rows = (*connection)
                    ->query(
                        "SELECT o.id,o.order_number,o.customer_phone,o.customer_name,"
                        "(SELECT p.short_id FROM order_pieces p WHERE p.order_id=o.id LIMIT 1) "
                        "AS tag FROM orders o WHERE o.rowid % ((SELECT max(rowid) FROM orders) "
                        "/ 64 + 1) = 0");
    if (!rows || rows->empty()) fail_hard("no orders in the generated file");
    Sample sample;
    for (const auto& row : *rows) {
        sample.order_ids.push_back(*row.text("id"));
        sample.bill_numbers.push_back(*row.text("order_number"));
        sample.phones.push_back(*row.text("customer_phone"));
        sample.names.push_back(*row.text("customer_name"));
        sample.tags.push_back(*row.text("tag"));
    }
    return sample;
}

}  // namespace

int main(int argc, char** argv) {
    int years = 5;
    std::filesystem::path data = "build/bench-data";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--years=", 8) == 0) years = std::atoi(argv[i] + 8);
        if (std::strncmp(argv[i], "--data=", 7) == 0) data = argv[i] + 7;
    }
    const auto source = generated_file(data, years);
    // Saves and payments change the file: every run starts from a fresh copy.
    const auto folder = data / ("hot-paths-" + std::to_string(years) + "y");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(source, folder / "laundry.db");
    const Sample sample = sample_of(folder / "laundry.db");

    std::vector<Figure> figures;
    // One start per run: the program keeps its instance lock until the process ends.
    const auto began = Clock::now();
    Counter counter(folder);
    counter.call("counter_bootstrap", Json::object());
    const double start_ms = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
    figures.push_back(
        {"start to first answer (`counter_bootstrap`, one start)", start_ms, start_ms, "1500 ms"});
    if (!set_counter_session(counter.session(), {"staff-admin", Role::admin})) {
        fail_hard("no administrator session");
    }
    std::mt19937 random(7);
    auto any = [&](const std::vector<std::string>& values) {
        return values[random() % values.size()];
    };
    auto timed = [&](const std::string& command, auto make_args) {
        return [&counter, command, make_args]() {
            double ms = 0;
            counter.call(command, make_args(), &ms);
            return ms;
        };
    };

    for (int lines : {1, 20}) {
        Json draft = order_draft(lines);
        figures.push_back(measure("`counter_quote_order`, " + std::to_string(lines) + " lines",
                                  "3 ms", 200, timed("counter_quote_order", [draft] {
                                      return Json{{"input", draft}};
                                  })));
    }
    const Json quote = counter.call("counter_quote_order", {{"input", order_draft(3)}});
    int key = 0;
    std::vector<std::string> saved;
    figures.push_back(measure("`counter_save_order`, 3 lines", "15 ms", 200, [&] {
        Json input = order_draft(3);
        input["idempotencyKey"] = "bench-" + std::to_string(++key);
        input["reviewedQuote"] = quote;
        double ms = 0;
        Json detail = counter.call("counter_save_order", {{"input", input}}, &ms);
        saved.push_back(detail["orderId"].get<std::string>());
        return ms;
    }));
    figures.push_back(measure("`counter_get_order`", "5 ms", 300, timed("counter_get_order", [&] {
                                  return Json{{"orderId", any(sample.order_ids)}};
                              })));
    std::size_t paid = 0;
    figures.push_back(measure("`counter_record_payment`", "15 ms", 150, [&] {
        double ms = 0;
        counter.call("counter_record_payment",
                     {{"orderId", saved[paid++ % saved.size()]},
                      {"input",
                       {{"amountMinor", 100},
                        {"method", "cash"},
                        {"idempotencyKey", "bench-pay-" + std::to_string(paid)}}}},
                     &ms);
        return ms;
    }));
    struct Search {
        const char* what;
        const std::vector<std::string>* values;
    };
    for (const Search& search :
         {Search{"a bill number", &sample.bill_numbers}, Search{"a phone", &sample.phones},
          Search{"a name", &sample.names}, Search{"a tag", &sample.tags}}) {
        figures.push_back(measure(std::string("`counter_search_orders`, ") + search.what, "30 ms",
                                  100, timed("counter_search_orders", [&, search] {
                                      return Json{{"query", any(*search.values)},
                                                  {"offset", 0},
                                                  {"limit", 50},
                                                  {"filter", nullptr}};
                                  })));
    }
    const Json counts = counter.call("counter_order_queue_counts", Json::object());
    // The filter word and the member of the counts that says how many orders it holds.
    const std::pair<const char*, const char*> filters[] = {
        {"all", "all"},         {"open", "open"},
        {"ready", "ready"},     {"balance_due", "balanceDue"},
        {"overdue", "overdue"}, {"in_process", "inProcess"},
        {"today", "today"},     {"collected", "collected"}};
    for (const auto& entry : filters) {
        // Named, not bound: the lambda below captures it, which clang's C++20 does not allow
        // for a structured binding.
        const char* filter = entry.first;
        const std::int64_t total = counts.value(entry.second, std::int64_t{0});
        for (bool deepest : {false, true}) {
            const std::int64_t offset = deepest ? std::max<std::int64_t>(0, total - 50) : 0;
            figures.push_back(measure(
                std::string("`counter_search_orders`, empty text, ") + filter +
                    (deepest ? ", deepest page" : ", first page"),
                "30 ms", 30, timed("counter_search_orders", [filter, offset] {
                    return Json{
                        {"query", ""}, {"offset", offset}, {"limit", 50}, {"filter", filter}};
                })));
        }
    }
    figures.push_back(measure("`counter_order_queue_counts`", "30 ms", 30,
                              timed("counter_order_queue_counts", [] { return Json::object(); })));
    figures.push_back(measure("`counter_list_customers`, first page", "30 ms", 50,
                              timed("counter_list_customers", [] {
                                  return Json{{"search", ""}, {"offset", 0}, {"limit", 50}};
                              })));

    // A backup beside a stream of saves: how long the longest save waited.
    {
        std::atomic<bool> done{false};
        std::thread backup([&] {
            counter.call("counter_backup_now", Json::object());
            done = true;
        });
        double longest = 0;
        std::vector<double> waits;
        while (!done) {
            Json input = order_draft(2);
            input["idempotencyKey"] = "bench-during-backup-" + std::to_string(++key);
            input["reviewedQuote"] =
                counter.call("counter_quote_order", {{"input", order_draft(2)}});
            double ms = 0;
            counter.call("counter_save_order", {{"input", input}}, &ms);
            waits.push_back(ms);
            longest = std::max(longest, ms);
        }
        backup.join();
        std::sort(waits.begin(), waits.end());
        figures.push_back({"`counter_save_order` while a backup runs (" +
                               std::to_string(waits.size()) + " saves; p95 is the longest)",
                           waits.empty() ? 0 : waits[waits.size() / 2], longest, "20 ms"});
    }

    std::printf("| On %d year%s of orders | p50 ms | p95 ms | goal |\n", years,
                years == 1 ? "" : "s");
    std::printf("| --- | ---: | ---: | ---: |\n");
    for (const auto& figure : figures) {
        std::printf("| %s | %.2f | %.2f | %s |\n", figure.what.c_str(), figure.p50, figure.p95,
                    figure.goal.c_str());
    }
    std::filesystem::remove_all(folder);
    return 0;
}
