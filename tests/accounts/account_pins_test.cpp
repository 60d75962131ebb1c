// Name and PIN rules, the two PIN hash forms and the credentials of older user rows.

#include <gtest/gtest.h>

#include <regex>

#include "accounts/account_pins.h"

namespace tavoline {
namespace {

// A fixed salt keeps both hash forms deterministic, so the expected answers below hold only while
// the salt and both hash functions stay unchanged.
constexpr const char* kSalt = "00000000-0000-4000-8000-000000000000";

TEST(PinHashing, MatchesTheKnownAnswers) {
    EXPECT_EQ(hash_pin("1234", kSalt),
              "eafb89d423e58fe7326ae3cc075a37d4c70afb03088a2c55c48c41a180afcb56");
    EXPECT_EQ(legacy_pin_hash("1234", kSalt), "PrLYV5+8I3RjaGvHf5lGI02svCgztObcl/ocXOytcjc=");
}

// The new form is 64 lowercase hex characters. Changing only the salt changes both forms, which
// shows the salt enters each hash.
TEST(PinHashing, DependsOnTheSalt) {
    std::string other = hash_pin("1234", "00000000-0000-4000-8000-000000000001");
    EXPECT_TRUE(std::regex_match(other, std::regex("[0-9a-f]{64}")));
    EXPECT_NE(other, hash_pin("1234", kSalt));
    EXPECT_NE(legacy_pin_hash("1234", "a"), legacy_pin_hash("1234", "b"));
}

// Random credentials for rows without a PIN: a 64-hex hash and a salt shaped as a version-4 UUID.
// Two calls differ, and the hash is not the legacy hash of a PIN under its own salt.
TEST(PinHashing, LegacyCredentialsAreRandomAndMatchNoPin) {
    LegacyCredentials first = random_legacy_credentials();
    LegacyCredentials second = random_legacy_credentials();
    EXPECT_TRUE(std::regex_match(first.hash, std::regex("[0-9a-f]{64}")));
    EXPECT_TRUE(std::regex_match(
        first.salt,
        std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
    EXPECT_NE(first.hash, second.hash);
    EXPECT_NE(first.salt, second.salt);
    EXPECT_NE(first.hash, legacy_pin_hash("1234", first.salt));
}

// Builds names of an exact length for the boundary cases.
std::string repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(AccountRules, NameThenPin) {
    const std::string name_rule = "Enter a staff name under 100 characters.";
    const std::string pin_rule = "PIN must contain 4 to 8 digits.";
    const std::string devanagari = "\xE0\xA4\x95";  // one letter, three bytes
    struct Case {
        std::string name;
        std::string pin;
        std::string expected;  // "" when accepted
    };
    // The limit counts characters, not bytes: 100 letters of three bytes each (300 bytes) pass and
    // 101 fail. Names are trimmed before counting, so padding around 100 letters passes, while
    // white space alone trims to empty and fails. PINs are not trimmed and must be 4 to 8 ASCII
    // digits, so digits from other scripts fail even when there are four of them.
    const Case cases[] = {
        {"A", "1234", ""},
        {repeat("a", 100), "1234", ""},
        {repeat("a", 101), "1234", name_rule},
        {repeat(devanagari, 100), "1234", ""},
        {repeat(devanagari, 101), "1234", name_rule},
        {"  Ravi  ", "1234", ""},
        {"\xE3\x80\x80\xC2\x85" + repeat("a", 100) + "\xE2\x80\xA9\t", "1234", ""},
        {"", "1234", name_rule},
        {"   ", "1234", name_rule},
        {"\xC2\xA0\xE2\x80\x83\n", "1234", name_rule},
        // A byte-order mark is not white space, so it stays a character of the name.
        {"\xEF\xBB\xBF", "1234", ""},
        {"", "12", name_rule},  // the name is reported first
        {"Ravi", "0000", ""},
        {"Ravi", "12345678", ""},
        {"Ravi", "123", pin_rule},
        {"Ravi", "123456789", pin_rule},
        {"Ravi", "", pin_rule},
        {"Ravi", " 1234", pin_rule},
        {"Ravi", "1234 ", pin_rule},
        {"Ravi", "12a4", pin_rule},
        {"Ravi", "\xE0\xA5\xA7\xE0\xA5\xA8\xE0\xA5\xA9\xE0\xA5\xAA", pin_rule},  // Devanagari 1-4
        {"Ravi", "\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93\xEF\xBC\x94", pin_rule},  // full-width
        {"Ravi", "\xD9\xA1\xD9\xA2", pin_rule},  // Arabic-Indic, four bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("name '" + c.name + "' pin '" + c.pin + "'");
        Status checked = validate_account_input({c.name, c.pin});
        // Each case is checked alone under its trace; an empty expectation means the input was
        // accepted.
        EXPECT_EQ(checked ? "" : checked.message(), c.expected);
    }
}

// Only the ends are trimmed, so the inner space stays. A leading byte-order mark is kept because
// it is not white space. Vertical tab, form feed and carriage return all trim away, leaving the
// empty text.
TEST(AccountRules, TrimsUnicodeWhiteSpaceAtBothEndsOnly) {
    EXPECT_EQ(trim_white_space("  Ravi Kumar \t\n"), "Ravi Kumar");
    EXPECT_EQ(trim_white_space("\xE3\x80\x80\xE2\x80\xAF"
                               "Asha\xC2\x85"),
              "Asha");
    EXPECT_EQ(trim_white_space("\xEF\xBB\xBF"
                               "1234"),
              "\xEF\xBB\xBF"
              "1234");
    EXPECT_EQ(trim_white_space(" \x0B\x0C\r "), "");
}

}  // namespace
}  // namespace tavoline
