// Arbitrary bytes as the argument text of one call, taken the way a host hands it over: read as
// JSON, or kept as a byte payload when it is not, then each of the command's arguments read in
// its order by its reader. The input's first line names the call: a command of the table or a
// dialog; any other first line picks one by its bytes, so a mangled name still calls something.
// The rest is the argument text. The database is unavailable and nobody is signed in, so no
// handler gets past its first check, and every dialog is cancelled: what runs is the reading of
// arguments.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_table.h"
#include "dispatch/dialogs.h"
#include "dispatch/host_call.h"
#include "fuzz/fuzz_checks.h"
#include "session/counter_session.h"
#include "storage/database_state.h"

namespace tavoline {
namespace {

AppRegistry& unavailable_registry() {
    static AppRegistry* registry = [] {
        auto* made = new AppRegistry();
        made->manage(std::make_shared<const DatabaseState>(
            DatabaseState::unavailable("no database while fuzzing")));
        made->manage(std::make_shared<CounterSession>());
        return made;
    }();
    return *registry;
}

class CancelledDialogs : public DialogHost {
  public:
    std::optional<std::string> open(const OpenDialogOptions&) override { return std::nullopt; }
    std::optional<std::string> save(const SaveDialogOptions&) override { return std::nullopt; }
    bool message(const MessageDialogOptions&) override { return false; }
};

// Every call name: the commands that have a runner, in table order, then the dialogs.
const std::vector<std::string>& call_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> found;
        const CommandTable& table = command_table();
        for (std::string_view name : table.names()) {
            const CommandEntry* entry = table.find(name);
            if (entry && entry->run) found.emplace_back(name);
        }
        for (const char* dialog : {"open", "save", "message"}) {
            found.push_back(std::string(kDialogPrefix) + dialog);
        }
        return found;
    }();
    return names;
}

std::string chosen_name(std::string_view first_line) {
    const auto& names = call_names();
    for (const auto& name : names) {
        if (name == first_line) return name;
    }
    std::size_t sum = std::accumulate(first_line.begin(), first_line.end(), std::size_t{0},
                                      [](std::size_t s, char c) { return s + (unsigned char)c; });
    return names[sum % names.size()];
}

void check_reply(const CommandReply& reply) {
    auto value = wire::parse_json(reply.json);
    if (!value) fuzzing::broken("reply not JSON", reply.json);
    if (!reply.ok) {
        if (!value->is_string()) fuzzing::broken("refusal not a JSON string", reply.json);
        fuzzing::check_refusal(value->get_ref<const std::string&>());
    }
}

void take(CommandCall& call) {
    if (is_dialog_call(call.name)) {
        CancelledDialogs dialogs;
        return check_reply(answer_dialog_call(call, dialogs));
    }
    const CommandEntry* entry = command_table().find(call.name);
    auto reply = entry->run(call, unavailable_registry());
    if (reply) {
        if (!wire::parse_json(reply->text)) fuzzing::broken("reply not JSON", reply->text);
    } else {
        fuzzing::check_refusal(reply.message());
    }
}

}  // namespace
}  // namespace tavoline

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavoline;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t line_end = input.find('\n');
    std::string_view first_line =
        line_end == std::string_view::npos ? "" : input.substr(0, line_end);
    std::string_view text = line_end == std::string_view::npos ? input : input.substr(line_end + 1);
    auto arguments = read_call_arguments(text);
    if (!arguments) {
        fuzzing::check_refusal(arguments.message());
        return 0;
    }
    CommandCall call;
    call.name = chosen_name(first_line);
    call.args = std::move(arguments->value);
    call.repeated_keys = std::move(arguments->repeated_keys);
    take(call);
    return 0;
}
