/*
 * Holds command work between `begin` and `finish` and reports the start's progress, with one mutex
 * guarding every field. `when_started` either queues work or runs it outside the lock. `finish`
 * releases the queue exactly once, and `progress` copies a snapshot that `startup_progress_reply`
 * turns into the JSON the interface polls.
 */
#include "dispatch/startup_gate.h"

#include "wire/json_writer.h"

namespace tavoline {

void StartupGate::begin() {
    std::lock_guard lock(mutex_);
    preparing_ = true;
}

void StartupGate::report(std::string step, bool upgrading) {
    std::lock_guard lock(mutex_);
    step_ = std::move(step);
    // Only ever turns on: a later report of false keeps an earlier true.
    upgrading_ = upgrading_ || upgrading;
}

void StartupGate::finish() {
    std::lock_guard lock(mutex_);
    if (!preparing_) return;
    preparing_ = false;
    step_.reset();
    // Clearing after the move leaves `held_` empty, since a moved-from vector's contents are not
    // specified.
    auto held = std::move(held_);
    held_.clear();
    for (auto& work : held) work();
}

void StartupGate::when_started(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        if (preparing_) {
            held_.push_back(std::move(work));
            return;
        }
    }
    work();
}

StartupProgress StartupGate::progress() const {
    std::lock_guard lock(mutex_);
    return StartupProgress{preparing_, upgrading_, step_};
}

CommandReply startup_progress_reply(const StartupProgress& progress) {
    wire::JsonWriter out;
    out.begin_object();
    out.key("preparing").value(progress.preparing);
    out.key("upgrading").value(progress.upgrading);
    out.key("step").value(progress.step);
    out.end_object();
    return CommandReply{true, std::move(out).text()};
}

}  // namespace tavoline
