/*
 * Finds the per-user folder for the database: an absolute XDG_DATA_HOME wins, then HOME, then the
 * current user's password entry, each joined with the application id.
 */
#include "platform/data_directory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace tavoline::platform {

Result<std::filesystem::path> local_data_directory() {
    // The XDG rule: a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        return std::filesystem::path(xdg) / kApplicationId;
    }
    const char* home = std::getenv("HOME");
    // An unset or relative HOME falls back to the user's password entry; a relative one from there
    // still fails.
    if (!home || home[0] != '/') {
        const passwd* entry = getpwuid(getuid());
        home = entry ? entry->pw_dir : nullptr;
    }
    if (!home || home[0] != '/') {
        return fail("the home folder of this user is not known");
    }
    return std::filesystem::path(home) / ".local" / "share" / kApplicationId;
}

}  // namespace tavoline::platform
