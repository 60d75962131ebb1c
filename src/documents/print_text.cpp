#include "documents/print_text.h"

#include "support/utf8.h"
#include "wire/text_pieces.h"

namespace tavoline::documents {
namespace {

bool is_control(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// The byte length of the character at `i`; a byte that starts no valid sequence stands alone.
std::size_t char_length(std::string_view text, std::size_t i) {
    std::size_t n = utf8_sequence_length(text, i);
    return n == 0 ? 1 : n;
}

}  // namespace

void sanitize_print_text(std::string_view text, std::string& out) {
    out.reserve(out.size() + text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = char_length(text, i);
        auto lead = static_cast<unsigned char>(text[i]);
        char32_t c = lead;
        // Only one- and two-byte sequences can be controls (C1 controls are C2 80 to C2 9F).
        if (n == 2 && lead == 0xC2) c = static_cast<unsigned char>(text[i + 1]);
        if ((n == 1 || lead == 0xC2) && is_control(c)) {
            out += ' ';
        } else {
            out.append(text.substr(i, n));
        }
        i += n;
    }
}

std::string normalize_print_line(std::string_view text) {
    std::string clean;
    sanitize_print_text(text, clean);
    std::string line;
    for (const auto& word : wire::collect_text_words(clean)) {
        if (!line.empty()) line += ' ';
        line += word;
    }
    return line;
}

std::optional<std::string> next_print_line(PrintLines& lines) {
    while (!lines.rest_.empty()) {
        std::size_t feed = lines.rest_.find('\n');
        std::string_view line = lines.rest_.substr(0, feed);
        lines.rest_ =
            feed == std::string_view::npos ? std::string_view() : lines.rest_.substr(feed + 1);
        if (feed != std::string_view::npos && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        std::string printable = normalize_print_line(line);
        if (!printable.empty()) return printable;
    }
    return std::nullopt;
}

std::vector<std::string> wrap_print_text(std::string_view text, float max_width_pt, float size_pt,
                                         bool bold, const TextMeasurer& measurer) {
    // A width that is not a number never fits: the comparison is false.
    auto fits = [&](const std::string& candidate) {
        return max_width_pt >= measurer.measure(candidate, size_pt, bold);
    };
    std::vector<std::string> lines;
    std::string current;
    for (const auto& word : wire::collect_text_words(text)) {
        std::string candidate = current.empty() ? word : current + ' ' + word;
        if (fits(candidate)) {
            current = std::move(candidate);
            continue;
        }
        // The word alone was the candidate when the line was empty; it is not measured twice.
        if (!current.empty()) {
            lines.push_back(std::move(current));
            current.clear();
            if (fits(word)) {
                current = word;
                continue;
            }
        }
        // Wider than a line: broken between characters, each line taking at least one.
        for (std::size_t i = 0; i < word.size();) {
            std::size_t n = char_length(word, i);
            std::string_view character = std::string_view(word).substr(i, n);
            i += n;
            if (current.empty()) {
                current.assign(character);
                continue;
            }
            std::string trial = current;
            trial.append(character);
            if (fits(trial)) {
                current = std::move(trial);
            } else {
                lines.push_back(std::move(current));
                current.assign(character);
            }
        }
    }
    if (!current.empty()) lines.push_back(std::move(current));
    if (lines.empty()) lines.emplace_back();
    return lines;
}

}  // namespace tavoline::documents
