// The one bound on a search text.

#include <gtest/gtest.h>

#include "wire/search_text.h"

namespace tavoline::wire {
namespace {

// Concatenates `piece` `times` times. Zero times gives an empty text.
std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// bounded_search_text trims blanks at both ends, including the ideographic space U+3000, then
// counts characters rather than bytes. So 100 two-byte letters (200 bytes) pass, and 101 are
// refused. Blanks inside the text count toward the 100.
TEST(SearchText, KeepsAtMostAHundredCharactersAfterTrimming) {
    const std::string refused(kSearchTooLongText);
    struct Case {
        const char* what;
        std::string text;
        std::string answer;  // the text kept, or the refusal
    };
    const Case cases[] = {
        {"empty", "", ""},
        {"blanks only", " \t\u3000 ", ""},
        {"trimmed at both ends", "  Ravi Kumar \n", "Ravi Kumar"},
        {"a hundred letters", repeated("x", 100), repeated("x", 100)},
        {"a hundred and one letters", repeated("x", 101), refused},
        {"a hundred letters inside blanks", "  " + repeated("x", 100) + "\u3000",
         repeated("x", 100)},
        {"a hundred two-byte letters", repeated("\u00e9", 100), repeated("\u00e9", 100)},
        {"a hundred and one two-byte letters", repeated("\u00e9", 101), refused},
        {"blanks inside count", "a" + repeated(" ", 99) + "b", refused},
        {"three megabytes pasted", repeated("9876543210", 300000), refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto kept = bounded_search_text(c.text);
        // Either the kept text or the refusal message is compared with the expected answer.
        EXPECT_EQ(kept ? *kept : kept.message(), c.answer);
    }
}

}  // namespace
}  // namespace tavoline::wire
