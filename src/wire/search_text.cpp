/*
 * Trims a search text and refuses it when more than kLongestSearch code points remain after
 * trimming.
 */
#include "wire/search_text.h"

#include "support/unicode_text.h"

namespace tavoline::wire {

Result<std::string> bounded_search_text(std::string_view text) {
    std::string trimmed = trim_white_space(text);
    if (code_point_count(trimmed) > kLongestSearch) return fail(std::string(kSearchTooLongText));
    return trimmed;
}

}  // namespace tavoline::wire
