// What both hosts share: reading a call's argument text before any command sees it.

#include "dispatch/host_call.h"

#include <gtest/gtest.h>

#include <future>

#include "app/command_table.h"
#include "app/startup.h"
#include "session/counter_session.h"
#include "wire/json_writer.h"

namespace tavoline {
namespace {

using namespace std::string_literals;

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
    const std::string not_json(kNotJsonText);
    std::string deep_object;
    for (int i = 0; i < 65; ++i) deep_object += "{\"a\":";
    deep_object += "1" + std::string(65, '}');
    struct Case {
        std::string text;
        std::string expected;  // the value as JSON text, or "!" and a refusal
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
        {"not json", "!" + not_json},
        {nested(64, '[', ']') + "]", "!" + not_json},
        {"NaN", "!" + not_json},
        {"", "!" + not_json},
        {"{\"orderId\":\"o\"", "!" + not_json},
        {"{\"name\":\"\xff\"}", "!" + std::string(kNotUtf8Text)},
        // Read to the last byte: the parser alone would stop at a NUL and pass what came before.
        {"\0{}"s, "!" + not_json},
        {"{\"a\":\0\"b\"}"s, "!" + not_json},
        {"{}\0"s, "!" + not_json},
        {"{\"confirmation\":\"CLEAR\"}\0this is not json"s, "!" + not_json},
        {"{\"directory\":\"/tmp\"}\0\xff\xfe"s, "!" + not_json},
        {"{} x", "!" + not_json},
        {"{}{}", "!" + not_json},
        {" \t{}\r\n ", "{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        auto read = read_call_arguments(c.text);
        std::string got = !read ? "!" + read.message() : read->value.dump();
        EXPECT_EQ(got, c.expected);
    }
}

TEST(ReadCallArguments, NotesKeysWrittenTwiceByTheArgumentHoldingThem) {
    struct Case {
        const char* text;
        std::string repeated;  // "argument:key" pairs in argument order
    };
    const Case cases[] = {
        {R"({"input":{"amountMinor":100,"amountMinor":5}})", "input:amountMinor"},
        {R"({"orderId":"a","orderId":"b"})", "orderId:orderId"},
        // Found at any depth, also inside lists; the first repeat of an argument is the one told.
        {R"({"input":{"customer":{"name":"a","phone":"1","name":"b"}}})", "input:name"},
        {R"({"changes":{"prices":[{"price":1},{"price":2,"price":3}]}})", "changes:price"},
        {R"({"input":{"a":1,"a":2,"b":1,"b":2},"filter":{"to":"x","to":"y"}})",
         "filter:to input:a"},
        // The same key in sibling objects or at another level is no repeat.
        {R"({"items":[{"id":1},{"id":2}],"id":{"id":3}})", ""},
        {R"({"a":"{\"k\":1,\"k\":2}"})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto read = read_call_arguments(c.text);
        ASSERT_TRUE(read) << read.message();
        std::string got;
        for (const auto& [argument, key] : read->repeated_keys) {
            got += (got.empty() ? "" : " ") + argument + ":" + key;
        }
        EXPECT_EQ(got, c.repeated);
    }
}

// Not even a command without arguments runs on a text it could not read: a lock would sign the
// counter out, a backup would be made. Nor on a name holding a NUL byte, which a host reading it
// as C text would have cut to the name of the command before it.
TEST(HandleHostCall, AnUnreadableCallIsRefusedBeforeAnyCommandOrDialog) {
    AppRegistry registry;
    setup_application(registry, fail("no folder in this test"), kBackupInterval);
    TaskRuntime runtime;
    CommandDispatcher dispatcher(command_table(), registry, runtime);
    CountingDialogs dialogs;
    auto session = registry.session();
    ASSERT_TRUE(session->set(SessionAccount{"a-1", Role::admin}));
    auto expect_refused = [&](const std::string& name, const std::string& text,
                              std::string_view message) {
        SCOPED_TRACE(name + " " + text.substr(0, 20));
        std::promise<CommandReply> promise;
        handle_host_call(dispatcher, runtime, dialogs, name, text,
                         [&promise](CommandReply reply) { promise.set_value(std::move(reply)); });
        CommandReply reply = promise.get_future().get();
        EXPECT_FALSE(reply.ok);
        EXPECT_EQ(reply.json, wire::json_string(std::string(message)));
    };
    const std::pair<std::string, std::string_view> texts[] = {
        {nested(65, '[', ']'),
         "invalid type: sequence, expected arguments nested at most 64 levels deep"},
        {"NaN", kNotJsonText},
        {"{\"x\":\"\xc3\"}", kNotUtf8Text},
        {"", kNotJsonText},
        {"\0{}"s, kNotJsonText},
        {"{}\0"s, kNotJsonText},
        {"{}\0anything"s, kNotJsonText},
        {"{} {}", kNotJsonText},
    };
    for (const auto& [text, message] : texts) {
        for (const char* name : {"counter_lock", "counter_bootstrap", "counter_backup_now",
                                 "counter_clear_all_orders", "dialog:open"}) {
            expect_refused(name, text, message);
        }
    }
    for (const std::string& name : {"counter_lock\0"s, "counter_lock\0x"s, "dialog:open\0"s}) {
        expect_refused(name, "{}", kNotJsonText);
    }
    EXPECT_EQ(dialogs.asks, 0);
    EXPECT_TRUE(session->account().has_value());
}

TEST(HandleHostCall, ADialogWithAKeyWrittenTwiceIsNotShown) {
    AppRegistry registry;
    setup_application(registry, fail("no folder in this test"), kBackupInterval);
    TaskRuntime runtime;
    CommandDispatcher dispatcher(command_table(), registry, runtime);
    CountingDialogs dialogs;
    std::promise<CommandReply> promise;
    handle_host_call(dispatcher, runtime, dialogs, "dialog:message",
                     R"({"title":"Delete?","message":"x","title":"Keep?"})",
                     [&promise](CommandReply reply) { promise.set_value(std::move(reply)); });
    CommandReply reply = promise.get_future().get();
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.json, wire::json_string("duplicate field `title`"));
    EXPECT_EQ(dialogs.asks, 0);
}

}  // namespace
}  // namespace tavoline
