// Golden compact JSON of the reply shapes: lists, optionals, texts, numbers and generic objects.

#include <gtest/gtest.h>

#include <limits>

#include "office/office_records.h"
#include "printing/printer_records.h"
#include "testing/json_helpers.h"
#include "wire/column_rules.h"

namespace tavoline::wire {
namespace {

using records::PrinterInfo;
using records::ProfilesInput;
using testing::compact;

// Record keys are camelCase, in member order. An empty list is "[]". An empty optional is null,
// and a filled optional is written the same as its value. Done is written as null.
TEST(ReplyShapes, RecordListOptionalNullAndText) {
    PrinterInfo printer{"P1", "Front desk", true, false};
    EXPECT_EQ(compact(printer),
              R"({"id":"P1","name":"Front desk","isDefault":true,"isAvailable":false})");
    EXPECT_EQ(compact(std::vector<PrinterInfo>{}), "[]");
    EXPECT_EQ(compact(std::vector<PrinterInfo>{printer, printer}),
              "[" + compact(printer) + "," + compact(printer) + "]");
    EXPECT_EQ(compact(std::optional<PrinterInfo>{}), "null");
    EXPECT_EQ(compact(std::optional<PrinterInfo>{printer}), compact(printer));
    EXPECT_EQ(compact(std::optional<ProfilesInput>{}), "null");
    EXPECT_EQ(compact(std::optional<ProfilesInput>{{"Bill", "Tags"}}),
              R"({"billPrinterId":"Bill","tagPrinterId":"Tags"})");
    EXPECT_EQ(compact(Done{}), "null");
    EXPECT_EQ(compact(std::string("Restore staged.")), R"("Restore staged.")");
}

TEST(ReplyShapes, StringEscapes) {
    std::string text = "\"q\" \\ / \x7f \b\t\n\f\r \x01\x1b मराठी";
    EXPECT_EQ(compact(text), "\"\\\"q\\\" \\\\ / \x7f \\b\\t\\n\\f\\r \\u0001\\u001b मराठी\"");
    // A damaged text from the database is answered with replacement characters, not refused.
    EXPECT_EQ(compact(std::string("a\xff\xc3(b")), "\"a\xEF\xBF\xBD\xEF\xBF\xBD(b\"");
}

// A double is written with a decimal point even when whole (2.0). NaN is written as null, since
// JSON has no NaN. The minimum int64 is written exactly.
TEST(ReplyShapes, NumbersAndNullMembers) {
    tavoline::InventoryItemRecord item{
        "i1", "Soap", "kg", 2.0, 0.25, std::nullopt, std::nullopt, "2026-01-31T10:00:00+00:00",
        true};
    EXPECT_EQ(
        compact(item),
        R"({"id":"i1","name":"Soap","unit":"kg","currentQuantity":2.0,"minimumQuantity":0.25,)"
        R"("purchaseCostMinor":null,"notes":null,"updatedAt":"2026-01-31T10:00:00+00:00",)"
        R"("lowStock":true})");
    item.current_quantity = std::numeric_limits<double>::quiet_NaN();
    item.minimum_quantity = 12.5;
    item.purchase_cost_minor = -9223372036854775807 - 1;
    std::string text = compact(item);
    EXPECT_NE(text.find(R"("currentQuantity":null,"minimumQuantity":12.5,)"), std::string::npos);
    EXPECT_NE(text.find(R"("purchaseCostMinor":-9223372036854775808)"), std::string::npos);
}

// Json objects are written in byte order of their keys. So "Zeta" comes before lowercase keys, and
// a key comes before any longer key it prefixes.
TEST(ReplyShapes, GenericObjectsInByteOrder) {
    Json row = Json::object();
    row["nameEn"] = "Shirt";
    row["name"] = "x";
    row["active"] = 1;
    row["Zeta"] = nullptr;
    row["createdByName"] = "A";
    row["createdBy"] = "a";
    EXPECT_EQ(
        compact(row),
        R"({"Zeta":null,"active":1,"createdBy":"a","createdByName":"A","name":"x","nameEn":"Shirt"})");
}

}  // namespace
}  // namespace tavoline::wire
