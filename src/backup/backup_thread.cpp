#include "backup/backup_thread.h"

#include <pthread.h>

#include <thread>

#include "backup/backup_run.h"

namespace tavoline {

void backup_pass(const DatabaseState& state) {
    // Read afresh every time: a restore staged since the last pass stops this one.
    auto status = snapshot_database_status(state);
    if (status.open_error || status.restore_pending) return;
    (void)backup_database(state);
}

void backup_thread_main(std::shared_ptr<const DatabaseState> state,
                        std::optional<std::chrono::seconds> interval) {
    if (!last_backup_is_recent(*state, kRecentBackupAge)) backup_pass(*state);
    if (!interval) return;
    for (;;) {
        // Measured from the end of the last pass: no catching up, no alignment to the clock.
        std::this_thread::sleep_for(*interval);
        backup_pass(*state);
    }
}

void start_backup_thread(AppRegistry& registry, std::optional<std::chrono::seconds> interval) {
    // The start-up hook registers the state before it starts this thread.
    std::shared_ptr<const DatabaseState> state = registry.state();
    if (!state) return;
    try {
        std::thread thread([state, interval] {
            pthread_setname_np(pthread_self(), "backup");
            backup_thread_main(state, interval);
        });
        thread.detach();
    } catch (const std::system_error&) {
        // The program runs on without automatic backups.
    }
}

}  // namespace tavoline
