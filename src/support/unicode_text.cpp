/*
 * Uses ICU to trim, count, collapse and lower-case UTF-8 text, and builds an escaped LIKE pattern.
 * The trimming and collapsing steps walk the bytes one code point at a time and test each against
 * the White_Space property.
 */
#include "support/unicode_text.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <vector>

namespace tavoline {
namespace {

// Reads the code point at `next` and moves `next` past it; ICU yields a negative value for an
// ill-formed sequence, which never counts as space.
bool is_space_at(const std::uint8_t* bytes, std::int32_t& next, std::int32_t length) {
    UChar32 c;
    U8_NEXT(bytes, next, length, c);
    return c >= 0 && u_isUWhiteSpace(c);
}

}  // namespace

std::string trim_white_space(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    auto length = static_cast<std::int32_t>(text.size());
    std::int32_t start = 0;
    // Drops leading space one code point at a time and stops at the first non-space or ill-formed
    // sequence.
    while (start < length) {
        std::int32_t next = start;
        UChar32 c;
        U8_NEXT(bytes, next, length, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        start = next;
    }
    std::int32_t end = length;
    while (end > start) {
        std::int32_t previous = end;
        UChar32 c;
        // Walks backwards with `start` as the lower bound, so the trailing scan never reaches back
        // into the part already trimmed.
        U8_PREV(bytes, start, previous, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        end = previous;
    }
    return std::string(
        text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

std::size_t code_point_count(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    auto length = static_cast<std::int32_t>(text.size());
    std::size_t count = 0;
    for (std::int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        ++count;
    }
    return count;
}

// Example: "  a \t b  " becomes "a b". Bytes that are not valid UTF-8 are not space, so they stay
// as parts of words.
std::string collapse_white_space(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    auto length = static_cast<std::int32_t>(text.size());
    std::string out;
    bool pending_space = false;
    for (std::int32_t i = 0; i < length;) {
        std::int32_t start = i;
        if (is_space_at(bytes, i, length)) {
            // A space is owed only after some word is out: leading space is dropped, and trailing
            // space never gets emitted.
            pending_space = !out.empty();
            continue;
        }
        if (pending_space) out.push_back(' ');
        pending_space = false;
        out.append(
            text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
    }
    return out;
}

// Goes through UTF-16 because ICU lower-cases there. Any ICU failure returns the input unchanged
// rather than a partial result.
std::string lower_case(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    // UTF-8 never needs more UTF-16 units than bytes, so one unit per byte plus a terminator is
    // enough.
    std::vector<UChar> wide(text.size() + 1);
    std::int32_t wide_length = 0;
    u_strFromUTF8Lenient(wide.data(), static_cast<std::int32_t>(wide.size()), &wide_length,
                         text.data(), static_cast<std::int32_t>(text.size()), &status);
    if (U_FAILURE(status)) return std::string(text);
    // Lower case can lengthen a text (İ becomes i and a combining dot), never beyond three times.
    std::vector<UChar> lowered(static_cast<std::size_t>(wide_length) * 3 + 1);
    std::int32_t lowered_length =
        u_strToLower(lowered.data(), static_cast<std::int32_t>(lowered.size()), wide.data(),
                     wide_length, "", &status);
    if (U_FAILURE(status)) return std::string(text);
    // Each UTF-16 unit becomes at most three UTF-8 bytes.
    std::string out(static_cast<std::size_t>(lowered_length) * 3 + 1, '\0');
    std::int32_t out_length = 0;
    u_strToUTF8(out.data(), static_cast<std::int32_t>(out.size()), &out_length, lowered.data(),
                lowered_length, &status);
    if (U_FAILURE(status)) return std::string(text);
    out.resize(static_cast<std::size_t>(out_length));
    return out;
}

// Example: "50%_off" becomes "%50\%\_off%", so the percent sign and underscore match only
// themselves.
std::string like_contains_pattern(std::string_view text) {
    std::string pattern = "%";
    for (char c : text) {
        if (c == '\\' || c == '%' || c == '_') pattern.push_back('\\');
        pattern.push_back(c);
    }
    pattern.push_back('%');
    return pattern;
}

}  // namespace tavoline
