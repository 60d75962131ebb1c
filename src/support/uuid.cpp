/*
 * Builds version-4 UUIDs from getrandom bytes and prints them in hyphenated hex. Any failure to
 * get random bytes throws instead of returning a weaker identifier.
 */
#include "support/uuid.h"

#include <sys/random.h>

#include <cerrno>
#include <system_error>

namespace tavoline {
namespace {

void fill_random(std::uint8_t* out, std::size_t size) {
    std::size_t filled = 0;
    // getrandom may return fewer bytes than asked, or be interrupted, so it is called until the
    // buffer is full.
    while (filled < size) {
        ssize_t got = getrandom(out + filled, size - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            // No usable random source: no identifier can be made safely.
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
        filled += static_cast<std::size_t>(got);
    }
}

}  // namespace

std::string Uuid::text() const {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens go before bytes 4, 6, 8 and 10, which gives the 8-4-4-4-12 groups. Each byte
        // prints high nibble first.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0F];
    }
    return text;
}

Uuid random_uuid() {
    Uuid uuid;
    fill_random(uuid.bytes.data(), uuid.bytes.size());
    // Only the top nibble of byte 6 and the top two bits of byte 8 are fixed; the other 122 bits
    // stay random.
    uuid.bytes[6] = static_cast<std::uint8_t>((uuid.bytes[6] & 0x0F) | 0x40);  // version 4
    uuid.bytes[8] = static_cast<std::uint8_t>((uuid.bytes[8] & 0x3F) | 0x80);  // RFC variant
    return uuid;
}

}  // namespace tavoline
