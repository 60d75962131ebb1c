#pragma once
// Texts made fit for paper: control characters blanked, white space collapsed, multi-line texts
// cut into printable lines, and lines broken to a width with the caller's measurer. Shared by the
// bill and tag layouts, so both treat a text alike.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "documents/text_measurer.h"

namespace tavoline::documents {

// Appends `text` to `out` with every control character (below U+0020, U+007F to U+009F) replaced
// by a blank; nothing is dropped.
void sanitize_print_text(std::string_view text, std::string& out);

// One printed line: sanitized, runs of Unicode white space collapsed to one blank, trimmed. May
// be empty.
std::string normalize_print_line(std::string_view text);

// The printable lines of a multi-line text, one per call of `next_print_line`: each line
// normalized, lines that come out empty skipped. The text must outlive the reader.
class PrintLines {
  public:
    explicit PrintLines(std::string_view text) : rest_(text) {}

  private:
    friend std::optional<std::string> next_print_line(PrintLines& lines);
    std::string_view rest_;
};

// The next printable line, or none at the end.
std::optional<std::string> next_print_line(PrintLines& lines);

// The lines of `text` no wider than `max_width_pt` at that size and weight, except where a single
// character is wider. Words stay whole when they fit on a line; a word wider than a line is broken
// between characters. Never empty: a text without words gives one empty line.
std::vector<std::string> wrap_print_text(std::string_view text, float max_width_pt, float size_pt,
                                         bool bold, const TextMeasurer& measurer);

}  // namespace tavoline::documents
