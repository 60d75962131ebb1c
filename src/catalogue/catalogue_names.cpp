/*
 * Checks the catalogue text an administrator types. A name is reduced to its words joined by
 * single blanks and held to a length in Unicode characters. A picture key is checked only for its
 * form, and an absent or empty key becomes the caller's fallback.
 */
#include "catalogue/catalogue_names.h"

#include "support/unicode_text.h"

namespace tavoline {

Result<std::string> normalize_catalogue_name(std::string_view name, std::string_view kind,
                                             std::size_t max_characters) {
    std::string joined = collapse_white_space(name);
    // Emptiness is tested after the blanks are collapsed, so an all-blank name is refused. The
    // length counts code points rather than bytes, so a name of accented letters is measured by
    // its letters.
    if (joined.empty() || code_point_count(joined) > max_characters) {
        return fail("Give the " + std::string(kind) + " a name of 1 to " +
                    std::to_string(max_characters) + " characters.");
    }
    return joined;
}

Result<std::string> validate_picture_key(const std::optional<std::string>& picture,
                                         std::string_view fallback) {
    if (!picture || picture->empty()) return std::string(fallback);
    constexpr const char* kChoosePictureText = "Choose one of the pictures shown.";
    // The 40-byte bound comes before the scan. Since the scan lets through only ASCII, bytes and
    // characters are the same here.
    if (picture->size() > 40) return fail(kChoosePictureText);
    for (char c : *picture) {
        bool allowed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
        if (!allowed) return fail(kChoosePictureText);
    }
    return *picture;
}

}  // namespace tavoline
