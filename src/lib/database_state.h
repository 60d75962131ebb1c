#pragma once
// The program's one handle on the local database, shared by every command.

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tavoline {

struct DatabaseState {
    std::filesystem::path database_path;
    // Either the opened database or the message that says why there is none.
    std::optional<std::string> open_error;
    std::optional<std::string> startup_notice;
    std::shared_ptr<std::atomic<bool>> restore_staged = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace tavoline
