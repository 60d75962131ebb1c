// counter-bridge as a client sees it: what it refuses, and how it holds up when threads or
// descriptors run out. Each test runs the real program as a process of its own.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "storage/database_files.h"
#include "storage/sqlite_connection.h"
#include "testing/bridge_process.h"
#include "testing/child_process.h"
#include "testing/temp_folder.h"

namespace tavoline {
namespace {

using testing::BridgeProcess;
using testing::exchange;
using testing::post;

// The start makes the data folder's first backup on a thread of its own; the program's CPU is
// measured only once that backup has stored its outcome, so that its copying is not taken for
// spinning.
void wait_for_first_backup(const std::filesystem::path& data) {
    // The database is opened read-only so that polling never writes to the file the program is
    // using; a failed open, as while the file does not exist yet, is simply retried after the 20
    // ms sleep.
    storage::ConnectionSettings settings;
    settings.path = (data / storage::kDatabaseFileName).string();
    settings.read_only = true;
    const auto began = std::chrono::steady_clock::now();
    // Polling gives up after 60 seconds; ADD_FAILURE then records the failure without stopping the
    // calling test.
    while (std::chrono::steady_clock::now() - began < std::chrono::seconds(60)) {
        if (auto connection = storage::Connection::open(settings)) {
            auto recorded =
                (*connection)
                    ->query_integer(
                        "SELECT COUNT(*) FROM app_settings WHERE key='backup_last_error'");
            // One row under this key, whatever its value, counts as the stored outcome, whether
            // the backup succeeded or not.
            if (recorded && *recorded == 1) return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "the start's first backup stored no outcome";
}

using namespace std::string_literals;

// Expected start of the body whenever the bytes are read in full but do not form a JSON value:
// empty, NaN, anything after a NUL, or text after the value.
constexpr const char* kNotJson =
    "{\"err\":\"The request was not valid JSON, so nothing was done.\"}";
// Refusal text for arguments nested deeper than 64 levels; the test expects it for 65 levels and
// for a million alike.
constexpr const char* kDeepRefusal =
    "{\"err\":\"invalid type: sequence, expected arguments nested at most 64 levels deep\"}";

TEST(CounterBridgeHttp, RefusesWhatItDoesNotReadWholeAndRunsOnlyWhatItDid) {
    testing::TempFolder folder;
    BridgeProcess bridge(folder / "data");
    // A port of 0 means the program never came up to listen, so no case could be run.
    ASSERT_NE(bridge.port(), 0);

    const std::string head = "POST /invoke/counter_lock HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    struct Case {
        const char* what;
        std::string request;
        int status;
        std::string body;  // expected at the start of the answer's body; empty: not checked
        // When set, this is passed to exchange as its third argument; the one case using it
        // expects status 0 and leaves the body unchecked.
        bool then_close = false;
    };
    // Limits are checked one past their edge: 67108865 is one byte over 64 MiB (67108864), and 70
    // * 1024 = 71680 bytes of filler is over 64 KiB (65536). Nesting of 64 levels passes on
    // counter_lock while 65 is refused on counter_bootstrap. The s suffix makes each literal a
    // std::string, so the embedded NUL and the bytes after it are part of the body sent.
    const Case cases[] = {
        {"a complete request", post("counter_lock", "{}"), 200, "{\"ok\":null}"},
        {"an empty body", head + "Content-Length: 0\r\n\r\n", 200, kNotJson},
        {"a chunked body", head + "Transfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n", 501,
         "Transfer-Encoding is not supported"},
        {"a length with trailing letters", head + "Content-Length: 2abc\r\n\r\n{}", 400,
         "Content-Length is not a decimal number"},
        {"a negative length", head + "Content-Length: -1\r\n\r\n{}", 400,
         "Content-Length is not a decimal number"},
        {"an empty length", head + "Content-Length: \r\n\r\n", 400,
         "Content-Length is not a decimal number"},
        {"two lengths", head + "Content-Length: 2\r\nContent-Length: 2\r\n\r\n{}", 400,
         "Content-Length is given more than once"},
        {"a POST without a length", head + "\r\n", 411, "A POST request needs Content-Length"},
        {"a length beyond 64 MiB", head + "Content-Length: 67108865\r\n\r\n", 413, ""},
        {"lines ended by LF alone", "POST /invoke/counter_lock HTTP/1.1\nContent-Length: 2\n\n{}",
         400, "Header lines must end with CR LF"},
        {"a header over 64 KiB", head + "X-Filler: " + std::string(70 * 1024, 'a') + "\r\n\r\n",
         400, "The request header is larger than 64 KiB"},
        {"a header line without a colon", head + "Content-Length 2\r\n\r\n{}", 400,
         "A header line is not"},
        {"a folded header line", head + "Content-Length: 2\r\n continued\r\n\r\n{}", 400,
         "A header line is not"},
        {"a malformed request line", "POST /invoke/counter_lock\r\n\r\n", 400,
         "The request line is not"},
        {"an unknown protocol", "POST /invoke/counter_lock HTTP/2.0\r\n\r\n", 400,
         "The request line is not"},
        {"a body cut short", head + "Content-Length: 10\r\n\r\n{}", 0, "", true},
        {"arguments nested 64 levels",
         post("counter_lock", std::string(64, '[') + std::string(64, ']')), 200, "{\"ok\":null}"},
        {"arguments nested 65 levels",
         post("counter_bootstrap", std::string(65, '[') + std::string(65, ']')), 200, kDeepRefusal},
        {"a million levels",
         post("counter_bootstrap", std::string(1000000, '[') + std::string(1000000, ']')), 200,
         kDeepRefusal},
        {"a body that is not JSON", post("counter_lock", "NaN"), 200, kNotJson},
        // The body is read to its last byte, a NUL byte being no end of it.
        {"a NUL byte first", post("counter_lock", "\0{}"s), 200, kNotJson},
        {"a NUL byte inside the value", post("counter_lock", "{\"a\":\0 1}"s), 200, kNotJson},
        {"a NUL byte last", post("counter_lock", "{}\0"s), 200, kNotJson},
        {"text after a NUL byte",
         post("counter_clear_all_orders", "{\"confirmation\":\"CLEAR\"}\0this is not json"s), 200,
         kNotJson},
        {"bytes not UTF-8 after a NUL byte",
         post("counter_set_backup_mirror", "{\"directory\":\"/tmp\"}\0\xff\xfe"s), 200, kNotJson},
        {"text after the value", post("counter_lock", "{} {}"), 200, kNotJson},
        {"a body that is not UTF-8", post("counter_lock", "\"\xff\""), 200,
         "{\"err\":\"The request was not valid UTF-8 text, so nothing was done.\"}"},
        {"a key written twice", post("counter_get_order", R"({"orderId":"a","orderId":"b"})"), 200,
         "{\"err\":\"invalid args `orderId` for command `counter_get_order`: duplicate field "
         "`orderId`\"}"},
        {"nothing sent in time", "", 408, "No complete request arrived in time"},
    };
    // Every case goes to the same server process, one exchange each, so a request that is refused
    // must leave the server able to answer the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto answer = exchange(bridge.port(), c.request, c.then_close);
        EXPECT_EQ(answer.status, c.status);
        // Only a prefix of the body is compared; an empty expected body compares the empty prefix
        // and so always matches.
        EXPECT_EQ(answer.body.substr(0, c.body.size()), c.body);
    }
    // After all refusals, including the million-level nesting, the process must still be alive.
    EXPECT_TRUE(bridge.running());
}

// Idle connections use up the descriptors: the server waits without spinning and answers again
// once they are gone.
TEST(CounterBridgeLimits, OutOfDescriptorsItWaitsAndThenAnswers) {
    testing::TempFolder folder;
    // The lambda given to BridgeProcess sets a descriptor limit of 64 with soft and hard values
    // equal, so the limit cannot be raised again from the soft side.
    BridgeProcess bridge(folder / "data", [] {
        rlimit few{64, 64};
        ::setrlimit(RLIMIT_NOFILE, &few);
    });
    ASSERT_NE(bridge.port(), 0);
    // One answered request before the descriptors are used up shows the server works under this
    // limit.
    ASSERT_EQ(exchange(bridge.port(), post("counter_bootstrap", "{}")).status, 200);
    wait_for_first_backup(folder / "data");

    std::vector<UniqueFd> idle;
    // Sixty idle connections against a limit of 64, on top of the descriptors the server already
    // holds, leave it none for further connections.
    for (int i = 0; i < 60; ++i) {
        idle.push_back(testing::connect_to(bridge.port()));
        ASSERT_TRUE(idle.back());
    }
    // Time for the server to accept what it can and reach the point where accepting fails.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // A positive FDSize shows the status fields of the process can be read at all, before its CPU
    // ticks are taken.
    ASSERT_GT(bridge.status_field("FDSize"), 0);
    long before = bridge.cpu_ticks();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    long spent = bridge.cpu_ticks() - before;
    // A server retrying a failing accept in a tight loop would run well above 20 clock ticks in
    // this second.
    EXPECT_LE(spent, 20) << "clock ticks of CPU in one second of waiting";

    // Closing every idle connection returns the descriptors, after which a new client must get a
    // normal answer.
    idle.clear();
    auto answer = exchange(bridge.port(), post("counter_bootstrap", "{}"));
    EXPECT_EQ(answer.status, 200);
    EXPECT_TRUE(bridge.running());
}

// Wait until the server's connection threads are gone, so that it has only its standing ones.
void settle(const BridgeProcess& bridge, long threads) {
    // At most 250 polls of 20 ms, about five seconds; if the count never drops, the function
    // returns anyway and the caller's checks decide.
    for (int i = 0; i < 250 && bridge.status_field("Threads") > threads; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Room for four threads: the main one, one resident worker, the thread "backup", one connection.
// A second client at once finds no thread for it and is turned away; the server goes on answering.
TEST(CounterBridgeLimits, AtTheProcessLimitItTurnsClientsAwayAndGoesOn) {
    // Only root can start the program under another account; under a shared account the thread
    // limit would also count the tester's own processes.
    if (::geteuid() != 0) {
        GTEST_SKIP()
            << "the limit counts every process of the user; it needs an account of its own";
    }
    const passwd* account = testing::unprivileged_account();
    if (!account) GTEST_SKIP() << "no unprivileged account";
    testing::TempFolder folder;
    // The folder is handed to the unprivileged account so the program can still create its data
    // folder inside it.
    ASSERT_EQ(::chown(folder.path().c_str(), account->pw_uid, account->pw_gid), 0);
    BridgeProcess bridge(folder / "data", [] {
        // Exit code 126 reports that dropping privileges or setting the limit failed; the program
        // then never listens and the port check below fails.
        if (!testing::become_unprivileged()) ::_exit(126);
        rlimit four{4, 4};
        if (::setrlimit(RLIMIT_NPROC, &four) != 0) ::_exit(126);
    });
    ASSERT_NE(bridge.port(), 0);

    // Each round waits for the previous connection's thread to end, so there is always room for
    // exactly one connection thread.
    for (int i = 0; i < 3; ++i) {
        settle(bridge, 3);
        auto answer = exchange(bridge.port(), post("counter_bootstrap", "{}"));
        EXPECT_EQ(answer.status, 200);
        // Only the opening {"ok": is compared; the bootstrap value itself is not checked.
        EXPECT_EQ(answer.body.substr(0, 6), "{\"ok\":") << answer.body;
    }

    settle(bridge, 3);
    // This connection, kept open and idle, holds the fourth and last thread the limit allows.
    UniqueFd idle = testing::connect_to(bridge.port());
    // Waits up to two seconds for the server to start the thread for the idle connection.
    for (int i = 0; i < 100 && bridge.status_field("Threads") < 4; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(bridge.status_field("Threads"), 4);
    for (int i = 0; i < 3; ++i) {
        // Status 0: these clients get no HTTP answer, since no thread can be created to serve
        // them.
        EXPECT_EQ(exchange(bridge.port(), post("counter_bootstrap", "{}")).status, 0);
    }
    EXPECT_TRUE(bridge.running());

    // Closing the idle connection lets its thread end, freeing room for one new connection.
    idle.reset();
    settle(bridge, 3);
    EXPECT_EQ(exchange(bridge.port(), post("counter_bootstrap", "{}")).status, 200);
    EXPECT_TRUE(bridge.running());
}

}  // namespace
}  // namespace tavoline
