/*
 * Turns each call the host hands over into exactly one reply. `dispatch_counter_command` finds the
 * name in the command table and passes the run to the startup gate, which runs it now or holds it
 * until the start has finished. `run_command` answers `counter_lock` inline by clearing the
 * session, and hands every other command to a worker task that turns the handler's value or
 * failure into the reply.
 */
#include "dispatch/dispatcher.h"

#include "session/counter_session.h"
#include "wire/json_writer.h"

namespace tavoline {
namespace {

CommandReply refusal(const std::string& message) {
    return CommandReply{false, wire::json_string(message)};
}

}  // namespace

std::string command_not_found_text(std::string_view name) {
    return "Command " + std::string(name) + " not found";
}

bool CommandDispatcher::dispatch_counter_command(CommandCall call) {
    const CommandEntry* entry = commands_.find(call.name);
    if (!entry) return false;
    registry_.startup().when_started(
        [this, entry, call = std::move(call)]() mutable { run_command(entry, std::move(call)); });
    return true;
}

void CommandDispatcher::run_command(const CommandEntry* entry, CommandCall call) {
    // `counter_lock` never reaches a worker: it runs on whichever thread runs the gate's work,
    // which is the host's thread or the one finishing the start.
    if (entry->name == kLockCommand) {
        auto session = registry_.session();
        if (!session) {
            call.reply(refusal("The shared value `session` is not registered for command `" +
                               call.name + "`."));
            return;
        }
        clear_counter_session(*session);
        call.reply(CommandReply{true, "null"});
        return;
    }

    // The sink is copied before `call` moves into the task, because the moved-from call could no
    // longer answer if `spawn` refuses.
    ReplySink reply = call.reply;
    bool started = runtime_.spawn([entry, call = std::move(call), &registry = registry_]() mutable {
        Result<wire::JsonText> result = [&]() -> Result<wire::JsonText> {
            try {
                return entry->run(call, registry);
            } catch (const std::exception& error) {
                // Handlers answer with values; this only guards the process against a fault.
                return fail(std::string("Unexpected failure: ") + error.what());
            }
        }();
        if (result) {
            call.reply(CommandReply{true, std::move(result->text)});
        } else {
            call.reply(refusal(result.message()));
        }
    });
    // The task, never run, has not answered.
    if (!started) reply(refusal(std::string(kNoWorkerText)));
}

}  // namespace tavoline
