#pragma once
// The one reader engine of argument records. Each record is described once by a table: its
// name, its fields in declared order (key, how the value is read, presence) and what happens to
// keys it does not declare. The engine gives the object form and the array form from that table,
// with the failure texts and their order that the command interface promises.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "wire/record_writer.h"
#include "wire/value_readers.h"

namespace tavoline::wire {

enum class Presence {
    required,   // absent key: "missing field"; short array: "invalid length"
    optional,   // absent key: none; short array: "invalid length"
    defaulted,  // absent key or short array: the field's default
};

enum class UndeclaredKeys {
    skip,       // passed over, value unexamined
    refuse,     // "unknown field `{}`, expected {}"
    set_aside,  // handed back to the caller in visiting order (records that carry a flattened one)
};

// How an over-long array form is reported. Records read out of members that an enclosing
// record set aside report the count of elements they took instead of "fewer elements in array".
enum class OverLongArray { fewer_elements, elements_in_sequence };

template <class R>
struct Field {
    std::string_view key;
    Presence presence;
    std::function<Status(const Json&, R&)> read;
    std::function<void(R&)> apply_default;  // only for defaulted fields
    FieldWire<R> wire;
};

template <class R>
struct RecordDescription {
    std::string_view name;
    std::vector<Field<R>> fields;
    UndeclaredKeys undeclared = UndeclaredKeys::skip;
};

// One member of an object: its key and its value, in the object's visiting order.
using Member = std::pair<std::string_view, const Json*>;

// "struct {}" with the record's name.
std::string expected_struct(std::string_view name);

namespace engine {

Failure missing_field(std::string_view key);
Failure duplicate_field(std::string_view key);
Failure unknown_field(std::string_view key, std::span<const std::string_view> declared);
Failure too_short(std::size_t position, std::string_view name, std::size_t field_count);
Failure too_long(std::size_t length, std::size_t field_count, OverLongArray style);
// The members of a JSON object in ascending byte order of their keys, the parsed value's order.
std::vector<Member> members_of(const Json& object);

}  // namespace engine

// Reads the record from members visited in order. Undeclared keys of a set_aside record are
// appended to `set_aside`.
template <class R>
Result<R> record_from_members(const RecordDescription<R>& description,
                              std::span<const Member> members,
                              std::vector<Member>* set_aside = nullptr) {
    R record{};
    std::vector<bool> seen(description.fields.size(), false);
    for (const auto& [key, value] : members) {
        std::size_t index = 0;
        while (index < description.fields.size() && description.fields[index].key != key) ++index;
        if (index == description.fields.size()) {
            if (description.undeclared == UndeclaredKeys::refuse) {
                std::vector<std::string_view> declared;
                for (const auto& field : description.fields) declared.push_back(field.key);
                return engine::unknown_field(key, declared);
            }
            if (description.undeclared == UndeclaredKeys::set_aside && set_aside) {
                set_aside->emplace_back(key, value);
            }
            continue;
        }
        if (seen[index]) return engine::duplicate_field(key);
        seen[index] = true;
        auto status = description.fields[index].read(*value, record);
        if (!status) return std::move(status).failure();
    }
    for (std::size_t i = 0; i < description.fields.size(); ++i) {
        if (seen[i]) continue;
        const auto& field = description.fields[i];
        if (field.presence == Presence::required) return engine::missing_field(field.key);
        if (field.presence == Presence::defaulted) field.apply_default(record);
    }
    return record;
}

template <class R>
Result<R> record_from_json_object(const RecordDescription<R>& description, const Json& object,
                                  std::vector<Member>* set_aside = nullptr) {
    auto members = engine::members_of(object);
    return record_from_members(description, members, set_aside);
}

template <class R>
Result<R> record_from_json_array(const RecordDescription<R>& description, const Json& array,
                                 OverLongArray style = OverLongArray::fewer_elements) {
    R record{};
    const std::size_t length = array.size();
    for (std::size_t i = 0; i < description.fields.size(); ++i) {
        const auto& field = description.fields[i];
        if (i < length) {
            auto status = field.read(array[i], record);
            if (!status) return std::move(status).failure();
        } else if (field.presence == Presence::defaulted) {
            field.apply_default(record);
        } else {
            return engine::too_short(i, description.name, description.fields.size());
        }
    }
    if (length > description.fields.size())
        return engine::too_long(length, description.fields.size(), style);
    return record;
}

// The reader of a record wherever it stands: an object by the object form, an array by the
// array form, anything else refused as "struct {}".
template <class R>
Result<R> read_record(const RecordDescription<R>& description, const Json& value,
                      OverLongArray style = OverLongArray::fewer_elements) {
    if (value.is_object()) return record_from_json_object(description, value);
    if (value.is_array()) return record_from_json_array(description, value, style);
    return invalid_type(value, expected_struct(description.name));
}

// Records that have no array form.
template <class R>
Result<R> read_record_object_only(const RecordDescription<R>& description, const Json& value,
                                  std::vector<Member>* set_aside = nullptr) {
    if (!value.is_object()) return invalid_type(value, expected_struct(description.name));
    return record_from_json_object(description, value, set_aside);
}

// ---- building the tables -------------------------------------------------------------------

// Null reads as none, anything else by `inner`.
template <class Reader>
auto nullable(Reader inner) {
    return [inner](const Json& value) { return read_nullable(value, inner); };
}

// An array read element by element.
template <class Reader>
auto list_of(Reader element) {
    return [element](const Json& value) { return read_list(value, element); };
}

namespace engine {

template <class R, class M, class Reader>
std::function<Status(const Json&, R&)> store(M R::*member, Reader reader) {
    return [member, reader](const Json& value, R& record) -> Status {
        auto read = reader(value);
        if (!read) return std::move(read).failure();
        record.*member = std::move(*read);
        return done();
    };
}

}  // namespace engine

template <class R, class M, class Reader>
Field<R> required(std::string_view key, M R::*member, Reader reader) {
    return {key, Presence::required, engine::store(member, reader), nullptr,
            engine::wire_of(member)};
}

// Null or an absent key give none; the array form still needs the element.
template <class R, class M, class Reader>
Field<R> optional(std::string_view key, std::optional<M> R::*member, Reader inner) {
    return {key, Presence::optional, engine::store(member, nullable(inner)), nullptr,
            engine::wire_of(member)};
}

// An absent key, or an array that ends before the field, give `fallback`. Whether null is
// accepted is the reader's affair (wrap it in `nullable` for that).
template <class R, class M, class Reader>
Field<R> defaulted(std::string_view key, M R::*member, Reader reader, M fallback) {
    return {key, Presence::defaulted, engine::store(member, reader),
            [member, fallback](R& record) { record.*member = fallback; }, engine::wire_of(member)};
}

// As above, for a member whose wire form `write(out, value)` gives.
template <class R, class M, class Reader, class Write>
Field<R> defaulted(std::string_view key, M R::*member, Reader reader, M fallback, Write write) {
    auto field = defaulted(key, member, reader, std::move(fallback));
    field.wire.write = engine::member_writer(member, write);
    return field;
}

}  // namespace tavoline::wire
