// The new account as the interface sends it.

#include "accounts/account_input.h"

#include <gtest/gtest.h>

#include "testing/json_helpers.h"

namespace tavoline {
namespace {

using wire::testing::failure_of;
using wire::testing::parse;

// The reader takes an object with keys in any order, or a two-element array of name then PIN.
TEST(AccountInput, ObjectArrayAndWrongKinds) {
    auto object = read_account_input_argument(parse(R"({"pin":"1234","fullName":"Asha"})"));
    ASSERT_TRUE(object);
    EXPECT_EQ(object->full_name, "Asha");
    EXPECT_EQ(object->pin, "1234");
    auto array = read_account_input_argument(parse(R"(["Ravi","5678"])"));
    ASSERT_TRUE(array);
    EXPECT_EQ(array->full_name, "Ravi");
    // A numeric PIN is a type failure; it is never turned into text.
    EXPECT_EQ(failure_of(read_account_input_argument(parse(R"({"fullName":"Asha","pin":1234})"))),
              "invalid type: integer `1234`, expected a string");
    // A short array fails on its length, naming the record and the element count it needs.
    EXPECT_EQ(failure_of(read_account_input_argument(parse(R"(["Ravi"])"))),
              "invalid length 1, expected struct AccountInput with 2 elements");
}

}  // namespace
}  // namespace tavoline
