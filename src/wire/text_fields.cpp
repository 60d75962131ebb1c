/*
 * Checks a form's free text field in a fixed order: empty after trimming, then too many
 * characters, then forbidden control characters.
 */
#include "wire/text_fields.h"

#include "support/unicode_text.h"
#include "wire/text_pieces.h"

namespace tavoline::wire {

Result<std::string> required_text_field(std::string_view text, std::string_view label,
                                        std::size_t maximum) {
    std::string trimmed = trim_white_space(text);
    if (trimmed.empty()) return fail(std::string(label) + " is required.");
    std::u32string chars = collect_text_chars(trimmed);
    if (chars.size() > maximum) {
        return fail(std::string(label) + " must be " + std::to_string(maximum) +
                    " characters or fewer.");
    }
    for (char32_t c : chars) {
        // C0 controls other than line feed are refused, and so are DEL and the C1 controls. A tab
        // or carriage return therefore fails: "a\tb" is refused.
        if ((c < 0x20 && c != U'\n') || (c >= 0x7F && c <= 0x9F)) {
            return fail(std::string(label) + " contains characters that are not allowed.");
        }
    }
    return trimmed;
}

}  // namespace tavoline::wire
