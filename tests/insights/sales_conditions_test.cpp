/*
 * Checks sales filter validation and the SQL condition texts built from a validated filter.
 * validate_sales_filter turns shop-time bounds into an epoch range and UTC date bounds, trims,
 * sorts and checks the word lists, and refuses bad input with a message. sales_search_patterns
 * turns search text into LIKE patterns. The where builders' texts are compared as golden strings,
 * with the search patterns and staff id left as the parameters ?1 to ?3.
 */
#include <gtest/gtest.h>

#include "insights/sales_conditions.h"

namespace tavoline {
namespace {

// Only from and to are set, so every other filter keeps its default.
records::SalesFilter range(std::string from, std::string to) {
    records::SalesFilter filter;
    filter.from = std::move(from);
    filter.to = std::move(to);
    return filter;
}

// Returns the empty text when the filter is accepted, so cases can expect "" for success.
std::string refusal(const records::SalesFilter& filter) {
    auto valid = validate_sales_filter(filter);
    return valid ? "" : valid.message();
}

TEST(SalesFilterTest, ShopTimesBecomeEpochsAndDayBounds) {
    auto valid = validate_sales_filter(range("2026-03-05T09:30", "2026-03-06T00:00"));
    ASSERT_TRUE(valid) << valid.message();
    // 2026-03-05 04:00:00Z and 2026-03-05 18:30:00Z.
    EXPECT_EQ(valid->range->first, 1772683200);
    EXPECT_EQ(valid->range->second, 1772735400);
    // The date pair brackets the epoch range by UTC dates. The start is 04:00Z on 2026-03-05,
    // taken back to 2026-03-04. The end is 18:30Z on that date, which gives the next date,
    // 2026-03-06.
    EXPECT_EQ(valid->day_bounds->first, "2026-03-04");
    EXPECT_EQ(valid->day_bounds->second, "2026-03-06");
}

TEST(SalesFilterTest, EachRefusalInItsOrder) {
    const std::string from_text = "From must be a shop-time date and time like 2026-03-05T09:30.";
    const std::string to_text = "To must be a shop-time date and time like 2026-03-05T09:30.";
    struct Case {
        std::string from, to, message;
    } cases[] = {
        {"2026-03-05T09:30:00", "2026-03-06T00:00", from_text},
        {"2026-3-05T09:30", "2026-03-06T00:00", from_text},
        {"2026-03-05 09:30", "2026-03-06T00:00", from_text},
        {"2026-02-30T09:30", "2026-03-06T00:00", from_text},
        {"1999-12-31T23:59", "2026-03-06T00:00", from_text},
        {"२०२६-03-05T09:30", "2026-03-06T00:00", from_text},
        {"bad", "also bad", from_text},
        {"2026-03-05T09:30", "2101-01-01T00:00", to_text},
        {"2026-03-05T09:30", "2026-03-05T24:00", to_text},
        {"2026-03-05T09:30", "2026-03-05T09:30", "The end of the range must be after its start."},
        {"2026-03-05T09:30", "2026-03-05T09:29", "The end of the range must be after its start."},
        {"2095-01-01T00:00", "2100-12-31T23:59", ""},
        // 3661 days, and 3660 days 23:59.
        {"2000-01-01T00:00", "2010-01-09T00:00", "Choose a range of at most 10 years."},
        {"2000-01-01T00:00", "2010-01-08T23:59", ""},
    };
    // Each case is judged by the first refusal it hits, which is why "bad .. also bad" reports the
    // From message.
    for (const auto& c : cases) {
        EXPECT_EQ(refusal(range(c.from, c.to)), c.message) << c.from << " .. " << c.to;
    }
}

TEST(SalesFilterTest, WordListsAreCanonicalSortedAndChecked) {
    auto filter = range("2026-03-05T09:30", "2026-03-06T00:00");
    // The leading space is trimmed, the repeated upi is dropped and the list is sorted.
    filter.payment_methods = {" upi", "cash", "upi"};
    auto valid = validate_sales_filter(filter);
    ASSERT_TRUE(valid) << valid.message();
    EXPECT_EQ(valid->payment_methods, (std::vector<std::string>{"cash", "upi"}));

    // The count is checked before duplicates are removed, so seven copies of one method are
    // refused.
    filter.payment_methods = {"cash", "cash", "cash", "cash", "cash", "cash", "cash"};
    EXPECT_EQ(refusal(filter), "Too many payment method filters.");
    // Method names are case-sensitive.
    filter.payment_methods = {"Cash"};
    EXPECT_EQ(refusal(filter), "Unknown payment method 'Cash'.");
    // The refusal echoes the raw untrimmed entry, cut to its first 30 characters.
    filter.payment_methods = {" " + std::string(40, 'x')};
    EXPECT_EQ(refusal(filter), "Unknown payment method ' " + std::string(29, 'x') + "'.");
    filter.payment_methods = {};
    filter.statuses = {"ready", "nope"};
    EXPECT_EQ(refusal(filter), "Unknown status 'nope'.");
    filter.statuses = std::vector<std::string>(10, "ready");
    EXPECT_EQ(refusal(filter), "Too many status filters.");
}

TEST(SalesFilterTest, StaffAndSearchLimits) {
    auto filter = range("2026-03-05T09:30", "2026-03-06T00:00");
    // A staff id of only blanks means no staff filter.
    filter.staff_id = "   ";
    auto valid = validate_sales_filter(filter);
    ASSERT_TRUE(valid);
    EXPECT_FALSE(valid->staff_id);
    filter.staff_id = std::string(101, 'a');
    EXPECT_EQ(refusal(filter), "The staff filter is invalid.");
    // Blanks are trimmed before the 100-character limit is checked, so 100 characters with spaces
    // around them pass.
    filter.staff_id = " " + std::string(100, 'a') + " ";
    EXPECT_EQ(refusal(filter), "");
    filter.search = std::string(101, 'z');
    EXPECT_EQ(refusal(filter), "The search text is too long (100 characters at most).");
}

TEST(SalesFilterTest, SearchPatterns) {
    struct Case {
        std::optional<std::string> search;
        std::string text, phone;  // both empty: no patterns
    } cases[] = {
        {std::nullopt, "", ""},
        {"   ", "", ""},
        {"50%_off\\", "%50\\%\\_off\\\\%", "%50\\%\\_off\\\\%"},
        {"98", "%98%", "%98%"},
        {"98a76", "%98a76%", "%98a76%"},
        {"+91 98765-43210", "%+91 98765-43210%", "%9876543210%"},
        {"09876543210", "%09876543210%", "%9876543210%"},
        {"९८७६५", "%९८७६५%", "%98765%"},
        {"Asha 98765", "%Asha 98765%", "%Asha 98765%"},
        {"x' OR 1=1 --", "%x' OR 1=1 --%", "%x' OR 1=1 --%"},
    };
    for (const auto& c : cases) {
        auto patterns = sales_search_patterns(c.search);
        ASSERT_TRUE(patterns) << patterns.message();
        // An empty expected text stands for a search that gives no patterns.
        if (c.text.empty()) {
            EXPECT_FALSE(*patterns);
            continue;
        }
        ASSERT_TRUE(*patterns) << *c.search;
        EXPECT_EQ((*patterns)->first, c.text);
        EXPECT_EQ((*patterns)->second, c.phone) << *c.search;
    }
}

TEST(SalesConditionsTest, GoldenTextsWithoutAndWithEveryFilter) {
    auto plain = validate_sales_filter(range("2026-03-05T09:30", "2026-03-06T00:00"));
    ASSERT_TRUE(plain);
    // Converts stored received texts, with any offset, to epochs so the range compares instants.
    const std::string epoch = "CAST(strftime('%s', o.received_at) AS INTEGER)";
    const std::string common =
        "o.trashed_at IS NULL AND (?2 IS NULL OR o.order_number LIKE ?2 ESCAPE '\\' OR "
        "o.customer_name LIKE ?2 ESCAPE '\\' OR o.customer_phone LIKE ?3 ESCAPE '\\')";
    // The unfiltered order conditions hold the exact epoch range, the coarser text date bounds on
    // received_at, the staff and search parameters, and the exclusion of cancelled orders.
    EXPECT_EQ(sales_order_where(*plain),
              epoch + " >= 1772683200 AND " + epoch +
                  " < 1772735400 AND +o.received_at >= '2026-03-04' AND +o.received_at < "
                  "'2026-03-06' AND (?1 IS NULL OR o.created_by = ?1) AND " +
                  common + " AND o.status <> 'cancelled'");
    // Cancelled orders are selected without any time range.
    EXPECT_EQ(cancelled_order_where(*plain),
              "o.status = 'cancelled' AND (?1 IS NULL OR o.created_by = ?1) AND " + common);

    auto filter = range("2026-03-05T09:30", "2026-03-06T00:00");
    filter.payment_methods = {"upi", "card"};
    filter.statuses = {"ready"};
    filter.staff_id = "staff-1";
    filter.search = "asha";
    filter.discounted_only = true;
    auto full = validate_sales_filter(filter);
    ASSERT_TRUE(full);
    const std::string discount = "CAST(ROUND(o.discount_amount * 100) AS INTEGER) > 0";
    // The methods come out sorted as ('card','upi'), and an order matches when it has any payment
    // by one of them.
    const std::string method_test =
        "EXISTS (SELECT 1 FROM payments pm WHERE pm.order_id = o.id AND pm.method IN "
        "('card','upi'))";
    EXPECT_EQ(sales_order_where(*full),
              epoch + " >= 1772683200 AND " + epoch +
                  " < 1772735400 AND +o.received_at >= '2026-03-04' AND +o.received_at < "
                  "'2026-03-06' AND (?1 IS NULL OR o.created_by = ?1) AND " +
                  common + " AND " + discount + " AND " + method_test +
                  " AND o.status IN ('ready') AND o.status <> 'cancelled'");
    const std::string paid = "CAST(strftime('%s', p.voided_at) AS INTEGER)";
    // Payment conditions take the range from the column passed in, match staff through
    // recorded_by, test p.method directly, and use neither date bounds nor the cancelled
    // exclusion.
    EXPECT_EQ(sales_payment_where(*full, "p.voided_at"),
              paid + " >= 1772683200 AND " + paid +
                  " < 1772735400 AND (?1 IS NULL OR p.recorded_by = ?1) AND " + common + " AND " +
                  discount + " AND p.method IN ('card','upi') AND o.status IN ('ready')");
    // When the status filter leaves out cancelled, 1 = 0 makes the cancelled list empty.
    EXPECT_EQ(cancelled_order_where(*full),
              "o.status = 'cancelled' AND (?1 IS NULL OR o.created_by = ?1) AND " + common +
                  " AND " + discount + " AND " + method_test + " AND 1 = 0");

    // Once cancelled is among the statuses, the order list keeps cancelled orders and the
    // cancelled list is no longer emptied.
    filter.statuses = {"ready", "cancelled"};
    auto both = validate_sales_filter(filter);
    ASSERT_TRUE(both);
    EXPECT_NE(sales_order_where(*both).find("o.status IN ('cancelled','ready')"),
              std::string::npos);
    EXPECT_EQ(sales_order_where(*both).find("<> 'cancelled'"), std::string::npos);
    EXPECT_EQ(cancelled_order_where(*both).find("1 = 0"), std::string::npos);
}

TEST(SalesConditionsTest, DashboardRangesHaveNoTimeAndKeepCancelled) {
    // The dashboard's conditions carry no time range and no cancelled exclusion, and the staff
    // test comes before the trashed test.
    EXPECT_EQ(sales_order_where(dashboard_ranges()),
              "(?1 IS NULL OR o.created_by = ?1) AND o.trashed_at IS NULL AND (?2 IS NULL OR "
              "o.order_number LIKE ?2 ESCAPE '\\' OR o.customer_name LIKE ?2 ESCAPE '\\' OR "
              "o.customer_phone LIKE ?3 ESCAPE '\\')");
}

TEST(SalesConditionsTest, EpochDates) {
    EXPECT_EQ(epoch_to_utc_date_text(0), "1970-01-01");
    // A negative epoch falls on the date before the epoch.
    EXPECT_EQ(epoch_to_utc_date_text(-1), "1969-12-31");
    // An epoch too large to be a date gives the empty text.
    EXPECT_EQ(epoch_to_utc_date_text(std::numeric_limits<std::int64_t>::max()), "");
}

}  // namespace
}  // namespace tavoline
