#include "backup/backup_thread.h"

#include <pthread.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "backup/backup_run.h"

namespace tavoline {

void backup_pass(const DatabaseState& state, const storage::StopRequest& stop) {
    if (stop.requested()) return;
    // Read afresh every time: a restore staged since the last pass stops this one.
    auto status = snapshot_database_status(state);
    if (status.open_error || status.restore_pending) return;
    try {
        (void)backup_database(state, stop);
    } catch (const std::exception&) {
        // Only memory running out throws here; the next interval tries again.
    }
}

void backup_thread_main(const DatabaseState& state, std::optional<std::chrono::seconds> interval,
                        const storage::StopRequest& stop) {
    if (!last_backup_is_recent(state, kRecentBackupAge)) backup_pass(state, stop);
    if (!interval) return;
    std::mutex mutex;
    std::condition_variable_any woken;
    for (;;) {
        // Measured from the end of the last pass: no catching up, no alignment to the clock. A
        // stop request ends the wait at once.
        {
            std::unique_lock lock(mutex);
            woken.wait_for(lock, stop.token, *interval, [] { return false; });
        }
        if (stop.requested()) return;
        backup_pass(state, stop);
    }
}

void start_backup_thread(AppRegistry& registry, std::optional<std::chrono::seconds> interval) {
    // The start-up hook registers the state before it starts this thread.
    std::shared_ptr<const DatabaseState> state = registry.state();
    if (!state) return;
    // Before the thread and before the start lets any command through: no mirror copy can be
    // under way, so a partial one there was cut short by an earlier run.
    remove_unfinished_mirror_copies(*state);
    try {
        registry.keep_running(std::jthread([state, interval](std::stop_token token) {
            pthread_setname_np(pthread_self(), "backup");
            backup_thread_main(*state, interval, storage::StopRequest{std::move(token), {}});
        }));
    } catch (const std::exception&) {
        // No thread, or no room to keep it: the program runs on without automatic backups.
    }
}

}  // namespace tavoline
