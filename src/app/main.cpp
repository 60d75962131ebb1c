/*
 * Hands the command table and a start-up hook to the desktop host; the hook calls
 * start_application with the four-hour backup interval.
 */
#include "app/command_table.h"
#include "app/startup.h"
#include "platform/desktop/desktop_application.h"

int main(int argc, char** argv) {
    using namespace tavoline;
    desktop::run_application(
        argc, argv, command_table(),
        [](AppRegistry& registry, TaskRuntime& runtime, DataDirectoryFinder find) {
            start_application(registry, runtime, std::move(find), kBackupInterval);
        });
}
