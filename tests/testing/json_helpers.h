#pragma once
// Small helpers shared by the record tests.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/result.h"
#include "wire/json_value.h"
#include "wire/reply_encoder.h"

namespace tavoline::wire::testing {

inline Json parse(std::string_view text) {
    auto value = parse_json(text);
    EXPECT_TRUE(value.has_value()) << "not JSON: " << text;
    return value.value_or(Json());
}

// The failure text of a read, or a marker when the read succeeded.
template <class T>
std::string failure_of(const Result<T>& result) {
    return result ? std::string("<read succeeded>") : result.message();
}

template <class T>
std::string compact(const T& record) {
    return encode_reply(record).text;
}

}  // namespace tavoline::wire::testing
