#pragma once
// The start-up hook: prepares the database and registers the shared values before the first
// command is answered. It never fails; every problem becomes the open error or the start-up
// notice that `counter_bootstrap` reports.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "dispatch/app_registry.h"
#include "dispatch/task_runtime.h"
#include "support/result.h"

namespace tavoline {

inline constexpr std::chrono::seconds kBackupInterval{14400};

// `data_directory` is the application's local data folder, or the host's reason why it could not
// be found. Runs on the calling thread; the steps of an upgrade are told to the registry's
// start-up gate as they begin.
void setup_application(AppRegistry& registry, const Result<std::filesystem::path>& data_directory,
                       std::chrono::seconds backup_interval);

// How every host starts the program: the hook runs as a task of the host's workers, so the window
// paints and answers while the database is prepared (an upgrade of years of orders takes
// minutes), and every command waits in the registry's start-up gate until the hook has finished.
// Returns at once. `find_data_directory` is asked on the worker.
//
// A test hook: when TAVOLINE_TEST_SLOW_START_MS holds a number, the thread waits that many
// milliseconds before it prepares anything, so that a test can watch the host during a long start.
void start_application(AppRegistry& registry, TaskRuntime& runtime,
                       std::function<Result<std::filesystem::path>()> find_data_directory,
                       std::chrono::seconds backup_interval);

// Adds a sentence to the start-up notice: a notice that is missing, empty or only white space is
// replaced, any other is followed by one blank and the sentence.
void merge_startup_notice(std::optional<std::string>& notice, std::string sentence);

}  // namespace tavoline
