#include "app/command_table.h"
#include "app/startup.h"
#include "platform/desktop/desktop_application.h"

int main(int argc, char** argv) {
    using namespace tavoline;
    desktop::run_application(
        argc, argv, command_table(),
        [](AppRegistry& registry, const Result<std::filesystem::path>& data_directory) {
            setup_application(registry, data_directory, kBackupInterval);
        });
}
