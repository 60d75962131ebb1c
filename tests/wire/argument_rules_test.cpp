// The decoding rules every argument record shares, shown on the records that carry them.

#include <gtest/gtest.h>

#include <cmath>

#include "dispatch/command_arguments.h"
#include "office/office_inputs.h"
#include "testing/json_helpers.h"
#include "wire/record_reader.h"
#include "wire/value_readers.h"

namespace tavoline::wire {
namespace {

using testing::failure_of;
using testing::parse;

// One case for the table-driven tests below. An empty `expected` means the read must succeed,
// because each loop compares `read ? "" : read.message()` against it.
struct KindCase {
    const char* json;
    const char* expected;  // the failure text, or "" when the value reads
};

// The exact i64 bounds are accepted. One past the maximum, 9223372036854775808, is reported as an
// invalid value rather than an invalid type. Any floating form is refused by type even when it is
// whole: `150.0`, and `1e2`, which the message prints as `100.0`.
TEST(ValueKinds, SignedIntegers) {
    const KindCase cases[] = {
        {"150", ""},
        {"-9223372036854775808", ""},
        {"9223372036854775807", ""},
        {"150.0", "invalid type: floating point `150.0`, expected i64"},
        {"1e2", "invalid type: floating point `100.0`, expected i64"},
        {"150.5", "invalid type: floating point `150.5`, expected i64"},
        {"9223372036854775808", "invalid value: integer `9223372036854775808`, expected i64"},
        {"\"150\"", "invalid type: string \"150\", expected i64"},
        {"true", "invalid type: boolean `true`, expected i64"},
        {"null", "invalid type: null, expected i64"},
    };
    for (const auto& c : cases) {
        auto read = read_i64(parse(c.json));
        // Streaming the JSON text into the assertion names the failing case in gtest's output.
        EXPECT_EQ(read ? "" : read.message(), c.expected) << c.json;
    }
}

// For u32, -1 and 4294967296 (2^32) are integers out of range, so they fail as values. A whole
// float such as 20.0 still fails as the wrong kind.
TEST(ValueKinds, UnsignedIntegers) {
    const KindCase cases[] = {
        {"0", ""},
        {"4294967295", ""},
        {"-1", "invalid value: integer `-1`, expected u32"},
        {"4294967296", "invalid value: integer `4294967296`, expected u32"},
        {"20.5", "invalid type: floating point `20.5`, expected u32"},
        {"20.0", "invalid type: floating point `20.0`, expected u32"},
        {"[]", "invalid type: sequence, expected u32"},
    };
    for (const auto& c : cases) {
        auto read = read_u32(parse(c.json));
        EXPECT_EQ(read ? "" : read.message(), c.expected) << c.json;
    }
}

TEST(ValueKinds, NegativeZeroIsTheIntegerZero) {
    // The parser keeps "-0" as an integer, so integer fields take it as 0 and it never shows
    // as a floating point number; "-0.0" is a float and is refused by integer fields.
    auto zero = parse("-0");
    EXPECT_TRUE(zero.is_number_integer());
    EXPECT_EQ(*read_u32(zero), 0u);
    EXPECT_EQ(*read_i64(zero), 0);
    // The integer zero converts to a positive 0.0 through read_f64, so the sign of the text's "-0"
    // is not kept.
    EXPECT_FALSE(std::signbit(*read_f64(zero)));
    EXPECT_EQ(failure_of(read_i64(parse("-0.0"))),
              "invalid type: floating point `-0.0`, expected i64");
}

// read_f64 widens integers, while read_bool refuses the integer 1. Text is returned exactly as
// sent, with no trimming, and the empty string reads as an empty text. A list of texts fails on
// its first element of the wrong kind.
TEST(ValueKinds, FloatsTextsFlagsAndLists) {
    EXPECT_EQ(*read_f64(parse("2")), 2.0);
    EXPECT_EQ(*read_f64(parse("-3")), -3.0);
    EXPECT_EQ(failure_of(read_f64(parse("true"))), "invalid type: boolean `true`, expected f64");
    EXPECT_EQ(failure_of(read_bool(parse("1"))), "invalid type: integer `1`, expected a boolean");
    EXPECT_EQ(failure_of(read_text(parse("[1]"))), "invalid type: sequence, expected a string");
    EXPECT_EQ(failure_of(read_text(parse("{}"))), "invalid type: map, expected a string");
    EXPECT_EQ(*read_text(parse("\"\"")), "");
    EXPECT_EQ(*read_text(parse("\"  As Sent \"")), "  As Sent ");
    EXPECT_EQ(failure_of(read_text_list(parse("null"))), "invalid type: null, expected a sequence");
    EXPECT_EQ(failure_of(read_text_list(parse("[\"a\",2]"))),
              "invalid type: integer `2`, expected a string");
    // The refused string is quoted in the message with its quote, backslash and tab escaped again,
    // so the message shows the same escapes as the JSON text.
    EXPECT_EQ(failure_of(read_bool(parse("\"a\\\"b\\\\c\\td\""))),
              "invalid type: string \"a\\\"b\\\\c\\td\", expected a boolean");
}

// In the object form, an absent optional key and a key set to null both leave the field empty. The
// array form gives no such leniency for a short array.
TEST(RecordForms, MissingAndNullOptionalReadAlike) {
    auto absent = read_customer_fields_argument(parse(R"({"name":"Asha","phone":"9800000000"})"));
    auto null = read_customer_fields_argument(
        parse(R"({"name":"Asha","phone":"9800000000","address":null,"notes":null})"));
    ASSERT_TRUE(absent && null);
    EXPECT_FALSE(absent->address || absent->notes || null->address || null->notes);
    // The array form still needs the element.
    EXPECT_EQ(failure_of(read_customer_fields_argument(parse(R"(["Asha","9800000000"])"))),
              "invalid length 2, expected struct CustomerFields with 6 elements");
    // All six positions are present here, and the four optional ones are null, so every optional
    // field comes back empty.
    auto nulls =
        read_customer_fields_argument(parse(R"(["Asha","9800000000",null,null,null,null])"));
    ASSERT_TRUE(nulls);
    EXPECT_FALSE(nulls->alternate_phone || nulls->address || nulls->customer_type || nulls->notes);
}

// Array-form CustomerFields reads its elements one by one before it compares the length with 6. So
// a null in the first place fails by kind before the short length is noticed. A seventh element
// fails with a separate "fewer elements" text, even when it is null.
TEST(RecordForms, ArrayLengths) {
    const KindCase cases[] = {
        // Null for a required field is a value of the wrong kind.
        {"[null,null,null]", "invalid type: null, expected a string"},
        {R"(["a","b","c"])", "invalid length 3, expected struct CustomerFields with 6 elements"},
        {R"(["a","b",null,null,null,null,null])",
         "invalid length 7, expected fewer elements in array"},
        // Elements are read in order, so a wrong element wins over the short array.
        {R"(["a",5,"c"])", "invalid type: integer `5`, expected a string"},
        {"[]", "invalid length 0, expected struct CustomerFields with 6 elements"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failure_of(read_customer_fields_argument(parse(c.json))), c.expected) << c.json;
    }
}

// In the object form, failures follow the byte order of declared keys, not the order in the text.
// Wrong kinds among the present keys are found before missing required keys. Key matching is
// case-sensitive. Optional fields are still checked by kind when present. A value that is neither
// an object nor an array is refused, and the message names the struct.
TEST(RecordForms, ErrorsFollowTheByteOrderOfKeys) {
    const KindCase cases[] = {
        // name sorts before phone, whatever the order in the text.
        {R"({"phone":1,"name":2})", "invalid type: integer `2`, expected a string"},
        // A wrongly typed field wins over a missing required one.
        {R"({"phone":1})", "invalid type: integer `1`, expected a string"},
        {R"({"phone":"1"})", "missing field `name`"},
        // Required fields are missed in declared order.
        {"{}", "missing field `name`"},
        // A key differing only in case is undeclared: skipped, and name is then missing.
        {R"({"Name":"Asha","phone":"1"})", "missing field `name`"},
        // Undeclared keys are skipped with any value.
        {R"({"name":"a","phone":"b","extra":{"x":[1,2]},"zzz":[null]})", ""},
        {R"({"name":"a","phone":"b","notes":5})", "invalid type: integer `5`, expected a string"},
        {"null", "invalid type: null, expected struct CustomerFields"},
        {"\"x\"", "invalid type: string \"x\", expected struct CustomerFields"},
        {"5", "invalid type: integer `5`, expected struct CustomerFields"},
    };
    for (const auto& c : cases) {
        auto read = read_customer_fields_argument(parse(c.json));
        EXPECT_EQ(read ? "" : read.message(), c.expected) << c.json;
    }
}

// The parsed object holds only the later of two equal keys, so the record reads "b" and raises no
// duplicate error.
TEST(RecordForms, AKeyWrittenTwiceKeepsItsLastValue) {
    auto read = read_customer_fields_argument(parse(R"({"name":"a","phone":"1","name":"b"})"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, "b");
}

// Three text members, so that descriptions of one, two and three required fields can be built over
// the same type.
struct Pair {
    std::string a;
    std::string b;
    std::string c;
};

// With UndeclaredKeys::refuse, an undeclared key fails and the message lists the declared keys.
// One key is named alone, two are joined by "or", and three or more are listed after "one of",
// separated by commas. "A" counts as undeclared because matching is case-sensitive.
TEST(RecordForms, UnknownFieldTextListsTheDeclaredKeys) {
    RecordDescription<Pair> one{
        "One", {required("a", &Pair::a, read_text)}, UndeclaredKeys::refuse};
    RecordDescription<Pair> two{
        "Two",
        {required("a", &Pair::a, read_text), required("b", &Pair::b, read_text)},
        UndeclaredKeys::refuse};
    RecordDescription<Pair> three{
        "Three",
        {required("a", &Pair::a, read_text), required("b", &Pair::b, read_text),
         required("c", &Pair::c, read_text)},
        UndeclaredKeys::refuse};
    auto value = parse(R"({"A":"x"})");
    EXPECT_EQ(failure_of(read_record(one, value)), "unknown field `A`, expected `a`");
    EXPECT_EQ(failure_of(read_record(two, value)), "unknown field `A`, expected `a` or `b`");
    EXPECT_EQ(failure_of(read_record(three, value)),
              "unknown field `A`, expected one of `a`, `b`, `c`");
}

// record_from_members takes a member list directly, which, unlike a parsed object, can carry the
// same key twice. Both entries point at the same value `x`, yet the second is refused as a
// duplicate.
TEST(RecordForms, RepeatedKeyFromAnotherSourceIsRefused) {
    RecordDescription<Pair> description{"Pair", {required("a", &Pair::a, read_text)}};
    Json x = "x";
    std::vector<Member> members = {{"a", &x}, {"a", &x}};
    EXPECT_EQ(failure_of(record_from_members(description, members)), "duplicate field `a`");
}

// take_command_argument looks the key up in the call's arguments. Every failure is prefixed with
// "invalid args `key` for command `name`: ". A missing key, a null value and a short array each
// fail with that prefix. An empty object succeeds and leaves all four optional filter fields
// empty.
TEST(ArgumentTaking, FailuresAreWrappedWithKeyAndCommand) {
    Required<ExpenseFilter> filter{"filter", read_expense_filter_argument};
    auto call = [](const char* args) {
        return CommandCall{"counter_list_expenses", parse(args), nullptr};
    };
    EXPECT_EQ(failure_of(take_command_argument(call("{}"), filter)),
              "invalid args `filter` for command `counter_list_expenses`: command "
              "counter_list_expenses missing required key filter");
    EXPECT_EQ(failure_of(take_command_argument(call(R"({"filter":null})"), filter)),
              "invalid args `filter` for command `counter_list_expenses`: invalid type: null, "
              "expected struct ExpenseFilter");
    EXPECT_EQ(failure_of(take_command_argument(call(R"({"filter":[null,null,null]})"), filter)),
              "invalid args `filter` for command `counter_list_expenses`: invalid length 3, "
              "expected struct ExpenseFilter with 4 elements");
    auto empty = take_command_argument(call(R"({"filter":{}})"), filter);
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->from || empty->to || empty->category || empty->limit);
}

}  // namespace
}  // namespace tavoline::wire
