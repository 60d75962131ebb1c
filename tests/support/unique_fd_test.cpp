/*
 * Tests `UniqueFd` ownership: a move hands the descriptor over and leaves the source empty, the
 * last owner closes it exactly once, -1 counts as empty, and `release` gives the descriptor up
 * without closing it.
 */
#include "support/unique_fd.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace tavoline {
namespace {

bool is_open(int fd) {
    // F_GETFD fails with -1 on a descriptor that is not open.
    return ::fcntl(fd, F_GETFD) != -1;
}

TEST(UniqueFd, ClosesWhatItOwnsOnceAndHandsItOverOnMove) {
    int raw = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(raw, 0);
    {
        UniqueFd first(raw);
        UniqueFd second(std::move(first));
        EXPECT_FALSE(first);
        EXPECT_EQ(second.get(), raw);
        UniqueFd third;
        third = std::move(second);
        EXPECT_TRUE(is_open(raw));
    }
    EXPECT_FALSE(is_open(raw));

    EXPECT_FALSE(UniqueFd(-1));  // a failed open owns nothing
    int kept = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    { EXPECT_EQ(UniqueFd(kept).release(), kept); }
    EXPECT_TRUE(is_open(kept));
    ::close(kept);
}

}  // namespace
}  // namespace tavoline
