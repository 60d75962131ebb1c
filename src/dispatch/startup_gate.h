#pragma once
// The start of the program as the interface sees it while the database is being prepared. The
// window or the server answers from its first moment, but a command must not run before the
// shared values it needs exist: a command that arrives meanwhile is held here and runs once the
// start has finished, in the order the calls came. Only the start's progress is answered at once,
// under the bridge name "startup:progress", so that the interface can say what is happening.

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dispatch/command_call.h"

namespace tavoline {

inline constexpr std::string_view kStartupProgressCall = "startup:progress";

struct StartupProgress {
    bool preparing = false;
    // True once preparation knows it is upgrading an older file.
    bool upgrading = false;
    // The step under way, in the shop user's words.
    std::optional<std::string> step;
};

class StartupGate {
  public:
    // Open until a host begins a start: a core that is set up before it answers holds nothing.
    StartupGate() = default;
    StartupGate(const StartupGate&) = delete;
    StartupGate& operator=(const StartupGate&) = delete;

    // From now until `finish`, work handed to `when_started` is held.
    void begin();
    // Tells the interface the step under way.
    void report(std::string step, bool upgrading);
    // Opens the gate and runs the held work, in arrival order. A second call does nothing.
    void finish();

    // Runs `work` now when no start is under way, else keeps it until the start has finished.
    void when_started(std::function<void()> work);

    StartupProgress progress() const;

  private:
    // Guards every field. The held work runs under it, so that a call arriving while it is
    // released cannot overtake one that came before it; the work only hands a task to the
    // workers and never comes back here.
    mutable std::mutex mutex_;
    bool preparing_ = false;
    bool upgrading_ = false;
    std::optional<std::string> step_;
    std::vector<std::function<void()>> held_;
};

// The progress as the interface reads it: {"preparing", "upgrading", "step"}.
CommandReply startup_progress_reply(const StartupProgress& progress);

}  // namespace tavoline
