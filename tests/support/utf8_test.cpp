// The one UTF-8 repair rule and the one encoder, as every reader and writer of text relies on them.

#include "support/utf8.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavoline {
namespace {

TEST(Utf8, EncodesEveryScalarValueAndReplacesWhatIsNone) {
    const std::pair<char32_t, std::string> cases[] = {
        {U'A', "A"},
        {0x7FF, "\xDF\xBF"},
        {U'\u0915', "\xE0\xA4\x95"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0xD800, "\xEF\xBF\xBD"},  // a lone surrogate is no character
        {0x110000, "\xEF\xBF\xBD"},
    };
    for (const auto& [c, bytes] : cases) {
        std::string out;
        append_utf8(out, c);
        EXPECT_EQ(out, bytes) << static_cast<std::uint32_t>(c);
    }
}

TEST(Utf8, EachByteOutsideAValidSequenceStandsForOneReplacement) {
    // A cut-off sequence, a surrogate half, an overlong form and a stray continuation byte.
    const std::string text = "a\xE2\x82|\xED\xA0\x80|\xC0\xAF|\x80\xF0\x9F\x98\x80";
    std::vector<char32_t> decoded;
    for (std::size_t i = 0; i < text.size();) decoded.push_back(next_code_point(text, i));
    const std::vector<char32_t> expected = {U'a', 0xFFFD, 0xFFFD, U'|', 0xFFFD, 0xFFFD, 0xFFFD,
                                            U'|', 0xFFFD, 0xFFFD, U'|', 0xFFFD, 0x1F600};
    EXPECT_EQ(decoded, expected);

    std::string reencoded;
    for (char32_t c : decoded) append_utf8(reencoded, c);
    EXPECT_EQ(to_valid_utf8(text), reencoded);
    EXPECT_TRUE(is_valid_utf8(reencoded));
    EXPECT_FALSE(is_valid_utf8(text));
}

}  // namespace
}  // namespace tavoline
