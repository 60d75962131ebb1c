#pragma once
// Writes a record from the same table of fields that reads it, so that a key, its place in the
// object and the member it comes from are stated once. The object's keys come out in declared
// order, each value as its member's type writes it, or by the field's own writer where the wire
// form is not the member's (a length kept in tenths, sent in millimetres).

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "wire/json_writer.h"
#include "wire/reply_encoder.h"
#include "wire/wire_types.h"

namespace tavoline::wire {

template <class R>
using FieldWriter = std::function<void(JsonWriter&, const R&)>;

// What a field's member gives the wire beside its reader: how it is written (none for a member
// that nothing writes) and its type in the interface's declarations.
template <class R>
struct FieldWire {
    FieldWriter<R> write;
    WireTypeOf type = nullptr;
};

namespace engine {

// A member type has a writer when the writer takes it as a value or a record of ours writes it,
// and a list or an optional value when its elements have one; a member that has none (a record
// that is only ever read) gives its field no writer.
template <class M>
constexpr bool kWritable = requires(JsonWriter& out, const M& value) {
    out.value(value);
}
|| requires(JsonWriter& out, const M& value) {
    write_json(out, value);
};
template <class T>
constexpr bool kWritable<std::optional<T>> = kWritable<T>;
template <class T>
constexpr bool kWritable<std::vector<T>> = kWritable<T>;

template <class M>
constexpr bool kListOrOptional = false;
template <class T>
constexpr bool kListOrOptional<std::optional<T>> = true;
template <class T>
constexpr bool kListOrOptional<std::vector<T>> = true;

// A scalar as the writer writes it; a record, a list or an optional value as the reply writers
// write it, element by element.
template <class M>
void write_value(JsonWriter& out, const M& value) {
    if constexpr (!kListOrOptional<M> && requires { out.value(value); }) {
        out.value(value);
    } else {
        write_json(out, value);
    }
}

template <class R, class M>
FieldWriter<R> member_writer(M R::*member) {
    if constexpr (kWritable<M>) {
        return [member](JsonWriter& out, const R& record) { write_value(out, record.*member); };
    } else {
        return nullptr;
    }
}

template <class R, class M, class Write>
FieldWriter<R> member_writer(M R::*member, Write write) {
    return [member, write](JsonWriter& out, const R& record) { write(out, record.*member); };
}

template <class R, class M>
FieldWire<R> wire_of(M R::*member) {
    return {member_writer(member), wire_type_of(member)};
}

}  // namespace engine

// The table of a record that the core writes and never reads: its fields in wire order.
template <class R>
struct WrittenField {
    std::string_view key;
    FieldWire<R> wire;
};

template <class R>
struct WrittenRecord {
    std::string_view name;
    std::vector<WrittenField<R>> fields;
};

template <class R, class M>
WrittenField<R> written(std::string_view key, M R::*member) {
    static_assert(engine::kWritable<M>, "a written field needs a member that has a writer");
    return {key, engine::wire_of(member)};
}

// The object form of `record` by the fields of `description` (a written table or a reader table
// of either engine).
template <class Description, class R>
void write_record(JsonWriter& out, const Description& description, const R& record) {
    out.begin_object();
    for (const auto& field : description.fields) {
        out.key(field.key);
        field.wire.write(out, record);
    }
    out.end_object();
}

}  // namespace tavoline::wire
