#pragma once
// The shop user's wording of a database failure that has no message of its own.

#include <string>
#include <string_view>

namespace tavoline {

inline std::string db_error_text(std::string_view cause) {
    return "Local counter database error: " + std::string(cause);
}

}  // namespace tavoline
