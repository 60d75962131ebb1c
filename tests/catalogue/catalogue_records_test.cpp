// Golden compact JSON of the catalogue snapshot and the discount rules.

#include <gtest/gtest.h>

#include "catalogue/catalogue_records.h"
#include "testing/json_helpers.h"
#include "wire/column_rules.h"

namespace tavoline::records {
namespace {

using wire::testing::compact;

// The garment row object is filled out of key order, yet its compact JSON lists keys in byte order
// (active, billingUnit, nameEn). Services and rates stay empty, and they still appear as arrays.
TEST(CatalogueRecords, SnapshotAndRules) {
    CatalogueSnapshot snapshot;
    wire::Json garment = wire::Json::object();
    garment["nameEn"] = wire::row_object_value("TEXT", "Shirt", std::nullopt);
    garment["billingUnit"] = wire::row_object_value("TEXT", "piece", std::nullopt);
    garment["active"] = wire::row_object_value("INTEGER", std::nullopt, 1);
    snapshot.garments.push_back(garment);
    EXPECT_EQ(
        compact(snapshot),
        R"({"garments":[{"active":1,"billingUnit":"piece","nameEn":"Shirt"}],"services":[],"rates":[]})");

    // Unlike row objects, DiscountRule JSON keeps field declaration order, and its empty optionals
    // come out as null.
    DiscountRule shop_wide{"d1", "all", std::nullopt, std::nullopt, std::nullopt, 500, "", true};
    EXPECT_EQ(compact(shop_wide),
              R"({"id":"d1","scope":"all","customerId":null,"customerName":null,)"
              R"("customerPhone":null,"percentBp":500,"label":"","active":true})");
}

}  // namespace
}  // namespace tavoline::records
