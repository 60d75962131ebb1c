#pragma once
// The administrator PIN reset by `reset-admin-pin.txt` in the database folder, applied at start.

#include <optional>
#include <string>
#include <string_view>

#include "storage/database_state.h"
#include "support/result.h"

namespace tavoline {

inline constexpr const char* kPinResetFileName = "reset-admin-pin.txt";

// Consumes the file when there is one and says in one sentence what came of it; none when there
// is no file. Only a regular file is honoured, and it is opened without following links.
std::optional<std::string> apply_pin_reset_file(const DatabaseState& state);

// The file's bytes as text: UTF-16 of either byte order after its byte-order mark, else UTF-8
// (after its byte-order mark, if any). Fails with "the text file is cut off" or "the text file is
// not valid text".
Result<std::string> decode_reset_file_text(std::string_view bytes);

// UTF-16 code units, two bytes each in the given order, as UTF-8 text.
Result<std::string> decode_utf16_text(std::string_view bytes, bool big_endian);

}  // namespace tavoline
