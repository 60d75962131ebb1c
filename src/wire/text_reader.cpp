/*
 * Scans JSON text into a flat list of tokens, each with its byte end offset, by running the
 * nlohmann SAX parser over a counting iterator. The iterator updates a shared ReadProgress on
 * every step, and EventCollector reads that record to stamp each token's end; the collector also
 * stores the first syntax fault, with its line and column, in the stream. JsonCursor then hands
 * out the tokens one by one. At their end it reports the stored fault, or end of input where
 * reading stopped; a cursor with a fixed offset reports every fault at that one place.
 */
#include "wire/text_reader.h"

#include <iterator>

#include "support/utf8.h"

namespace tavoline::wire {
namespace {

// How far the parser has read. The parser reads one character past a number before it knows the
// number ended; `at_end` tells whether that look-ahead found the end of the text instead.
struct ReadProgress {
    const char* begin = nullptr;
    std::size_t consumed = 0;
    bool at_end = false;
};

// A character iterator that reports every step to its progress record.
class CountingIterator {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CountingIterator() = default;
    CountingIterator(const char* at, ReadProgress* progress) : at_(at), progress_(progress) {}

    reference operator*() const { return *at_; }
    CountingIterator& operator++() {
        ++at_;
        // Every step sets consumed to the bytes past begin and clears at_end. So at_end stays true
        // only while the parser's last act was finding the end.
        progress_->consumed = static_cast<std::size_t>(at_ - progress_->begin);
        progress_->at_end = false;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator before = *this;
        ++*this;
        return before;
    }
    friend bool operator==(const CountingIterator& a, const CountingIterator& b) {
        bool same = a.at_ == b.at_;
        // A comparison that finds the iterators equal marks the end as reached. The end iterator
        // carries no progress, so only the reading iterator's side records it.
        if (same && a.progress_) a.progress_->at_end = true;
        return same;
    }

  private:
    const char* at_ = nullptr;
    ReadProgress* progress_ = nullptr;
};

// The library's own wording of a syntax fault, without its prefix and place. It quotes the bytes
// it last read, which in a damaged text need not be UTF-8; the message is repaired to be text.
std::string library_wording(const nlohmann::detail::exception& fault) {
    std::string what = fault.what();
    // Cuts the message after the first "] ". When the rest starts with "parse error", it is cut
    // again after the first ": ", keeping only the trailing wording.
    std::size_t bracket = what.find("] ");
    if (bracket != std::string::npos) what.erase(0, bracket + 2);
    if (what.rfind("parse error", 0) == 0) {
        std::size_t colon = what.find(": ");
        if (colon != std::string::npos) what.erase(0, colon + 2);
    }
    return to_valid_utf8(what);
}

class EventCollector : public nlohmann::json_sax<Json> {
  public:
    EventCollector(JsonEventStream& stream, const ReadProgress& progress)
        : stream_(stream), progress_(progress) {}

    bool null() override { return value(Json()); }
    bool boolean(bool flag) override { return value(Json(flag)); }
    bool number_integer(number_integer_t n) override { return number(Json(n)); }
    bool number_unsigned(number_unsigned_t n) override { return number(Json(n)); }
    bool number_float(number_float_t n, const string_t&) override { return number(Json(n)); }
    bool string(string_t& text) override { return value(Json(std::move(text))); }
    // Returning false stops the parse here, with no syntax fault recorded.
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return open(JsonEvent::Kind::begin_object); }
    bool key(string_t& name) override {
        stream_.events.push_back(
            {JsonEvent::Kind::key, std::move(name), Json(), progress_.consumed});
        return true;
    }
    bool end_object() override { return close(JsonEvent::Kind::end_object); }
    bool start_array(std::size_t) override { return open(JsonEvent::Kind::begin_array); }
    bool end_array() override { return close(JsonEvent::Kind::end_array); }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& fault) override {
        const std::string_view text = stream_.text;
        // Once the root value is complete, any fault is text after it. The place is counted from
        // the last token's end, skipping white space.
        if (root_done_) {
            // The value is complete and something other than white space follows: the place is
            // that first character.
            std::size_t at = stream_.events.back().end;
            while (at < text.size() &&
                   (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) {
                ++at;
            }
            // Passing at+1 makes the column include the trailing character itself. For "1 x": the
            // last end is 1, at becomes 2, the offset is 3, and the result is column 3.
            stream_.syntax_fault =
                "trailing characters" + json_position_text(text, std::min(at + 1, text.size()));
        } else {
            // Before the root is complete, the library's wording is kept with its own byte
            // position, capped at the text length.
            stream_.syntax_fault =
                library_wording(fault) + json_position_text(text, std::min(position, text.size()));
        }
        return false;
    }

  private:
    // Strings, literals and brackets end at the last byte read, because their final character
    // closes them.
    bool value(Json scalar) {
        return push(JsonEvent::Kind::value, std::move(scalar), progress_.consumed);
    }
    bool number(Json scalar) {
        // The parser has read one character past a number unless it hit the end. For "12,"
        // consumed is 3 and the end is 2; for "12" at_end is set and the end is 2.
        std::size_t end = progress_.at_end ? progress_.consumed : progress_.consumed - 1;
        return push(JsonEvent::Kind::value, std::move(scalar), end);
    }
    bool open(JsonEvent::Kind kind) {
        ++depth_;
        return push(kind, Json(), progress_.consumed);
    }
    bool close(JsonEvent::Kind kind) {
        --depth_;
        return push(kind, Json(), progress_.consumed);
    }
    bool push(JsonEvent::Kind kind, Json scalar, std::size_t end) {
        stream_.events.push_back({kind, std::string(), std::move(scalar), end});
        // Opening brackets raise the depth before this check, so depth zero here means a scalar
        // root or a closing bracket has completed the root value.
        if (depth_ == 0) root_done_ = true;
        return true;
    }

    JsonEventStream& stream_;
    const ReadProgress& progress_;
    std::size_t depth_ = 0;
    bool root_done_ = false;
};

}  // namespace

// Counts the line feeds before offset. The column counts UTF-8 characters from the line's start up
// to offset, so it names the character just before offset; offset 0 gives column 0. Callers cap
// offset at the text length.
std::string json_position_text(std::string_view text, std::size_t offset) {
    std::size_t line = 1;
    std::size_t line_start = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            line_start = i + 1;
        }
    }
    std::size_t column = utf8_char_count(text.substr(line_start, offset - line_start));
    return " at line " + std::to_string(line) + " column " + std::to_string(column);
}

JsonEventStream scan_json_events(std::string_view text) {
    JsonEventStream stream;
    stream.text = text;
    ReadProgress progress;
    progress.begin = text.data();
    EventCollector collector(stream, progress);
    CountingIterator first(text.data(), &progress);
    CountingIterator last(text.data() + text.size(), nullptr);
    // The stream's text is a view of the caller's text, so the stream must not outlive that text.
    Json::sax_parse(first, last, &collector);
    return stream;
}

JsonCursor::JsonCursor(const JsonEventStream& stream)
    : stream_(stream), next_(0), end_(stream.events.size()) {}

JsonCursor::JsonCursor(const JsonEventStream& stream, std::size_t first, std::size_t end,
                       std::size_t fixed_offset)
    : stream_(stream), next_(first), end_(end), fixed_offset_(fixed_offset) {}

// Past the last token, a cursor with a fixed offset reports end of input at that offset. Otherwise
// it reports the stored syntax fault, or end of input at the last token's end when the text simply
// ran out.
Result<const JsonEvent*> JsonCursor::take() {
    if (next_ < end_) return &stream_.events[next_++];
    if (fixed_offset_) return fail_here("EOF while parsing a value");
    return fail(stream_.syntax_fault.value_or("EOF while parsing a value" +
                                              json_position_text(stream_.text, stopped_at())));
}

const JsonEvent* JsonCursor::peek() const {
    return next_ < end_ ? &stream_.events[next_] : nullptr;
}

// Counts brackets until the depth returns to zero: a scalar takes one token, and "[1,[2]]" takes
// six.
Status JsonCursor::skip_value() {
    std::size_t depth = 0;
    do {
        auto event = take();
        if (!event) return std::move(event).failure();
        switch ((*event)->kind) {
            case JsonEvent::Kind::begin_object:
            case JsonEvent::Kind::begin_array:
                ++depth;
                break;
            case JsonEvent::Kind::end_object:
            case JsonEvent::Kind::end_array:
                --depth;
                break;
            default:
                break;
        }
    } while (depth > 0);
    return done();
}

Status JsonCursor::finish() {
    if (next_ < end_) return fail_at_next("trailing characters");
    // With a fixed offset only leftover tokens count; the stream's syntax fault is not reported
    // here.
    if (!fixed_offset_ && stream_.syntax_fault) return fail(*stream_.syntax_fault);
    return done();
}

std::size_t JsonCursor::stopped_at() const {
    if (fixed_offset_) return *fixed_offset_;
    return next_ == 0 ? 0 : stream_.events[next_ - 1].end;
}

Failure JsonCursor::fail_here(std::string message) const {
    return fail(std::move(message) + json_position_text(stream_.text, stopped_at()));
}

Failure JsonCursor::fail_at_next(std::string message) const {
    if (fixed_offset_) return fail_here(std::move(message));
    // The next token starts at the first character that is neither white space nor a separator.
    std::string_view text = stream_.text;
    std::size_t at = stopped_at();
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' ||
                                text[at] == '\r' || text[at] == ',' || text[at] == ':')) {
        ++at;
    }
    // Adding one makes the column name the next token's first character itself; at the end of the
    // text the offset is capped at its length.
    return fail(std::move(message) + json_position_text(text, std::min(at + 1, text.size())));
}

}  // namespace tavoline::wire
