#include "app/startup.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <memory>

#include "accounts/admin_pin_reset_file.h"
#include "printing/print_job_recovery.h"
#include "session/counter_session.h"
#include "storage/database_files.h"
#include "storage/database_state.h"
#include "storage/preparation.h"

namespace tavoline {
namespace {

// Seam: the automatic backups arrive with backup and restore. Their thread, named "backup", is to
// be started here, after both registrations, with the registry and the interval, and detached.
void start_backup_thread(AppRegistry&, std::chrono::seconds) {}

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
    auto state = std::make_shared<DatabaseState>(
        data_directory ? storage::prepare_database(*data_directory / storage::kDatabaseFileName)
                       : DatabaseState::unavailable(data_directory.message()));

    // Jobs a crash left mid-submission; refused without a trace while the database is unavailable
    // or a restore is staged, and retried at the next start.
    (void)recover_interrupted_print_jobs(*state);

    if (!snapshot_database_status(*state).open_error) {
        if (auto sentence = apply_pin_reset_file(*state)) {
            merge_startup_notice(state->startup_notice, std::move(*sentence));
        }
    }

    registry.manage(std::move(state));
    registry.manage(std::make_shared<CounterSession>());
    start_backup_thread(registry, backup_interval);
}

}  // namespace tavoline
