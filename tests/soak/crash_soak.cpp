// Kills the program with SIGKILL at random moments while a driver saves orders, takes payments,
// voids, edits, hands garments over, backs up and stages restores through counter-bridge; after
// every restart it checks that the database is whole and holds every answered change exactly once.
//
//   crash_soak [--kills N] [--seed S]
//
// Prints the kills survived; exits 1 at the first restart whose database disagrees.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "ledger_checks.h"
#include "shop_driver.h"
#include "storage/database_files.h"

namespace {

using namespace tavoline;
using namespace tavoline::soak;

// A second process that kills the program after a random wait.
pid_t start_killer(pid_t target, std::mt19937_64& random, int longest_wait_us) {
    const int wait_us = std::uniform_int_distribution<int>(0, longest_wait_us)(random);
    pid_t killer = ::fork();
    if (killer == 0) {
        ::usleep(static_cast<useconds_t>(wait_us));
        ::kill(target, SIGKILL);
        ::_exit(0);
    }
    return killer;
}

void stop_killer(pid_t killer) {
    if (killer <= 0) return;
    ::kill(killer, SIGKILL);
    ::waitpid(killer, nullptr, 0);
}

struct Options {
    int kills = 1000;
    std::uint64_t seed = 20261214;
};

Options read_options(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--kills") options.kills = std::atoi(argv[i + 1]);
        if (name == "--seed") options.seed = std::strtoull(argv[i + 1], nullptr, 10);
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = read_options(argc, argv);
    char pattern[] = "/tmp/crash-soak-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        std::cerr << "crash soak: no temporary folder\n";
        return 2;
    }
    const std::filesystem::path data_dir = pattern;
    const std::string database = (data_dir / storage::kDatabaseFileName).string();

    Ledger ledger;
    std::mt19937_64 random(options.seed);
    std::map<std::string, int> refusals;
    ShopDriver driver(ledger, random, refusals);
    std::optional<Unanswered> pending;
    int kills = 0;
    int restarts = 0;

    // The last round runs without a killer, so the run ends on a settled, checked database.
    for (bool last = false; !last;) {
        last = kills >= options.kills;
        testing::BridgeProcess bridge(data_dir);
        ++restarts;
        if (bridge.port() == 0) {
            std::cerr << "crash soak: the program did not start after " << kills << " kills ("
                      << data_dir << ")\n";
            return 1;
        }
        driver.connect(bridge.port());
        // One start in ten is cut short while it signs in and settles; the others once the
        // changes flow.
        const bool early = !last && std::uniform_int_distribution<int>(0, 9)(random) == 0;
        pid_t killer = early ? start_killer(bridge.pid(), random, 300'000) : -1;
        bool alive = driver.sign_in();
        if (alive && pending) {
            std::string problem;
            if (pending->kind == Unanswered::Kind::restore) {
                // Answered: the start must have applied it. Unanswered: either timeline is
                // whole, but it must be one of them.
                if (pending->staging_answered ||
                    (LedgerChecks(database).holds_orders_of(*pending->restored) &&
                     !LedgerChecks(database).holds_orders_of(ledger))) {
                    ledger = *pending->restored;
                }
            } else {
                alive = driver.settle(*pending, problem);
            }
            if (!problem.empty()) {
                std::cerr << "crash soak: " << problem << " (" << data_dir << ")\n";
                return 1;
            }
            if (alive) pending.reset();
        }
        if (alive) {
            auto problems = LedgerChecks(database).run(ledger);
            if (!problems.empty()) {
                std::cerr << "crash soak: after " << kills << " kills the database disagrees ("
                          << data_dir << "):\n";
                for (const auto& problem : problems) std::cerr << "  " << problem << "\n";
                return 1;
            }
        }
        if (last) {
            if (!alive) {
                std::cerr << "crash soak: the program died with no one killing it\n";
                return 1;
            }
            break;
        }
        if (alive && !early) killer = start_killer(bridge.pid(), random, 400'000);
        while (alive && driver.step(pending)) {
        }
        // Dead already, or (a staged restore, an answer that never came) killed now.
        ::kill(bridge.pid(), SIGKILL);
        stop_killer(killer);
        ::waitpid(bridge.pid(), nullptr, 0);
        ++kills;
    }

    std::size_t handed_over_lines = 0;
    int collected = 0;
    for (const auto& [key, order] : ledger.orders) {
        handed_over_lines += order.handed_over_lines.size();
        collected += order.collected ? 1 : 0;
    }
    std::cout << "crash soak: " << kills << " kills survived, " << driver.answered()
              << " answered changes, " << ledger.orders.size() << " orders and "
              << ledger.payment_rows << " payment rows in the file, " << handed_over_lines
              << " lines handed over and " << collected << " orders collected, 0 lost or doubled "
              << "(seed " << options.seed << ")\n";
    for (const auto& [refusal, count] : refusals) {
        std::cout << "  refused " << count << "x: " << refusal << "\n";
    }
    std::filesystem::remove_all(data_dir);
    return 0;
}
