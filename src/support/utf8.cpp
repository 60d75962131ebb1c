/*
 * Validates, decodes, encodes and repairs UTF-8 by hand. Every reader goes through
 * utf8_sequence_length, and each byte that starts no valid sequence is skipped one at a time. That
 * keeps repair, counting and prefixes consistent with each other.
 */
#include "support/utf8.h"

namespace tavoline {

// Sorts the lead byte into a length, checks that enough continuation bytes follow, then narrows
// the second byte for the lead bytes whose ranges would allow forbidden values.
std::size_t utf8_sequence_length(std::string_view s, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    std::size_t n = 0;
    if (c < 0x80) return 1;
    // C0 and C1 are refused as leads because they could only start overlong two-byte forms. F5 and
    // above are refused because they would encode values past U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid, so a truncated character at the tail
    // gets repaired.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        // Each continuation byte must have the form 10xxxxxx.
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    }
    unsigned char c1 = byte(i + 1);
    if (c == 0xE0 && c1 < 0xA0) return 0;  // overlong
    if (c == 0xED && c1 > 0x9F) return 0;  // surrogate halves
    if (c == 0xF0 && c1 < 0x90) return 0;  // overlong
    if (c == 0xF4 && c1 > 0x8F) return 0;  // above U+10FFFF
    return n;
}

std::size_t append_repaired_utf8(std::string& out, std::string_view text, std::size_t i) {
    std::size_t n = utf8_sequence_length(text, i);
    // Consumes one byte per U+FFFD: a truncated E2 82 at the end gives two replacements, because
    // the lone 82 is invalid on its own too.
    if (n == 0) {
        out += "\xEF\xBF\xBD";
        return 1;
    }
    out.append(text.substr(i, n));
    return n;
}

std::string to_valid_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) i += append_repaired_utf8(out, text, i);
    return out;
}

char32_t next_code_point(std::string_view text, std::size_t& i) {
    std::size_t n = utf8_sequence_length(text, i);
    if (n == 0) {
        ++i;
        return U'\uFFFD';
    }
    auto byte = [&](std::size_t k) {
        return static_cast<char32_t>(static_cast<unsigned char>(text[i + k]));
    };
    char32_t c = 0;
    switch (n) {
        case 1:
            c = byte(0);
            break;
        case 2:
            // Example: C3 A9 gives ((0xC3 & 0x1F) << 6) | (0xA9 & 0x3F) = 0xC0 | 0x29 = 0xE9.
            c = ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
            break;
        case 3:
            c = ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
            break;
        default:
            c = ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) |
                (byte(3) & 0x3F);
    }
    i += n;
    return c;
}

void append_utf8(std::string& out, char32_t c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // Example: 0xE9 is below 0x800, so it is written as C0|3 = C3, then 80|29 = A9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool is_valid_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = utf8_sequence_length(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::size_t utf8_char_count(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        std::size_t n = utf8_sequence_length(text, i);
        i += n == 0 ? 1 : n;
    }
    return count;
}

// The result is a view into `text` itself, and it counts invalid bytes one by one, the same way
// utf8_char_count does.
std::string_view utf8_prefix(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t taken = 0; taken < count && i < text.size(); ++taken) {
        std::size_t n = utf8_sequence_length(text, i);
        i += n == 0 ? 1 : n;
    }
    return text.substr(0, i);
}

}  // namespace tavoline
