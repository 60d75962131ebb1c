#pragma once
// The whole-file check of a start that needed no upgrade. It reads every page of the file, which
// takes minutes once the shop has years of orders, so it runs after the program has started to
// answer, on a read-only connection of its own beside the program's normal work. When it finds
// damage, the database is closed to writes with its message, so nothing more goes into a damaged
// file.

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

struct sqlite3;

namespace tavoline::storage {

// Why every write is refused for the rest of this run; nothing while writes are allowed.
class WriteRefusal {
  public:
    void refuse(std::string reason);
    std::optional<std::string> reason() const;

  private:
    mutable std::mutex mutex_;
    std::optional<std::string> reason_;
};

class BackgroundFileCheck {
  public:
    // Starts checking the file at `path` on a thread of its own; a failure goes to `refusal`.
    BackgroundFileCheck(std::filesystem::path path, std::shared_ptr<WriteRefusal> refusal);
    // A check still running when the program closes is interrupted, not waited out.
    ~BackgroundFileCheck();
    BackgroundFileCheck(const BackgroundFileCheck&) = delete;
    BackgroundFileCheck& operator=(const BackgroundFileCheck&) = delete;

    // Blocks until the check has finished.
    void wait();

  private:
    void run();

    std::filesystem::path path_;
    std::shared_ptr<WriteRefusal> refusal_;
    std::mutex mutex_;
    std::condition_variable finished_signal_;
    sqlite3* running_on_ = nullptr;
    bool stopping_ = false;
    bool finished_ = false;
    std::thread thread_;
};

}  // namespace tavoline::storage
