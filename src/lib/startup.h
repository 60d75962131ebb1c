#pragma once
// The start-up hook: prepares the database and registers the shared values before the first
// command is answered. It never fails; every problem becomes the open error or the start-up
// notice that `counter_bootstrap` reports.

#include <chrono>
#include <filesystem>

#include "lib/app_registry.h"
#include "support/result.h"

namespace tavoline {

inline constexpr std::chrono::seconds kBackupInterval{14400};

// `data_directory` is the application's local data folder, or the host's reason why it could not
// be found.
void setup_application(AppRegistry& registry, const Result<std::filesystem::path>& data_directory,
                       std::chrono::seconds backup_interval);

}  // namespace tavoline
