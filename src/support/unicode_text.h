#pragma once
// Texts as Unicode sees them: white space by the White_Space property, not only ASCII blanks.

#include <string>
#include <string_view>

namespace tavoline {

// The text without the characters of the Unicode White_Space property at either end.
std::string trim_white_space(std::string_view text);

}  // namespace tavoline
