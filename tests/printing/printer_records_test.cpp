// The printer-profile argument record.

#include <gtest/gtest.h>

#include "printing/printer_records.h"
#include "testing/json_helpers.h"

namespace tavoline::records {
namespace {

using wire::testing::failure_of;
using wire::testing::parse;

// The array form needs exactly two elements and accepts empty strings. The object form fails on a
// missing billPrinterId even when tagPrinterId is given.
TEST(ProfilesInput, TwoTexts) {
    auto same = read_profiles_input_argument(parse(R"(["",""])"));
    ASSERT_TRUE(same);
    EXPECT_EQ(failure_of(read_profiles_input_argument(parse(R"(["Bill"])"))),
              "invalid length 1, expected struct ProfilesInput with 2 elements");
    EXPECT_EQ(failure_of(read_profiles_input_argument(parse(R"({"tagPrinterId":"T"})"))),
              "missing field `billPrinterId`");
}

}  // namespace
}  // namespace tavoline::records
