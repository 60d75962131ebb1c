// Money text, shop-day texts, decimal digits and hexadecimal text, exactly as every caller uses
// them.

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "support/decimal_digits.h"
#include "support/digest.h"
#include "support/money.h"
#include "support/shop_time.h"

namespace tavoline {
namespace {

// Builds a UTC time from calendar fields.
SystemTime at(int y, unsigned m, unsigned d, int hh, int mm, int ss = 0) {
    using namespace std::chrono;
    return SystemTime(sys_days(year{y} / m / d) + hours(hh) + minutes(mm) + seconds(ss));
}

TEST(FormatRupees, SignRupeeSignWholeRupeesAndTwoPaiseDigits) {
    // Format: minus sign first, then the rupee sign, whole rupees without grouping, then two paise
    // digits; for example -250 gives "-₹2.50". The int64 minimum still prints its full magnitude,
    // even though that magnitude has no positive int64.
    const std::pair<std::int64_t, const char*> cases[] = {
        {12345, "\u20B9123.45"},
        {5, "\u20B90.05"},
        {0, "\u20B90.00"},
        {-250, "-\u20B92.50"},
        {123456789, "\u20B91234567.89"},
        {99, "\u20B90.99"},
        {100, "\u20B91.00"},
        {-1, "-\u20B90.01"},
        {1000000, "\u20B910000.00"},
        {std::numeric_limits<std::int64_t>::min(), "-\u20B992233720368547758.08"},
    };
    for (const auto& [paise, text] : cases) EXPECT_EQ(format_rupees(paise), text) << paise;
}

TEST(ShopTime, TheShopDayChangesAtHalfPastSixUtc) {
    // The key is YYYYMMDD, and it changes at 18:30 UTC.
    EXPECT_EQ(shop_day_key(at(2026, 1, 5, 18, 29, 59)), "20260105");
    EXPECT_EQ(shop_day_key(at(2026, 1, 5, 18, 30)), "20260106");
    // Bill times are UTC plus 5:30 on a 12-hour clock: 09:37 becomes 15:07, or 03:07 PM; 18:30
    // becomes 00:00 of the next day, or 12:00 AM; and 06:30 becomes 12:00 PM.
    EXPECT_EQ(format_bill_time(at(2026, 1, 5, 9, 37, 10)), "05 Jan 2026 03:07 PM");
    EXPECT_EQ(format_bill_time(at(2026, 1, 5, 18, 30)), "06 Jan 2026 12:00 AM");
    EXPECT_EQ(format_bill_time(at(2026, 1, 5, 6, 30)), "05 Jan 2026 12:00 PM");
    EXPECT_EQ(format_bill_time(at(2026, 12, 31, 18, 29)), "31 Dec 2026 11:59 PM");
}

TEST(ShopTime, PromisedReadyIsFivePmTwoShopDaysLater) {
    // 11:30 UTC is 17:00 shop time. At 18:45 on 5 January it is already shop day 6 January, so the
    // promise falls on 8 January; at 18:00 it is still 5 January, so the promise is 7 January.
    // 2026 has no 29 February, so two days after 27 February is 1 March.
    EXPECT_EQ(promised_ready_time(at(2026, 1, 5, 18, 45)), "2026-01-08T11:30:00.000Z");
    EXPECT_EQ(promised_ready_time(at(2026, 1, 5, 18, 0)), "2026-01-07T11:30:00.000Z");
    EXPECT_EQ(promised_ready_time(at(2026, 2, 27, 12, 0)), "2026-03-01T11:30:00.000Z");
}

TEST(DecimalDigits, ThirteenBlocksOfTen) {
    // Each listed value is the zero of a run of ten digits, and zero plus ten must fall outside
    // the run.
    for (char32_t zero : {0x30, 0x660, 0x6F0, 0x966, 0x9E6, 0xA66, 0xAE6, 0xB66, 0xBE6, 0xC66,
                          0xCE6, 0xD66, 0xFF10}) {
        EXPECT_EQ(decimal_digit_value(zero), 0);
        EXPECT_EQ(decimal_digit_value(zero + 9), 9);
        EXPECT_EQ(decimal_digit_value(zero + 10), std::nullopt)
            << std::hex << static_cast<std::uint32_t>(zero);
    }
    EXPECT_EQ(decimal_digit_value(U'/'), std::nullopt);
    EXPECT_EQ(decimal_digit_value(0x0E50), std::nullopt);  // Thai digits are not among them
}

TEST(HexText, LowerCaseTwoDigitsAByte) {
    // Every byte, including the embedded zero kept by the explicit length, becomes two lowercase
    // digits. append_hex extends the existing text instead of replacing it. A 32-byte SHA-256
    // digest gives 64 characters.
    EXPECT_EQ(hex_string(std::string("\x0a\xff\x00", 3)), "0aff00");
    EXPECT_EQ(hex_string(""), "");
    std::string text = "key:";
    append_hex("\x01\xab", text);
    EXPECT_EQ(text, "key:01ab");
    EXPECT_EQ(sha256_hex("").size(), 64u);
}

}  // namespace
}  // namespace tavoline
