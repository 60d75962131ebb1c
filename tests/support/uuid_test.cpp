/*
 * Tests `new_uuid_text`, which gives version-4 text in hyphenated lowercase with 200 draws all
 * distinct, and `Uuid::text`, which renders its 16 bytes as hex groups of 8-4-4-4-12.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "support/uuid.h"

namespace tavoline {
namespace {

TEST(Uuid, IsARandomVersionFourInHyphenatedLowerCase) {
    // The 4 is the version digit, and [89ab] has 10 as its top two bits.
    std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::string text = new_uuid_text();
        EXPECT_TRUE(std::regex_match(text, form)) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(Uuid, TextMatchesItsBytes) {
    Uuid uuid;
    for (std::size_t i = 0; i < uuid.bytes.size(); ++i)
        uuid.bytes[i] = static_cast<std::uint8_t>(i * 17);
    EXPECT_EQ(uuid.text(), "00112233-4455-6677-8899-aabbccddeeff");
}

}  // namespace
}  // namespace tavoline
