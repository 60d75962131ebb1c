#include "support/rfc3339_time.h"

#include <gtest/gtest.h>

namespace tavoline {
namespace {

TEST(ParseRfc3339, ReadsEveryStoredForm) {
    const auto base = SystemTime(std::chrono::seconds(1733990400));
    const struct {
        const char* text;
        SystemTime at;
    } good[] = {
        {"2024-12-12T08:00:00+00:00", base},
        {"2024-12-12t08:00:00Z", base},
        {"2024-12-12 13:30:00+05:30", base},
        {"2024-12-12T08:00:00.5+00:00", base + std::chrono::milliseconds(500)},
        {"2024-12-12T08:00:00.000Z", base},
    };
    for (const auto& c : good) {
        auto at = parse_rfc3339(c.text);
        ASSERT_TRUE(at) << c.text << ": " << at.message();
        EXPECT_EQ(*at, c.at) << c.text;
    }
    // The empty text is what a missing stored time reads as: it must be refused, not read past.
    for (const char* bad : {"", "2024-12-12", "2024-12-12T08:00:00", "2024-13-12T08:00:00Z",
                            "2024-12-12T08:00:00.Z", "yesterday", "2024-12-12T08:00:00Zjunk"}) {
        EXPECT_FALSE(parse_rfc3339(bad)) << bad;
    }
}

}  // namespace
}  // namespace tavoline
