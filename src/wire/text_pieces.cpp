/*
 * Splits UTF-8 text into comma pieces, lines, white-space-separated words and code points, and
 * converts it to UTF-16. Words, characters and UTF-16 all step through the text with
 * next_code_point, which moves the index past one whole character.
 */
#include "wire/text_pieces.h"

#include <unicode/uchar.h>

#include "support/utf8.h"

namespace tavoline::wire {

std::vector<std::string> collect_comma_list(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = text.find(',', start);
        // The last piece runs to the end of the text, so "a," gives "a" and one empty piece.
        if (comma == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

std::vector<std::string> collect_text_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The loop stops once start reaches the end, so a trailing line feed adds no empty line.
    while (start < text.size()) {
        std::size_t feed = text.find('\n', start);
        if (feed == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        std::size_t end = feed;
        // Only the one carriage return right before the feed is dropped: "a\r\r\n" gives "a\r".
        if (end > start && text[end - 1] == '\r') --end;
        lines.emplace_back(text.substr(start, end - start));
        start = feed + 1;
    }
    return lines;
}

std::vector<std::string> collect_text_words(std::string_view text) {
    std::vector<std::string> words;
    std::size_t word_start = std::string_view::npos;
    std::size_t i = 0;
    while (i < text.size()) {
        // The byte offset is kept before decoding, because next_code_point moves i past the whole
        // character and a word must start or end at its first byte.
        std::size_t at = i;
        char32_t c = next_code_point(text, i);
        bool space = u_isUWhiteSpace(static_cast<UChar32>(c));
        if (space && word_start != std::string_view::npos) {
            words.emplace_back(text.substr(word_start, at - word_start));
            word_start = std::string_view::npos;
        } else if (!space && word_start == std::string_view::npos) {
            word_start = at;
        }
    }
    if (word_start != std::string_view::npos) words.emplace_back(text.substr(word_start));
    return words;
}

std::u32string collect_text_chars(std::string_view text) {
    std::u32string chars;
    for (std::size_t i = 0; i < text.size();) chars.push_back(next_code_point(text, i));
    return chars;
}

std::u16string to_wide(std::string_view text) {
    std::u16string units;
    // One unit per byte is enough, since every UTF-8 character takes at least as many bytes as
    // UTF-16 units.
    units.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = next_code_point(text, i);
        // Code points above U+FFFF become a surrogate pair. For example, U+1F600 minus 0x10000 is
        // 0xF600, which gives 0xD800+0x3D=0xD83D and 0xDC00+0x200=0xDE00.
        if (c > 0xFFFF) {
            c -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(c));
        }
    }
    return units;
}

std::u16string to_wide_nul(std::string_view text) {
    std::u16string units = to_wide(text);
    units.push_back(u'\0');
    return units;
}

}  // namespace tavoline::wire
