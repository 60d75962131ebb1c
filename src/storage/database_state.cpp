/*
 * Reads and derives values from the shared DatabaseState: the pools or the open error, the
 * database folder, whether a restore is staged, and copies of fields for status reports and
 * restore staging. Only start_background_file_check modifies the state, and it creates the
 * background check at most once.
 */
#include "storage/database_state.h"

namespace tavoline {

DatabaseState DatabaseState::unavailable(const std::string& reason) {
    DatabaseState state;
    state.database_path = "unavailable";
    state.open_result = "Could not find the local database directory: " + reason;
    return state;
}

Result<DatabasePools> require_database(const DatabaseState& state) {
    if (const std::string* error = state.open_error()) return fail(*error);
    // open_error returns null only when the variant holds the pools, so std::get cannot throw
    // here.
    return std::get<DatabasePools>(state.open_result);
}

Result<std::filesystem::path> local_database_directory(const DatabaseState& state) {
    auto folder = storage::database_folder(state.database_path);
    if (!folder) return fail(storage::kFolderUnavailableText);
    return *folder;
}

void start_background_file_check(DatabaseState& state) {
    // Repeated calls create one check at most, because a running check leaves background_check
    // set.
    if (!state.whole_file_check_due || state.open_error() || state.background_check) return;
    state.background_check =
        std::make_shared<storage::BackgroundFileCheck>(state.database_path, state.write_refusal);
}

bool restore_is_staged(const DatabaseState& state) {
    // The flag set by staging in this process answers first. Otherwise, a staged file found on
    // disk counts as well.
    if (state.restore_staged->load()) return true;
    return storage::path_exists(storage::staged_restore_path(state.database_path));
}

DatabaseStatus snapshot_database_status(const DatabaseState& state) {
    DatabaseStatus status;
    if (const std::string* error = state.open_error()) status.open_error = *error;
    status.restore_pending = restore_is_staged(state);
    status.notice = state.startup_notice;
    return status;
}

RestoreStagingContext clone_database_state(const DatabaseState& state, std::string source_path) {
    RestoreStagingContext context;
    context.database_path = state.database_path;
    context.source_path = std::move(source_path);
    if (const std::string* error = state.open_error()) {
        context.open_error = *error;
    } else {
        // Sharing the writer pool keeps it alive for as long as the context lives.
        context.writer_pool = std::get<DatabasePools>(state.open_result).writer;
    }
    // The same flag object is shared, so a restore that is staged through the context is seen by
    // restore_is_staged.
    context.restore_staged = state.restore_staged;
    context.instance_lock_held = state.instance_lock != nullptr;
    return context;
}

}  // namespace tavoline
