#include "app/startup.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <iostream>
#include <memory>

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

// No command is answered while the database is prepared, so an upgrade's long wait is told on the
// program's log.
void log_upgrade_notice(const std::string& text) {
    std::clog << text << std::endl;
}

// The hook never ends the program: a failure that comes as an exception (memory exhausted, a
// thread refused) is reported like any other, as the open error or a notice.
std::shared_ptr<DatabaseState> prepared_state(const Result<std::filesystem::path>& data_directory) {
    if (!data_directory) {
        return std::make_shared<DatabaseState>(
            DatabaseState::unavailable(data_directory.message()));
    }
    auto path = *data_directory / storage::kDatabaseFileName;
    try {
        return std::make_shared<DatabaseState>(
            storage::prepare_database(path, log_upgrade_notice, take_up_staged_restore));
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
    auto state = prepared_state(data_directory);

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

    // The first answer does not wait for the whole-file check of a file that needed no upgrade.
    try {
        start_background_file_check(*state);
    } catch (const std::exception&) {
        // No thread for it: the file goes unchecked this time and is checked at the next start.
    }

    registry.manage(std::move(state));
    registry.manage(std::make_shared<CounterSession>());
    start_backup_thread(registry, backup_interval);
}

}  // namespace tavoline
