#pragma once
// The registry of the two shared values that every command receives. The start-up hook registers
// them once, before the first command can arrive; after that they are only read.

#include <memory>
#include <mutex>

namespace tavoline {

struct DatabaseState;
class CounterSession;

class AppRegistry {
  public:
    void manage(std::shared_ptr<DatabaseState> state);
    void manage(std::shared_ptr<CounterSession> session);

    std::shared_ptr<DatabaseState> state() const;
    std::shared_ptr<CounterSession> session() const;

  private:
    mutable std::mutex mutex_;
    std::shared_ptr<DatabaseState> state_;
    std::shared_ptr<CounterSession> session_;
};

}  // namespace tavoline
