#include "dispatch/host_call.h"

#include "support/utf8.h"
#include "wire/json_writer.h"
#include "wire/value_readers.h"

namespace tavoline {
namespace {

CommandReply refusal(const std::string& message) {
    return CommandReply{false, wire::json_string(message)};
}

// The bracket that opens the first array or object nested deeper than `limit`, or none; counted
// without building anything. Brackets inside strings do not count; a text that is not JSON is
// left to the parser.
std::optional<char> too_deep_opening(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (char c : text) {
        if (in_string) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return c;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

}  // namespace

Result<wire::ParsedArguments> read_call_arguments(std::string_view text) {
    // The parser takes a NUL byte for the end of its input and would never look at what follows
    // it: a value, then anything at all, would pass as that value alone.
    if (text.find('\0') != std::string_view::npos) return fail(std::string(kNotJsonText));
    if (auto opening = too_deep_opening(text, kMaxArgumentNesting)) {
        // Worded as the argument readers word a value of the wrong kind.
        return wire::invalid_type(
            *opening == '[' ? wire::Json::array() : wire::Json::object(),
            "arguments nested at most " + std::to_string(kMaxArgumentNesting) + " levels deep");
    }
    auto parsed = wire::parse_json_arguments(text);
    if (!parsed) return fail(std::string(is_valid_utf8(text) ? kNotJsonText : kNotUtf8Text));
    return std::move(*parsed);
}

void handle_host_call(CommandDispatcher& dispatcher, TaskRuntime& runtime, DialogHost& dialogs,
                      std::string name, std::optional<std::string_view> arguments,
                      ReplySink reply) {
    // A name cut at a NUL byte could be another command's; none holds one.
    if (name.find('\0') != std::string::npos) {
        reply(refusal(std::string(kNotJsonText)));
        return;
    }
    CommandCall call;
    call.name = std::move(name);
    call.reply = std::move(reply);
    if (arguments) {
        auto args = read_call_arguments(*arguments);
        if (!args) {
            call.reply(refusal(args.message()));
            return;
        }
        call.args = std::move(args->value);
        call.repeated_keys = std::move(args->repeated_keys);
    }

    // Answered at once, also while every command waits for the start to finish.
    if (call.name == kStartupProgressCall) {
        call.reply(startup_progress_reply(dispatcher.startup_progress()));
        return;
    }
    if (is_dialog_call(call.name)) {
        ReplySink answer = call.reply;
        bool started = runtime.spawn(
            [call = std::move(call), &dialogs] { call.reply(answer_dialog_call(call, dialogs)); });
        if (!started) answer(refusal(std::string(kNoWorkerText)));
        return;
    }
    ReplySink answer = call.reply;
    std::string called = call.name;
    if (!dispatcher.dispatch_counter_command(std::move(call))) {
        answer(refusal(command_not_found_text(called)));
    }
}

}  // namespace tavoline
