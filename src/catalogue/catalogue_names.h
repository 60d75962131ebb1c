#pragma once
// The two checks the rate-card save makes of what an administrator typed: names and picture keys.

#include <optional>
#include <string>
#include <string_view>

#include "support/result.h"

namespace tavoline {

// The words joined by one blank; empty, or longer than `max_characters` Unicode characters, gives
// "Give the {kind} a name of 1 to {max} characters.".
Result<std::string> normalize_catalogue_name(std::string_view name, std::string_view kind,
                                             std::size_t max_characters);

// An absent or empty picture gives the fallback (a garment without picture stores its own id);
// otherwise 1 to 40 bytes of a-z, 0-9 and "-", else "Choose one of the pictures shown.". Only the
// form is checked: the interface owns the list of pictures.
Result<std::string> validate_picture_key(const std::optional<std::string>& picture,
                                         std::string_view fallback);

}  // namespace tavoline
