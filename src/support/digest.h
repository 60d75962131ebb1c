#pragma once
// SHA-256 digests and base64, as the order fingerprint, PIN hashes and salts need them.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavoline {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest sha256(std::string_view bytes);

// 64 lower-case hexadecimal characters.
std::string sha256_hex(std::string_view bytes);

std::string hex_lower(std::string_view bytes);

// Standard base64 with "=" padding, no line breaks.
std::string base64_encode(std::string_view bytes);

}  // namespace tavoline
