/*
 * Closes any descriptor already held before adopting the new one.
 */
#include "support/unique_fd.h"

#include <unistd.h>

namespace tavoline {

void UniqueFd::reset(int fd) noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

}  // namespace tavoline
