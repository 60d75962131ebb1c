// The bill laid out for the screen with the estimating measurer.

#include <gtest/gtest.h>

#include "print_layout/bill_preview.h"
#include "testing/layout_fixtures.h"
#include "wire/reply_encoder.h"

namespace tavoline {
namespace {

TEST(BillPreview, EstimateCountsCharactersNotBytes) {
    // 12 characters at size 10 measure 62.4 plain and 67.2 bold, which is 0.52 and 0.56 of the
    // size per character.
    EXPECT_FLOAT_EQ(measure_text_estimate("abcdefghijkl", 10, false), 62.4f);
    EXPECT_FLOAT_EQ(measure_text_estimate("abcdefghijkl", 10, true), 67.2f);
    // The Devanagari text has 11 code points and measures the same as 11 digits, even though its
    // UTF-8 bytes are many more.
    EXPECT_FLOAT_EQ(measure_text_estimate("अटी व शर्ती", 10, false),
                    measure_text_estimate("12345678901", 10, false));
}

TEST(BillPreview, ValidatesThenLaysOutOnTheA5Page) {
    documents::BillDocument bill = documents::testing::sample_bill(2);
    bill.order_number = "NOT SAVED YET";
    auto layout = build_bill_preview(bill);
    ASSERT_TRUE(layout) << layout.error().message;
    const std::string text = wire::encode_reply(*layout).text;
    EXPECT_TRUE(text.starts_with(R"({"widthPt":595.2756,"heightPt":419.52756,"pages":[{"rules":)"))
        << text.substr(0, 80);
    EXPECT_NE(text.find(R"("text":"Bill: NOT SAVED YET")"), std::string::npos);

    // One paise off the balance makes paid plus balance differ from the total, so the bill is
    // refused before any layout.
    bill.balance_minor -= 1;
    auto refused = build_bill_preview(bill);
    ASSERT_FALSE(refused);
    EXPECT_EQ(documents::print_error_message(refused.error()),
              "Invalid print request: bill paid amount and balance do not match the total");
}

}  // namespace
}  // namespace tavoline
