#pragma once
// One call of a named command as a host hands it to the dispatcher.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "wire/json_value.h"

namespace tavoline {

// Exactly one reply per call: success carries the result's JSON text, a refusal the message as a
// JSON string (already encoded).
struct CommandReply {
    bool ok = false;
    std::string json;
};

using ReplySink = std::function<void(CommandReply)>;

struct CommandCall {
    std::string name;
    // None when the host delivered a raw byte payload instead of JSON.
    std::optional<wire::Json> args;
    ReplySink reply;
    // Keys the call's text wrote twice, by the argument they were found in (ParsedArguments).
    std::map<std::string, std::string, std::less<>> repeated_keys = {};
};

}  // namespace tavoline
