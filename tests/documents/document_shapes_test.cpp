// Golden compact JSON of the print documents and of a laid-out page.

#include <gtest/gtest.h>

#include <limits>

#include "documents/layout_records.h"
#include "documents/print_documents.h"
#include "testing/json_helpers.h"

namespace tavoline::documents {
namespace {

using wire::testing::compact;

// Pins the exact compact JSON of bill and tag documents inside their kind envelope, so any
// renamed, reordered or dropped field fails here.
TEST(PrintDocuments, EnvelopesOfBillAndTags) {
    BillDocument bill;
    bill.header.shop_name = "Tavoline";
    bill.order_number = "202602030001";
    bill.physical_piece_count = 0;
    // Fields left unset are written with their defaults: empty strings, zero amounts, an empty
    // item list and every show switch true.
    EXPECT_EQ(
        print_document_text(PrintDocument{bill}),
        R"({"kind":"bill","document":{"header":{"shopName":"Tavoline","address":"","phone":"",)"
        R"("message":"","footer":"","showShopName":true,"showShopAddress":true,)"
        R"("showShopPhone":true,"showCustomerPhone":true,"showReceivedAt":true,)"
        R"("showReadyBy":true},"orderNumber":"202602030001","createdAtIst":"",)"
        R"("promisedAtIst":"","customerName":"","customerPhone":"","items":[],)"
        R"("subtotalMinor":0,"discountPercentBp":0,"discountMinor":0,"paidMinor":0,)"
        R"("balanceMinor":0,"physicalPieceCount":0}})");
    EXPECT_EQ(
        compact(BillItem{"Shirt", "Iron", 2, 1500, 3000}),
        R"({"garment":"Shirt","service":"Iron","quantity":2,"unitPriceMinor":1500,"lineTotalMinor":3000})");

    TagDocument tags;
    tags.order_number = "N1";
    tags.pieces = {{"0203-1", "Shirt", "Iron", 1, 2}, {"0203-2", "Pant", "Iron", 2, 2}};
    // The length is held in tenths of a millimetre: 2000 tenths are written as tagLengthMm 200.0.
    tags.tag_length_tenths = 2000;
    EXPECT_EQ(
        print_document_text(PrintDocument{tags}),
        R"({"kind":"tags","document":{"orderNumber":"N1","customerName":"","customerPhone":"",)"
        R"("pieces":[{"pieceId":"0203-1","garment":"Shirt","service":"Iron","position":1,"total":2},)"
        R"({"pieceId":"0203-2","garment":"Pant","service":"Iron","position":2,"total":2}],)"
        R"("shopName":"","showShopName":false,"tagLine":"","tagLengthMm":200.0}})");
}

TEST(LayoutRecords, ThirtyTwoBitPoints) {
    PrintLayout layout;
    layout.width_pt = 595.2756f;
    layout.height_pt = 419.52756f;
    LayoutPage page;
    page.rules.push_back({24.0f, 571.5f, 100.25f});
    // JSON has no infinity, so the infinite y is written as null. Finite values print at 32-bit
    // precision (595.2756, not a longer double expansion), and whole values keep their .0.
    page.lines.push_back({"Bill", 11.5f, true, 24.0f, std::numeric_limits<float>::infinity()});
    layout.pages.push_back(page);
    // An empty page still writes both of its arrays, empty.
    layout.pages.push_back({});
    EXPECT_EQ(compact(layout),
              R"({"widthPt":595.2756,"heightPt":419.52756,"pages":[{"rules":[{"x1Pt":24.0,)"
              R"("x2Pt":571.5,"yPt":100.25}],"lines":[{"text":"Bill","sizePt":11.5,"bold":true,)"
              R"("xPt":24.0,"yPt":null}]},{"rules":[],"lines":[]}]})");
}

}  // namespace
}  // namespace tavoline::documents
