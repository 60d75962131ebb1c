#pragma once
// The registry of the two shared values that every command receives. The start-up hook registers
// them once, before the first command can arrive; after that they are only read. The database
// state is handed out const: once registered, the only thing in it that changes is the
// restore-staged flag, which it holds by pointer. It also owns the threads that work beside the
// commands, and stops them when the program closes.

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "dispatch/startup_gate.h"

namespace tavoline {

struct DatabaseState;
class CounterSession;
class DialogHost;

class AppRegistry {
  public:
    AppRegistry() = default;
    AppRegistry(const AppRegistry&) = delete;
    AppRegistry& operator=(const AppRegistry&) = delete;
    // Closes first, so that no kept thread outlives the registry.
    ~AppRegistry();

    void manage(std::shared_ptr<const DatabaseState> state);
    void manage(std::shared_ptr<CounterSession> session);

    // The host's native dialogs, for a command that asks one itself (the daily-report export).
    // The host outlives every command, so the registry does not own it.
    void manage(DialogHost* dialogs);

    std::shared_ptr<const DatabaseState> state() const;
    DialogHost* dialogs() const;
    std::shared_ptr<CounterSession> session() const;

    // Holds the commands that arrive while a host's start is still preparing the database.
    StartupGate& startup() { return startup_; }
    const StartupGate& startup() const { return startup_; }

    // Work that runs for as long as the program does (the automatic backups). It must end soon
    // after its stop is requested.
    void keep_running(std::jthread worker);

    // Requests every kept thread to stop, then waits for each to end. The host calls it as the
    // program closes; a second call finds nothing left to stop.
    void close();

  private:
    // Guards the pointers and the kept threads; held only to copy or replace one, never while a
    // value is used or a thread is waited for.
    mutable std::mutex mutex_;
    std::shared_ptr<const DatabaseState> state_;
    std::shared_ptr<CounterSession> session_;
    DialogHost* dialogs_ = nullptr;
    std::vector<std::jthread> workers_;
    // Guarded by its own lock.
    StartupGate startup_;
};

}  // namespace tavoline
