// Golden compact JSON of the reply shapes and of the result records.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "office/office_records.h"
#include "records/catalogue_records.h"
#include "records/column_rules.h"
#include "records/layout_records.h"
#include "records/order_detail.h"
#include "records/order_lists.h"
#include "records/print_documents.h"
#include "records/printer_records.h"
#include "records/quote_records.h"
#include "testing/json_helpers.h"

namespace tavoline::records {
namespace {

using testing::compact;

// compact writes a record's members in declaration order under camelCase names; a vector prints as
// a JSON array of those texts, an empty optional as null and a present one as the bare record's
// text.
TEST(ReplyShapes, RecordListOptionalNullAndText) {
    PrinterInfo printer{"P1", "Front desk", true, false};
    EXPECT_EQ(compact(printer),
              R"({"id":"P1","name":"Front desk","isDefault":true,"isAvailable":false})");
    // An empty vector prints "[]", not null, and two elements are joined by one comma with no
    // spaces.
    EXPECT_EQ(compact(std::vector<PrinterInfo>{}), "[]");
    EXPECT_EQ(compact(std::vector<PrinterInfo>{printer, printer}),
              "[" + compact(printer) + "," + compact(printer) + "]");
    EXPECT_EQ(compact(std::optional<PrinterInfo>{}), "null");
    EXPECT_EQ(compact(std::optional<PrinterInfo>{printer}), compact(printer));
    EXPECT_EQ(compact(std::optional<ProfilesInput>{}), "null");
    EXPECT_EQ(compact(std::optional<ProfilesInput>{{"Bill", "Tags"}}),
              R"({"billPrinterId":"Bill","tagPrinterId":"Tags"})");
    // Done, a reply that carries no value, prints null; a plain string prints as a JSON string.
    EXPECT_EQ(compact(Done{}), "null");
    EXPECT_EQ(compact(std::string("Restore staged.")), R"("Restore staged.")");
}

TEST(ReplyShapes, StringEscapes) {
    std::string text = "\"q\" \\ / \x7f \b\t\n\f\r \x01\x1b मराठी";
    EXPECT_EQ(compact(text), "\"\\\"q\\\" \\\\ / \x7f \\b\\t\\n\\f\\r \\u0001\\u001b मराठी\"");
    // A damaged text from the database is answered with replacement characters, not refused.
    EXPECT_EQ(compact(std::string("a\xff\xc3(b")), "\"a\xEF\xBF\xBD\xEF\xBF\xBD(b\"");
}

TEST(ReplyShapes, NumbersAndNullMembers) {
    // Aggregate order is id, name, unit, current and minimum quantity, purchase cost, notes,
    // update time and lowStock; an empty optional prints null, and a whole double prints as 2.0,
    // keeping its decimal point.
    InventoryItemRecord item{"i1", "Soap",       "kg",         2.0,
                             0.25, std::nullopt, std::nullopt, "2026-01-31T10:00:00+00:00",
                             true};
    EXPECT_EQ(
        compact(item),
        R"({"id":"i1","name":"Soap","unit":"kg","currentQuantity":2.0,"minimumQuantity":0.25,)"
        R"("purchaseCostMinor":null,"notes":null,"updatedAt":"2026-01-31T10:00:00+00:00",)"
        R"("lowStock":true})");
    // A NaN quantity prints null, since JSON has no NaN; only substrings are checked, the rest of
    // the text being unchanged.
    item.current_quantity = std::numeric_limits<double>::quiet_NaN();
    item.minimum_quantity = 12.5;
    // The lowest int64 is written as -9223372036854775807 - 1 because 9223372036854775808 does not
    // fit in int64 before negation; the expected text shows every digit, so the cost is not
    // printed through a double.
    item.purchase_cost_minor = -9223372036854775807 - 1;
    std::string text = compact(item);
    EXPECT_NE(text.find(R"("currentQuantity":null,"minimumQuantity":12.5,)"), std::string::npos);
    EXPECT_NE(text.find(R"("purchaseCostMinor":-9223372036854775808)"), std::string::npos);
}

TEST(ReplyShapes, GenericObjectsInByteOrder) {
    // Keys of a generic Json object print in byte order whatever the insertion order: uppercase
    // "Zeta" precedes lowercase keys, "createdBy" precedes "createdByName" as its prefix, and
    // "name" precedes "nameEn".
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

// Sets only the members a new order has; every member left at its default appears in the golden
// text below.
OrderDetail sample_detail() {
    OrderDetail d;
    d.order_id = "o1";
    d.order_number = "202602030001";
    d.customer_name = "Asha";
    d.customer_phone = "9800000000";
    d.received_at = "2026-02-03T05:00:00.000Z";
    d.status = "received";
    d.payment_status = "unpaid";
    d.total_minor = 50000;
    d.subtotal_minor = 50000;
    d.balance_minor = 50000;
    return d;
}

// Defaults: promisedAt an empty text, collectedAt null, every other minor amount 0, and each
// nested list an empty array.
TEST(OrderDetailRecord, EmptyListsAndEveryMember) {
    EXPECT_EQ(
        compact(sample_detail()),
        R"({"orderId":"o1","orderNumber":"202602030001","customerName":"Asha",)"
        R"("customerPhone":"9800000000","receivedAt":"2026-02-03T05:00:00.000Z","promisedAt":"",)"
        R"("status":"received","paymentStatus":"unpaid","collectedAt":null,"totalMinor":50000,)"
        R"("subtotalMinor":50000,"discountMinor":0,"manualDiscountMinor":0,"paidMinor":0,)"
        R"("balanceMinor":50000,"refundDueMinor":0,"payments":[],"lines":[],"pieces":[],)"
        R"("printJobs":[]})");
}

TEST(OrderDetailRecord, NestedRecords) {
    // The reference is empty, so it prints null; voided stays a boolean.
    OrderPayment payment{"p1", "2026-02-03T05:00:00.000Z", "upi", 10000, std::nullopt, "advance",
                         true};
    EXPECT_EQ(compact(payment),
              R"({"id":"p1","at":"2026-02-03T05:00:00.000Z","method":"upi","amountMinor":10000,)"
              R"("reference":null,"kind":"advance","voided":true})");
    // An empty garment id prints as "" rather than null, so that member is a plain text.
    OrderLine line{"l1", "", "s1", "Shirt", "Iron", 2, 1500, 3000, 2, 1};
    EXPECT_EQ(
        compact(line),
        R"({"itemId":"l1","garmentId":"","serviceId":"s1","garment":"Shirt","service":"Iron",)"
        R"("quantity":2,"unitPriceMinor":1500,"lineTotalMinor":3000,"pieceCount":2,"handedOverCount":1})");
    OrderPiece piece{"pc1", "02030001-1", "g1", "Shirt", "Iron", 1, 2, true, true, false, true};
    EXPECT_EQ(
        compact(piece),
        R"({"id":"pc1","shortId":"02030001-1","garmentId":"g1","garment":"Shirt","service":"Iron",)"
        R"("position":1,"total":2,"tagged":true,"matched":true,"packingMatched":false,"collectionMatched":true})");
    // Printer, OS job id and last error are optionals that print null while the job is pending.
    PrintJobRecord job{"j1",         "bill",       "pending", std::nullopt,
                       std::nullopt, std::nullopt, "o1",      "202602030001"};
    EXPECT_EQ(compact(job),
              R"({"id":"j1","kind":"bill","state":"pending","printerId":null,"osJobId":null,)"
              R"("lastError":null,"orderId":"o1","orderNumber":"202602030001"})");
}

TEST(OrderLists, Records) {
    // missingIds keeps T2 before T3, and the empty wrong-order list prints [].
    PieceMatchResult match{1, 3, {"T2", "T3"}, {"A"}, {}, false};
    EXPECT_EQ(
        compact(match),
        R"({"matchedCount":1,"expectedCount":3,"missingIds":["T2","T3"],"duplicateIds":["A"],)"
        R"("wrongOrderIds":[],"complete":false})");
    // A default OrderQueueCounts prints nine zero members, with balanceDueMinor between all and
    // open as declared.
    EXPECT_EQ(compact(OrderQueueCounts{}),
              R"({"ready":0,"balanceDue":0,"overdue":0,"inProcess":0,"today":0,"all":0,)"
              R"("balanceDueMinor":0,"open":0,"collected":0})");
    EXPECT_EQ(compact(ClearAllOrdersResult{12, 4, "/data/backups/b.db"}),
              R"({"orders":12,"customers":4,"backupPath":"/data/backups/b.db"})");
    // The last member, requested by, is a plain text printed as "" when empty, not null.
    TrashRequest request{"o1", "N1", "Asha", 25050, "duplicate", "2026-02-03T05:00:00+00:00", ""};
    EXPECT_EQ(
        compact(request),
        R"({"orderId":"o1","orderNumber":"N1","customerName":"Asha","totalMinor":25050,)"
        R"("reason":"duplicate","requestedAt":"2026-02-03T05:00:00+00:00","requestedBy":""})");
    TrashedOrder trashed{"o1", "N1", "Asha", "98", "ready", 100, "r", "t", "", ""};
    EXPECT_EQ(
        compact(trashed),
        R"({"orderId":"o1","orderNumber":"N1","customerName":"Asha","customerPhone":"98",)"
        R"("status":"ready","totalMinor":100,"receivedAt":"r","trashedAt":"t","trashedBy":"",)"
        R"("reason":""})");
}

// Members not set stay at defaults: texts "", numbers 0, booleans false, while promisedAt and
// matchReason are optionals and print null.
TEST(OrderLists, OrderSummary) {
    OrderSummary s;
    s.id = "o1";
    s.piece_count = 3;
    s.overdue = true;
    EXPECT_EQ(compact(s),
              R"({"id":"o1","orderNumber":"","customerName":"","customerPhone":"","status":"",)"
              R"("receivedAt":"","promisedAt":null,"totalMinor":0,"paidMinor":0,"balanceMinor":0,)"
              R"("pieceCount":3,"paymentStatus":"","overdue":true,"untaggedCount":0,)"
              R"("matchReason":null,"itemsText":"","handedOverCount":0})");
}

TEST(OfficeRecords, TextAndValueForms) {
    // Thirteen members in declaration order; the optional ones print null and the quotes in the
    // name are escaped.
    CustomerRecord customer{"c1",
                            "C-c1",
                            "Asha \"A\"",
                            "98",
                            std::nullopt,
                            std::nullopt,
                            "regular",
                            std::nullopt,
                            "2026-01-01T00:00:00+00:00",
                            0,
                            0,
                            std::nullopt,
                            false};
    EXPECT_EQ(compact(customer),
              R"({"id":"c1","customerCode":"C-c1","name":"Asha \"A\"","phone":"98",)"
              R"("alternatePhone":null,"address":null,"customerType":"regular","notes":null,)"
              R"("createdAt":"2026-01-01T00:00:00+00:00","orderCount":0,"billedMinor":0,)"
              R"("lastOrderAt":null,"hasDiscountRule":false})");
    // The _to_json_value form builds a generic Json object, so the same customer prints with keys
    // in byte order instead of declaration order, carrying the same values.
    EXPECT_EQ(compact(customer_record_to_json_value(customer)),
              R"({"address":null,"alternatePhone":null,"billedMinor":0,)"
              R"("createdAt":"2026-01-01T00:00:00+00:00","customerCode":"C-c1",)"
              R"("customerType":"regular","hasDiscountRule":false,"id":"c1","lastOrderAt":null,)"
              R"("name":"Asha \"A\"","notes":null,"orderCount":0,"phone":"98"})");
    // CustomerDetail embeds the customer's own compact text, then an empty recentOrders list.
    EXPECT_EQ(compact(CustomerDetail{customer, {}}),
              R"({"customer":)" + compact(customer) + R"(,"recentOrders":[]})");

    ExpenseRecord expense{"e1",   "2026-01-31", "Soap", std::nullopt, 2500,
                          "cash", std::nullopt, "a1",   "Admin",      "2026-01-31T10:00:00+00:00"};
    EXPECT_EQ(compact(expense_record_to_json_value(expense)),
              R"({"amountMinor":2500,"category":"Soap","createdAt":"2026-01-31T10:00:00+00:00",)"
              R"("createdBy":"a1","createdByName":"Admin","description":null,)"
              R"("expenseDate":"2026-01-31","id":"e1","notes":null,"paymentMethod":"cash"})");
    // ExpenseList prints items, the total, the matching count and the categories, keeping the
    // categories in the order given.
    EXPECT_EQ(compact(ExpenseList{{}, 0, 0, {"Soap", "Rent"}}),
              R"({"items":[],"totalMinor":0,"matching":0,"categories":["Soap","Rent"]})");

    // Integer quantities convert to double and print as 3.0 and 1.0.
    InventoryItemRecord item{"i1", "Soap", "kg", 3, 1, std::nullopt, std::nullopt, "u", false};
    EXPECT_EQ(
        compact(inventory_item_record_to_json_value(item)),
        R"({"currentQuantity":3.0,"id":"i1","lowStock":false,"minimumQuantity":1.0,)"
        R"("name":"Soap","notes":null,"purchaseCostMinor":null,"unit":"kg","updatedAt":"u"})");
    // An infinite quantity prints null in the value form too, checked by comparing that member
    // with Json(nullptr).
    item.current_quantity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(inventory_item_record_to_json_value(item)["currentQuantity"], Json(nullptr));
    // maintenanceDue is passed in as true, and the record prints it as given beside its null
    // dates.
    MachineRecord machine{"m1",         "Washer",     "washer",     "8 kg", std::nullopt,
                          std::nullopt, "2026-03-01", std::nullopt, true};
    EXPECT_EQ(
        compact(machine),
        R"({"id":"m1","name":"Washer","machineType":"washer","capacity":"8 kg",)"
        R"("purchaseDate":null,"lastMaintenanceDate":null,"nextMaintenanceDate":"2026-03-01",)"
        R"("notes":null,"maintenanceDue":true})");
    EXPECT_EQ(compact(machine_record_to_json_value(machine)),
              R"({"capacity":"8 kg","id":"m1","lastMaintenanceDate":null,"machineType":"washer",)"
              R"("maintenanceDue":true,"name":"Washer","nextMaintenanceDate":"2026-03-01",)"
              R"("notes":null,"purchaseDate":null})");
    // A negative change quantity keeps its sign and fraction, -2.5.
    EXPECT_EQ(compact(inventory_transaction_to_json_value(
                  {"t1", -2.5, "stock_out", std::nullopt, "a1", "2026-01-31T10:00:00+00:00"})),
              R"({"changeQuantity":-2.5,"createdAt":"2026-01-31T10:00:00+00:00","createdBy":"a1",)"
              R"("id":"t1","reason":null,"transactionType":"stock_out"})");
}

TEST(CatalogueRecords, SnapshotRulesAndStatus) {
    CatalogueSnapshot snapshot;
    Json garment = Json::object();
    // row_object_value takes a column type, a text and an integer; a TEXT column yields the text
    // and an INTEGER column the number, and the garment's keys then print in byte order.
    garment["nameEn"] = row_object_value("TEXT", "Shirt", std::nullopt);
    garment["billingUnit"] = row_object_value("TEXT", "piece", std::nullopt);
    garment["active"] = row_object_value("INTEGER", std::nullopt, 1);
    snapshot.garments.push_back(garment);
    EXPECT_EQ(
        compact(snapshot),
        R"({"garments":[{"active":1,"billingUnit":"piece","nameEn":"Shirt"}],"services":[],"rates":[]})");

    // percentBp 500 prints as the integer 500; the empty label prints "" and the three customer
    // fields print null for a rule with scope all.
    DiscountRule shop_wide{"d1", "all", std::nullopt, std::nullopt, std::nullopt, 500, "", true};
    EXPECT_EQ(compact(shop_wide),
              R"({"id":"d1","scope":"all","customerId":null,"customerName":null,)"
              R"("customerPhone":null,"percentBp":500,"label":"","active":true})");
    // The absent mirror folder and status print null beside the set folder and last backup time.
    EXPECT_EQ(compact(BackupStatus{"/data/backups", std::nullopt, std::nullopt,
                                   "2026-01-31T10:00:00+00:00"}),
              R"({"folder":"/data/backups","mirrorDir":null,"mirrorStatus":null,)"
              R"("lastBackupAt":"2026-01-31T10:00:00+00:00"})");
}

TEST(QuoteRecord, AllMembersInDeclaredOrder) {
    Quote quote;
    // A line's ten members print in declaration order; the Quote's own totals are not derived from
    // its lines and stay 0 here.
    quote.lines.push_back({"g", "s", "Shirt", "Iron", "iron", 2, 1500, 1600, 3000, 3});
    quote.piece_count = 2;
    quote.promised_at = "2026-02-05T12:30:00.000Z";
    quote.catalogue_version = "v1";
    EXPECT_EQ(compact(quote),
              R"({"lines":[{"garmentId":"g","serviceId":"s","garment":"Shirt","service":"Iron",)"
              R"("serviceKey":"iron","quantity":2,"unitPriceMinor":1500,"listPriceMinor":1600,)"
              R"("lineTotalMinor":3000,"rateVersion":3}],"subtotalMinor":0,"discountPercentBp":0,)"
              R"("discountMinor":0,"manualDiscountMinor":0,"totalMinor":0,"pieceCount":2,)"
              R"("promisedAt":"2026-02-05T12:30:00.000Z","catalogueVersion":"v1"})");
}

// print_document_text wraps a document as {"kind":...,"document":...}; a bill's header show flags
// default to true, and every unset text prints "".
TEST(PrintDocuments, EnvelopesOfBillAndTags) {
    BillDocument bill;
    bill.header.shop_name = "Tavoline";
    bill.order_number = "202602030001";
    bill.physical_piece_count = 0;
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
    // The tag length is held in tenths and printed in millimetres: 2000 tenths become tagLengthMm
    // 200.0.
    tags.tag_length_tenths = 2000;
    EXPECT_EQ(
        print_document_text(PrintDocument{tags}),
        R"({"kind":"tags","document":{"orderNumber":"N1","customerName":"","customerPhone":"",)"
        R"("pieces":[{"pieceId":"0203-1","garment":"Shirt","service":"Iron","position":1,"total":2},)"
        R"({"pieceId":"0203-2","garment":"Pant","service":"Iron","position":2,"total":2}],)"
        R"("shopName":"","showShopName":false,"tagLine":"","tagLengthMm":200.0}})");
}

// Float members print at their shortest 32-bit form, 595.2756 rather than the longer digits the
// float shows once widened to double; an infinite y prints null.
TEST(LayoutRecords, ThirtyTwoBitPoints) {
    PrintLayout layout;
    layout.width_pt = 595.2756f;
    layout.height_pt = 419.52756f;
    LayoutPage page;
    page.rules.push_back({24.0f, 571.5f, 100.25f});
    page.lines.push_back({"Bill", 11.5f, true, 24.0f, std::numeric_limits<float>::infinity()});
    layout.pages.push_back(page);
    // A default page prints as {"rules":[],"lines":[]}.
    layout.pages.push_back({});
    EXPECT_EQ(compact(layout),
              R"({"widthPt":595.2756,"heightPt":419.52756,"pages":[{"rules":[{"x1Pt":24.0,)"
              R"("x2Pt":571.5,"yPt":100.25}],"lines":[{"text":"Bill","sizePt":11.5,"bold":true,)"
              R"("xPt":24.0,"yPt":null}]},{"rules":[],"lines":[]}]})");
}

}  // namespace
}  // namespace tavoline::records
