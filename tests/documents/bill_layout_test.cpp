// The bill on an A5 landscape page, with a measurer of fixed widths.

#include <gtest/gtest.h>

#include <algorithm>

#include "documents/bill_layout.h"
#include "support/money.h"
#include "testing/layout_fixtures.h"

namespace tavoline::documents {
namespace {

using documents::BillDocument;
using documents::LayoutPage;
using documents::LayoutText;
using testing::FakeMeasurer;
using testing::sample_bill;

// Measures every character as 5 points wide, so a text's width is five times its character count
// and the x positions expected below can be worked out by hand.
const FakeMeasurer kMeasurer(5);

// Lays a bill out on the A5 landscape page and records a failure with the layout's message if it
// is refused; on refusal it returns an empty list of pages instead of stopping the test here.
std::vector<LayoutPage> laid_out(const BillDocument& bill) {
    auto pages = layout_bill(bill, kA5LandscapeWidthPt, kA5LandscapeHeightPt, kMeasurer);
    EXPECT_TRUE(pages) << (pages ? "" : pages.error().message);
    return pages ? *pages : std::vector<LayoutPage>{};
}

// Matches whole lines only, by exact text, and returns the first such line or null.
const LayoutText* find_text(const LayoutPage& page, std::string_view text) {
    auto found = std::find_if(page.lines.begin(), page.lines.end(),
                              [&](const LayoutText& line) { return line.text == text; });
    return found == page.lines.end() ? nullptr : &*found;
}

// Prefix match, used to prove a label is absent whatever value would follow it.
bool has_text_starting(const LayoutPage& page, std::string_view start) {
    return std::any_of(page.lines.begin(), page.lines.end(),
                       [&](const LayoutText& line) { return line.text.starts_with(start); });
}

TEST(BillLayout, WithEverySwitchOffTheOrderBlockStartsAtTheTop) {
    BillDocument bill = sample_bill();
    auto& h = bill.header;
    h.show_shop_name = h.show_shop_address = h.show_shop_phone = false;
    h.show_customer_phone = h.show_received_at = h.show_ready_by = false;
    auto pages = laid_out(bill);
    ASSERT_EQ(pages.size(), 1u);
    // With no header line drawn, the first rule sits at 30 points and the bill number 11 points
    // below it, at the 24-point left margin.
    EXPECT_EQ(pages[0].rules[0].y_pt, 30);
    const LayoutText* number = find_text(pages[0], "Bill: 202610170001");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->y_pt, 41);
    EXPECT_EQ(number->x_pt, 24);
    EXPECT_FALSE(has_text_starting(pages[0], "Received:"));
    EXPECT_FALSE(has_text_starting(pages[0], "Phone:"));
}

TEST(BillLayout, HeaderLines) {
    BillDocument bill = sample_bill();
    bill.header.shop_name = "   ";
    bill.header.phone = "";
    auto pages = laid_out(bill);
    ASSERT_EQ(pages.size(), 1u);
    // Found as TAVOLINE, at 18 pt bold, although the shop name was set to blanks.
    const LayoutText* name = find_text(pages[0], "TAVOLINE");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->size_pt, 18);
    EXPECT_TRUE(name->bold);
    const float content_width = kA5LandscapeWidthPt - 48;
    // Centred in the content width, which is the page width less a 24-point margin on each side,
    // then shifted right by that margin.
    EXPECT_FLOAT_EQ(name->x_pt, (content_width - 40) / 2 + 24);  // 8 characters of 5 points
    const LayoutText* address = find_text(pages[0], "Main Road");
    ASSERT_NE(address, nullptr);
    // The address follows the name at 46 points, and with the phone line left out the first rule
    // comes at 65 instead of 30.
    EXPECT_EQ(address->y_pt, 46);
    EXPECT_FALSE(has_text_starting(pages[0], "Tel:"));  // switched on, but empty
    EXPECT_EQ(pages[0].rules[0].y_pt, 65);
}

TEST(BillLayout, PageMustBeLandscapeA5Sized) {
    for (auto [width, height] :
         {std::pair{419.52756f, 595.2756f}, std::pair{299.0f, 200.0f}, std::pair{400.0f, 87.0f}}) {
        // A portrait A5 page with width and height swapped and two smaller pages are all refused
        // with the same message.
        auto pages = layout_bill(sample_bill(), width, height, kMeasurer);
        ASSERT_FALSE(pages) << width << " x " << height;
        EXPECT_EQ(pages.error(),
                  invalid_request("the bill printer must report a usable A5 landscape page"));
    }
}

// Gives 0 when no garment text is found, which also ends the counting loop below, since 0 is not
// above 8.
float row_size(const std::vector<LayoutPage>& pages) {
    const LayoutText* garment = find_text(pages[0], "Shirt");
    return garment ? garment->size_pt : 0;
}

TEST(BillLayout, RowSizeIsTheLargestThatFitsThePage) {
    // One item more at a time until 9 pt no longer fits: the table then shrinks to 8 pt and stays
    // on one page.
    std::size_t items = 1;
    while (row_size(laid_out(sample_bill(items))) > 8) ++items;
    auto pages = laid_out(sample_bill(items));
    EXPECT_EQ(row_size(pages), 8);
    EXPECT_EQ(pages.size(), 1u);
    // One item fewer still laid out above 8 pt, so the step down to 8 pt happens at exactly this
    // count.
    EXPECT_GT(row_size(laid_out(sample_bill(items - 1))), 8);
}

TEST(BillLayout, ContinuationPages) {
    auto pages = laid_out(sample_bill(60));
    ASSERT_GE(pages.size(), 2u);
    // Sixty items force rows down to 7 pt and spill onto a second page.
    EXPECT_EQ(row_size(pages), 7);
    const LayoutPage& second = pages[1];
    // A continuation page opens with the bill number and "(continued)" at the top-left margin in
    // 11 pt.
    const LayoutText& title = second.lines.at(0);
    EXPECT_EQ(title.text, "Bill: 202610170001 (continued)");
    EXPECT_EQ(title.x_pt, 24);
    EXPECT_EQ(title.y_pt, 24);
    EXPECT_EQ(title.size_pt, 11);
    // The repeated table heading lies between rules at 46 and 65, with Particulars at 52 and the
    // first row at 68.
    EXPECT_EQ(second.rules.at(0).y_pt, 46);
    EXPECT_EQ(second.rules.at(1).y_pt, 65);
    EXPECT_EQ(find_text(second, "Particulars")->y_pt, 52);
    EXPECT_EQ(find_text(second, "Shirt")->y_pt, 68);
    // Only the first page carries the header and the order block.
    EXPECT_FALSE(has_text_starting(second, "Customer:"));
}

TEST(BillLayout, BottomBlockThatDoesNotFitGoesToItsOwnPage) {
    for (std::size_t items = 1; items < 300; ++items) {
        auto pages = laid_out(sample_bill(items));
        const LayoutPage& last = pages.back();
        // Skips one-page bills and bills whose last page still holds garment rows, so the first
        // match is a bill whose bottom block alone moved to a new page.
        if (pages.size() < 2 || has_text_starting(last, "Shirt")) continue;
        const LayoutText* pieces = find_text(last, "Total pieces: " + std::to_string(items));
        ASSERT_NE(pieces, nullptr);
        // The totals start where rows would start on a continuation page, 68 points, right after
        // the repeated heading.
        EXPECT_EQ(pieces->y_pt, 68);
        EXPECT_EQ(last.rules.at(2).y_pt, 80);  // after the table heading's two rules
        // The terms heading follows 5 points below the third rule.
        EXPECT_EQ(find_text(last, "अटी व शर्ती :")->y_pt, 85);
        return;
    }
    FAIL() << "no bill left its bottom block alone on a page";
}

TEST(BillLayout, AtMostFiftyPages) {
    // The most items that still lay out fill exactly fifty pages; one more needs a 51st.
    std::size_t low = 1, high = 4000;
    // Binary search that keeps low accepted and high refused, narrowing until they are adjacent; 1
    // item must lay out and 4000 must not.
    while (low + 1 < high) {
        std::size_t middle = (low + high) / 2;
        bool fits = static_cast<bool>(
            layout_bill(sample_bill(middle), kA5LandscapeWidthPt, kA5LandscapeHeightPt, kMeasurer));
        (fits ? low : high) = middle;
    }
    // The largest accepted bill fills exactly kMaxBillPages pages, and one item more is refused
    // with the too-long message.
    EXPECT_EQ(laid_out(sample_bill(low)).size(), kMaxBillPages);
    auto too_long =
        layout_bill(sample_bill(low + 1), kA5LandscapeWidthPt, kA5LandscapeHeightPt, kMeasurer);
    ASSERT_FALSE(too_long);
    EXPECT_EQ(too_long.error(), invalid_request("the bill is too long to print on one document"));
}

TEST(BillLayout, DiscountTexts) {
    struct Case {
        std::int64_t basis_points;
        const char* text;
    };
    // Basis points are hundredths of a percent, so 1250 reads 12.5%, 1205 reads 12.05% and 5 reads
    // 0.05%. Trailing zeros drop, so 1200 reads 12%, and 0 shows the discount with no percentage.
    const Case cases[] = {
        {1200, "Discount (12%): -₹1.00"},
        {1250, "Discount (12.5%): -₹1.00"},
        {1205, "Discount (12.05%): -₹1.00"},
        {5, "Discount (0.05%): -₹1.00"},
        {0, "Discount: -₹1.00"},
    };
    for (const auto& c : cases) {
        BillDocument bill = sample_bill();
        bill.discount_percent_bp = c.basis_points;
        bill.discount_minor = 100;
        bill.balance_minor = 900;
        EXPECT_NE(find_text(laid_out(bill)[0], c.text), nullptr) << c.basis_points;
    }
    // The unchanged sample bill shows no line starting with Discount.
    EXPECT_FALSE(has_text_starting(laid_out(sample_bill())[0], "Discount"));
}

TEST(BillLayout, PaidAndBalance) {
    BillDocument owing = sample_bill(2);  // ₹20.00
    owing.paid_minor = 500;
    owing.balance_minor = 1500;
    auto page = laid_out(owing)[0];
    EXPECT_NE(find_text(page, "Due this order: ₹20.00"), nullptr);
    EXPECT_NE(find_text(page, "Paid so far: ₹5.00"), nullptr);
    const LayoutText* due = find_text(page, "Balance due: ₹15.00");
    ASSERT_NE(due, nullptr);
    EXPECT_EQ(due->size_pt, 10);  // the amounts row; the totals entry follows at 12 pt bold
    // Exactly one 12 pt bold balance line, so the 10 pt amounts row and the totals entry are
    // separate lines with the same text.
    auto entries = std::count_if(page.lines.begin(), page.lines.end(), [](const LayoutText& t) {
        return t.text == "Balance due: ₹15.00" && t.size_pt == 12 && t.bold;
    });
    EXPECT_EQ(entries, 1);

    for (std::int64_t paid : {2000, 2550}) {  // settled, and paid beyond the total
        BillDocument bill = sample_bill(2);
        bill.paid_minor = paid;
        bill.balance_minor = 2000 - paid;
        auto settled = laid_out(bill)[0];
        auto paid_lines = std::count_if(
            settled.lines.begin(), settled.lines.end(),
            [&](const LayoutText& t) { return t.text == "Paid: " + format_rupees(paid); });
        EXPECT_EQ(paid_lines, 2) << paid;  // amounts row and totals entry
        // When paid meets or exceeds the 2000 total, the balance, 0 or -₹5.50, is still shown, but
        // only once.
        EXPECT_NE(find_text(settled, "Balance due: " + format_rupees(2000 - paid)), nullptr);
        auto balance_entries =
            std::count_if(settled.lines.begin(), settled.lines.end(),
                          [](const LayoutText& t) { return t.text.starts_with("Balance due"); });
        EXPECT_EQ(balance_entries, 1) << paid;
    }
    // A negative amount puts the sign before the rupee symbol: -550 minor units read -₹5.50.
    EXPECT_EQ(format_rupees(-550), "-₹5.50");
}

TEST(BillLayout, FooterAndTerms) {
    BillDocument bill = sample_bill();
    // With a footer of only whitespace and line breaks, a Thank you line is still shown and the
    // terms follow at 7 pt.
    bill.header.footer = " \n\t\n";
    auto page = laid_out(bill)[0];
    EXPECT_NE(find_text(page, "Thank you"), nullptr);
    const LayoutText* terms = find_text(page, kBillTerms[0]);
    ASSERT_NE(terms, nullptr);
    EXPECT_EQ(terms->size_pt, 7);
    // CRLF splits the footer into two 9 pt lines, 12 points apart.
    bill.header.footer = "Visit again\r\nNo stains guaranteed";
    page = laid_out(bill)[0];
    const LayoutText* first = find_text(page, "Visit again");
    const LayoutText* second = find_text(page, "No stains guaranteed");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->y_pt - first->y_pt, 12);
    EXPECT_EQ(first->size_pt, 9);
}

TEST(BillLayout, WrappedOrderBlockMovesWhatFollows) {
    BillDocument bill = sample_bill();
    // The y of "Total pieces: 1" marks how far everything below the order block has moved.
    auto customer_y = [&](const BillDocument& b) {
        return find_text(laid_out(b)[0], "Total pieces: 1")->y_pt;
    };
    const float plain = customer_y(bill);
    BillDocument long_name = bill;
    // 0.58 of the content width holds 63 characters of 5 points: each text wraps to two lines.
    long_name.customer_name = std::string(50, 'n') + " " + std::string(20, 'm');
    // A name wrapped to two lines pushes what follows down by 14 points, and a wrapped order
    // number by 22, so the two texts step their lines differently.
    EXPECT_EQ(customer_y(long_name) - plain, 14);
    BillDocument long_number = bill;
    long_number.order_number = std::string(50, '1') + " " + std::string(10, '2');
    EXPECT_EQ(customer_y(long_number) - plain, 22);
}

}  // namespace
}  // namespace tavoline::documents
