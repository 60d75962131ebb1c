#pragma once
// SHA-256 digests and base64, as the order fingerprint, PIN hashes and salts need them.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavoline {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest sha256(std::string_view bytes);

// Many digests in a row on one thread, as a PIN hash takes them. The algorithm is looked up once
// per process and the context is reused: a lookup per digest contends inside the library when
// several threads hash at once, and a PIN hash takes 150001 of them.
class Sha256Hasher {
  public:
    Sha256Hasher();
    ~Sha256Hasher();
    Sha256Hasher(const Sha256Hasher&) = delete;
    Sha256Hasher& operator=(const Sha256Hasher&) = delete;

    Sha256Digest digest(std::string_view bytes);

  private:
    struct Context;
    Context* context_;
};

// 64 lower-case hexadecimal characters.
std::string sha256_hex(std::string_view bytes);

// Two lower-case hexadecimal digits a byte, in byte order, no separators; "" gives "".
std::string hex_string(std::string_view bytes);
// The same digits appended to `out`, for texts built piece by piece.
void append_hex(std::string_view bytes, std::string& out);

// Standard base64 with "=" padding, no line breaks.
std::string base64_encode(std::string_view bytes);

}  // namespace tavoline
