#pragma once
// Table entries for commands whose subsystem this build does not carry yet. They take their
// arguments exactly as the finished command will, so a malformed call is refused with the same
// text, and then refuse plainly rather than pretend to succeed.

#include <string>
#include <string_view>

#include "dispatch/command_table.h"

namespace tavoline {

struct NotAvailable {
    std::string_view command;
    template <class... Args>
    Result<Done> operator()(const DatabaseState&, CounterSession&, Args&&...) const {
        return fail("The command " + std::string(command) + " is not available in this version.");
    }
    template <class... Args>
    Result<Done> operator()(CounterSession&, Args&&...) const {
        return fail("The command " + std::string(command) + " is not available in this version.");
    }
};

template <class... Arguments>
CommandEntry not_available(std::string_view name, Arguments... arguments) {
    return {name, bind_command(NotAvailable{name}, arguments...)};
}

// For a command that will never touch the database.
template <class... Arguments>
CommandEntry not_available_session_only(std::string_view name, Arguments... arguments) {
    return {name, bind_session_command(NotAvailable{name}, arguments...)};
}

}  // namespace tavoline
