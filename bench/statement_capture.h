#pragma once
// What SQL a command really ran, and the same statements run bare. Every connection the process
// opens after `install_statement_capture` reports the statements it starts; while a recording is
// open they are kept with the thread that ran them (filled in with their bound values), so the
// statements of one command are those of the worker thread that answered it. A recording may
// also refuse every commit, which SQLite turns into a rollback: a write command then runs all
// its statements up to its COMMIT and leaves the file as it was, and the bare run can apply them.

#include <sqlite3.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "storage/sqlite_connection.h"
#include "support/result.h"

namespace tavoline::bench {

// Before the program opens its first connection.
void install_statement_capture();

struct CapturedStatement {
    std::thread::id thread;
    std::string sql;
};

// One at a time.
class StatementRecording {
  public:
    explicit StatementRecording(bool refuse_commits = false);
    ~StatementRecording();
    StatementRecording(const StatementRecording&) = delete;
    StatementRecording& operator=(const StatementRecording&) = delete;

    // The statements `thread` started on a database file since the recording began, in order.
    // Statements run by a trigger belong to the statement that fired it and are not listed.
    std::vector<std::string> statements_of(std::thread::id thread) const;
};

// The statements up to and including the last COMMIT: what a write runs before its commit.
std::vector<std::string> up_to_commit(const std::vector<std::string>& statements);

// A connection of its own on the program's file, opened as the program opens its connections
// (the same settings and page cache), that prepares and steps statements given as text, every row
// read. Nothing it runs is recorded or refused.
class BareConnection {
  public:
    static Result<std::unique_ptr<BareConnection>> open(const std::filesystem::path& file);

    // Runs them in order; the milliseconds they took together.
    Result<double> run(const std::vector<std::string>& statements);

  private:
    explicit BareConnection(std::unique_ptr<storage::Connection> connection)
        : connection_(std::move(connection)) {}
    std::unique_ptr<storage::Connection> connection_;
};

}  // namespace tavoline::bench
