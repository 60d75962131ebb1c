#pragma once
// Texts as Unicode sees them: white space by the White_Space property, not only ASCII blanks.

#include <cstddef>
#include <string>
#include <string_view>

namespace tavoline {

// The text without the characters of the Unicode White_Space property at either end.
std::string trim_white_space(std::string_view text);

// The number of Unicode code points; a byte that is not valid UTF-8 counts as one.
std::size_t code_point_count(std::string_view text);

// The words of the text (runs between White_Space characters) joined by single spaces.
std::string collapse_white_space(std::string_view text);

// Full Unicode lower case, independent of any locale.
std::string lower_case(std::string_view text);

// A LIKE pattern that finds `text` anywhere: backslash, percent sign and underscore are escaped
// with a backslash (for "ESCAPE '\'"), and the whole is wrapped in percent signs.
std::string like_contains_pattern(std::string_view text);

}  // namespace tavoline
