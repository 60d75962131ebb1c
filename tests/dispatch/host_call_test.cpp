// What both hosts share: reading a call's argument text before any command sees it.

#include "dispatch/host_call.h"

#include <gtest/gtest.h>

#include <future>

#include "app/command_table.h"
#include "app/startup.h"
#include "records/json_writer.h"

namespace tavoline {
namespace {

// Answers every dialog as cancelled; a refused call must never reach it.
class CountingDialogs : public DialogHost {
  public:
    std::optional<std::string> open(const OpenDialogOptions&) override { return asked(); }
    std::optional<std::string> save(const SaveDialogOptions&) override { return asked(); }
    bool message(const MessageDialogOptions&) override { return asked(), false; }
    int asks = 0;

  private:
    std::optional<std::string> asked() {
        ++asks;
        return std::nullopt;
    }
};

std::string nested(std::size_t depth, char open, char close) {
    return std::string(depth, open) + std::string(depth, close);
}

TEST(ReadCallArguments, RefusesNestingDeeperThanCommandsEverUse) {
    const std::string too_deep_list =
        "invalid type: sequence, expected arguments nested at most 64 levels deep";
    const std::string too_deep_map =
        "invalid type: map, expected arguments nested at most 64 levels deep";
    std::string deep_object;
    for (int i = 0; i < 65; ++i) deep_object += "{\"a\":";
    deep_object += "1" + std::string(65, '}');
    struct Case {
        std::string text;
        std::string expected;  // the value as JSON text, "<bytes>" for none, or "!" and a refusal
    };
    const Case cases[] = {
        {"{}", "{}"},
        {nested(64, '[', ']'), nested(64, '[', ']')},
        {nested(65, '[', ']'), "!" + too_deep_list},
        {"{\"a\":" + nested(64, '[', ']') + "}", "!" + too_deep_list},
        {deep_object, "!" + too_deep_map},
        // Refused before it is read to its end: the rest need not even be JSON.
        {nested(65, '[', '[') + "not json", "!" + too_deep_list},
        {std::string(1000000, '['), "!" + too_deep_list},
        // Brackets inside strings, escaped quotes included, are text.
        {"{\"a\":\"" + std::string(100, '[') + "\\\"" + std::string(100, '{') + "\"}",
         "{\"a\":\"" + std::string(100, '[') + "\\\"" + std::string(100, '{') + "\"}"},
        {"not json", "<bytes>"},
        {nested(64, '[', ']') + "]", "<bytes>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        auto read = read_call_arguments(c.text);
        std::string got = !read ? "!" + read.message() : !*read ? "<bytes>" : (*read)->dump();
        EXPECT_EQ(got, c.expected);
    }
}

TEST(HandleHostCall, ATooDeepCallIsRefusedBeforeAnyCommandOrDialog) {
    AppRegistry registry;
    setup_application(registry, fail("no folder in this test"), kBackupInterval);
    TaskRuntime runtime;
    CommandDispatcher dispatcher(command_table(), registry, runtime);
    CountingDialogs dialogs;
    for (const char* name : {"counter_lock", "counter_bootstrap", "dialog:open"}) {
        SCOPED_TRACE(name);
        std::promise<CommandReply> promise;
        handle_host_call(dispatcher, runtime, dialogs, name, nested(65, '[', ']'),
                         [&promise](CommandReply reply) { promise.set_value(std::move(reply)); });
        CommandReply reply = promise.get_future().get();
        EXPECT_FALSE(reply.ok);
        EXPECT_EQ(reply.json,
                  records::json_string(
                      "invalid type: sequence, expected arguments nested at most 64 levels deep"));
    }
    EXPECT_EQ(dialogs.asks, 0);
}

}  // namespace
}  // namespace tavoline
