// Eight clients send mixed commands to one counter-bridge at once: quotes, saves, payments,
// splits, voids, order reads, customer and order searches, reports, print-job lists and account
// switches. Every
// refusal must be one the shop's rules give; at the end the payments in the file must add up to
// what the orders say was paid, and no request may have waited as long as the pool's limit.
//
//   concurrency_soak [--clients N] [--commands N] [--seed S]

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "soak_client.h"
#include "storage/database_files.h"
#include "storage/sqlite_connection.h"

namespace {

using namespace tavoline;
using namespace tavoline::soak;
using Clock = std::chrono::steady_clock;

// The two accounts made at start use these; each account switch sends the matching one.
constexpr const char* kAdminPin = "2468";
constexpr const char* kStaffPin = "1357";
// The pool's limit for a borrowed connection; a request near it means writers queued too long.
constexpr auto kPoolLimit = std::chrono::seconds(30);

// What the shop's own rules answer when clients race each other under one shared session: another
// client paid the balance first, voided the payment first, or locked the counter or switched to a
// staff member a moment before.
bool expected_refusal(const std::string& text) {
    // Matched as substrings because real refusals carry order-specific text around these fixed
    // parts. Any other error is a fault and fails the run.
    static const std::vector<std::string> known = {
        "cannot exceed the outstanding balance.",
        "Administrator access is required",
        "already voided",
    };
    return std::any_of(known.begin(), known.end(), [&](const std::string& part) {
        return text.find(part) != std::string::npos;
    });
}

// State shared by all workers. Order ids, tallies and latencies are guarded by mutex, and commands
// is atomic so it is counted outside the lock. Both ids are set before the threads start and only
// read afterwards.
struct Shared {
    std::mutex mutex;
    std::vector<std::string> order_ids;
    std::map<std::string, int> refusals;
    std::map<std::string, int> faults;
    std::vector<double> latencies_ms;
    std::string admin_id;
    std::string staff_id;
    std::atomic<long> commands{0};
};

class SoakWorker {
  public:
    // Each worker owns its client and its own seeded engine, so a seed repeats each worker's
    // choices even though their interleaving on the server varies.
    SoakWorker(std::uint16_t port, Shared& shared, std::uint64_t seed)
        : client_(port), shared_(shared), random_(seed) {}

    void run(int commands) {
        for (int i = 0; i < commands; ++i) one();
    }

  private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    // Every command passes through here, so timing, counting and sorting of outcomes are the same
    // for all. The time covers the whole round trip, including any wait for a pooled connection.
    Reply call(const std::string& command, const Json& args = Json::object()) {
        const auto start = Clock::now();
        Reply reply = client_.call(command, args);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        ++shared_.commands;
        std::lock_guard lock(shared_.mutex);
        shared_.latencies_ms.push_back(ms);
        // A request with no answer is always a fault. A refusal is sorted by expected_refusal, and
        // a success adds only its latency.
        if (!reply.answered) {
            ++shared_.faults[command + ": no answer"];
        } else if (!reply.ok) {
            auto& tally = expected_refusal(reply.err) ? shared_.refusals : shared_.faults;
            ++tally[command + ": " + reply.err];
        }
        return reply;
    }

    // Empty until some save has been answered; callers treat empty as nothing to do or save an
    // order first.
    std::string any_order() {
        std::lock_guard lock(shared_.mutex);
        if (shared_.order_ids.empty()) return {};
        return shared_.order_ids[static_cast<std::size_t>(
            pick(0, static_cast<int>(shared_.order_ids.size()) - 1))];
    }

    // All clients share one session, so this switch is why other workers meet administrator
    // refusals moments later.
    void sign_in_again(bool as_admin) {
        call("counter_login", {{"userId", as_admin ? shared_.admin_id : shared_.staff_id},
                               {"pin", as_admin ? kAdminPin : kStaffPin}});
    }

    // The roll sets the mix per 100 commands: 2 sign-ins (three in four as admin) and 20 quotes,
    // of which rolls 2 to 11 also save. Then 10 payments, 5 splits, 3 voids, 20 order reads, 10
    // customer searches, 8 order searches, 6 reports, 8 print-job lists and 8 catalogue reads.
    void one() {
        const int roll = pick(0, 99);
        if (roll < 2) return sign_in_again(pick(0, 3) != 0);
        if (roll < 22) return quote_and_save(roll < 12);
        if (roll < 32) return pay();
        if (roll < 37) return split();
        if (roll < 40) return void_one();
        if (roll < 60) return read_order();
        if (roll < 70) {
            call("counter_search_customers", {{"query", "Soak " + std::to_string(pick(1, 9))}});
            return;
        }
        if (roll < 78) return search_orders();
        if (roll < 84) return report();
        if (roll < 92) return (void)call("counter_list_print_jobs");
        (void)call("counter_get_catalogue");
    }

    void search_orders() {
        static const char* const filters[] = {"all",     "open",       "ready", "balance_due",
                                              "overdue", "in_process", "today", "collected"};
        // Half the searches send a customer name with a null filter. The other half send an empty
        // query with one of eight filters, on one of the first three pages of 50.
        const bool by_text = pick(0, 1) == 0;
        call("counter_search_orders",
             {{"query", by_text ? "Soak Customer " + std::to_string(pick(1, 60)) : ""},
              {"offset", pick(0, 2) * 50},
              {"limit", 50},
              {"filter", by_text ? Json(nullptr) : Json(filters[pick(0, 7)])}});
    }

    // The owner's reports read beside the counter's writes; a staff session is refused them.
    void report() {
        // Wide enough to cover every order the run creates.
        const Json years = {{"from", "2020-01-01T00:00"}, {"to", "2029-12-31T00:00"}};
        switch (pick(0, 4)) {
            case 0:
                return (void)call("counter_dashboard_overview");
            case 1:
                return (void)call("counter_daily_report");
            case 2:
                return (void)call("counter_sales_summary", {{"filter", years}});
            case 3:
                return (void)call("counter_sales_orders",
                                  {{"filter", years}, {"offset", 0}, {"limit", 25}});
            default:
                return (void)call("counter_sales_transactions",
                                  {{"filter", years}, {"offset", 0}, {"limit", 25}});
        }
    }

    // Sixty names and sixty phone numbers are drawn separately, so customers repeat across saves.
    // Each draft has one shirt line, ironed or dry-cleaned, quantity 1 to 4.
    Json draft() {
        return {{"customer",
                 {{"name", "Soak Customer " + std::to_string(pick(1, 60))},
                  {"phone", "98765" + std::to_string(pick(20000, 20059))}}},
                {"items",
                 {{{"garmentId", "g-shirt"},
                   {"serviceId", pick(0, 1) ? "svc-iron" : "svc-dry-clean"},
                   {"quantity", pick(1, 4)}}}}};
    }

    // A save sends the quote just returned as the reviewed quote, with a fresh idempotency key so
    // each save is a new order. One save in three also takes a payment. Only answered saves are
    // recorded, and the final order count is checked against that list.
    void quote_and_save(bool save) {
        Json order = draft();
        auto quote = call("counter_quote_order", {{"input", order}});
        if (!save || !quote.ok) return;
        order["idempotencyKey"] = "c-" + std::to_string(random_());
        order["reviewedQuote"] = quote.value;
        if (pick(0, 2) == 0) order["payment"] = {{"amountMinor", 500}, {"method", "upi"}};
        auto saved = call("counter_save_order", {{"input", order}});
        if (!saved.ok) return;
        std::lock_guard lock(shared_.mutex);
        shared_.order_ids.push_back(saved.value["orderId"].get<std::string>());
    }

    // 100 to 900 paise may exceed what other clients left outstanding, which gives the expected
    // balance refusal.
    void pay() {
        auto order_id = any_order();
        if (order_id.empty()) return quote_and_save(true);
        call("counter_record_payment", {{"orderId", order_id},
                                        {"input",
                                         {{"amountMinor", pick(100, 900)},
                                          {"method", "cash"},
                                          {"idempotencyKey", "p-" + std::to_string(random_())}}}});
    }

    // Each part is 50 to 300 paise, so two racing splits can also overrun the balance.
    void split() {
        auto order_id = any_order();
        if (order_id.empty()) return quote_and_save(true);
        call("counter_record_split_payment",
             {{"orderId", order_id},
              {"input",
               {{"cashMinor", pick(50, 300)},
                {"upiMinor", pick(50, 300)},
                {"idempotencyKey", "s-" + std::to_string(random_())}}}});
    }

    // The payment is read first and voided second; another client may void it in between, giving
    // "already voided". An order with no live payment is left alone.
    void void_one() {
        auto order_id = any_order();
        if (order_id.empty()) return;
        auto detail = call("counter_get_order", {{"orderId", order_id}});
        if (!detail.ok || detail.value.is_null()) return;
        for (const auto& payment : detail.value["payments"]) {
            if (!payment["voided"].get<bool>()) {
                call("counter_void_payment", {{"orderId", order_id},
                                              {"paymentId", payment["id"]},
                                              {"reason", "Entered on the wrong bill"}});
                return;
            }
        }
    }

    void read_order() {
        auto order_id = any_order();
        if (order_id.empty()) return;
        call(pick(0, 1) ? "counter_get_order" : "counter_get_order_pieces",
             {{"orderId", order_id}});
    }

    SoakClient client_;
    Shared& shared_;
    std::mt19937_64 random_;
};

// Used when a flag is absent.
struct Options {
    int clients = 8;
    int commands = 10000;
    std::uint64_t seed = 20261214;
};

// Flags are read in name and value pairs. An unknown name skips its value, a trailing flag with no
// value is ignored, and a non-number becomes 0.
Options read_options(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--clients") options.clients = std::atoi(argv[i + 1]);
        if (name == "--commands") options.commands = std::atoi(argv[i + 1]);
        if (name == "--seed") options.seed = std::strtoull(argv[i + 1], nullptr, 10);
    }
    return options;
}

// Paid as the orders say (each order's detail) against the sum of the live payment rows in the
// file, and the orders in the file against the saves that were answered.
bool totals_agree(const SoakClient& client, const Shared& shared,
                  const std::filesystem::path& database, std::string& said) {
    storage::ConnectionSettings settings;
    settings.path = database.string();
    settings.read_only = true;
    auto file = storage::Connection::open(settings);
    if (!file) {
        said = "the database does not open: " + file.message();
        return false;
    }
    // Amounts are stored in rupees, so rounding before the cast keeps a value such as 2.99, which
    // may read as 298.99..., at 299 paise instead of 298.
    auto payments = (*file)->query_integer(
        "SELECT COALESCE(SUM(CAST(ROUND(amount*100) AS INTEGER)),0) FROM payments "
        "WHERE voided_at IS NULL");
    auto orders = (*file)->query_integer("SELECT COUNT(*) FROM orders");
    if (!payments || !orders) {
        said = "the file does not read";
        return false;
    }
    // Each order's paidMinor comes through the bridge, which needs a signed-in administrator. That
    // is why main signs in just before calling this.
    std::int64_t paid_by_orders = 0;
    for (const auto& order_id : shared.order_ids) {
        auto detail = client.call("counter_get_order", {{"orderId", order_id}});
        if (!detail.ok || detail.value.is_null()) {
            said = "order " + order_id + " does not read back: " + detail.err;
            return false;
        }
        paid_by_orders += detail.value["paidMinor"].get<std::int64_t>();
    }
    said = "paid by the orders " + std::to_string(paid_by_orders) + " paise, live payment rows " +
           std::to_string(*payments) + " paise, " + std::to_string(*orders) + " orders in the file";
    // The orders in the file must also match the answered saves, so a save that the server kept
    // but the client never heard back about shows up as a mismatch.
    return paid_by_orders == *payments &&
           *orders == static_cast<std::int64_t>(shared.order_ids.size());
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = read_options(argc, argv);
    // mkdtemp replaces the X's in place, so pattern then names the created directory.
    char pattern[] = "/tmp/concurrency-soak-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return 2;
    const std::filesystem::path data_dir = pattern;
    testing::BridgeProcess bridge(data_dir);
    // A port of 0 means the server never started listening.
    if (bridge.port() == 0) {
        std::cerr << "concurrency soak: the program did not start\n";
        return 1;
    }
    SoakClient setup(bridge.port());
    Shared shared;
    // Both accounts exist before any worker runs, and their ids are stored so workers can switch
    // the shared session.
    auto admin = setup.call("counter_setup_admin",
                            {{"input", {{"fullName", "Soak Admin"}, {"pin", kAdminPin}}}});
    auto staff = setup.call("counter_create_staff",
                            {{"input", {{"fullName", "Soak Staff"}, {"pin", kStaffPin}}}});
    if (!admin.ok || !staff.ok) {
        std::cerr << "concurrency soak: no accounts: " << admin.err << staff.err << "\n";
        return 1;
    }
    shared.admin_id = admin.value["id"].get<std::string>();
    shared.staff_id = staff.value["id"].get<std::string>();

    const auto started = Clock::now();
    std::vector<std::thread> clients;
    for (int i = 0; i < options.clients; ++i) {
        // Thread i is seeded with seed plus i. Everything else is captured by reference and stays
        // valid because all threads are joined before main continues.
        clients.emplace_back([&, i] {
            SoakWorker(bridge.port(), shared, options.seed + static_cast<std::uint64_t>(i))
                .run(options.commands);
        });
    }
    for (auto& client : clients) client.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();

    // Workers may have left the session locked or on staff, so signing in as administrator lets
    // the read-back of orders succeed.
    setup.call("counter_login", {{"userId", shared.admin_id}, {"pin", kAdminPin}});
    std::string totals;
    const bool agree = totals_agree(setup, shared, data_dir / storage::kDatabaseFileName, totals);
    auto& latencies = shared.latencies_ms;
    std::sort(latencies.begin(), latencies.end());
    // Nearest-rank on the sorted list: with 80000 samples, p99 reads index 0.99 × 79999, truncated
    // to 79199.
    auto at = [&](double q) {
        return latencies.empty() ? 0.0
                                 : latencies[static_cast<std::size_t>(
                                       q * static_cast<double>(latencies.size() - 1))];
    };
    const double longest = latencies.empty() ? 0.0 : latencies.back();

    std::cout << "concurrency soak: " << shared.commands << " commands from " << options.clients
              << " clients in " << seconds << " s; " << shared.order_ids.size()
              << " orders; latency p50 " << at(0.5) << " ms, p99 " << at(0.99) << " ms, longest "
              << longest << " ms; " << totals << "\n";
    for (const auto& [refusal, count] : shared.refusals) {
        std::cout << "  refused by the rules " << count << "x: " << refusal << "\n";
    }
    for (const auto& [fault, count] : shared.faults) {
        std::cout << "  FAULT " << count << "x: " << fault << "\n";
    }
    const bool waited_too_long =
        longest >= std::chrono::duration<double, std::milli>(kPoolLimit).count();
    // A fault, a totals mismatch, a wait reaching the pool limit, or a stopped server each fail
    // the run, and the data directory is kept. It is removed only on success.
    if (!shared.faults.empty() || !agree || waited_too_long || !bridge.running()) return 1;
    std::filesystem::remove_all(data_dir);
    return 0;
}
