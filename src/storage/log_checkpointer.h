#pragma once
// Copies committed pages from the write-ahead log back into the database file on a thread of its
// own, so that no commit pays for it. Left to the engine, the commit that takes the log past its
// limit copies the pages itself, a whole database sync included; after a report or a backup has
// kept a snapshot open for a while, that one commit copies everything written meanwhile and the
// counter waits for it.
//
// The copy never waits for readers or for the writer: it takes whatever every open snapshot has
// released, and tries again a little later for the rest. Commits stay as durable as before: each is
// synced in the log before it is acknowledged, and a copy that a crash interrupts is redone from
// the log at the next open.
//
// The log starts afresh only at a write that finds every page of it copied and no reader still
// reading from it. Under a steady stream of saves beside reads that overlap, that moment may never
// come, and the log would grow for as long as the program runs. So a log that grew long is emptied
// outright once a copy has left little of it behind: the emptying holds new saves back while the
// readers that still use the log finish, for a few milliseconds at most, and is tried again later,
// less and less often, while a longer read (a report, a backup) keeps it from succeeding.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace tavoline::storage {

class Connection;

class LogCheckpointer {
  public:
    // Log pages that wait to be copied before a copy starts: the engine's own default limit.
    static constexpr std::int64_t kPagesBeforeCopy = 1000;
    // How soon a copy that an open snapshot held back is tried again.
    static constexpr std::chrono::milliseconds kRetryPause{100};
    // Follow-up copies for pages committed while a copy ran.
    static constexpr int kChasesInARow = 3;
    // A log this long has not started afresh for a while (about 16 MiB at the usual page size).
    static constexpr std::int64_t kPagesBeforeEmptying = 4 * kPagesBeforeCopy;
    // An emptying copies under the writer's lock what the copy before it left; it is tried only
    // when that is this little.
    static constexpr std::int64_t kPagesLeftForEmptying = kPagesBeforeCopy / 4;
    // How long an emptying may wait for the writer and for readers still in the log; saves wait
    // for it meanwhile, new reads do not.
    static constexpr std::chrono::milliseconds kEmptyingWait{10};
    // The pause between failed emptyings doubles up to this.
    static constexpr std::chrono::milliseconds kLongestEmptyingPause{2000};

    // For the database at `path`; the thread and its connection start at the first copy. Where no
    // thread can be started, commits copy as the engine would. A test may empty shorter logs.
    explicit LogCheckpointer(std::string path,
                             std::int64_t pages_before_emptying = kPagesBeforeEmptying);
    // Stops the thread; a copy in progress is finished first.
    ~LogCheckpointer();
    LogCheckpointer(const LogCheckpointer&) = delete;
    LogCheckpointer& operator=(const LogCheckpointer&) = delete;

    // Turns the engine's copy at commit off on a writing connection and has its commits reported
    // here instead. Whenever the log starts afresh, the connection cuts its file back to the size
    // of a long log. The connection must not outlive this object.
    void attach(sqlite3* db);

  private:
    static int on_commit(void* self, sqlite3* db, const char* schema, int log_pages);
    void committed(sqlite3* db, const char* schema, std::int64_t log_pages);
    void run();
    // One copy on the thread's own connection: the log's pages and how many of them are in the
    // database file now; nothing when the copy could not run.
    struct Copied {
        std::int64_t log_pages = 0;
        std::int64_t copied_pages = 0;
    };
    bool copy_once(Copied& copied);
    // Copies the rest and starts the log afresh, empty; false when the wait ran out first.
    bool empty_once();

    const std::string path_;
    const std::int64_t pages_before_emptying_;
    std::unique_ptr<Connection> connection_;  // the thread's own; only it touches it

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::int64_t log_pages_ = 0;     // as the last commit left the log
    std::int64_t copied_pages_ = 0;  // of those, already in the database file
    std::uint64_t commits_ = 0;      // reported so far
    bool held_back_ = false;         // the last copy left pages an open snapshot still needed
    bool broken_ = false;            // no copy can run here: commits copy as the engine would
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tavoline::storage
