#pragma once
// Binds a handler to the named arguments it takes. The runner reads the arguments in order,
// stops at the first failure, runs the handler and encodes its result.

#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "dispatch/app_registry.h"
#include "dispatch/command_arguments.h"
#include "dispatch/command_call.h"
#include "wire/reply_encoder.h"

namespace tavoline {

// What a running task hands a handler: the shared values it looked up for the call.
struct CommandContext {
    std::shared_ptr<const DatabaseState> state;
    std::shared_ptr<CounterSession> session;
};

using CommandRunner = std::function<Result<wire::JsonText>(const CommandCall&, AppRegistry&)>;

// Looks up the shared values a handler needs; a message names the one that is missing.
Result<CommandContext> look_up_shared_values(const CommandCall& call, AppRegistry& registry,
                                             bool needs_state);

namespace detail {

template <class Tuple, class Arguments, std::size_t... I>
std::optional<Failure> take_all(const CommandCall& call, Tuple& values, const Arguments& arguments,
                                std::index_sequence<I...>) {
    std::optional<Failure> failure;
    // The fold stops at the first argument that fails, so later ones are never read.
    (void)(([&] {
        auto taken = take_command_argument(call, std::get<I>(arguments));
        if (!taken) {
            failure = std::move(taken).failure();
            return false;
        }
        std::get<I>(values).emplace(std::move(*taken));
        return true;
    }() && ...));
    return failure;
}

template <class R>
Result<wire::JsonText> encode_result(Result<R> result) {
    if (!result) return std::move(result).failure();
    return wire::encode_reply(*result);
}

template <bool NeedsState, class Handler, class... Arguments>
CommandRunner bind_runner(Handler handler, Arguments... arguments) {
    return [handler, arguments = std::make_tuple(arguments...)](
               const CommandCall& call, AppRegistry& registry) -> Result<wire::JsonText> {
        auto context = look_up_shared_values(call, registry, NeedsState);
        if (!context) return std::move(context).failure();
        std::tuple<std::optional<typename Arguments::value_type>...> values;
        if (auto failure =
                take_all(call, values, arguments, std::index_sequence_for<Arguments...>{})) {
            return *failure;
        }
        return std::apply(
            [&](auto&... value) {
                if constexpr (NeedsState) {
                    return encode_result(
                        handler(*context->state, *context->session, std::move(*value)...));
                } else {
                    return encode_result(handler(*context->session, std::move(*value)...));
                }
            },
            values);
    };
}

}  // namespace detail

// Handler: Result<R>(const DatabaseState&, CounterSession&, arguments...).
template <class Handler, class... Arguments>
CommandRunner bind_command(Handler handler, Arguments... arguments) {
    return detail::bind_runner<true>(std::move(handler), std::move(arguments)...);
}

// Handler: Result<R>(CounterSession&, arguments...), for commands that never touch the database.
template <class Handler, class... Arguments>
CommandRunner bind_session_command(Handler handler, Arguments... arguments) {
    return detail::bind_runner<false>(std::move(handler), std::move(arguments)...);
}

}  // namespace tavoline
