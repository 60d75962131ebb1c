#pragma once
// The start-up hook: prepares the database and registers the shared values before the first
// command is answered. It never fails; every problem becomes the open error or the start-up
// notice that `counter_bootstrap` reports.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "dispatch/app_registry.h"
#include "support/result.h"

namespace tavoline {

inline constexpr std::chrono::seconds kBackupInterval{14400};

// `data_directory` is the application's local data folder, or the host's reason why it could not
// be found.
void setup_application(AppRegistry& registry, const Result<std::filesystem::path>& data_directory,
                       std::chrono::seconds backup_interval);

// Adds a sentence to the start-up notice: a notice that is missing, empty or only white space is
// replaced, any other is followed by one blank and the sentence.
void merge_startup_notice(std::optional<std::string>& notice, std::string sentence);

}  // namespace tavoline
