/*
 * Reduces a CREATE statement to a token text for comparison. The input is decoded into code points
 * once, then a single scan drops white space and comments and wraps each literal, quoted name and
 * word in a tagged token. Words are lowered character by character with ICU's full mapping, quoted
 * names only in ASCII, and literals not at all.
 */
#include "storage/schema_sql_normalizer.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <cstdint>
#include <vector>

#include "support/utf8.h"

namespace tavoline::storage {
namespace {

// The text as Unicode scalar values.
std::vector<UChar32> code_points(std::string_view text) {
    std::vector<UChar32> points;
    // A code point takes at least one byte, so the byte count bounds how many there are.
    points.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        points.push_back(static_cast<UChar32>(next_code_point(text, i)));
    }
    return points;
}

bool is_word_character(UChar32 c) {
    if (c == '_' || c == '$') return true;
    if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) return true;
    auto type = u_charType(c);
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

// The full lower-case mapping of one character on its own, so no neighbour changes the result.
void append_lowercase(std::string& out, UChar32 c) {
    // Lowering a whole word would turn a final capital sigma into final sigma; lowered alone it
    // always gives the ordinary small sigma.
    UChar source[2];
    std::int32_t source_length = 0;
    U16_APPEND_UNSAFE(source, source_length, c);
    // Full lower-casing can give several units for one character, as U+0130 becomes i followed by
    // a combining dot; if ICU reports any failure, the simple one-to-one mapping is used instead.
    UChar lowered[8];
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t length = u_strToLower(lowered, 8, source, source_length, "", &status);
    if (U_FAILURE(status)) {
        append_utf8(out, u_tolower(c));
        return;
    }
    for (std::int32_t i = 0; i < length;) {
        UChar32 point;
        U16_NEXT(lowered, i, length, point);
        append_utf8(out, point);
    }
}

UChar32 ascii_lower(UChar32 c) {
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

}  // namespace

std::string normalize_schema_sql(std::string_view sql) {
    std::vector<UChar32> text = code_points(sql);
    std::string out;
    out.reserve(sql.size() * 2);
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        UChar32 c = text[i];
        if (u_isUWhiteSpace(c)) {
            ++i;
        } else if (c == '-' && i + 1 < n && text[i + 1] == '-') {
            while (i < n && text[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            i += 2;
            while (i < n && !(text[i] == '*' && i + 1 < n && text[i + 1] == '/')) ++i;
            i = i < n ? i + 2 : n;
        } else if (c == '\'') {
            // The quotes are kept and doubled quotes stay doubled, so 'it''s' becomes S{'it''s'};.
            out += "S{";
            append_utf8(out, c);
            ++i;
            while (i < n) {
                append_utf8(out, text[i]);
                if (text[i] == '\'') {
                    if (i + 1 < n && text[i + 1] == '\'') {
                        append_utf8(out, text[i + 1]);
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            // Each token ends with }; so that neighbours stay apart once white space is gone: a b
            // gives I{a};I{b}; while ab gives I{ab};.
            out += "};";
        } else if (c == '"' || c == '`' || c == '[') {
            UChar32 closer = c == '[' ? ']' : c;
            // The quote characters are dropped, so "Name", `name` and [NAME] all give Q{name};,
            // while a bare name gives I{name}; and does not match them.
            out += "Q{";
            ++i;
            while (i < n) {
                if (text[i] == closer) {
                    if (i + 1 < n && text[i + 1] == closer) {
                        append_utf8(out, closer);
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                append_utf8(out, ascii_lower(text[i]));
                ++i;
            }
            out += "};";
        } else if (is_word_character(c)) {
            out += "I{";
            while (i < n && is_word_character(text[i])) append_lowercase(out, text[i++]);
            out += "};";
        } else {
            append_utf8(out, c);
            ++i;
        }
    }
    return out;
}

}  // namespace tavoline::storage
