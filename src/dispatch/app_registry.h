#pragma once
// The registry of the two shared values that every command receives. The start-up hook registers
// them once, before the first command can arrive; after that they are only read. The database
// state is handed out const: once registered, the only thing in it that changes is the
// restore-staged flag, which it holds by pointer.

#include <memory>
#include <mutex>

namespace tavoline {

struct DatabaseState;
class CounterSession;
class DialogHost;

class AppRegistry {
  public:
    void manage(std::shared_ptr<const DatabaseState> state);
    void manage(std::shared_ptr<CounterSession> session);

    // The host's native dialogs, for a command that asks one itself (the daily-report export).
    // The host outlives every command, so the registry does not own it.
    void manage(DialogHost* dialogs);

    std::shared_ptr<const DatabaseState> state() const;
    DialogHost* dialogs() const;
    std::shared_ptr<CounterSession> session() const;

  private:
    // Guards both pointers; held only to copy or replace one, never while a value is used.
    mutable std::mutex mutex_;
    std::shared_ptr<const DatabaseState> state_;
    std::shared_ptr<CounterSession> session_;
    DialogHost* dialogs_ = nullptr;
};

}  // namespace tavoline
