// The tag length as the settings and the tag documents read it.

#include <gtest/gtest.h>

#include "documents/tag_length.h"
#include "testing/json_helpers.h"

namespace tavoline::documents {
namespace {

using wire::testing::failure_of;
using wire::testing::parse;

// Millimetres are read as a double and turned into whole tenths. A value within a tiny tolerance
// of a tenth rounds to it, so 30.00001 gives 300 and 52.50000001 gives 525. Being further off, as
// in 30.04, is refused for its decimals. Anything below zero or above 6553.5, the top of 65535
// tenths, is refused as out of range. Strings and null are refused by type before any of this.
TEST(TagLength, MillimetresToTenths) {
    struct Case {
        const char* json;
        int tenths;  // -1 when refused
        const char* message;
    };
    const Case cases[] = {
        {"30", 300, ""},
        {"32.5", 325, ""},
        {"30.00001", 300, ""},
        {"6553.5", 65535, ""},
        {"0", 0, ""},
        {"-0.0", 0, ""},
        {"52.50000001", 525, ""},
        {"30.04", -1, "tag length must use at most one decimal place"},
        {"52.55", -1, "tag length must use at most one decimal place"},
        {"6553.55", -1, "tag length must be a finite millimetre value"},
        {"-1", -1, "tag length must be a finite millimetre value"},
        {"7000", -1, "tag length must be a finite millimetre value"},
        {"\"30\"", -1, "invalid type: string \"30\", expected f64"},
        {"null", -1, "invalid type: null, expected f64"},
    };
    for (const auto& c : cases) {
        // The JSON text is parsed first, so each case tests only the reader and not text scanning.
        auto read = read_tag_length_mm(parse(c.json));
        if (c.tenths < 0) {
            EXPECT_EQ(failure_of(read), c.message) << c.json;
        } else {
            ASSERT_TRUE(read) << c.json << ": " << read.message();
            EXPECT_EQ(*read, c.tenths) << c.json;
        }
    }
}

}  // namespace
}  // namespace tavoline::documents
