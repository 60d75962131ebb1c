#pragma once
// What a saved shop setting may hold, and the normal form it is saved in.

#include <cstddef>
#include <string>
#include <string_view>

#include "records/shop_settings_record.h"
#include "support/result.h"

namespace tavoline {

// The record with its texts trimmed, the footer's lines tidied and the prefix upper-cased, or
// the first rule it breaks.
Result<records::ShopSettings> validate_shop_settings(const records::ShopSettings& settings);

// One single-line text: trimmed, no control characters, at most `max_chars` characters.
Result<std::string> check_setting_text(std::string_view label, std::string_view text,
                                       std::size_t max_chars, bool required);

}  // namespace tavoline
