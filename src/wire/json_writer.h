#pragma once
// The one compact JSON writer of every reply, stored record, audit detail and fingerprint text.
// Strings are escaped exactly (quotation mark, reverse solidus, \b \t \n \f \r, other controls as
// \u00XX); bytes that are not valid UTF-8 become U+FFFD so that text read from a damaged database
// can still be answered. Non-finite floating point numbers are written as null.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wire/json_value.h"

namespace tavoline::wire {

class JsonWriter {
  public:
    JsonWriter& begin_object();
    JsonWriter& end_object();
    JsonWriter& begin_array();
    JsonWriter& end_array();
    JsonWriter& key(std::string_view name);

    JsonWriter& null();
    JsonWriter& value(bool flag);
    JsonWriter& value(std::int64_t number);
    JsonWriter& value(std::uint64_t number);
    JsonWriter& value(std::int32_t number) { return value(static_cast<std::int64_t>(number)); }
    JsonWriter& value(std::uint32_t number) { return value(static_cast<std::uint64_t>(number)); }
    JsonWriter& value(double number);
    JsonWriter& value(float number);
    JsonWriter& value(std::string_view text);
    JsonWriter& value(const char* text) { return value(std::string_view(text)); }
    JsonWriter& value(const std::string& text) { return value(std::string_view(text)); }
    // An absent optional value is written as null; its key stays.
    template <class T>
    JsonWriter& value(const std::optional<T>& maybe) {
        return maybe ? value(*maybe) : null();
    }
    // A parsed value, objects with their members in ascending byte order of their keys.
    JsonWriter& value(const Json& json);
    // Text that is already JSON.
    JsonWriter& raw(std::string_view json_text);

    const std::string& text() const& { return out_; }
    std::string text() && { return std::move(out_); }

  private:
    void separate();

    std::string out_;
    // One entry per open container: whether the next element needs a comma first.
    std::vector<bool> needs_comma_;
    bool after_key_ = false;
};

// The JSON string form of one text, quotes included.
std::string json_string(std::string_view text);

}  // namespace tavoline::wire
