#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <future>

#include "app/bootstrap.h"
#include "app/command_table.h"
#include "app/startup.h"
#include "dispatch/host_call.h"
#include "printing/print_job_recovery.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "storage/preparation.h"
#include "support/clock.h"
#include "testing/child_process.h"
#include "testing/dispatch_harness.h"
#include "testing/temp_folder.h"
#include "testing/test_databases.h"

namespace tavoline {
namespace {

using namespace std::chrono;
using testing::build_database;
using testing::exec;
using testing::TempFolder;
using testing::with_connection;

TEST(MergeStartupNotice, ReplacesBlankNoticesAndJoinsOthers) {
    struct Case {
        std::optional<std::string> notice;
        std::string merged;
    };
    const Case cases[] = {
        {std::nullopt, "The administrator PIN was reset from reset-admin-pin.txt."},
        {"", "The administrator PIN was reset from reset-admin-pin.txt."},
        {" \t\u00a0\u3000\n", "The administrator PIN was reset from reset-admin-pin.txt."},
        {"Restore rejected.",
         "Restore rejected. The administrator PIN was reset from reset-admin-pin.txt."},
    };
    for (const Case& c : cases) {
        std::optional<std::string> notice = c.notice;
        merge_startup_notice(notice, "The administrator PIN was reset from reset-admin-pin.txt.");
        EXPECT_EQ(notice, c.merged);
    }
}

TEST(SetupApplication, RegistersTheUnavailableFormWhenTheFolderIsUnknown) {
    AppRegistry registry;
    setup_application(registry, fail("the home folder of this user is not known"), kBackupInterval);
    ASSERT_TRUE(registry.state());
    EXPECT_EQ(require_database(*registry.state()).message(),
              "Could not find the local database directory: the home folder of this user is not "
              "known");
    EXPECT_EQ(registry.state()->database_path, std::filesystem::path("unavailable"));
    ASSERT_TRUE(registry.session());
    EXPECT_FALSE(registry.session()->account());
}

// Answers nothing for the calls a test expects to wait; dialogs are not used here.
class NoDialogs : public DialogHost {
  public:
    std::optional<std::string> open(const OpenDialogOptions&) override { return std::nullopt; }
    std::optional<std::string> save(const SaveDialogOptions&) override { return std::nullopt; }
    bool message(const MessageDialogOptions&) override { return false; }
};

TEST(StartApplication, HoldsEveryCommandUntilTheStartEndsAndAnswersItsProgressMeanwhile) {
    TempFolder folder;
    build_database(folder / "laundry.db", 11);
    AppRegistry registry;
    TaskRuntime runtime;
    CommandDispatcher dispatcher(command_table(), registry, runtime);
    NoDialogs dialogs;
    // The start stays in its first step, finding the folder, until the test lets it go on.
    std::promise<void> go_on;
    auto released = go_on.get_future().share();
    start_application(
        registry, runtime,
        [&folder, released]() -> Result<std::filesystem::path> {
            released.wait();
            return folder.path();
        },
        kBackupInterval);

    auto ask = [&](const std::string& name) {
        auto reply = std::make_shared<std::promise<CommandReply>>();
        handle_host_call(dispatcher, runtime, dialogs, name, "{}",
                         [reply](CommandReply answer) { reply->set_value(std::move(answer)); });
        return reply->get_future();
    };
    auto progress = ask("startup:progress");
    ASSERT_EQ(progress.wait_for(seconds(0)), std::future_status::ready);
    EXPECT_EQ(progress.get().json, R"({"preparing":true,"upgrading":false,"step":null})");
    // `counter_lock` alone is answered on the caller's thread; it waits too.
    auto locked = ask("counter_lock");
    auto bootstrap = ask("counter_bootstrap");
    auto unknown = ask("counter_no_such_command");
    ASSERT_EQ(unknown.wait_for(seconds(0)), std::future_status::ready);
    EXPECT_EQ(unknown.get().json, R"("Command counter_no_such_command not found")");
    EXPECT_EQ(locked.wait_for(milliseconds(200)), std::future_status::timeout);
    EXPECT_EQ(bootstrap.wait_for(milliseconds(0)), std::future_status::timeout);

    go_on.set_value();
    EXPECT_EQ(locked.get().json, "null");
    auto answer = bootstrap.get();
    EXPECT_TRUE(answer.ok) << answer.json;
    EXPECT_NE(answer.json.find(R"("setupRequired":true)"), std::string::npos) << answer.json;
    // The file was upgraded before the first command ran.
    ASSERT_TRUE(registry.state());
    EXPECT_FALSE(registry.state()->open_error());
    EXPECT_EQ(ask("startup:progress").get().json,
              R"({"preparing":false,"upgrading":true,"step":null})");
    // From now on a command runs at once.
    EXPECT_TRUE(testing::call_command(dispatcher, "counter_bootstrap", "{}").ok);
}

constexpr const char* kInterruptedJobs =
    "INSERT INTO local_users VALUES ('u1','Asha','h','s','admin','t','t');"
    "INSERT INTO orders (id,order_number,customer_name,customer_phone,order_type,received_at,"
    "created_by,created_at,updated_at,origin_device_id) VALUES "
    "('o1','2024121200001','Ravi','9876543210','piece','t','u1','t','t','c');"
    "INSERT INTO print_jobs (id,order_id,kind,state,payload_json,created_at,updated_at) VALUES "
    "('j1','o1','bill','submitting','{}','t','t'),('j2','o1','tags','pending','{}','t','t');"
    "INSERT INTO print_job_attempts (id,print_job_id,attempted_at,state) VALUES "
    "('t1','j1','t','submitting');";

// A latest database in which a crash left one bill and its attempt mid-submission.
std::filesystem::path database_with_interrupted_jobs(const TempFolder& folder) {
    auto path = folder / "laundry.db";
    build_database(path, 11);
    with_connection(path,
                    [](storage::Connection& connection) { exec(connection, kInterruptedJobs); });
    return path;
}

std::string job_row(const std::filesystem::path& path, const std::string& sql) {
    std::string text;
    with_connection(path, [&](storage::Connection& connection) {
        auto row = connection.query_first(sql);
        text = *(*row)->text("r");
    });
    return text;
}

TEST(SetupApplication, MarksJobsACrashLeftMidSubmissionUncertain) {
    TempFolder folder;
    auto path = database_with_interrupted_jobs(folder);

    FixedClock clock(sys_days(2024y / December / 12) + hours(18) + minutes(30));
    AppRegistry registry;
    setup_application(registry, folder.path(), kBackupInterval);
    ASSERT_FALSE(registry.state()->open_error());

    EXPECT_EQ(job_row(path,
                      "SELECT state||'|'||last_error||'|'||updated_at AS r FROM print_jobs "
                      "WHERE id='j1'"),
              "uncertain|Application ended during submission; inspect output before "
              "retrying.|2024-12-12T18:30:00+00:00");
    EXPECT_EQ(job_row(path,
                      "SELECT state||'|'||error||'|'||finished_at AS r FROM "
                      "print_job_attempts WHERE id='t1'"),
              "uncertain|Application ended during submission; inspect output before "
              "retrying.|2024-12-12T18:30:00+00:00");
    EXPECT_EQ(job_row(path, "SELECT state AS r FROM print_jobs WHERE id='j2'"), "pending");
}

// A latest database in which the interrupted attempt's row says "submittinG" while the attempts'
// state index still lists it under "submitting": the file opens and passes the start's cheap
// checks, and only a change that follows that index entry meets the damage.
std::filesystem::path database_whose_recovery_fails(const TempFolder& folder) {
    auto path = folder / "laundry.db";
    build_database(path, storage::LATEST_SCHEMA_VERSION);
    std::int64_t root_page = 0;
    std::int64_t page_size = 0;
    with_connection(path, [&](storage::Connection& connection) {
        exec(connection, kInterruptedJobs);
        root_page = testing::integer(
            connection, "SELECT rootpage FROM sqlite_master WHERE name='print_job_attempts'");
        page_size = testing::integer(connection, "PRAGMA page_size");
    });
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto page_start = static_cast<std::size_t>((root_page - 1) * page_size);
    auto at = bytes.find("submitting", page_start);
    if (at == std::string::npos || at >= page_start + static_cast<std::size_t>(page_size)) {
        ADD_FAILURE() << "the attempt's row is not on the table's first page";
        return path;
    }
    bytes[at + 9] = 'G';
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
}

// When the jobs cannot be marked, the shop hears why through the first screen's warning instead of
// seeing them "Sending to printer…" with no word, and nothing of the recovery is half done.
TEST(SetupApplication, ARecoveryThatFailsIsToldOnTheFirstScreen) {
    TempFolder folder;
    auto path = database_whose_recovery_fails(folder);

    AppRegistry registry;
    setup_application(registry, folder.path(), kBackupInterval);
    const DatabaseState& state = *registry.state();
    ASSERT_FALSE(state.open_error()) << require_database(state).message();
    EXPECT_EQ(state.startup_notice,
              "Interrupted print jobs could not be marked for checking: Local counter database "
              "error: database disk image is malformed");
    auto bootstrap = counter_bootstrap(state, *registry.session());
    ASSERT_TRUE(bootstrap);
    // The start's background check of the whole file meets the same damage and may have closed
    // writes with its own sentence by now, which follows the start's notice.
    ASSERT_TRUE(bootstrap->warning);
    EXPECT_EQ(bootstrap->warning->rfind(*state.startup_notice, 0), 0u) << *bootstrap->warning;
    EXPECT_EQ(job_row(path, "SELECT state AS r FROM print_jobs WHERE id='j1'"), "submitting");
}

TEST(SetupApplication, AStagedFileThatFailsItsChecksIsSetAsideBeforeRecoveryRuns) {
    TempFolder folder;
    auto path = database_with_interrupted_jobs(folder);
    std::ofstream(folder / "laundry.restore.pending.db") << "staged";

    AppRegistry registry;
    setup_application(registry, folder.path(), kBackupInterval);
    const DatabaseState& state = *registry.state();
    EXPECT_FALSE(state.open_error());
    EXPECT_FALSE(snapshot_database_status(state).restore_pending);
    ASSERT_TRUE(state.startup_notice);
    EXPECT_EQ(state.startup_notice->rfind(
                  "The staged database restore failed validation and was preserved at ", 0),
              0u);
    EXPECT_EQ(job_row(path, "SELECT state AS r FROM print_jobs WHERE id='j1'"), "uncertain");
}

// Every file and folder the program makes in its data folder is the owner's alone, whatever the
// umask: a first start, and an upgrade of an older file (whose copy goes to backups) that a looser
// umask once left readable by others.
TEST(SetupApplication, NothingInTheDataFolderIsOpenToOthersUnderAnyUmask) {
    TempFolder folder;
    ASSERT_EQ(::mkdir((folder / "older").c_str(), 0700), 0);
    build_database(folder / "older" / "laundry.db", 4);
    ::chmod((folder / "older" / "laundry.db").c_str(), 0644);  // as a copy made by hand may be
    std::string failure = testing::run_in_child([&]() -> std::string {
        ::umask(0);
        std::string found;
        for (const char* name : {"fresh", "older"}) {
            AppRegistry registry;
            setup_application(registry, folder / name, kBackupInterval);
            auto pools = require_database(*registry.state());
            if (!pools) return std::string(name) + ": " + pools.message();
            {
                auto lease = pools->writer->acquire();
                if (!lease) return lease.message();
                if (!lease->get().execute_script("CREATE TABLE scratch(x); DROP TABLE scratch;")) {
                    return "no write";
                }
            }
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / name)) {
                struct stat info;
                ::lstat(entry.path().c_str(), &info);
                if (info.st_mode & 077) {
                    found += " " + entry.path().lexically_relative(folder.path()).string();
                }
            }
            if (!std::filesystem::exists(folder / name / "laundry.db-wal")) return "no -wal file";
        }
        return found.empty() ? "" : "open to others:" + found;
    });
    EXPECT_EQ(failure, "");
}

TEST(SetupApplication, ASecondCopyOpensWithTheInstanceMessage) {
    TempFolder folder;
    AppRegistry first;
    setup_application(first, folder.path(), kBackupInterval);
    AppRegistry second;
    setup_application(second, folder.path(), kBackupInterval);
    EXPECT_EQ(require_database(*second.state()).message(),
              "Another Tavoline POS instance is using this database.");
    EXPECT_TRUE(second.session());
    EXPECT_TRUE(require_database(*first.state()));
}

TEST(SetupApplication, NoStartUpOrCommandPathWaitsForItsOwnWriterConnection) {
    TempFolder folder;
    auto path = database_with_interrupted_jobs(folder);
    AppRegistry registry;
    setup_application(registry, folder.path(), kBackupInterval);
    const DatabaseState& state = *registry.state();
    ASSERT_TRUE(recover_interrupted_print_jobs(state));
    ASSERT_TRUE(counter_bootstrap(state, *registry.session()));
    // The pool counts every acquire that would have waited for a connection its own caller held.
    EXPECT_EQ(require_database(state)->writer->self_waits_refused(), 0u);
}

}  // namespace
}  // namespace tavoline
