#pragma once
// How a free text field of a form is held to its rule: trimmed, limited in characters, and free
// of control characters but the line feed, each refusal beginning with the field's label.

#include <cstddef>
#include <string>
#include <string_view>

#include "support/result.h"

namespace tavoline::wire {

// The trimmed text, or "{label} is required.", "{label} must be {maximum} characters or fewer."
// (Unicode scalar values), "{label} contains characters that are not allowed.", in that order.
Result<std::string> required_text_field(std::string_view text, std::string_view label,
                                        std::size_t maximum);

}  // namespace tavoline::wire
