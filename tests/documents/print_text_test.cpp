// Cleaning, splitting and wrapping the texts that go onto paper.

#include <gtest/gtest.h>

#include "documents/print_text.h"
#include "testing/layout_fixtures.h"

namespace tavoline::documents {
namespace {

using testing::FakeMeasurer;
using Lines = std::vector<std::string>;

// Normalizing trims both ends and folds each run of tabs, spaces, CR, LF and no-break spaces into
// one space. A lone control character leaves nothing. Sanitizing instead appends to `out`, keeping
// its "x", and turns NEL and DEL each into a space without trimming. That is why the result ends
// in a space.
TEST(PrintText, NormalizeCollapsesWhiteSpaceAndBlanksControls) {
    EXPECT_EQ(normalize_print_line("  Shirt\t\tsilk\r\n "), "Shirt silk");
    EXPECT_EQ(normalize_print_line("\a"), "");
    EXPECT_EQ(normalize_print_line("A\u00a0B"), "A B");

    std::string out = "x";
    sanitize_print_text("é अ\u0085b\x7f", out);
    EXPECT_EQ(out, "xé अ b ");
}

// Pulls lines from the reader until next_print_line returns nothing.
Lines printable_lines(std::string_view text) {
    Lines lines;
    PrintLines reader(text);
    while (auto line = next_print_line(reader)) lines.push_back(*line);
    return lines;
}

// Blank lines and lines of only spaces are dropped, and each kept line is normalized. A lone CR is
// not a line break; it becomes a space inside the line.
TEST(PrintText, PrintableLinesSkipEmptyOnes) {
    EXPECT_EQ(printable_lines("Thanks\r\n\r\n  visit again \n"), (Lines{"Thanks", "visit again"}));
    EXPECT_EQ(printable_lines("\n\n"), Lines{});
    EXPECT_EQ(printable_lines("a\rb"), Lines{"a b"});
}

// The measurer gives 10 points per character. Width 35 holds three characters (30) but not four
// (40), so a word longer than that is cut every three characters. "ab cd" is 50 points and fits at
// a limit of exactly 50.
TEST(PrintText, WrapAtTenPointsACharacter) {
    const FakeMeasurer measurer(10);
    struct Case {
        const char* text;
        float width;
        Lines lines;
    };
    const Case cases[] = {
        {"", 35, {""}},
        {"   ", 35, {""}},
        {"ab cd ef", 35, {"ab", "cd", "ef"}},
        {"ab cd ef", 50, {"ab cd", "ef"}},  // a width equal to the limit fits
        {"abcdefgh", 35, {"abc", "def", "gh"}},
        {"xy abcdefgh", 35, {"xy", "abc", "def", "gh"}},
        {"abcdefgh ij", 35, {"abc", "def", "gh", "ij"}},
        {"abc", 5, {"a", "b", "c"}},          // the first character of a line is never measured
        {"अटी व", 15, {"अ", "ट", "ी", "व"}},  // scalar values, not bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wrap_print_text(c.text, c.width, 10, false, measurer), c.lines)
            << c.text << " at " << c.width;
    }
}

// Reports a width of NaN for every text.
class NotANumberMeasurer : public TextMeasurer {
  public:
    float measure(std::string_view, float, bool) const override { return std::nanf(""); }
};

// Every comparison with NaN is false, so nothing after a line's first character ever fits. Each
// line keeps one character, and the space between "ab" and "c" does not appear.
TEST(PrintText, AWidthThatIsNotANumberNeverFits) {
    EXPECT_EQ(wrap_print_text("ab c", 1000, 10, false, NotANumberMeasurer()),
              (Lines{"a", "b", "c"}));
}

}  // namespace
}  // namespace tavoline::documents
