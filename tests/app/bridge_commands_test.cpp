// The shell's two commands as a host reaches them: through the dispatcher, after the real
// start-up hook ran on a data folder.

#include <gtest/gtest.h>

#include <future>

#include "app/command_table.h"
#include "app/startup.h"
#include "dispatch/dispatcher.h"
#include "testing/temp_folder.h"

namespace tavoline {
namespace {

using testing::TempFolder;

// Mimics a host: one registry and task runtime behind a dispatcher over the full command table.
// The constructor runs the real start-up on the given folder result, which may be an error.
// registry_ and runtime_ are declared before dispatcher_, so they exist when it takes them.
class Host {
  public:
    explicit Host(const Result<std::filesystem::path>& folder)
        : dispatcher_(command_table(), registry_, runtime_) {
        setup_application(registry_, folder, kBackupInterval);
    }

    // The reply as the test host would send it.
    std::string invoke(const std::string& name) {
        // The reply callback fulfils the promise, and get() blocks until the dispatcher answers. A
        // name the dispatcher rejects returns early.
        std::promise<CommandReply> promise;
        auto reply = promise.get_future();
        CommandCall call{name, wire::Json::object(),
                         [&promise](CommandReply answer) { promise.set_value(std::move(answer)); }};
        if (!dispatcher_.dispatch_counter_command(std::move(call))) return "not a command";
        CommandReply answer = reply.get();
        // Wraps the reply's JSON the way the host sends it, under "ok" or "err".
        return std::string(answer.ok ? "{\"ok\":" : "{\"err\":") + answer.json + "}";
    }

  private:
    AppRegistry registry_;
    TaskRuntime runtime_;
    CommandDispatcher dispatcher_;
};

TEST(BridgeCommands, BootstrapOnAFirstStart) {
    TempFolder folder;
    // A sub-folder that does not exist yet is a first start: setup is required. counter_lock
    // answers null.
    Host host(folder / "com.tavoline.pos");
    EXPECT_EQ(host.invoke("counter_bootstrap"),
              "{\"ok\":{\"setupRequired\":true,\"authenticated\":false,\"account\":null,"
              "\"accounts\":[],\"warning\":null,\"restorePending\":false}}");
    EXPECT_EQ(host.invoke("counter_lock"), "{\"ok\":null}");
}

TEST(BridgeCommands, BootstrapRefusesWithTheOpenErrorThatTheInterfaceShowsWithTryAgain) {
    TempFolder folder;
    // first keeps the database open for the whole test, so second's start-up cannot use it.
    // Bootstrap reports that reason, while counter_lock still succeeds.
    Host first(folder.path());
    Host second(folder.path());
    EXPECT_EQ(second.invoke("counter_bootstrap"),
              "{\"err\":\"Another Tavoline POS instance is using this database.\"}");
    EXPECT_EQ(second.invoke("counter_lock"), "{\"ok\":null}");

    // A folder result that is itself an error reaches bootstrap with the open-error prefix, and
    // counter_lock still answers null.
    Host homeless(fail("the home folder of this user is not known"));
    EXPECT_EQ(homeless.invoke("counter_bootstrap"),
              "{\"err\":\"Could not find the local database directory: the home folder of this "
              "user is not known\"}");
    EXPECT_EQ(homeless.invoke("counter_lock"), "{\"ok\":null}");
}

}  // namespace
}  // namespace tavoline
