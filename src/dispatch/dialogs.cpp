/*
 * Answers the host's native dialog calls: the part of the command name after the dialog prefix
 * picks open, save or message, the options object is read member by member into that kind's
 * options, and the host's answer is encoded straight into the reply. Every failure becomes a
 * refusal whose JSON string carries the message.
 */
#include "dispatch/dialogs.h"

#include "dispatch/dispatcher.h"
#include "wire/json_writer.h"
#include "wire/record_reader.h"
#include "wire/value_readers.h"

namespace tavoline {
namespace {

using wire::Json;

// Optional members of a dialog's options object: absent and null leave the default.
const Json* member(const Json& args, const char* key) {
    // An options value that is not an object leaves every option at its default instead of
    // failing.
    if (!args.is_object()) return nullptr;
    auto it = args.find(key);
    if (it == args.end() || it->is_null()) return nullptr;
    return &*it;
}

Status read_optional_text(const Json& args, const char* key, std::string& into) {
    if (const Json* value = member(args, key)) {
        auto text = wire::read_text(*value);
        // The key is prefixed to the reader's message, so a numeric title fails as "title: "
        // followed by that message.
        if (!text) return fail(std::string(key) + ": " + text.message());
        into = std::move(*text);
    }
    return done();
}

Result<std::vector<FileFilter>> read_filters(const Json& args) {
    std::vector<FileFilter> filters;
    const Json* value = member(args, "filters");
    if (!value) return filters;
    // A filters value that is present but not an array fails; an array item that is not an object
    // yields a filter with an empty name and no extensions.
    if (!value->is_array()) return wire::invalid_type(*value, "a sequence");
    for (const Json& item : *value) {
        FileFilter filter;
        if (auto s = read_optional_text(item, "name", filter.name); !s) return s.failure();
        if (const Json* extensions = member(item, "extensions")) {
            auto list = wire::read_text_list(*extensions);
            if (!list) return std::move(list).failure();
            filter.extensions = std::move(*list);
        }
        filters.push_back(std::move(filter));
    }
    return filters;
}

CommandReply refuse(const std::string& message) {
    return CommandReply{false, wire::json_string(message)};
}

CommandReply path_reply(const std::optional<std::string>& path) {
    // The path is sent as a JSON string; when the host gives no path the reply is still a success,
    // carrying the JSON literal null.
    return CommandReply{true, path ? wire::json_string(*path) : "null"};
}

}  // namespace

bool is_dialog_call(std::string_view name) {
    // Prefix match on the command name: substr clamps to the name's length, so a name shorter than
    // the prefix simply does not match.
    return name.substr(0, kDialogPrefix.size()) == kDialogPrefix;
}

Result<OpenDialogOptions> read_open_options(const Json& args) {
    OpenDialogOptions options;
    if (auto s = read_optional_text(args, "title", options.title); !s) return s.failure();
    auto filters = read_filters(args);
    if (!filters) return std::move(filters).failure();
    options.filters = std::move(*filters);
    if (const Json* directory = member(args, "directory")) {
        auto flag = wire::read_bool(*directory);
        if (!flag) return std::move(flag).failure();
        options.directory = *flag;
    }
    std::string default_path;
    if (auto s = read_optional_text(args, "defaultPath", default_path); !s) return s.failure();
    // An empty defaultPath is treated as absent, so the option stays unset rather than holding an
    // empty string.
    if (!default_path.empty()) options.default_path = default_path;
    return options;
}

Result<SaveDialogOptions> read_save_options(const Json& args) {
    SaveDialogOptions options;
    if (auto s = read_optional_text(args, "title", options.title); !s) return s.failure();
    auto filters = read_filters(args);
    if (!filters) return std::move(filters).failure();
    options.filters = std::move(*filters);
    std::string default_path;
    if (auto s = read_optional_text(args, "defaultPath", default_path); !s) return s.failure();
    if (!default_path.empty()) options.default_path = default_path;
    return options;
}

Result<MessageDialogOptions> read_message_options(const Json& args) {
    MessageDialogOptions options;
    if (auto s = read_optional_text(args, "title", options.title); !s) return s.failure();
    if (auto s = read_optional_text(args, "message", options.message); !s) return s.failure();
    if (auto s = read_optional_text(args, "kind", options.kind); !s) return s.failure();
    if (auto s = read_optional_text(args, "okLabel", options.ok_label); !s) return s.failure();
    std::string cancel;
    if (auto s = read_optional_text(args, "cancelLabel", cancel); !s) return s.failure();
    if (!cancel.empty()) options.cancel_label = cancel;
    return options;
}

CommandReply answer_dialog_call(const CommandCall& call, DialogHost& host) {
    const Json empty = Json::object();
    // A byte payload is read as an empty object, so every option takes its default.
    const Json& args = call.args ? *call.args : empty;
    std::string_view kind = std::string_view(call.name).substr(kDialogPrefix.size());
    // A dialog's options are all read, so any key written twice would be taken with its last value.
    if (!call.repeated_keys.empty()) {
        return refuse(wire::engine::duplicate_field(call.repeated_keys.begin()->second).message);
    }
    if (kind == "open") {
        auto options = read_open_options(args);
        if (!options) return refuse(options.message());
        return path_reply(host.open(*options));
    }
    if (kind == "save") {
        auto options = read_save_options(args);
        if (!options) return refuse(options.message());
        return path_reply(host.save(*options));
    }
    if (kind == "message") {
        auto options = read_message_options(args);
        if (!options) return refuse(options.message());
        return CommandReply{true, host.message(*options) ? "true" : "false"};
    }
    // Any other suffix after the prefix, including an empty one, is answered as an unknown command
    // under the full call name.
    return refuse(command_not_found_text(call.name));
}

}  // namespace tavoline
