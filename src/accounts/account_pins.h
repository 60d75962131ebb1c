#pragma once
// The rules for a new account's name and PIN, and the two PIN hash forms the database holds.

#include <string>
#include <string_view>

#include "accounts/account_input.h"
#include "support/result.h"
#include "support/unicode_text.h"

namespace tavoline {

inline constexpr std::string_view kNameRuleText = "Enter a staff name under 100 characters.";
inline constexpr std::string_view kPinRuleText = "PIN must contain 4 to 8 digits.";

// Whether the PIN is made only of ASCII digits and has at most 8 of them; sign-in answers a PIN
// of any other shape without looking at the account.
bool pin_has_digits_only(std::string_view pin);

// The name, trimmed, of 1 to 100 characters; then the PIN, as received, of 4 to 8 ASCII digits.
Status validate_account_input(const AccountInput& input);

// The current form: 64 lower-case hex digits of a SHA-256 chain over salt, PIN and a counter.
std::string hash_pin(std::string_view pin, std::string_view salt);

// The form of the older users table: base64 of one SHA-256 of "salt:PIN" (44 characters).
std::string legacy_pin_hash(std::string_view pin, std::string_view salt);

struct LegacyCredentials {
    std::string hash;
    std::string salt;
};

// Credentials for a `local_users` row that no PIN matches in either form.
LegacyCredentials random_legacy_credentials();

}  // namespace tavoline
