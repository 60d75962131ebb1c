#include "app/startup.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>

#include "accounts/admin_pin_reset_file.h"
#include "backup/backup_thread.h"
#include "backup/startup_restore.h"
#include "printing/print_job_recovery.h"
#include "session/counter_session.h"
#include "storage/database_files.h"
#include "storage/database_state.h"
#include "storage/preparation.h"

namespace tavoline {
namespace {

bool is_blank(const std::string& text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0 || !u_isUWhiteSpace(c)) return false;
    }
    return true;
}

// The hook never ends the program: a failure that comes as an exception (memory exhausted, a
// thread refused) is reported like any other, as the open error or a notice.
std::shared_ptr<DatabaseState> prepared_state(const Result<std::filesystem::path>& data_directory,
                                              StartupGate& gate) {
    if (!data_directory) {
        return std::make_shared<DatabaseState>(
            DatabaseState::unavailable(data_directory.message()));
    }
    auto path = *data_directory / storage::kDatabaseFileName;
    auto progress = [&gate](const std::string& step, bool upgrading) {
        gate.report(step, upgrading);
    };
    try {
        return std::make_shared<DatabaseState>(
            storage::prepare_database(path, progress, take_up_staged_restore));
    } catch (const std::exception& error) {
        auto state = std::make_shared<DatabaseState>();
        state->database_path = storage::absolute_database_path(path);
        state->open_result = std::string("Could not prepare the local database: ") + error.what();
        return state;
    }
}

std::optional<std::string> pin_reset_notice(const DatabaseState& state) {
    try {
        return apply_pin_reset_file(state);
    } catch (const std::exception& error) {
        return std::string("The administrator PIN was not reset: ") + error.what() + ".";
    }
}

}  // namespace

void merge_startup_notice(std::optional<std::string>& notice, std::string sentence) {
    if (!notice || is_blank(*notice)) {
        notice = std::move(sentence);
    } else {
        *notice += " " + sentence;
    }
}

void setup_application(AppRegistry& registry, const Result<std::filesystem::path>& data_directory,
                       std::chrono::seconds backup_interval) {
    auto state = prepared_state(data_directory, registry.startup());

    // Jobs a crash left mid-submission. When they cannot be marked the shop is told, instead of
    // seeing them "Sending to printer…" with no word; an unavailable database says so itself.
    std::optional<std::string> recovery_failure;
    try {
        if (auto recovered = recover_interrupted_print_jobs(*state); !recovered) {
            recovery_failure = recovered.message();
        }
    } catch (const std::exception& error) {
        recovery_failure = error.what();
    }
    if (recovery_failure && !snapshot_database_status(*state).open_error) {
        merge_startup_notice(
            state->startup_notice,
            "Interrupted print jobs could not be marked for checking: " + *recovery_failure);
    }

    if (!snapshot_database_status(*state).open_error) {
        if (auto sentence = pin_reset_notice(*state)) {
            merge_startup_notice(state->startup_notice, std::move(*sentence));
        }
    }

    // The first answer does not wait for the whole-file check, of a current file or of one just
    // upgraded (which was checked in full before its steps).
    try {
        start_background_file_check(*state);
    } catch (const std::exception&) {
        // No thread for it: the file goes unchecked this time and is checked at the next start.
    }

    registry.manage(std::move(state));
    registry.manage(std::make_shared<CounterSession>());
    start_backup_thread(registry, backup_interval);
}

namespace {

void wait_for_test_hook() {
    const char* text = std::getenv("TAVOLINE_TEST_SLOW_START_MS");
    if (!text) return;
    char* end = nullptr;
    long ms = std::strtol(text, &end, 10);
    if (end != text && *end == '\0' && ms > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

}  // namespace

void start_application(AppRegistry& registry, TaskRuntime& runtime,
                       std::function<Result<std::filesystem::path>()> find_data_directory,
                       std::chrono::seconds backup_interval) {
    // Closed before the host takes its first call, so that no command can slip in ahead of it.
    registry.startup().begin();
    auto start = [&registry, find = std::move(find_data_directory), backup_interval] {
        // Whatever happens, the held commands run: they answer from what the hook registered,
        // or say which shared value is missing.
        struct Opened {
            StartupGate& gate;
            ~Opened() { gate.finish(); }
        } opened{registry.startup()};
        wait_for_test_hook();
        try {
            setup_application(registry, find(), backup_interval);
        } catch (const std::exception&) {
            // The hook answers every failure itself; only an exhausted process reaches here, and
            // the commands then say that the database state is missing.
        }
    };
    // A worker of the host's own: when the process may start no more threads, the commands it
    // releases wait in the queue for this very worker instead of being refused. Nothing waits for
    // the task; a host that closes during an upgrade ends the process with it, and the upgrade's
    // one transaction is rolled back by the next start.
    if (!runtime.spawn(start)) {
        // No worker to be had: the start runs here, as a blocking start would.
        start();
    }
}

}  // namespace tavoline
