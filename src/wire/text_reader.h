#pragma once
// Records read straight from stored JSON text, as a stream: the first fault met in reading order
// ends the read, and its message tells where reading stopped, " at line L column C" (lines and
// columns counted from 1, the column in characters up to and including the last one read).
// Objects keep their keys in written order, so a key given twice is seen, unlike in the parsed
// value of `parse_json`. The value readers are the same as for command arguments.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wire/record_reader.h"
#include "wire/value_readers.h"

namespace tavoline::wire {

// One token of the text, in order. Separators are not tokens.
struct JsonEvent {
    enum class Kind { begin_object, end_object, begin_array, end_array, key, value };
    Kind kind;
    std::string key;  // for `key`
    Json value;       // for `value`: a scalar
    std::size_t end;  // byte offset just past the token
};

// The tokens of a text up to its first syntax fault, which waits behind the last token.
struct JsonEventStream {
    std::string_view text;
    std::vector<JsonEvent> events;
    std::optional<std::string> syntax_fault;  // message, position included
};

JsonEventStream scan_json_events(std::string_view text);

// Reads the tokens of one stream. A cursor over a value held back for later (a record whose
// type is known only after a later key) reports every fault at one fixed place.
class JsonCursor {
  public:
    explicit JsonCursor(const JsonEventStream& stream);
    JsonCursor(const JsonEventStream& stream, std::size_t first, std::size_t end,
               std::size_t fixed_offset);

    // The next token; at the end of the tokens, the syntax fault there.
    Result<const JsonEvent*> take();
    // The next token without taking it; null at the end.
    const JsonEvent* peek() const;
    // Takes one whole value (a scalar or a container with everything inside).
    Status skip_value();
    // After the last value: nothing but white space may follow.
    Status finish();

    std::size_t index() const { return next_; }
    // The byte offset where reading stopped: just past the last token taken.
    std::size_t stopped_at() const;

    // `message` with the place where reading stopped.
    Failure fail_here(std::string message) const;
    // `message` with the place of the next token's first character.
    Failure fail_at_next(std::string message) const;

    const JsonEventStream& stream() const { return stream_; }

  private:
    const JsonEventStream& stream_;
    std::size_t next_;
    std::size_t end_;
    std::optional<std::size_t> fixed_offset_;
};

// " at line L column C" for the character just before `offset`.
std::string json_position_text(std::string_view text, std::size_t offset);

// ---- records read from the stream ---------------------------------------------------------

template <class R>
struct TextField {
    std::string_view key;
    Presence presence;  // required or defaulted
    std::function<Status(JsonCursor&, R&)> read;
    std::function<void(R&)> apply_default;
    FieldWire<R> wire;
};

template <class R>
struct TextRecord {
    std::string_view name;
    std::vector<TextField<R>> fields;
};

// A scalar read by a value reader; a container where a scalar belongs is refused at its bracket.
template <class Reader>
auto scalar_from(JsonCursor& cursor, Reader reader)
    -> Result<typename std::decay_t<decltype(*reader(Json()))>> {
    auto event = cursor.take();
    if (!event) return std::move(event).failure();
    const JsonEvent& found = **event;
    Json value = found.kind == JsonEvent::Kind::value         ? found.value
                 : found.kind == JsonEvent::Kind::begin_array ? Json::array()
                                                              : Json::object();
    auto read = reader(value);
    if (!read) return cursor.fail_here(read.message());
    return read;
}

// An array of elements each read by `element`.
template <class Element>
auto list_from(JsonCursor& cursor, Element element)
    -> Result<std::vector<typename std::decay_t<decltype(*element(cursor))>>> {
    using Item = typename std::decay_t<decltype(*element(cursor))>;
    const JsonEvent* next = cursor.peek();
    if (!next || next->kind != JsonEvent::Kind::begin_array) {
        auto wrong = scalar_from(cursor, [](const Json& v) -> Result<std::vector<Item>> {
            return invalid_type(v, "a sequence");
        });
        return std::move(wrong).failure();
    }
    (void)cursor.take();
    std::vector<Item> items;
    while (true) {
        const JsonEvent* ahead = cursor.peek();
        if (ahead && ahead->kind == JsonEvent::Kind::end_array) {
            (void)cursor.take();
            return items;
        }
        auto item = element(cursor);
        if (!item) return std::move(item).failure();
        items.push_back(std::move(*item));
    }
}

template <class R>
Result<R> record_from(JsonCursor& cursor, const TextRecord<R>& description) {
    const JsonEvent* first = cursor.peek();
    const bool object = first && first->kind == JsonEvent::Kind::begin_object;
    const bool array = first && first->kind == JsonEvent::Kind::begin_array;
    if (!object && !array) {
        auto wrong = scalar_from(cursor, [&](const Json& v) -> Result<R> {
            return invalid_type(v, expected_struct(description.name));
        });
        return std::move(wrong).failure();
    }
    (void)cursor.take();
    R record{};
    const auto& fields = description.fields;
    if (object) {
        std::vector<bool> seen(fields.size(), false);
        while (true) {
            auto event = cursor.take();
            if (!event) return std::move(event).failure();
            if ((*event)->kind == JsonEvent::Kind::end_object) break;
            const std::string& key = (*event)->key;
            std::size_t i = 0;
            while (i < fields.size() && fields[i].key != key) ++i;
            if (i == fields.size()) {
                auto skipped = cursor.skip_value();
                if (!skipped) return std::move(skipped).failure();
                continue;
            }
            if (seen[i]) return cursor.fail_here(engine::duplicate_field(key).message);
            seen[i] = true;
            auto read = fields[i].read(cursor, record);
            if (!read) return std::move(read).failure();
        }
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (seen[i]) continue;
            if (fields[i].presence == Presence::defaulted) {
                fields[i].apply_default(record);
            } else {
                return cursor.fail_here(engine::missing_field(fields[i].key).message);
            }
        }
        return record;
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const JsonEvent* ahead = cursor.peek();
        if (ahead && ahead->kind == JsonEvent::Kind::end_array) {
            (void)cursor.take();
            for (std::size_t rest = i; rest < fields.size(); ++rest) {
                if (fields[rest].presence != Presence::defaulted) {
                    return cursor.fail_here(
                        engine::too_short(rest, description.name, fields.size()).message);
                }
                fields[rest].apply_default(record);
            }
            return record;
        }
        auto read = fields[i].read(cursor, record);
        if (!read) return std::move(read).failure();
    }
    const JsonEvent* after = cursor.peek();
    if (after && after->kind == JsonEvent::Kind::end_array) {
        (void)cursor.take();
        return record;
    }
    if (!after) {
        auto fault = cursor.take();
        return std::move(fault).failure();
    }
    return cursor.fail_at_next("trailing characters");
}

namespace text_engine {

template <class R, class M, class Read>
std::function<Status(JsonCursor&, R&)> store(M R::*member, Read read) {
    return [member, read](JsonCursor& cursor, R& record) -> Status {
        auto value = read(cursor);
        if (!value) return std::move(value).failure();
        record.*member = std::move(*value);
        return done();
    };
}

}  // namespace text_engine

// `read` takes the cursor: `scalar(read_text)`, a nested record, a list.
template <class R, class M, class Read>
TextField<R> required_field(std::string_view key, M R::*member, Read read) {
    return {key, Presence::required, text_engine::store(member, read), nullptr,
            engine::wire_of(member)};
}

template <class R, class M, class Read>
TextField<R> defaulted_field(std::string_view key, M R::*member, Read read, M fallback) {
    return {key, Presence::defaulted, text_engine::store(member, read),
            [member, fallback](R& record) { record.*member = fallback; }, engine::wire_of(member)};
}

// As above, for a member whose wire form `write(out, value)` gives.
template <class R, class M, class Read, class Write>
TextField<R> defaulted_field(std::string_view key, M R::*member, Read read, M fallback,
                             Write write) {
    auto field = defaulted_field(key, member, read, std::move(fallback));
    field.wire.write = engine::member_writer(member, write);
    return field;
}

// A value reader of the argument records, used on the stream.
template <class Reader>
auto scalar(Reader reader) {
    return [reader](JsonCursor& cursor) { return scalar_from(cursor, reader); };
}

}  // namespace tavoline::wire
