// The sales filter argument record.

#include <gtest/gtest.h>

#include "insights/sales_filter.h"
#include "testing/json_helpers.h"

namespace tavoline::records {
namespace {

using wire::testing::failure_of;
using wire::testing::parse;

// Each input goes through read_sales_filter_argument. A success is checked field by field, a
// failure by the exact text failure_of returns.
TEST(SalesFilter, DefaultsAndNulls) {
    // The object form and the positional array form, each with only from and to, must leave both
    // lists empty, staff id and search unset and both flags false.
    for (const char* json :
         {R"({"from":"2026-01-01","to":"2026-01-31"})", R"(["2026-01-01","2026-01-31"])"}) {
        auto filter = read_sales_filter_argument(parse(json));
        ASSERT_TRUE(filter) << json;
        EXPECT_TRUE(filter->payment_methods.empty() && filter->statuses.empty());
        EXPECT_FALSE(filter->staff_id || filter->search);
        EXPECT_FALSE(filter->discounted_only || filter->include_cancelled);
    }
    // In the array form the third position fills payment_methods, the null fifth leaves staff_id
    // unset and the true seventh sets discounted_only.
    auto full =
        read_sales_filter_argument(parse(R"(["a","b",["cash"],["ready"],null,"asha",true,false])"));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->payment_methods, std::vector<std::string>{"cash"});
    EXPECT_FALSE(full->staff_id);
    EXPECT_TRUE(full->discounted_only);

    // A null is refused for list and boolean fields while staffId accepts it. An array of one
    // element is refused against eight, and one of nine as too long. A bare string is refused as
    // not a struct.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"from":"a","to":"b","staffId":null,"paymentMethods":null})",
         "invalid type: null, expected a sequence"},
        {R"({"from":"a","to":"b","discountedOnly":null})",
         "invalid type: null, expected a boolean"},
        {R"({"from":"a","to":"b","statuses":[3]})", "invalid type: integer `3`, expected a string"},
        {R"(["a"])", "invalid length 1, expected struct SalesFilter with 8 elements"},
        {R"(["a","b",[],[],null,null,false,false,1])",
         "invalid length 9, expected fewer elements in array"},
        {R"({"to":5,"discountedOnly":"yes"})", "invalid type: string \"yes\", expected a boolean"},
        {R"("2026")", "invalid type: string \"2026\", expected struct SalesFilter"},
        {R"({"to":"b"})", "missing field `from`"},
    };
    for (const auto& [json, message] : cases) {
        EXPECT_EQ(failure_of(read_sales_filter_argument(parse(json))), message) << json;
    }
}

}  // namespace
}  // namespace tavoline::records
