/*
 * Parses RFC 3339 timestamps into nanosecond instants with a small forward-only Cursor. The Cursor
 * reads fixed-width digit runs and single separators and reports the first problem as a short
 * message. parse_stored_timestamp adds a fallback for zoneless text and reduces the instant to
 * whole Unix seconds.
 */
#include "support/rfc3339_time.h"

#include <chrono>
#include <string>

namespace tavoline {
namespace {

constexpr const char* kShort = "premature end of input";
constexpr const char* kInvalid = "input contains invalid characters";
constexpr const char* kRange = "input is out of range";

class Cursor {
  public:
    explicit Cursor(std::string_view text) : text_(text) {}

    // Exactly `count` ASCII digits.
    Result<int> digits(std::size_t count) {
        int value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (at_ >= text_.size()) return fail(kShort);
            char c = text_[at_];
            if (c < '0' || c > '9') return fail(kInvalid);
            value = value * 10 + (c - '0');
            ++at_;
        }
        return value;
    }
    Status expect(std::string_view choices) {
        if (at_ >= text_.size()) return fail(kShort);
        if (choices.find(text_[at_]) == std::string_view::npos) return fail(kInvalid);
        ++at_;
        return done();
    }
    bool peek(char c) const { return at_ < text_.size() && text_[at_] == c; }
    bool ended() const { return at_ >= text_.size(); }
    // next reads without a bounds test; each caller checks peek, next_is_digit or ended first.
    char next() { return text_[at_++]; }
    bool next_is_digit() const {
        return at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9';
    }

  private:
    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

Result<SystemTime> parse_rfc3339(std::string_view text) {
    using namespace std::chrono;
    Cursor in(text);
    int parts[6] = {};
    const std::size_t widths[6] = {4, 2, 2, 2, 2, 2};
    // The date-time separator accepts T, t or a space; the seconds field takes none because a
    // fraction or a zone follows it.
    const char* separators[6] = {"-", "-", "Tt ", ":", ":", nullptr};
    for (int i = 0; i < 6; ++i) {
        auto value = in.digits(widths[i]);
        if (!value) return std::move(value).failure();
        parts[i] = *value;
        if (separators[i]) {
            if (auto sep = in.expect(separators[i]); !sep) return std::move(sep).failure();
        }
    }
    std::int64_t nanos = 0;
    if (in.peek('.')) {
        in.next();
        if (!in.next_is_digit()) return fail(in.ended() ? kShort : kInvalid);
        // The first fraction digit counts tenths, so .5 gives 500000000. Past nine digits the
        // scale reaches zero, and further digits are read but add nothing.
        std::int64_t scale = 100'000'000;
        while (in.next_is_digit()) {
            nanos += (in.next() - '0') * scale;
            scale /= 10;
        }
    }
    if (in.ended()) return fail(kShort);
    int offset_minutes = 0;
    char zone = in.next();
    // Z or z leaves the offset at zero.
    if (zone == 'Z' || zone == 'z') {
    } else if (zone == '+' || zone == '-') {
        auto hours = in.digits(2);
        if (!hours) return std::move(hours).failure();
        if (auto sep = in.expect(":"); !sep) return std::move(sep).failure();
        auto minutes = in.digits(2);
        if (!minutes) return std::move(minutes).failure();
        if (*hours > 23 || *minutes > 59) return fail(kRange);
        offset_minutes = (*hours * 60 + *minutes) * (zone == '-' ? -1 : 1);
    } else {
        return fail(kInvalid);
    }
    // Range checks come only after the whole text is read, so a malformed tail is reported before
    // an impossible date.
    if (!in.ended()) return fail("trailing input");
    year_month_day date{year{parts[0]}, month{static_cast<unsigned>(parts[1])},
                        day{static_cast<unsigned>(parts[2])}};
    // date.ok rejects impossible days such as February 30; a second of 60 is accepted and carries
    // into the next minute.
    if (!date.ok() || parts[3] > 23 || parts[4] > 59 || parts[5] > 60) return fail(kRange);
    SystemTime at = sys_days(date) + hours(parts[3]) + minutes(parts[4]) + seconds(parts[5]) +
                    nanoseconds(nanos) - minutes(offset_minutes);
    return at;
}

std::optional<std::int64_t> parse_stored_timestamp(std::string_view text) {
    auto at = parse_rfc3339(text);
    // parse_rfc3339 already accepts the space separator, so such a text fails only for want of a
    // zone, which the appended Z supplies.
    if (!at && text.size() == 19 && text[10] == ' ') {
        // "%Y-%m-%d %H:%M:%S" without a zone is UTC.
        at = parse_rfc3339(std::string(text) + "Z");
    }
    if (!at) return std::nullopt;
    // Flooring moves toward earlier instants, so a time before the epoch with a fraction drops to
    // the lower second.
    return std::chrono::floor<std::chrono::seconds>(*at).time_since_epoch().count();
}

}  // namespace tavoline
