#include "storage/staged_restore.h"

namespace tavoline::storage {

// Installing a staged file arrives with the restore workflow. Until then there is never anything
// to report: a staged file left in place keeps the restore-staged flag set, so every write is
// refused until a build that can install it starts.
Result<std::optional<std::string>> apply_staged_restore(const std::filesystem::path&) {
    return std::optional<std::string>();
}

}  // namespace tavoline::storage
