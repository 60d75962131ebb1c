#pragma once
// Random version-4 UUIDs from the system's cryptographic random source.

#include <array>
#include <cstdint>
#include <string>

namespace tavoline {

struct Uuid {
    std::array<std::uint8_t, 16> bytes{};

    // Hyphenated lower-case form, 36 characters.
    std::string text() const;
};

Uuid random_uuid();

// The hyphenated text of a new random UUID: row identifiers and salts.
inline std::string new_uuid_text() {
    return random_uuid().text();
}

}  // namespace tavoline
