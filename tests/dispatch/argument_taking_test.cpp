// Argument taking at the command boundary: what the interface sees when a call's arguments do not
// fit the command's table row.

#include <gtest/gtest.h>

#include "app/command_table.h"
#include "app/startup.h"
#include "session/counter_session.h"
#include "testing/dispatch_harness.h"

namespace tavoline {
namespace {

using testing::call_command;
using testing::call_command_value;

// Each test gets a fresh registry, runtime and dispatcher, so a session set in one test does not
// reach another.
class ArgumentTaking : public ::testing::Test {
  protected:
    void SetUp() override {
        // An unavailable database is enough: arguments are read before any handler looks at it.
        setup_application(registry_, fail("no folder in this test"), kBackupInterval);
    }
    AppRegistry registry_;
    TaskRuntime runtime_;
    // Members are initialized in declaration order, so the dispatcher is built after registry_ and
    // runtime_; moving this line above them would hand it members not yet constructed.
    CommandDispatcher dispatcher_{command_table(), registry_, runtime_};
};

// One refusal: the command, its raw JSON arguments, and the whole refusal text that is expected.
struct RefusalCase {
    const char* command;
    const char* args;
    const char* message;
};

// Each message has the form invalid args `name` for command `cmd`: detail, and is compared as a
// whole, so any change of wording fails here.
TEST_F(ArgumentTaking, RefusesMalformedArgumentsWithExactText) {
    // 4294967296 is 2^32, one above the u32 maximum, and 9223372036854775808 is 2^63, one above
    // the i64 maximum. A non-object such as ["x"] is refused like {} for a missing key. Arguments
    // are named in the command's own order, not the order of the JSON, so query is named before
    // limit. A repeated key deep inside an argument, even inside an array, is reported under that
    // argument's name.
    const RefusalCase cases[] = {
        {"counter_get_order", "{}",
         "invalid args `orderId` for command `counter_get_order`: command counter_get_order "
         "missing required key orderId"},
        {"counter_get_order", "[\"x\"]",
         "invalid args `orderId` for command `counter_get_order`: command counter_get_order "
         "missing required key orderId"},
        {"counter_get_order", R"({"orderId":null})",
         "invalid args `orderId` for command `counter_get_order`: invalid type: null, expected a "
         "string"},
        {"counter_search_orders", R"({"query":"","offset":-1,"limit":10})",
         "invalid args `offset` for command `counter_search_orders`: invalid value: integer `-1`, "
         "expected u32"},
        {"counter_search_orders", R"({"query":"","offset":1.5,"limit":10})",
         "invalid args `offset` for command `counter_search_orders`: invalid type: floating point "
         "`1.5`, expected u32"},
        {"counter_search_orders", R"({"query":"","offset":4294967296,"limit":10})",
         "invalid args `offset` for command `counter_search_orders`: invalid value: integer "
         "`4294967296`, expected u32"},
        {"counter_search_orders", R"({"query":"","offset":"5","limit":10})",
         "invalid args `offset` for command `counter_search_orders`: invalid type: string \"5\", "
         "expected u32"},
        // Two bad arguments: only the first in the command's order is named.
        {"counter_search_orders", R"({"limit":-3,"query":7,"offset":-1})",
         "invalid args `query` for command `counter_search_orders`: invalid type: integer `7`, "
         "expected a string"},
        {"counter_set_discount", R"({"customerId":null,"percentBp":1.5,"active":true,"label":""})",
         "invalid args `percentBp` for command `counter_set_discount`: invalid type: floating "
         "point `1.5`, expected i64"},
        {"counter_set_discount",
         R"({"customerId":null,"percentBp":9223372036854775808,"active":true,"label":""})",
         "invalid args `percentBp` for command `counter_set_discount`: invalid value: integer "
         "`9223372036854775808`, expected i64"},
        {"counter_set_staff_active", R"({"userId":"u","active":1})",
         "invalid args `active` for command `counter_set_staff_active`: invalid type: integer "
         "`1`, expected a boolean"},
        {"counter_set_staff_active", R"({"userId":"u","active":"true"})",
         "invalid args `active` for command `counter_set_staff_active`: invalid type: string "
         "\"true\", expected a boolean"},
        {"counter_hand_over_items", R"({"orderId":"o","itemIds":"i-1"})",
         "invalid args `itemIds` for command `counter_hand_over_items`: invalid type: string "
         "\"i-1\", expected a sequence"},
        {"counter_hand_over_items", R"({"orderId":"o","itemIds":["a",2]})",
         "invalid args `itemIds` for command `counter_hand_over_items`: invalid type: integer "
         "`2`, expected a string"},
        {"counter_list_expenses", "{}",
         "invalid args `filter` for command `counter_list_expenses`: command "
         "counter_list_expenses missing required key filter"},
        {"counter_list_expenses", R"({"filter":null})",
         "invalid args `filter` for command `counter_list_expenses`: invalid type: null, "
         "expected struct ExpenseFilter"},
        // A key written twice is refused, never taken with its last value.
        {"counter_record_payment",
         R"({"orderId":"o","input":{"amountMinor":100,"amountMinor":5,"method":"cash",)"
         R"("idempotencyKey":"k"}})",
         "invalid args `input` for command `counter_record_payment`: duplicate field "
         "`amountMinor`"},
        {"counter_save_shop_settings", R"({"settings":{"shopName":"A","shopName":"B"}})",
         "invalid args `settings` for command `counter_save_shop_settings`: duplicate field "
         "`shopName`"},
        {"counter_create_expense", R"({"input":[100,"x",{"k":1,"k":2}]})",
         "invalid args `input` for command `counter_create_expense`: duplicate field `k`"},
        {"counter_create_expense", R"({"input":{"amountMinor":100,"amountMinor":5}})",
         "invalid args `input` for command `counter_create_expense`: duplicate field "
         "`amountMinor`"},
        {"counter_record_payment", R"({"orderId":"a","orderId":"b","input":{"k":1,"k":2}})",
         "invalid args `orderId` for command `counter_record_payment`: duplicate field "
         "`orderId`"},
        {"counter_collect_order",
         R"({"orderId":"o","pieceIds":[],"requestId":"r","payment":null,"payment":null})",
         "invalid args `payment` for command `counter_collect_order`: duplicate field "
         "`payment`"},
        // Arguments are still taken in order: an earlier bad one is named first.
        {"counter_record_payment", R"({"orderId":5,"input":{"k":1,"k":2}})",
         "invalid args `orderId` for command `counter_record_payment`: invalid type: integer "
         "`5`, expected a string"},
    };
    // handled true means the name was found; ok must then be false, and the text must match
    // exactly.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.args);
        auto reply = call_command(dispatcher_, c.command, c.args);
        ASSERT_TRUE(reply.handled);
        EXPECT_FALSE(reply.ok);
        EXPECT_EQ(reply.message(), c.message);
    }
}

TEST_F(ArgumentTaking, BytepayloadNamesTheFirstArgument) {
    // With no JSON value at all, the refusal still names orderId, the first argument of
    // counter_get_order.
    auto reply = call_command_value(dispatcher_, "counter_get_order", std::nullopt);
    EXPECT_EQ(reply.message(),
              "invalid args `orderId` for command `counter_get_order`: command counter_get_order "
              "expected a value for key orderId but the IPC call used a bytes payload");
}

// Calls whose arguments are all acceptable reach the handler; with the database unavailable the
// handler's own answer (never an argument text) comes back.
TEST_F(ArgumentTaking, AcceptableArgumentsReachTheHandler) {
    // Includes the edges that pass: 4294967295 is the u32 maximum, -0 is taken as an offset, and
    // optional arguments may be absent or null. A negative percentBp passes argument taking; only
    // the handler could turn it down.
    const std::pair<const char*, const char*> accepted[] = {
        {"counter_search_orders", R"({"query":"","offset":0,"limit":4294967295})"},
        {"counter_search_orders", R"({"query":"","offset":-0,"limit":1,"filter":null})"},
        {"counter_set_discount", R"({"customerId":null,"percentBp":-5,"active":true,"label":""})"},
        {"counter_set_discount", R"({"percentBp":0,"active":false,"label":"x"})"},
        {"counter_list_print_jobs", "{}"},
        {"counter_list_print_jobs", R"({"orderId":null})"},
        {"counter_set_backup_mirror", "{}"},
        {"counter_collect_order", R"({"orderId":"o","pieceIds":[],"requestId":"r"})"},
        {"counter_collect_order",
         R"({"orderId":"o","pieceIds":[],"requestId":"r","payment":null})"},
        // Commands without named arguments take any value, also a non-object one.
        {"counter_list_staff", "[1,2]"},
        {"counter_daily_report", "null"},
        {"counter_bootstrap", R"({"state":1,"session":2,"extra":true})"},
        // Members named like the shared values are ignored.
        {"counter_get_order", R"({"orderId":"o","state":null,"session":"admin"})"},
        // A repeat within a member that no argument reads takes nothing.
        {"counter_get_order", R"({"orderId":"o","extra":{"k":1,"k":2}})"},
    };
    // The handler fails on the unavailable database, so ok is not checked; only that no argument
    // text came back.
    for (const auto& [command, args] : accepted) {
        SCOPED_TRACE(std::string(command) + " " + args);
        auto reply = call_command(dispatcher_, command, args);
        ASSERT_TRUE(reply.handled);
        EXPECT_EQ(reply.message().find("invalid args"), std::string::npos) << reply.message();
    }
}

TEST_F(ArgumentTaking, UnknownNamesAreNotHandled) {
    // Names match only exactly: a different case, a trailing space, a shortened name, the empty
    // name and a name with a colon are all unknown.
    for (const char* name : {"Counter_lock", "counter_lock ", "", "COUNTER_BOOTSTRAP",
                             "counter_get_orde", "dialog:open"}) {
        SCOPED_TRACE(name);
        auto reply = call_command(dispatcher_, name, "{}");
        EXPECT_FALSE(reply.handled);
        // Checks command_not_found_text on its own; it does not depend on the dispatcher or the
        // reply.
        EXPECT_EQ(command_not_found_text(name), std::string("Command ") + name + " not found");
    }
}

TEST_F(ArgumentTaking, LockAnswersNullWhateverItIsSent) {
    auto session = registry_.session();
    // An admin account is signed in first so that the lock has a session to end.
    ASSERT_TRUE(session->set(SessionAccount{"a-1", Role::admin}));
    // Non-object arguments such as an array, null or a string are all accepted, because the lock
    // takes no named arguments.
    for (const char* args : {"{}", "[1]", "null", "\"x\""}) {
        auto reply = call_command(dispatcher_, "counter_lock", args);
        EXPECT_TRUE(reply.handled);
        EXPECT_TRUE(reply.ok);
        EXPECT_EQ(reply.json, "null");
    }
    // A call with no JSON value at all also succeeds.
    EXPECT_TRUE(call_command_value(dispatcher_, "counter_lock", std::nullopt).ok);
    // After the locks the session holds no account.
    EXPECT_FALSE(session->account().has_value());
}

}  // namespace
}  // namespace tavoline
