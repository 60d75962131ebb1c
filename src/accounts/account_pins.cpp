/*
 * Checks a new account's name and PIN, and turns a PIN into the two stored forms. The current form
 * is a salted SHA-256 chain of many rounds; the older table's form is one salted digest in base64.
 * Random credentials are made for older rows that no PIN should open.
 */
#include "accounts/account_pins.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

#include "support/digest.h"
#include "support/uuid.h"

namespace tavoline {
namespace {

// Each round costs one SHA-256 over the digest, the salt and 4 counter bytes; changing this count
// changes every hash, so existing stored hashes would no longer match.
constexpr std::uint32_t kPinHashRounds = 150000;
constexpr std::size_t kMaxNameCharacters = 100;

std::string_view digest_bytes(const Sha256Digest& digest) {
    return {reinterpret_cast<const char*>(digest.data()), digest.size()};
}

std::string uuid_hex(const Uuid& uuid) {
    return hex_string(
        std::string_view(reinterpret_cast<const char*>(uuid.bytes.data()), uuid.bytes.size()));
}

}  // namespace

bool pin_has_digits_only(std::string_view pin) {
    // The length test comes first, so a long string is refused without scanning it; an empty PIN
    // passes here, and validate_account_input adds the minimum of 4.
    if (pin.size() > 8) return false;
    for (char c : pin) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

Status validate_account_input(const AccountInput& input) {
    std::string name = trim_white_space(input.full_name);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.data());
    auto length = static_cast<std::int32_t>(name.size());
    std::size_t characters = 0;
    // Counts code points, not bytes: U8_FWD_1 steps over one UTF-8 sequence at a time, so "Zoë" is
    // 4 bytes but 3 characters. A name of only white space is trimmed to 0 and refused.
    for (std::int32_t i = 0; i < length; ++characters) U8_FWD_1(bytes, i, length);
    if (characters == 0 || characters > kMaxNameCharacters) {
        return fail(std::string(kNameRuleText));
    }
    // The PIN is not trimmed, so a leading or trailing space fails the digit check.
    if (input.pin.size() < 4 || !pin_has_digits_only(input.pin)) {
        return fail(std::string(kPinRuleText));
    }
    return done();
}

std::string hash_pin(std::string_view pin, std::string_view salt) {
    std::string first;
    first.reserve(salt.size() + 1 + pin.size());
    first.append(salt).append(":").append(pin);
    Sha256Hasher hasher;
    Sha256Digest digest = hasher.digest(first);

    // Each round hashes the previous digest, the salt and the round number (4 bytes, little end
    // first); the buffer is laid out once and only its changing parts are rewritten.
    std::string round(digest.size() + salt.size() + 4, '\0');
    // The salt sits at a fixed offset after the 32-byte digest and is written once; for round i =
    // 258 the counter bytes are 02 01 00 00.
    round.replace(digest.size(), salt.size(), salt);
    const std::size_t counter_at = digest.size() + salt.size();
    for (std::uint32_t i = 0; i < kPinHashRounds; ++i) {
        round.replace(0, digest.size(), digest_bytes(digest));
        for (std::size_t k = 0; k < 4; ++k) {
            round[counter_at + k] = static_cast<char>((i >> (8 * k)) & 0xFF);
        }
        digest = hasher.digest(round);
    }
    return hex_string(digest_bytes(digest));
}

std::string legacy_pin_hash(std::string_view pin, std::string_view salt) {
    std::string text;
    text.append(salt).append(":").append(pin);
    return base64_encode(digest_bytes(sha256(text)));
}

LegacyCredentials random_legacy_credentials() {
    // Two random UUIDs in hex feed one SHA-256, giving 64 hex digits, a different shape from the
    // 44-character base64 of legacy_pin_hash.
    std::string random_text = uuid_hex(random_uuid()) + uuid_hex(random_uuid());
    return {sha256_hex(random_text), new_uuid_text()};
}

}  // namespace tavoline
