// The order argument records, the flattened save and edit inputs, and the order-submission text.

#include <gtest/gtest.h>

#include "orders/order_inputs.h"
#include "support/digest.h"
#include "testing/json_helpers.h"

namespace tavoline::orders {
namespace {

using wire::testing::compact;
using wire::testing::failure_of;
using wire::testing::parse;

// A complete quote object, one line, with members in declared order. It serves as the
// reviewedQuote argument, and it also forms the expected tail of the submission text, because that
// text writes the quote back in this same order.
constexpr const char* kQuote =
    R"({"lines":[{"garmentId":"g-shirt","serviceId":"s-iron","garment":"Shirt","service":"Iron",)"
    R"("serviceKey":"iron","quantity":2,"unitPriceMinor":1500,"listPriceMinor":1500,)"
    R"("lineTotalMinor":3000,"rateVersion":3}],"subtotalMinor":3000,"discountPercentBp":0,)"
    R"("discountMinor":0,"manualDiscountMinor":0,"totalMinor":3000,"pieceCount":2,)"
    R"("promisedAt":"2026-02-03T12:30:00.000Z","catalogueVersion":"v7"})";

TEST(LineInput, PriceOverrideAndQuantity) {
    // Leaving unitPriceOverrideMinor out, setting it to null, and using the three-place array all
    // read as no override.
    for (const char* json :
         {R"({"garmentId":"g","serviceId":"s","quantity":1})",
          R"({"garmentId":"g","serviceId":"s","quantity":1,"unitPriceOverrideMinor":null})",
          R"(["g","s",1])"}) {
        auto line = read_line_input(parse(json));
        ASSERT_TRUE(line) << json;
        EXPECT_FALSE(line->unit_price_override_minor) << json;
    }
    // Quantity may be zero; the accepted range is 0 through 4294967295. -1 and 2^32 fall outside
    // u32 and fail as values.
    EXPECT_TRUE(read_line_input(parse(R"(["g","s",0])")));
    EXPECT_EQ(failure_of(read_line_input(parse(R"(["g","s",-1])"))),
              "invalid value: integer `-1`, expected u32");
    EXPECT_EQ(failure_of(read_line_input(parse(R"(["g","s",4294967296])"))),
              "invalid value: integer `4294967296`, expected u32");
    // Key matching is exact: other spellings are skipped and the member is then missing.
    EXPECT_EQ(
        failure_of(read_line_input(parse(R"({"garmentID":"g","serviceId":"s","quantity":1})"))),
        "missing field `garmentId`");
    EXPECT_EQ(
        failure_of(read_line_input(parse(R"({"garment_id":"g","serviceId":"s","quantity":1})"))),
        "missing field `garmentId`");
}

TEST(OrderInput, FormsAndFailures) {
    // The two-place array leaves out the trailing manual discount. The customer array has three of
    // its four places, so the address is left out too.
    auto two = read_order_input_argument(parse(R"([["Asha","9800000000",null],[["g","s",2]]])"));
    ASSERT_TRUE(two) << two.message();
    EXPECT_FALSE(two->manual_discount_minor);
    EXPECT_EQ(two->items.size(), 1u);
    EXPECT_EQ(two->items[0].quantity, 2u);

    // A one-place OrderInput or a two-place CustomerInput is too short, while five customer places
    // give the "fewer elements" message. null items are refused, and 2^63 does not fit i64.
    const std::pair<const char*, const char*> cases[] = {
        {R"([["Asha","9800000000",null]])",
         "invalid length 1, expected struct OrderInput with 3 elements"},
        {R"({"customer":["Asha","9800000000"],"items":[]})",
         "invalid length 2, expected struct CustomerInput with 4 elements"},
        {R"({"customer":["Asha","9800000000",null,null,null],"items":[]})",
         "invalid length 5, expected fewer elements in array"},
        {R"({"customer":{"name":"Asha"},"items":[]})", "missing field `phone`"},
        {R"({"customer":"Asha","items":[]})",
         "invalid type: string \"Asha\", expected struct CustomerInput"},
        {R"({"customer":["A","1",null],"items":[5]})",
         "invalid type: integer `5`, expected struct LineInput"},
        {R"({"customer":["A","1",null],"items":null})", "invalid type: null, expected a sequence"},
        {R"({"customer":["A","1",null],"items":[],"manualDiscountMinor":9223372036854775808})",
         "invalid value: integer `9223372036854775808`, expected i64"},
        {"true", "invalid type: boolean `true`, expected struct OrderInput"},
    };
    for (const auto& [json, message] : cases) {
        EXPECT_EQ(failure_of(read_order_input_argument(parse(json))), message) << json;
    }
    // A negative manual discount passes the reader.
    auto negative = read_order_input_argument(
        parse(R"({"customer":["A","1",null],"items":[],"manualDiscountMinor":-500})"));
    ASSERT_TRUE(negative);
    EXPECT_EQ(*negative->manual_discount_minor, -500);
}

// In the object form the reference can be left out. The array form still needs all three places,
// so a two-place array fails on length.
TEST(PaymentInput, ReferenceIsOptionalButNotOffTheArray) {
    auto object = read_payment_input(parse(R"({"amountMinor":500,"method":"cash"})"));
    ASSERT_TRUE(object);
    EXPECT_FALSE(object->reference);
    EXPECT_EQ(failure_of(read_payment_input(parse(R"([500,"cash"])"))),
              "invalid length 2, expected struct PaymentInput with 3 elements");
}

// An omitted manualDiscountMinor defaults to 0, which matches kQuote's own 0, and the unknown
// somethingNew key is ignored. So the read quote equals the untouched one.
TEST(QuoteArgument, DefaultsAndLengths) {
    auto quote = parse(kQuote);
    quote.erase("manualDiscountMinor");
    quote["somethingNew"] = wire::Json::array({1, 2});
    auto read = read_quote(quote);
    ASSERT_TRUE(read) << read.message();
    EXPECT_EQ(read->manual_discount_minor, 0);
    EXPECT_EQ(*read, *read_quote(parse(kQuote)));

    // The default applies only when the key is absent; an explicit null is a type error.
    quote["manualDiscountMinor"] = nullptr;
    EXPECT_EQ(failure_of(read_quote(quote)), "invalid type: null, expected i64");
    // The default of the fifth place also fills the array form, which then misses totalMinor.
    EXPECT_EQ(failure_of(read_quote(parse(R"([[],100,0,0])"))),
              "invalid length 5, expected struct Quote with 9 elements");
    // A QuoteLine array needs all ten places; eight fail on length.
    EXPECT_EQ(failure_of(read_quote(parse(R"({"lines":[["g","s","G","S","k",1,1,1]]})"))),
              "invalid length 8, expected struct QuoteLine with 10 elements");
}

// Equality compares every member, so a trailing space in a garment name makes two quotes differ.
// Line order counts as well: swapping two different lines gives a different quote.
TEST(QuoteEquality, EveryMemberAndLineOrderCount) {
    auto base = *read_quote(parse(kQuote));
    auto renamed = base;
    renamed.lines[0].garment = "Shirt ";
    EXPECT_FALSE(base == renamed);
    auto two = base;
    two.lines.push_back(base.lines[0]);
    two.lines[1].garment_id = "g-pant";
    auto swapped = two;
    std::swap(swapped.lines[0], swapped.lines[1]);
    EXPECT_FALSE(two == swapped);
    EXPECT_TRUE(two == two);
}

// Wraps the given member text in braces to make a SaveInput object.
std::string save_input_with(const std::string& members) {
    return "{" + members + "}";
}

TEST(SaveInput, ReadsTheFlattenedOrder) {
    // The order members sit flat beside the save's own members. The idempotency key keeps its
    // spaces. "Customer" does not match "customer" and is ignored, and a null payment reads as
    // none.
    auto input = read_save_input_argument(parse(save_input_with(
        R"("reviewedQuote":)" + std::string(kQuote) +
        R"(,"items":[["g-shirt","s-iron",2]],"idempotencyKey":" k-1 ","customer":{"name":"Asha","phone":"9800000000"},"Customer":5,"payment":null)")));
    ASSERT_TRUE(input) << input.message();
    EXPECT_EQ(input->idempotency_key, " k-1 ");
    EXPECT_FALSE(input->payment);
    EXPECT_EQ(input->order.customer.name, "Asha");
    EXPECT_EQ(input->order.items.size(), 1u);
    EXPECT_EQ(input->reviewed_quote.total_minor, 3000);
}

TEST(SaveInput, OrderOfFailures) {
    const std::string quote = R"("reviewedQuote":)" + std::string(kQuote);
    const std::string order = R"("customer":["A","1",null],"items":[])";
    struct Case {
        std::string json;
        std::string message;
    };
    // Own members are checked first, idempotencyKey and then reviewedQuote, and only after them
    // the order's customer and items. A type error in idempotencyKey is reported before the bad
    // customer. Over-long customer or line arrays that come through the flattened members give a
    // "4 elements in sequence" message, worded differently from the direct OrderInput reader.
    const Case cases[] = {
        {"[]", "invalid type: sequence, expected struct SaveInput"},
        {"{}", "missing field `idempotencyKey`"},
        {save_input_with(R"("idempotencyKey":"k")"), "missing field `reviewedQuote`"},
        // A wrong order member loses to a missing own member.
        {save_input_with(R"("idempotencyKey":"k","customer":5)"), "missing field `reviewedQuote`"},
        {save_input_with(R"("idempotencyKey":"k",)" + quote), "missing field `customer`"},
        {save_input_with(R"("idempotencyKey":"k","customer":["A","1",null],)" + quote),
         "missing field `items`"},
        {save_input_with(R"("Customer":["A","1",null],"items":[],"idempotencyKey":"k",)" + quote),
         "missing field `customer`"},
        {save_input_with(R"("idempotencyKey":"k","payment":"cash",)" + order + "," + quote),
         "invalid type: string \"cash\", expected struct PaymentInput"},
        {save_input_with(R"("idempotencyKey":5,"customer":5)"),
         "invalid type: integer `5`, expected a string"},
        // Over-long customer and line arrays read from the set-aside members.
        {save_input_with(R"("idempotencyKey":"k","customer":["A","1",null,null,null],"items":[],)" +
                         quote),
         "invalid length 5, expected 4 elements in sequence"},
        {save_input_with(
             R"("idempotencyKey":"k","customer":["A","1",null],"items":[["g","s",1,null,1]],)" +
             quote),
         "invalid length 5, expected 4 elements in sequence"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failure_of(read_save_input_argument(parse(c.json))), c.message) << c.json;
    }
}

TEST(EditOrderInput, OwnMembersComeFirst) {
    // reason is checked before reviewedTotalMinor. A type error in reviewedTotalMinor is still
    // reported when reason is missing, while a missing reviewedTotalMinor waits until reason is
    // present. The order's customer is checked only after both.
    const std::pair<const char*, const char*> cases[] = {
        {"{}", "missing field `reason`"},
        {R"({"reason":"typo"})", "missing field `reviewedTotalMinor`"},
        {R"({"reviewedTotalMinor":12.5})", "invalid type: floating point `12.5`, expected i64"},
        {R"({"reason":"typo","reviewedTotalMinor":12.5})",
         "invalid type: floating point `12.5`, expected i64"},
        {R"({"reason":"typo","reviewedTotalMinor":100,"items":[]})", "missing field `customer`"},
        {"null", "invalid type: null, expected struct EditOrderInput"},
    };
    for (const auto& [json, message] : cases) {
        EXPECT_EQ(failure_of(read_edit_order_input_argument(parse(json))), message) << json;
    }
    // The four-place customer array fills customer_id and address.
    auto edit = read_edit_order_input_argument(parse(
        R"({"reason":"typo","reviewedTotalMinor":100,"customer":["A","1","c-1","Pune"],"items":[]})"));
    ASSERT_TRUE(edit) << edit.message();
    EXPECT_EQ(*edit->order.customer.customer_id, "c-1");
    EXPECT_EQ(*edit->order.customer.address, "Pune");
}

TEST(OrderSubmission, GoldenTextAndFingerprint) {
    // Keys in the submitted JSON come in any order; the text is rebuilt from the record.
    auto input = read_save_input_argument(parse(save_input_with(
        R"("payment":{"reference":null,"method":"upi","amountMinor":1000},)"
        R"("items":[{"quantity":2,"serviceId":"s-iron","garmentId":"g-shirt"},)"
        R"({"garmentId":"g-saree","serviceId":"s-dry","quantity":1,"unitPriceOverrideMinor":0}],)"
        R"("customer":{"phone":"9800000000","name":"Asha \"A\"\t"},)"
        R"("manualDiscountMinor":0,"idempotencyKey":"req-42",)"
        R"("reviewedQuote":)" +
        std::string(kQuote))));
    ASSERT_TRUE(input) << input.message();
    const std::string text = order_submission_text(*input);
    EXPECT_EQ(
        text,
        R"({"customer":{"name":"Asha \"A\"\t","phone":"9800000000","customerId":null},)"
        R"("items":[{"garmentId":"g-shirt","serviceId":"s-iron","quantity":2},)"
        R"({"garmentId":"g-saree","serviceId":"s-dry","quantity":1,"unitPriceOverrideMinor":0}],)"
        R"("manualDiscountMinor":0,"idempotencyKey":"req-42",)"
        R"("payment":{"amountMinor":1000,"method":"upi","reference":null},)"
        R"("reviewedQuote":)" +
            std::string(kQuote) + "}");
    EXPECT_EQ(sha256_hex(text), "393023b562b2452327cd3f3755011aa7929a04a252d45bb1e09ac0ad51607502");

    // Absent members are left out, not written as null; an explicit 0 discount is not absence.
    auto without = *input;
    // With the discount reset, its key is dropped entirely. The reset payment is still written, as
    // null. The added address follows customerId.
    without.order.manual_discount_minor.reset();
    without.payment.reset();
    without.order.customer.address = "Pune";
    std::string other = order_submission_text(without);
    EXPECT_EQ(
        other,
        R"({"customer":{"name":"Asha \"A\"\t","phone":"9800000000","customerId":null,)"
        R"("address":"Pune"},"items":[{"garmentId":"g-shirt","serviceId":"s-iron","quantity":2},)"
        R"({"garmentId":"g-saree","serviceId":"s-dry","quantity":1,"unitPriceOverrideMinor":0}],)"
        R"("idempotencyKey":"req-42","payment":null,"reviewedQuote":)" +
            std::string(kQuote) + "}");
    EXPECT_NE(sha256_hex(other), sha256_hex(text));
}

TEST(OrderSubmission, CustomerAndLineFields) {
    // The field writers add named members to an object the caller opens and closes. An empty item
    // list becomes [].
    wire::JsonWriter out;
    out.begin_object();
    write_customer_input_field(out, "customer",
                               CustomerInput{"Asha", "98", std::nullopt, std::nullopt});
    write_line_inputs_field(out, "items", {});
    out.end_object();
    EXPECT_EQ(std::move(out).text(),
              R"({"customer":{"name":"Asha","phone":"98","customerId":null},"items":[]})");
}

}  // namespace
}  // namespace tavoline::orders
