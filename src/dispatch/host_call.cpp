#include "dispatch/host_call.h"

#include "records/json_writer.h"

namespace tavoline {

void handle_host_call(CommandDispatcher& dispatcher, TaskRuntime& runtime, DialogHost& dialogs,
                      CommandCall call) {
    if (is_dialog_call(call.name)) {
        runtime.spawn(
            [call = std::move(call), &dialogs] { call.reply(answer_dialog_call(call, dialogs)); });
        return;
    }
    ReplySink reply = call.reply;
    std::string name = call.name;
    if (!dispatcher.dispatch_counter_command(std::move(call))) {
        reply(CommandReply{false, records::json_string(command_not_found_text(name))});
    }
}

}  // namespace tavoline
