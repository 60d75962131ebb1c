// The mobile number and the name key by which the counter and the back office find a customer.

#include <gtest/gtest.h>

#include "orders/customer_identity.h"

namespace tavoline::orders {
namespace {

TEST(CustomerIdentity, NormalizingTypedNumbers) {
    // Failures come back as the message text rather than a number, so each case compares one
    // string against either the normalized digits or one of these two messages.
    const std::string characters = std::string(kPhoneCharactersText);
    const std::string length = std::string(kPhoneLengthText);
    // Spaces, parentheses, hyphens, dots and a trailing non-breaking space are dropped, and a
    // leading 91 is stripped. Digits from other scripts, as the existing comments label them, map
    // to the same ASCII number. A leading zero is kept at ten digits. Letters, tabs and slashes
    // give the characters message. Any other length, including empty, blank and a number carrying
    // both 0 and 91, gives the length message.
    const std::pair<const char*, std::string> cases[] = {
        {"+91 98765 43210", "9876543210"},
        {"(098765) 43210", "9876543210"},
        {"98765-43210", "9876543210"},
        {" 98765.43210\xC2\xA0", "9876543210"},
        {"919876543210", "9876543210"},
        {"\xE0\xA5\xAF\xE0\xA5\xAE\xE0\xA5\xAD\xE0\xA5\xAC\xE0\xA5\xAB"
         "\xE0\xA5\xAA\xE0\xA5\xA9\xE0\xA5\xA8\xE0\xA5\xA7\xE0\xA5\xA6",  // Devanagari
         "9876543210"},
        {"\xEF\xBC\x99\xEF\xBC\x98\xEF\xBC\x97\xEF\xBC\x96\xEF\xBC\x95"
         "43210",  // fullwidth and ASCII mixed
         "9876543210"},
        {"0123456789", "0123456789"},
        {"98765 43210 ext", characters},
        {"98765\t43210", characters},
        {"98765/43210", characters},
        {"98765", length},
        {"", length},
        {"   ", length},
        {"0919876543210", length},
    };
    for (const auto& [typed, expected] : cases) {
        auto number = normalize_mobile_number(typed);
        EXPECT_EQ(number ? *number : number.message(), expected) << typed;
    }
}

// A leading 0 is stripped only from 11 digits, and a leading 91 only from 12 digits. Ten-digit
// inputs that start with 91 or 00 are returned unchanged. At most one prefix is removed, so 13
// digits stay as they are.
TEST(CustomerIdentity, OnlyOnePrefixAtTwoLengths) {
    EXPECT_EQ(strip_phone_prefix("09876543210"), "9876543210");
    EXPECT_EQ(strip_phone_prefix("919876543210"), "9876543210");
    EXPECT_EQ(strip_phone_prefix("9198765432"), "9198765432");
    EXPECT_EQ(strip_phone_prefix("0098765432"), "0098765432");
    EXPECT_EQ(strip_phone_prefix("0919876543210"), "0919876543210");
}

// The key lowercases the name, collapses runs of spaces, tabs, newlines and non-breaking spaces
// into one space, and trims the ends. An all-blank name gives an empty key. Lowercasing can make a
// character longer in bytes, as the last case shows.
TEST(CustomerIdentity, NameKey) {
    EXPECT_EQ(customer_name_key("  Ravi  KUMAR "), "ravi kumar");
    EXPECT_EQ(customer_name_key("Ravi\tKumar\nPatil"), "ravi kumar patil");
    EXPECT_EQ(customer_name_key("ravi kumar"), customer_name_key("  RAVI   Kumar\xC2\xA0"));
    EXPECT_EQ(customer_name_key(" \t\n"), "");
    EXPECT_EQ(customer_name_key("\xC4\xB0la"), "i\xCC\x87la");
}

}  // namespace
}  // namespace tavoline::orders
