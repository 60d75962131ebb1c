// The rules every back-office field is held to.

#include <gtest/gtest.h>

#include "office/field_rules.h"
#include "support/clock.h"

namespace tavoline {
namespace {

// Collapses a Result to "ok" or its message so one EXPECT_EQ covers both outcomes.
template <class T>
std::string outcome(const Result<T>& result) {
    return result ? "ok" : result.message();
}

// Trimming comes first, so a trailing tab is simply dropped. Length is checked next, so 61 letters
// plus a tab report the length. Only then are characters refused: an inner tab, DEL and the C1
// codes U+0085 and U+009B, while a newline passes.
TEST(TextFields, TrimLimitAndRefuseInThatOrder) {
    struct Case {
        std::string text;
        std::string label;
        std::size_t maximum;
        std::string expected;  // the stored text, or the message
    } cases[] = {
        {"  Paint  ", "Category", 60, "Paint"},
        {"   ", "Category", 60, "Category is required."},
        {std::string(61, 'a'), "Category", 60, "Category must be 60 characters or fewer."},
        {std::string(60, 'a'), "Category", 60, std::string(60, 'a')},
        {"two\nlines", "Notes", 500, "two\nlines"},
        {"tab\tinside", "Notes", 500, "Notes contains characters that are not allowed."},
        {"ends with tab\t", "Notes", 500, "ends with tab"},
        {"next\xC2\x85line", "Notes", 500, "Notes contains characters that are not allowed."},
        {"del\x7F", "Notes", 500, "Notes contains characters that are not allowed."},
        {"csi\xC2\x9B", "Notes", 500, "Notes contains characters that are not allowed."},
        // too long and holding a tab: the length is reported
        {std::string(61, 'a') + "\t" + "a", "Category", 60,
         "Category must be 60 characters or fewer."},
    };
    for (const auto& c : cases) {
        auto result = required_text_field(c.text, c.label, c.maximum);
        EXPECT_EQ(result ? *result : result.message(), c.expected) << c.text;
    }
    // A blank optional field succeeds with an empty value rather than an error.
    auto blank = optional_text_field(std::string("   "), "Description", 200);
    ASSERT_TRUE(blank);
    EXPECT_FALSE(*blank);
}

// 200 copies of a three-byte character pass and 201 fail, so the 3 to 200 limit counts code
// points, not 600 bytes. "ab  " trims to two characters, and a carriage return is refused.
TEST(TextFields, LengthsCountCodePoints) {
    std::string devanagari;
    for (int i = 0; i < 200; ++i) devanagari += "\xE0\xA4\x95";  // क
    EXPECT_EQ(outcome(check_reason(devanagari)), "ok");
    EXPECT_EQ(outcome(check_reason(devanagari + "\xE0\xA4\x95")),
              "Give a reason of 3 to 200 characters.");
    EXPECT_EQ(*check_reason(" abc "), "abc");
    EXPECT_EQ(outcome(check_reason("ab  ")), "Give a reason of 3 to 200 characters.");
    EXPECT_EQ(outcome(check_reason("a\rbc")), "Give a reason of 3 to 200 characters.");
}

// After trimming, dates must be zero-padded YYYY-MM-DD and must exist (no 30 February), between
// 2000-01-01 and 2100-12-31 inclusive.
TEST(OfficeDates, FormAndRange) {
    struct Case {
        std::string text;
        std::string expected;
    } cases[] = {
        {"2026-01-31", "2026-01-31"},
        {"  2026-01-31 ", "2026-01-31"},
        {"31-01-2026", "Purchase date must be a date like 2026-01-31."},
        {"2026-1-31", "Purchase date must be a date like 2026-01-31."},
        {"2026-02-30", "Purchase date must be a date like 2026-01-31."},
        {"", "Purchase date must be a date like 2026-01-31."},
        {"1999-12-31", "Purchase date is outside the supported range."},
        {"2101-01-01", "Purchase date is outside the supported range."},
        {"2000-01-01", "2000-01-01"},
        {"2100-12-31", "2100-12-31"},
    };
    for (const auto& c : cases) {
        auto date = parse_office_date(c.text, "Purchase date");
        EXPECT_EQ(date ? format_date_ymd(*date) : date.message(), c.expected) << c.text;
    }
}

// 18:29:59 UTC is still 10 March and 18:30 is 11 March, so the shop day starts at 18:30 UTC, which
// is midnight at UTC+5:30.
TEST(OfficeDates, ShopDayTurnsAtEighteenThirtyUtc) {
    using namespace std::chrono;
    const SystemTime day = sys_days(year{2026} / 3 / 10);
    FixedClock clock(day + hours(18) + minutes(29) + seconds(59));
    EXPECT_EQ(format_date_ymd(office_today()), "2026-03-10");
    clock.set(day + hours(18) + minutes(30));
    EXPECT_EQ(format_date_ymd(office_today()), "2026-03-11");
}

// Offsets up to 100,000 and limits from 1 to the given maximum are allowed; an offset of 100,001
// and limits of 0 or 201 are out of range.
TEST(PageWindows, Bounds) {
    EXPECT_TRUE(check_page_range(100000, 1, 200));
    EXPECT_TRUE(check_page_range(0, 200, 200));
    for (auto [offset, limit] : {std::pair{100001u, 1u}, {0u, 0u}, {0u, 201u}}) {
        EXPECT_EQ(check_page_range(offset, limit, 200).message(),
                  "The requested page is out of range.");
    }
}

}  // namespace
}  // namespace tavoline
