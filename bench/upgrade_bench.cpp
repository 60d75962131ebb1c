// The first start after an upgrade, phase by phase: how long a start spends copying the file
// aside, checking it before the steps, in each step, and opening the upgraded file, then how long
// the whole-file check it leaves to the background takes. Run on a copy of a file at an older
// schema version (the file named is never changed):
//
//   build/upgrade_bench --file=PATH/laundry.db [--work=FOLDER]
//
// The copy goes to FOLDER (default: beside the build, removed afterwards). Prints a Markdown table.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "storage/database_state.h"
#include "storage/preparation.h"

namespace {

using namespace tavoline;
using Clock = std::chrono::steady_clock;

[[noreturn]] void fail_hard(const std::string& why) {
    std::fprintf(stderr, "upgrade_bench: %s\n", why.c_str());
    std::exit(1);
}

double seconds_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

struct Phase {
    std::string name;
    Clock::time_point began;
};

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path source;
    std::filesystem::path work = "upgrade-bench-work";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--file=", 7) == 0) {
            source = argv[i] + 7;
        } else if (std::strncmp(argv[i], "--work=", 7) == 0) {
            work = argv[i] + 7;
        } else {
            fail_hard("usage: upgrade_bench --file=PATH [--work=FOLDER]");
        }
    }
    if (source.empty() || !std::filesystem::exists(source)) fail_hard("no file to upgrade");
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    auto file = work / "laundry.db";
    std::fprintf(stderr, "Copying %s ...\n", source.c_str());
    std::filesystem::copy_file(source, file);

    std::vector<Phase> phases;
    const auto start = Clock::now();
    phases.push_back({"locking and inspecting the file", start});
    auto progress = [&](const std::string& step, bool) {
        phases.push_back({step, Clock::now()});
        std::fprintf(stderr, "%8.1f s  %s\n", seconds_between(start, phases.back().began),
                     step.c_str());
    };
    double background = 0;
    Clock::time_point answered;
    {
        DatabaseState state = storage::prepare_database(file, progress);
        answered = Clock::now();
        if (auto error = state.open_error()) fail_hard("the upgrade failed: " + *error);
        const auto checking = Clock::now();
        start_background_file_check(state);
        if (state.background_check) state.background_check->wait();
        background = seconds_between(checking, Clock::now());
        if (auto refused = state.write_refusal->reason()) {
            fail_hard("the background check refused the file: " + *refused);
        }
    }
    std::printf("| phase of the first start after the upgrade | seconds |\n| --- | ---: |\n");
    for (std::size_t i = 0; i < phases.size(); ++i) {
        auto ended = i + 1 < phases.size() ? phases[i + 1].began : answered;
        std::printf("| %s | %.1f |\n", phases[i].name.c_str(),
                    seconds_between(phases[i].began, ended));
    }
    std::printf("| **start to open database** | **%.1f** |\n", seconds_between(start, answered));
    std::printf("| whole-file check in the background, after the start | %.1f |\n", background);
    std::filesystem::remove_all(work);
}
