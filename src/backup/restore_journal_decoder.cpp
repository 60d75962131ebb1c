// Reading the restore journal's text. The journal is read as a stream of parse events, so that
// every refusal names the place in the file where the reader stood when it found the fault: after
// the value or key at fault, after the end of an object that lacks a field, at the first character
// that should not be there, or at the end of a text that stops early.

#include <array>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "backup/restore_journal.h"
#include "wire/record_reader.h"
#include "wire/value_readers.h"

namespace tavoline {
namespace {

using wire::Json;

constexpr std::array<std::string_view, 3> kPhaseNames = {"prepared", "original_moved",
                                                         "replacement_installed"};
constexpr std::array<std::string_view, 3> kFieldNames = {"phase", "old_database",
                                                         "recovery_snapshot"};
constexpr std::string_view kWhiteSpace = " \t\r\n";

// Hands the parser one byte at a time and counts the bytes it has taken, which is the position
// every event is reported at.
struct CountingIterator {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* at = nullptr;
    std::size_t* taken = nullptr;

    reference operator*() const { return *at; }
    CountingIterator& operator++() {
        ++at;
        ++*taken;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const CountingIterator& other) const { return at == other.at; }
    bool operator!=(const CountingIterator& other) const { return at != other.at; }
};

// " at line L column C" for the bytes before `offset`: C counts the bytes of the last line.
std::string position_text(std::string_view text, std::size_t offset) {
    std::size_t line = 1;
    std::size_t column = 0;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 0;
        } else {
            ++column;
        }
    }
    return " at line " + std::to_string(line) + " column " + std::to_string(column);
}

bool is_number_byte(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The journal built from parse events. An event handler that returns false stops the parse; the
// first fault found is the one reported.
class JournalEvents {
  public:
    explicit JournalEvents(std::string_view text, const std::size_t& taken)
        : text_(text), taken_(taken) {}

    bool null() { return scalar(Json(nullptr), taken_); }
    bool boolean(bool value) { return scalar(Json(value), taken_); }
    bool number_integer(Json::number_integer_t value) { return scalar(Json(value), number_end()); }
    bool number_unsigned(Json::number_unsigned_t value) {
        return scalar(Json(value), number_end());
    }
    bool number_float(Json::number_float_t value, const Json::string_t&) {
        return scalar(Json(value), number_end());
    }
    bool string(Json::string_t& value) { return scalar(Json(std::move(value)), taken_); }
    bool binary(Json::binary_t&) { return true; }

    bool start_object(std::size_t) { return open('{'); }
    bool start_array(std::size_t) { return open('['); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(Json::string_t& name) {
        if (open_.size() != 1) return true;
        field_ = field_index(name);
        if (field_ && seen_[*field_]) {
            return fault("duplicate field `" + name + "`", taken_);
        }
        if (field_) seen_[*field_] = true;
        return true;
    }

    bool parse_error(std::size_t byte, const std::string& token,
                     const nlohmann::detail::exception& error) {
        if (!fault_) fault_ = syntax_fault(byte, token, error.what());
        return false;
    }

    Result<ApplyJournal> result() const {
        if (fault_) return fail(*fault_);
        return journal_;
    }

  private:
    // Where a number ended: the parser reads one byte past it unless the text ends there.
    std::size_t number_end() const {
        bool ran_to_end = taken_ == text_.size() && taken_ > 0 && is_number_byte(text_.back());
        return ran_to_end ? taken_ : taken_ - 1;
    }

    static std::optional<std::size_t> field_index(std::string_view name) {
        for (std::size_t i = 0; i < kFieldNames.size(); ++i) {
            if (kFieldNames[i] == name) return i;
        }
        return std::nullopt;
    }

    bool fault(std::string message, std::size_t offset) {
        fault_ = std::move(message) + position_text(text_, offset);
        return false;
    }

    // The field a value at the journal's own level belongs to, if any.
    std::optional<std::size_t> target_field() {
        if (open_.size() != 1) return std::nullopt;
        if (open_.front() == '{') return field_;
        if (elements_ < kFieldNames.size()) return elements_;
        return std::nullopt;
    }

    // A fourth element of the array form: the array should have ended before it.
    bool element_after_the_last(std::size_t first_byte) {
        return fault("trailing characters", first_byte + 1);
    }

    std::size_t next_significant(std::size_t from) const {
        auto at = text_.find_first_not_of(kWhiteSpace, from);
        return at == std::string_view::npos ? text_.size() : at;
    }

    // Where the element that follows the last one begins: past the white space and the comma.
    std::size_t following_element_start() const {
        std::size_t at = next_significant(last_end_);
        if (at < text_.size() && text_[at] == ',') at = next_significant(at + 1);
        return at;
    }

    bool scalar(Json value, std::size_t end) {
        if (open_.empty()) {
            // The whole document is one plain value.
            return fault(wire::invalid_type(value, wire::expected_struct("ApplyJournal")).message,
                         end);
        }
        if (open_.size() == 1 && open_.front() == '[' && elements_ >= kFieldNames.size()) {
            return element_after_the_last(following_element_start());
        }
        auto field = target_field();
        if (open_.size() == 1) {
            if (open_.front() == '[') ++elements_;
            last_end_ = end;
        }
        if (!field) return true;
        if (auto read = read_field(*field, value); !read) return fault(read.message(), end);
        return true;
    }

    Status read_field(std::size_t field, const Json& value) {
        if (field == 0) {
            if (!value.is_string()) return wire::invalid_type(value, "variant identifier");
            const auto& text = value.get_ref<const Json::string_t&>();
            for (std::size_t i = 0; i < kPhaseNames.size(); ++i) {
                if (text == kPhaseNames[i]) {
                    journal_.phase = static_cast<RestorePhase>(i);
                    return done();
                }
            }
            return fail("unknown variant `" + text +
                        "`, expected one of `prepared`, `original_moved`, "
                        "`replacement_installed`");
        }
        auto& name = field == 1 ? journal_.old_database : journal_.recovery_snapshot;
        if (value.is_null()) {
            name.reset();
            return done();
        }
        if (!value.is_string()) return wire::invalid_type(value, "a string");
        name = value.get<std::string>();
        return done();
    }

    bool open(char bracket) {
        // `taken_` stands just past the bracket; a fault of the value itself is reported before it.
        std::size_t before = taken_ - 1;
        if (open_.empty()) {
            open_.push_back(bracket);
            return true;
        }
        if (open_.size() == 1 && open_.front() == '[' && elements_ >= kFieldNames.size()) {
            return element_after_the_last(before);
        }
        auto field = target_field();
        if (open_.size() == 1 && open_.front() == '[') ++elements_;
        open_.push_back(bracket);
        if (field) {
            Json found = bracket == '{' ? Json::object() : Json::array();
            Status read = field == 0 ? wire::invalid_type(found, "variant identifier")
                                     : wire::invalid_type(found, "a string");
            return fault(read.message(), before);
        }
        return true;
    }

    bool close() {
        char bracket = open_.back();
        open_.pop_back();
        if (open_.size() == 1) last_end_ = taken_;
        if (!open_.empty()) return true;
        if (bracket == '{') {
            if (!seen_[0]) return fault("missing field `phase`", taken_);
        } else if (elements_ < kFieldNames.size()) {
            return fault("invalid length " + std::to_string(elements_) +
                             ", expected struct ApplyJournal with 3 elements",
                         taken_);
        }
        root_end_ = taken_;
        return true;
    }

    std::string syntax_fault(std::size_t byte, const std::string& token, std::string_view what) {
        auto has = [&](std::string_view part) { return what.find(part) != std::string_view::npos; };
        // Whatever follows the journal's own value is one fault, however it reads.
        if (root_end_) {
            return "trailing characters" + position_text(text_, next_significant(*root_end_) + 1);
        }
        if (byte > text_.size()) return early_end(has) + position_text(text_, text_.size());
        // A fault the scanner found inside one token is reported where it stopped reading; an
        // unexpected whole token, where it begins.
        std::string reason;
        if (has("invalid literal")) {
            reason = "expected ident";
        } else if (has("invalid number")) {
            reason = "invalid number";
        } else if (has("control character")) {
            reason = "control character (\\u0000-\\u001F) found while parsing a string";
        } else if (has("invalid string") && (has("backslash") || has("hex digits"))) {
            reason = "invalid escape";
        } else if (has("invalid string")) {
            reason = "invalid unicode code point";
        }
        if (!reason.empty()) return reason + position_text(text_, byte);
        std::size_t start = byte >= token.size() ? byte - token.size() : 0;
        char before = previous_significant(start);
        if (has("parsing object key")) {
            reason = token == "}" ? "trailing comma" : "key must be a string";
        } else if (has("parsing object separator")) {
            reason = "expected `:`";
        } else if (has("parsing object -")) {
            reason = "expected `,` or `}`";
        } else if (has("parsing array")) {
            reason = "expected `,` or `]`";
        } else {
            reason = token == "]" && before == ',' ? "trailing comma" : "expected value";
        }
        return reason + position_text(text_, start + 1);
    }

    char previous_significant(std::size_t before) const {
        auto at = text_.substr(0, before).find_last_not_of(kWhiteSpace);
        return at == std::string_view::npos ? '\0' : text_[at];
    }

    // What the reader was in the middle of when the text stopped.
    template <class Has>
    std::string early_end(const Has& has) const {
        if (has("missing closing quote")) return "EOF while parsing a string";
        char last = previous_significant(text_.size());
        if (has("unexpected end of input") && !open_.empty() && last != ',' && last != ':') {
            return open_.back() == '{' ? "EOF while parsing an object" : "EOF while parsing a list";
        }
        return "EOF while parsing a value";
    }

    std::string_view text_;
    const std::size_t& taken_;
    ApplyJournal journal_;
    std::vector<char> open_;            // the brackets of the containers the reader stands in
    std::optional<std::size_t> field_;  // the declared field of the last key at the top level
    std::array<bool, 3> seen_{};
    std::size_t elements_ = 0;             // elements of the array form read so far
    std::size_t last_end_ = 0;             // where the last value at the top level ended
    std::optional<std::size_t> root_end_;  // where the journal's own value ended
    std::optional<std::string> fault_;
};

}  // namespace

Result<ApplyJournal> decode_restore_journal(std::string_view text) {
    std::size_t taken = 0;
    CountingIterator first{text.data(), &taken};
    CountingIterator last{text.data() + text.size(), &taken};
    JournalEvents events(text, taken);
    Json::sax_parse(first, last, &events);
    return events.result();
}

}  // namespace tavoline
