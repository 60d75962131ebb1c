// The account commands as the interface calls them: names, argument keys and reply forms.

#include <gtest/gtest.h>

#include "app/command_table.h"
#include "app/startup.h"
#include "storage/database_state.h"
#include "testing/dispatch_harness.h"
#include "testing/temp_folder.h"

namespace tavoline {
namespace {

using testing::call_command;

// Builds the full application on a temporary folder and sends commands through the same dispatcher
// the interface uses, so replies carry the real JSON and error texts.
class AccountCommands : public ::testing::Test {
  protected:
    void SetUp() override { setup_application(registry_, folder_.path(), kBackupInterval); }
    // Folds both outcomes into one string, "ok " plus the JSON or "err " plus the message, so one
    // expectation checks the outcome and its text together.
    std::string answer(const std::string& command, const std::string& args = "{}") {
        auto reply = call_command(dispatcher_, command, args);
        EXPECT_TRUE(reply.handled) << command;
        return (reply.ok ? "ok " : "err ") + (reply.ok ? reply.json : reply.message());
    }
    // Used where a reply must succeed, so that fields such as a generated id can be read from it.
    wire::Json value(const std::string& command, const std::string& args = "{}") {
        auto reply = call_command(dispatcher_, command, args);
        EXPECT_TRUE(reply.ok) << command << ": " << reply.message();
        return *wire::parse_json(reply.json);
    }

    testing::TempFolder folder_;
    AppRegistry registry_;
    TaskRuntime runtime_;
    // Declared after registry_ and runtime_, so both are constructed before the dispatcher that
    // takes them.
    CommandDispatcher dispatcher_{command_table(), registry_, runtime_};
};

TEST_F(AccountCommands, FromFirstRunToStaffManagement) {
    EXPECT_EQ(answer("counter_list_staff"), "err Log in before using the local counter.");
    // The name is sent padded with spaces and comes back trimmed. The id is generated, so the
    // expectations splice it in.
    auto admin = value("counter_setup_admin", R"({"input":{"fullName":" Asha ","pin":"2468"}})");
    const std::string admin_id = admin["id"];
    EXPECT_EQ(admin.dump(),
              R"({"active":true,"fullName":"Asha","id":")" + admin_id + R"(","role":"admin"})");
    // Uses the array form of the input. It is refused because an administrator exists, not for its
    // shape.
    EXPECT_EQ(answer("counter_setup_admin", R"({"input":["Asha","2468"]})"),
              "err The local administrator is already configured.");

    auto staff = value("counter_create_staff", R"({"input":{"fullName":"Ravi","pin":"1357"}})");
    const std::string staff_id = staff["id"];
    // This raw reply keeps id first, while the parsed and re-dumped setup reply above lists its
    // keys alphabetically.
    EXPECT_EQ(answer("counter_list_staff"),
              R"(ok [{"id":")" + admin_id +
                  R"(","fullName":"Asha","role":"admin","active":true},)" + R"({"id":")" +
                  staff_id + R"(","fullName":"Ravi","role":"staff","active":true}])");
    EXPECT_EQ(
        answer("counter_set_staff_active", R"({"userId":")" + staff_id + R"(","active":false})"),
        "ok null");
    // A two-digit PIN is refused by the same rule that governs new accounts.
    EXPECT_EQ(answer("counter_reset_staff_pin", R"({"userId":")" + staff_id + R"(","pin":"12"})"),
              "err PIN must contain 4 to 8 digits.");
    // The correct PIN still fails while the account is inactive; once it is reactivated below, the
    // same PIN logs in.
    EXPECT_EQ(answer("counter_login", R"({"userId":")" + staff_id + R"(","pin":"1357"})"),
              "err This account is inactive.");
    EXPECT_EQ(
        answer("counter_set_staff_active", R"({"userId":")" + staff_id + R"(","active":true})"),
        "ok null");

    // A wrong PIN gets a text that does not say whether the name or the PIN was wrong.
    EXPECT_EQ(answer("counter_login", R"({"userId":")" + staff_id + R"(","pin":"1358"})"),
              "err Incorrect name or PIN.");
    EXPECT_EQ(answer("counter_login", R"({"userId":")" + staff_id + R"(","pin":"1357"})"),
              R"(ok {"id":")" + staff_id + R"(","fullName":"Ravi","role":"staff","active":true})");
    // The session now belongs to staff. Some of these arguments would fail validation, yet each
    // gets the access text, so the role check comes first.
    const std::pair<const char*, const char*> staff_commands[] = {
        {"counter_list_staff", "{}"},
        {"counter_create_staff", R"({"input":["A","1"]})"},
        {"counter_set_staff_active", R"({"userId":"x","active":true})"},
        {"counter_reset_staff_pin", R"({"userId":"x","pin":"1"})"},
    };
    for (const auto& [command, args] : staff_commands) {
        EXPECT_EQ(answer(command, args), "err Administrator access is required.") << command;
    }
    // The bootstrap reports the logged-in staff account until the lock, and afterwards reports no
    // session.
    EXPECT_EQ(value("counter_bootstrap")["account"]["id"], staff_id);
    EXPECT_EQ(answer("counter_lock"), "ok null");
    EXPECT_EQ(value("counter_bootstrap")["authenticated"], false);
    // No command asked the writer pool for a connection while its own write held it.
    EXPECT_EQ(require_database(*registry_.state())->writer->self_waits_refused(), 0u);
}

}  // namespace
}  // namespace tavoline
