/*
 * Fetches the registered shared values for one call, failing with a message that names the missing
 * one; the state is checked before the session.
 */
#include "dispatch/command_binding.h"

namespace tavoline {

Result<CommandContext> look_up_shared_values(const CommandCall& call, AppRegistry& registry,
                                             bool needs_state) {
    CommandContext context;
    // Session-only commands skip the state, so they still run when no state is registered.
    if (needs_state) {
        context.state = registry.state();
        if (!context.state) {
            return fail("The shared value `state` is not registered for command `" + call.name +
                        "`.");
        }
    }
    context.session = registry.session();
    if (!context.session) {
        return fail("The shared value `session` is not registered for command `" + call.name +
                    "`.");
    }
    return context;
}

}  // namespace tavoline
