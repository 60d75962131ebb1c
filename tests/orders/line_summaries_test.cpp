// The lines of a bill as an edit's audit details list them.

#include <gtest/gtest.h>

#include "orders/line_summaries.h"
#include "testing/json_helpers.h"

namespace tavoline::orders {
namespace {

using wire::testing::compact;

// Only garment, quantity, service and unitPriceMinor are kept, with keys in byte order. A
// QuoteLine whose price was never set writes 0. The largest u32 quantity, 4294967295, is written
// in full.
TEST(LineSummaries, KeysInByteOrder) {
    OrderLine line;
    line.garment = "Shirt";
    line.service = "Wash";
    line.quantity = 3;
    line.unit_price_minor = 2500;
    EXPECT_EQ(compact(line_summaries(std::vector<OrderLine>{line})),
              R"([{"garment":"Shirt","quantity":3,"service":"Wash","unitPriceMinor":2500}])");
    QuoteLine quoted;
    quoted.garment = "Pant";
    quoted.service = "Iron";
    quoted.quantity = 4294967295u;
    EXPECT_EQ(compact(line_summaries(std::vector<QuoteLine>{quoted})),
              R"([{"garment":"Pant","quantity":4294967295,"service":"Iron","unitPriceMinor":0}])");
}

}  // namespace
}  // namespace tavoline::orders
