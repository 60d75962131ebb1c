// The argument records of a payment and of a split payment.

#include <gtest/gtest.h>

#include "orders/payment_inputs.h"
#include "testing/json_helpers.h"

namespace tavoline::orders {
namespace {

using wire::testing::failure_of;
using wire::testing::parse;

TEST(RecordPaymentInput, FormsAndFailures) {
    // The object form ignores the unknown "amount" key, and leaving out the reference reads as no
    // reference.
    auto object = read_record_payment_input_argument(
        parse(R"({"amountMinor":0,"method":"cash","idempotencyKey":"k","amount":5})"));
    ASSERT_TRUE(object);
    EXPECT_FALSE(object->reference);
    // The array form needs exactly four elements. amountMinor must be an integer within i64, and
    // "amount" does not stand in for it.
    const std::pair<const char*, const char*> cases[] = {
        {R"([500,"cash",null])",
         "invalid length 3, expected struct RecordPaymentInput with 4 elements"},
        {R"([500,"cash",null,"k",1])", "invalid length 5, expected fewer elements in array"},
        {R"({"amountMinor":100.0})", "invalid type: floating point `100.0`, expected i64"},
        {R"({"amountMinor":9223372036854775808})",
         "invalid value: integer `9223372036854775808`, expected i64"},
        {R"({"amount":500,"method":"cash","idempotencyKey":"k"})", "missing field `amountMinor`"},
    };
    for (const auto& [json, message] : cases) {
        EXPECT_EQ(failure_of(read_record_payment_input_argument(parse(json))), message) << json;
    }
}

TEST(RecordSplitPaymentInput, WrongValueWinsOverMissingKey) {
    // A missing cashMinor is reported only when the fields present are valid. A wrongly typed
    // upiMinor is reported ahead of the missing key.
    EXPECT_EQ(failure_of(read_record_split_payment_input_argument(parse(R"({"upiMinor":1})"))),
              "missing field `cashMinor`");
    EXPECT_EQ(failure_of(read_record_split_payment_input_argument(parse(R"({"upiMinor":"1"})"))),
              "invalid type: string \"1\", expected i64");
    // The array form is ordered cash, UPI, reference, key.
    auto array = read_record_split_payment_input_argument(parse(R"([100,200,"UTR1","k"])"));
    ASSERT_TRUE(array);
    EXPECT_EQ(array->upi_minor, 200);
    EXPECT_EQ(*array->reference, "UTR1");
}

}  // namespace
}  // namespace tavoline::orders
