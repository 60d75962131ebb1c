/*
 * Registers one database state and one fresh counter session with the registry; both branches
 * below set an open error, so no run leaves this function without one.
 */
#include "lib/startup.h"

#include "lib/counter_session.h"
#include "lib/database_state.h"

namespace tavoline {

void setup_application(AppRegistry& registry, const Result<std::filesystem::path>& data_directory,
                       std::chrono::seconds /*backup_interval*/) {
    auto state = std::make_shared<DatabaseState>();
    if (data_directory) {
        state->database_path = *data_directory / "laundry.db";
        // The path under the found directory is still recorded, but the open error is set all the
        // same.
        state->open_error = "The local database is not available in this version.";
    } else {
        // With no directory, the path holds a placeholder text and the host's reason is appended
        // to the message.
        state->database_path = "unavailable";
        state->open_error =
            "Could not find the local database directory: " + data_directory.message();
    }
    registry.manage(std::move(state));
    registry.manage(std::make_shared<CounterSession>());
}

}  // namespace tavoline
