// Texts cut into lines, words, characters and comma-separated pieces.

#include <gtest/gtest.h>

#include "wire/text_pieces.h"

namespace tavoline::wire {
namespace {

using Texts = std::vector<std::string>;

// Splits at every comma, without trimming, and keeps empty pieces. So n commas give n+1 pieces,
// and the empty text gives one empty piece.
TEST(TextPieces, CommaList) {
    EXPECT_EQ(collect_comma_list("cash,upi"), (Texts{"cash", "upi"}));
    EXPECT_EQ(collect_comma_list("cash,"), (Texts{"cash", ""}));
    EXPECT_EQ(collect_comma_list(",cash"), (Texts{"", "cash"}));
    EXPECT_EQ(collect_comma_list(""), (Texts{""}));
    EXPECT_EQ(collect_comma_list(" a ,,b"), (Texts{" a ", "", "b"}));
}

// Splits at "\n" and drops a single "\r" just before it. A final newline adds no empty last line,
// and the empty text gives no lines. A "\r" not followed by "\n" stays in the line.
TEST(TextPieces, Lines) {
    EXPECT_EQ(collect_text_lines("a\r\nb\n"), (Texts{"a", "b"}));
    EXPECT_EQ(collect_text_lines("a\n\nb"), (Texts{"a", "", "b"}));
    EXPECT_EQ(collect_text_lines("\n"), (Texts{""}));
    EXPECT_EQ(collect_text_lines(""), Texts{});
    EXPECT_EQ(collect_text_lines("a\r"), (Texts{"a\r"}));
    EXPECT_EQ(collect_text_lines("a\r\r\nb"), (Texts{"a\r", "b"}));
}

// Words are split at Unicode White_Space, which includes no-break space, ideographic space and the
// line separator. Runs of blanks and blanks at either end give no empty words.
TEST(TextPieces, Words) {
    EXPECT_EQ(collect_text_words("  Blue   shirt\t"), (Texts{"Blue", "shirt"}));
    EXPECT_EQ(collect_text_words("Blue\u00A0shirt\u3000नवीन\u2028x"),
              (Texts{"Blue", "shirt", "नवीन", "x"}));
    EXPECT_EQ(collect_text_words(""), Texts{});
    EXPECT_EQ(collect_text_words(" \t\n "), Texts{});
    // Zero-width space is not White_Space.
    EXPECT_EQ(collect_text_words("a\u200Bb"), (Texts{"a\u200Bb"}));
}

// collect_text_chars decodes UTF-8 into code points. to_wide_nul adds a terminating NUL: 8
// characters give 9 units. to_wide writes U+1F600 as its surrogate pair and keeps an embedded NUL.
TEST(TextPieces, CharsAndWide) {
    EXPECT_EQ(collect_text_chars("aé😀"), (std::u32string{U'a', U'é', U'\U0001F600'}));
    std::u16string font = to_wide_nul("Segoe UI");
    EXPECT_EQ(font.size(), 9u);
    EXPECT_EQ(font.back(), u'\0');
    EXPECT_EQ(to_wide("😀"), (std::u16string{char16_t{0xD83D}, char16_t{0xDE00}}));
    EXPECT_EQ(to_wide(std::string("a\0b", 3)), (std::u16string{u'a', u'\0', u'b'}));
    EXPECT_EQ(to_wide("म"), std::u16string(u"म"));
}

}  // namespace
}  // namespace tavoline::wire
