// The administrator PIN reset by a file in the database folder at start.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <fstream>

#include "accounts/admin_pin_reset_file.h"
#include "accounts/sign_in.h"
#include "app/bootstrap.h"
#include "app/startup.h"
#include "testing/child_process.h"
#include "testing/counter_database.h"

namespace tavoline {
namespace {

using namespace std::string_literals;

// The leading mark picks the decoding: the three-byte mark means UTF-8, the two-byte marks mean
// UTF-16 with the low byte first or the high byte first, and no mark means UTF-8. Line endings are
// kept. Trimming is left to the reset itself.
TEST(PinResetFileText, DecodesByByteOrderMark) {
    struct Case {
        std::string bytes;
        std::string expected;  // the text, or "!" and the failure
    };
    const Case cases[] = {
        {"2468\n", "2468\n"},
        {"\xEF\xBB\xBF"
         "2468\r\n",
         "2468\r\n"},
        {"\xFF\xFE"
         "2\0"
         "4\0"
         "6\0"
         "8\0"
         "\n\0"s,
         "2468\n"},
        {"\xFE\xFF"
         "\0"
         "2\0"
         "4\0"
         "6\0"
         "8"s,
         "2468"},
        {"\xFF\xFE"
         "=\xD8\x00\xDE"s,
         "\xF0\x9F\x98\x80"},  // a surrogate pair
        {"\xFF\xFE"
         "2\0"
         "4"s,
         "!the text file is cut off"},
        {"\xFE\xFF"
         "\xDC\x00"s,
         "!the text file is not valid text"},
        {"\xFF\xFE"
         "=\xD8"
         "2\0"s,
         "!the text file is not valid text"},
        {"\xFF\xFE"
         "=\xD8"s,
         "!the text file is not valid text"},
        {"24\xC3(8", "!the text file is not valid text"},
        // Without a mark, UTF-16 is read as UTF-8: valid, but the zero bytes are no digits.
        {"2\0"
         "4\0"
         "6\0"
         "8\0"s,
         "2\0"
         "4\0"
         "6\0"
         "8\0"s},
        {"\xFF\xFE", ""},
        {"\xEF\xBB\xBF", ""},
        {"\xFF", "!the text file is not valid text"},
        {"", ""},
    };
    // Each case runs under a trace of its bytes; a failure is compared as "!" followed by its
    // message.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        auto text = decode_reset_file_text(c.bytes);
        EXPECT_EQ(text ? *text : "!" + text.message(), c.expected);
    }
}

// file() is the name the reset looks for in the database folder. apply() runs the reset on the
// fixture's state and turns the absence of a notice into a comparable text.
class PinResetFile : public testing::CounterDatabase {
  protected:
    std::filesystem::path file() { return folder_ / "reset-admin-pin.txt"; }
    // Binary mode, so zero bytes and carriage returns reach the file unchanged.
    void write(const std::string& bytes) { std::ofstream(file(), std::ios::binary) << bytes; }
    std::string apply() { return apply_pin_reset_file(state_).value_or("<no notice>"); }
};

TEST_F(PinResetFile, NoFileNoNotice) {
    EXPECT_EQ(apply(), "<no notice>");
}

// Each refused case must delete the file. Only rule failures omit the advice to save plain text;
// content failures include it.
TEST_F(PinResetFile, RefusedContentIsDeletedAndNothingWritten) {
    add_account("admin-1", "Asha", "admin");
    const std::string rule =
        "The administrator PIN was not reset: PIN must contain 4 to 8 digits. The file was "
        "deleted.";
    const std::string content =
        "The administrator PIN was not reset: the text file is cut off. The file was deleted. Save "
        "it as plain text containing only the PIN.";
    struct Case {
        std::string bytes;
        std::string notice;
    };
    // Whitespace-only content trims to an empty PIN, and "123\n" trims to three digits. The inner
    // space in "12 34" stays. Only the first mark is taken as a mark, so the second becomes a
    // non-digit. Five bytes after a two-byte mark is an odd count of UTF-16 bytes, so that file is
    // cut off.
    const Case cases[] = {
        {"", rule},
        {" \t\r\n", rule},
        {"123\n", rule},
        {"123456789", rule},
        {"12 34", rule},
        {"\xE0\xA5\xA7\xE0\xA5\xA8\xE0\xA5\xA9\xE0\xA5\xAA", rule},
        {"\xEF\xBB\xBF\xEF\xBB\xBF"
         "2468",
         rule},  // a second mark is no white space
        {"2\0"
         "4\0"
         "6\0"
         "8\0"s,
         rule},
        {"\xFF\xFE"
         "2\0"
         "4\0"
         "6"s,
         content},
        {"\xFE\xFF\xDC\x00"s,
         "The administrator PIN was not reset: the text file is not valid text. The file was "
         "deleted. Save it as plain text containing only the PIN."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        write(c.bytes);
        EXPECT_EQ(apply(), c.notice);
        EXPECT_FALSE(std::filesystem::exists(file()));
    }
    // Nothing was written across all cases: there is no audit row, and the account's updated_at
    // still has the value add_account gave it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_audit"), 0);
    EXPECT_EQ(text("SELECT updated_at AS v FROM counter_accounts"), "2024-01-01T00:00:00+00:00");
}

// A gigabyte that is mostly a hole costs nothing to make; read whole it took four times its size
// and ended every start. Under a memory limit it is refused at once and removed.
TEST_F(PinResetFile, AHugeFileIsRefusedWithoutReadingIt) {
    add_account("admin-1", "Asha", "admin");
    {
        std::ofstream out(file(), std::ios::binary);
        out << "2468\n";
    }
    // Extends the five written bytes with zeros to 1 << 30 bytes, 1073741824.
    std::filesystem::resize_file(file(), std::uintmax_t{1} << 30);
    // Runs in a child process so that the memory and CPU limits set here cannot affect the test
    // process. An empty returned text means success.
    std::string failure = testing::run_in_child([this]() -> std::string {
        rlimit memory{};
        ::getrlimit(RLIMIT_AS, &memory);
        std::ifstream status("/proc/self/status");
        std::size_t used_kib = 0;
        for (std::string line; std::getline(status, line);) {
            // VmSize is in KiB. substr(7) drops the label, and stoul skips the leading blanks and
            // stops before the unit.
            if (line.rfind("VmSize:", 0) == 0) used_kib = std::stoul(line.substr(7));
        }
        // What the process holds now, and 256 MiB more: far less than the file.
        memory.rlim_cur = (used_kib + 256 * 1024) * 1024;
        if (::setrlimit(RLIMIT_AS, &memory) != 0) return "the memory limit could not be set";
        rusage before{};
        ::getrusage(RUSAGE_SELF, &before);
        // The soft limit is the CPU seconds used so far plus two. Going past it sends SIGXCPU,
        // whose default action ends the child, so a slow read shows as a child failure.
        rlimit cpu{static_cast<rlim_t>(before.ru_utime.tv_sec + before.ru_stime.tv_sec + 2),
                   RLIM_INFINITY};
        ::setrlimit(RLIMIT_CPU, &cpu);  // about a second of work at most, or the child dies
        std::string notice = apply();
        // The expected refusal comes from the size alone and carries the plain-text advice.
        if (notice !=
            "The administrator PIN was not reset: the text file is far too large to "
            "hold only a PIN. The file was deleted. Save it as plain text containing "
            "only the PIN.") {
            return "notice: " + notice;
        }
        return "";
    });
    EXPECT_EQ(failure, "");
    // The parent checks that the file is gone and that no audit row was written.
    EXPECT_FALSE(std::filesystem::exists(file()));
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_audit"), 0);
}

// With only a staff account the PIN is valid, but there is nothing to reset. The file is still
// deleted, and this notice has no plain-text advice.
TEST_F(PinResetFile, WithoutAdministratorTheFileIsOnlyDeleted) {
    add_account("staff-1", "Ravi", "staff");
    write("2468\n");
    EXPECT_EQ(apply(),
              "The administrator PIN was not reset: no administrator exists yet, so there is "
              "nothing to reset. The file was deleted.");
    EXPECT_FALSE(std::filesystem::exists(file()));
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_audit"), 0);
}

// A staged restore blocks writes. The notice quotes the gate's own text in parentheses and asks
// for the file again, because it was deleted anyway.
TEST_F(PinResetFile, StagedRestoreRefusesTheWriteWithTheGatesText) {
    add_account("admin-1", "Asha", "admin");
    state_.restore_staged->store(true);
    write("2468");
    EXPECT_EQ(apply(),
              "The administrator PIN was not reset (A restore is staged. Close and reopen the app "
              "before writing.). The file was deleted; create it again and restart.");
    EXPECT_FALSE(std::filesystem::exists(file()));
}

// Entries that are not regular files are refused without being followed or removed, unlike refused
// content, which is deleted.
TEST_F(PinResetFile, OnlyARegularFileIsHonoured) {
    add_account("admin-1", "Asha", "admin");
    const std::string not_read =
        "The administrator PIN was not reset: the file could not be read (it is not a regular "
        "file).";
    testing::TempFolder elsewhere;
    std::ofstream(elsewhere / "pin.txt") << "2468";
    std::filesystem::create_symlink(elsewhere / "pin.txt", file());
    EXPECT_EQ(apply(), not_read);
    // Both the link and its target survive, so the reset neither followed nor removed the link.
    EXPECT_TRUE(std::filesystem::is_symlink(file()));
    EXPECT_TRUE(std::filesystem::exists(elsewhere / "pin.txt"));

    // Removes the link, not its target, before a directory takes its place under the same name.
    std::filesystem::remove(file());
    std::filesystem::create_directory(file());
    EXPECT_EQ(apply(), not_read);
    EXPECT_TRUE(std::filesystem::is_directory(file()));
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_audit"), 0);
}

// Root is skipped because root can unlink from a folder it cannot write.
TEST_F(PinResetFile, FileThatCannotBeDeletedStaysAndChangesNothing) {
    if (::geteuid() == 0) GTEST_SKIP() << "root deletes from a read-only folder";
    add_account("admin-1", "Asha", "admin");
    write("2468");
    // Without write permission on the folder the file cannot be unlinked, although it stays
    // readable.
    std::filesystem::permissions(folder_.path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    std::string notice = apply();
    // Permission is restored right after apply, so the folder can be cleaned up whatever the
    // expectations find.
    std::filesystem::permissions(folder_.path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    // Only the start and the end of the notice are checked, because the system error text between
    // them varies.
    EXPECT_EQ(
        notice.rfind("The administrator PIN was not reset: the file could not be deleted (", 0), 0u)
        << notice;
    EXPECT_NE(notice.find("), and a file that stays behind would be applied at every start. "
                          "Delete reset-admin-pin.txt and try again."),
              std::string::npos)
        << notice;
    EXPECT_TRUE(std::filesystem::exists(file()));
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_audit"), 0);
}

// Each encoding resets once, in turn, and the file is removed after each one.
TEST_F(PinResetFile, EachByteOrderMarkResets) {
    add_account("admin-1", "Asha", "admin");
    for (const std::string& bytes : {"2468\n"s,
                                     "\xEF\xBB\xBF"
                                     "2468\r\n"s,
                                     "\xFE\xFF"
                                     "\0"
                                     "2\0"
                                     "4\0"
                                     "6\0"
                                     "8\0"
                                     "\n"s}) {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        write(bytes);
        EXPECT_EQ(apply(), "The administrator PIN was reset from reset-admin-pin.txt.");
        EXPECT_FALSE(std::filesystem::exists(file()));
    }
    // Three resets write three audit rows, one for each encoding.
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_audit WHERE action='admin_pin_reset_by_file'"),
              3);
    auto salt = text("SELECT pin_salt AS v FROM counter_accounts");
    // The stored hash is the new-form hash of the PIN under the salt read after the last reset.
    EXPECT_EQ(text("SELECT pin_hash AS v FROM counter_accounts"), hash_pin("2468", salt));
}

// Two administrators share a PIN, and their creation times make admin-old the older one.
TEST_F(PinResetFile, ResetsTheOldestAdministratorAtStartUp) {
    add_account("admin-old", "Asha", "admin", "1111", 0, "2023-01-01T00:00:00+00:00");
    add_account("admin-new", "Zed", "admin", "1111", 1, "2023-06-01T00:00:00+00:00");
    // The update has no WHERE clause, so both accounts start locked with five failed attempts.
    exec("UPDATE counter_accounts SET failed_attempts=5,locked_until='2999-01-01T00:00:00+00:00'");
    // Start the program on this folder; its fixture state is closed first so the start-up hook
    // can take the instance lock.
    state_ = DatabaseState{};
    // UTF-16 with the low byte first, holding "8642" and a CR LF, written after the fixture state
    // is cleared.
    write(
        "\xFF\xFE"
        "8\0"
        "6\0"
        "4\0"
        "2\0"
        "\r\0"
        "\n\0"s);
    AppRegistry registry;
    // The start-up hook applies the file during setup, so the file is already gone and the
    // bootstrap carries the notice as its warning.
    setup_application(registry, folder_.path(), kBackupInterval);
    ASSERT_FALSE(std::filesystem::exists(file()));
    auto started = registry.state();
    auto bootstrap = counter_bootstrap(*started, *registry.session());
    ASSERT_TRUE(bootstrap) << bootstrap.message();
    EXPECT_EQ(bootstrap->warning.value_or(""),
              "The administrator PIN was reset from reset-admin-pin.txt.");

    auto pools = require_database(*started);
    ASSERT_TRUE(pools);
    {
        auto lease = pools->writer->acquire();
        ASSERT_TRUE(lease);
        storage::Connection& db = lease->get();
        // Joins the new-form account row, the legacy user row and the audit row of admin-old. v
        // packs active, failed attempts and lock, with '-' for no lock. same_time is 1 only when
        // all three timestamps are equal.
        auto row = db.query_first(
            "SELECT a.active||'|'||a.failed_attempts||'|'||ifnull(a.locked_until,'-') AS v,"
            "a.updated_at=u.updated_at AND u.updated_at=l.created_at AS same_time,"
            "l.actor_id||' '||l.action||' '||l.entity_type||' '||l.entity_id||' '||l.details_json "
            "AS audit, a.pin_salt AS salt, a.pin_hash AS hash, u.pin_hash AS legacy,"
            "u.pin_salt AS legacy_salt FROM counter_accounts a JOIN local_users u USING(id) JOIN "
            "counter_audit l ON l.entity_id=a.id WHERE a.id='admin-old'");
        ASSERT_TRUE(row && *row);
        const storage::Row& r = **row;
        // Still active, the attempts cleared to zero and the lock removed.
        EXPECT_EQ(*r.text("v"), "1|0|-");
        EXPECT_EQ(*r.integer("same_time"), 1);
        EXPECT_EQ(*r.text("audit"), "admin-old admin_pin_reset_by_file account admin-old {}");
        EXPECT_EQ(*r.text("hash"), hash_pin("8642", *r.text("salt")));
        // The legacy row's hash is not a legacy hash of the new PIN, even though its updated_at
        // moved with the reset.
        EXPECT_NE(*r.text("legacy"), legacy_pin_hash("8642", *r.text("legacy_salt")));
        EXPECT_EQ(*db.query_integer("SELECT COUNT(*) FROM counter_audit"), 1);
        // Only the oldest administrator was reset: the newer one keeps its five failed attempts.
        EXPECT_EQ(*db.query_integer("SELECT failed_attempts FROM counter_accounts WHERE "
                                    "id='admin-new'"),
                  5);
    }
    // The new PIN logs in despite the earlier lock, which the reset removed.
    EXPECT_TRUE(counter_login(*started, *registry.session(), "admin-old", "8642"));
}

}  // namespace
}  // namespace tavoline
