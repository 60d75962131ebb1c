#pragma once
// The desktop program: builds the configuration, opens the window "main" with the interface, runs
// the start-up hook and then serves the window until it is closed.

#include "dispatch/command_table.h"
#include "dispatch/host_call.h"

namespace tavoline::desktop {

// Never returns: the process exits with 0 when the window has closed and with 101 when start-up
// fails. Only GTK's own options are taken from the command line.
[[noreturn]] void run_application(int argc, char** argv, const CommandTable& commands,
                                  StartupHook startup);

}  // namespace tavoline::desktop
