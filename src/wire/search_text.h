#pragma once
// The one bound on what a search reads. Every text typed into a search (the order queue, the
// customer directory, the counter's customer lookup) is held to the length of the longest name the
// shop keeps: no name, phone or bill number is longer, and a pasted page of text never reaches the
// database, where it would hold a reader for seconds.

#include <cstddef>
#include <string>
#include <string_view>

#include "support/result.h"

namespace tavoline::wire {

inline constexpr std::size_t kLongestSearch = 100;
inline constexpr std::string_view kSearchTooLongText =
    "Keep the search to 100 characters or fewer.";

// The text without white space at either end, or kSearchTooLongText when more than
// kLongestSearch characters are left.
Result<std::string> bounded_search_text(std::string_view text);

}  // namespace tavoline::wire
