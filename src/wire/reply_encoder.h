#pragma once
// Turns a command's result into its reply body. A record type takes part by providing
// `void write_json(JsonWriter&, const Record&)` in the record's own namespace, where the encoder
// finds it by argument-dependent lookup.

#include <optional>
#include <string>
#include <vector>

#include "support/result.h"
#include "wire/json_text.h"
#include "wire/json_writer.h"

namespace tavoline::wire {

inline void write_json(JsonWriter& out, const Done&) {
    out.null();
}
inline void write_json(JsonWriter& out, const std::string& text) {
    out.value(text);
}
inline void write_json(JsonWriter& out, const JsonText& json) {
    out.raw(json.text);
}
inline void write_json(JsonWriter& out, const Json& json) {
    out.value(json);
}

template <class T>
void write_json(JsonWriter& out, const std::optional<T>& value) {
    if (value) {
        write_json(out, *value);
    } else {
        out.null();
    }
}

template <class T>
void write_json(JsonWriter& out, const std::vector<T>& list) {
    out.begin_array();
    for (const auto& item : list) write_json(out, item);
    out.end_array();
}

template <class T>
JsonText encode_reply(const T& result) {
    JsonWriter out;
    write_json(out, result);
    return JsonText{std::move(out).text()};
}

}  // namespace tavoline::wire
