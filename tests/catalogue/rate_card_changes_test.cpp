// The rate card changes argument record.

#include <gtest/gtest.h>

#include "catalogue/rate_card_changes.h"
#include "testing/json_helpers.h"

namespace tavoline::records {
namespace {

using wire::testing::failure_of;
using wire::testing::parse;

// An empty object and an empty array both read as a batch with all five lists empty. A list must
// be an array, never null. The array form takes at most five positional lists, so six is refused.
// The first error reported comes from the newGarments entry ["r"] (one element where three are
// needed), not from services.
TEST(RateCardChanges, EmptyBatchesAndLists) {
    for (const char* json : {"{}", "[]"}) {
        auto changes = read_rate_card_changes_argument(parse(json));
        ASSERT_TRUE(changes) << json;
        EXPECT_TRUE(changes->garments.empty() && changes->services.empty() &&
                    changes->new_garments.empty() && changes->new_services.empty() &&
                    changes->prices.empty());
    }
    EXPECT_EQ(failure_of(read_rate_card_changes_argument(parse(R"({"prices":null})"))),
              "invalid type: null, expected a sequence");
    EXPECT_EQ(failure_of(read_rate_card_changes_argument(parse("[[],[],[],[],[],[]]"))),
              "invalid length 6, expected fewer elements in array");
    // Lists are visited in byte order: newGarments before services.
    EXPECT_EQ(failure_of(read_rate_card_changes_argument(
                  parse(R"({"services":[[]],"newGarments":[["r"]]})"))),
              "invalid length 1, expected struct RateCardNewRow with 3 elements");
    // Each price entry must be a record; a bare integer is refused.
    EXPECT_EQ(failure_of(read_rate_card_changes_argument(parse(R"({"prices":[5]})"))),
              "invalid type: integer `5`, expected struct RateCardPrice");
}

// A row edit reads from an object or a positional array. Unknown keys such as "isNew" are ignored,
// and a one-element array fills only the id. An empty string picture stays present as "", while a
// null name reads as absent.
TEST(RateCardChanges, RowRecords) {
    auto object = read_rate_card_row_edit(parse(R"({"id":"g1","isNew":true})"));
    auto array = read_rate_card_row_edit(parse(R"(["g1"])"));
    ASSERT_TRUE(object && array);
    for (const auto& edit : {*object, *array}) {
        EXPECT_EQ(edit.id, "g1");
        EXPECT_FALSE(edit.name || edit.picture || edit.removed);
    }
    auto no_picture = read_rate_card_row_edit(parse(R"({"id":"g1","picture":"","name":null})"));
    ASSERT_TRUE(no_picture);
    EXPECT_EQ(*no_picture->picture, "");
    EXPECT_FALSE(no_picture->name);

    // An empty array lacks the required id. Five elements exceed the four fields. A null "removed"
    // is refused because it must be a boolean.
    const std::pair<const char*, const char*> cases[] = {
        {"[]", "invalid length 0, expected struct RateCardRowEdit with 4 elements"},
        {R"(["g",null,null,false,1])", "invalid length 5, expected fewer elements in array"},
        {R"({"id":"g","removed":null})", "invalid type: null, expected a boolean"},
    };
    for (const auto& [json, message] : cases) {
        EXPECT_EQ(failure_of(read_rate_card_row_edit(parse(json))), message) << json;
    }
    // A new row needs "ref", and its name may not be null. A two-element array is accepted with no
    // picture.
    EXPECT_EQ(failure_of(read_rate_card_new_row(parse(R"({"ref":"n1","name":null})"))),
              "invalid type: null, expected a string");
    EXPECT_EQ(failure_of(read_rate_card_new_row(parse("{}"))), "missing field `ref`");
    auto new_row = read_rate_card_new_row(parse(R"(["n1","Kurta"])"));
    ASSERT_TRUE(new_row);
    EXPECT_FALSE(new_row->picture);

    // A missing priceMinor reads as absent, which a save treats as clearing the price. A negative
    // -5 is read as is, since range checks happen at save time.
    auto off_sale = read_rate_card_price(parse(R"({"garmentId":"g","serviceId":"s"})"));
    ASSERT_TRUE(off_sale);
    EXPECT_FALSE(off_sale->price_minor);
    EXPECT_EQ(*read_rate_card_price(parse(R"(["g","s",-5])"))->price_minor, -5);
    // A price array needs all three elements even though the object form may leave priceMinor out.
    EXPECT_EQ(failure_of(read_rate_card_price(parse(R"(["g","s"])"))),
              "invalid length 2, expected struct RateCardPrice with 3 elements");
    // The float is refused as a type error even though garmentId is also missing.
    EXPECT_EQ(failure_of(read_rate_card_price(parse(R"({"priceMinor":150.0})"))),
              "invalid type: floating point `150.0`, expected i64");
    EXPECT_EQ(failure_of(read_rate_card_price(parse("{}"))), "missing field `garmentId`");
}

}  // namespace
}  // namespace tavoline::records
