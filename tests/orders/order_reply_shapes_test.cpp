// Golden compact JSON of an order's detail, its lists and its priced draft.

#include <gtest/gtest.h>

#include "orders/order_detail.h"
#include "orders/order_lists.h"
#include "orders/quote_records.h"
#include "testing/json_helpers.h"

namespace tavoline::orders {
namespace {

using wire::testing::compact;

// Only these members are set; every other member keeps its default, which the golden text below
// spells out.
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

TEST(OrderDetailRecord, EmptyListsAndEveryMember) {
    // Every member is written even when it holds its default, in declared order. An unset
    // promisedAt is "", collectedAt is null, the amounts are 0, and the four lists are empty
    // arrays.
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
    // The fields are given in member order. An absent reference is written as null, and the voided
    // flag is written as true.
    OrderPayment payment{"p1", "2026-02-03T05:00:00.000Z", "upi", 10000, std::nullopt, "advance",
                         true};
    EXPECT_EQ(compact(payment),
              R"({"id":"p1","at":"2026-02-03T05:00:00.000Z","method":"upi","amountMinor":10000,)"
              R"("reference":null,"kind":"advance","voided":true})");
    // An empty garmentId is written as "", not null.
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
    // The printer id, OS job id and last error are absent and are written as null.
    PrintJobRecord job{"j1",         "bill",       "pending", std::nullopt,
                       std::nullopt, std::nullopt, "o1",      "202602030001"};
    EXPECT_EQ(compact(job),
              R"({"id":"j1","kind":"bill","state":"pending","printerId":null,"osJobId":null,)"
              R"("lastError":null,"orderId":"o1","orderNumber":"202602030001"})");
}

TEST(OrderLists, Records) {
    // Empty id lists are written as [].
    PieceMatchResult match{1, 3, {"T2", "T3"}, {"A"}, {}, false};
    EXPECT_EQ(
        compact(match),
        R"({"matchedCount":1,"expectedCount":3,"missingIds":["T2","T3"],"duplicateIds":["A"],)"
        R"("wrongOrderIds":[],"complete":false})");
    // A default-built queue count writes every one of its nine counters as 0.
    EXPECT_EQ(compact(OrderQueueCounts{}),
              R"({"ready":0,"balanceDue":0,"overdue":0,"inProcess":0,"today":0,"all":0,)"
              R"("balanceDueMinor":0,"open":0,"collected":0})");
    EXPECT_EQ(compact(ClearAllOrdersResult{12, 4, "/data/backups/b.db"}),
              R"({"orders":12,"customers":4,"backupPath":"/data/backups/b.db"})");
    // An empty requestedBy stays "", not null.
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

TEST(OrderLists, OrderSummary) {
    // promisedAt and matchReason, left unset, come out null. The other unset strings come out "",
    // and the unset numbers 0.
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

TEST(QuoteRecord, AllMembersInDeclaredOrder) {
    // The compact form of a quote keeps declared order, unlike the sorted-key forms. Totals that
    // were never set are written as 0.
    Quote quote;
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

}  // namespace
}  // namespace tavoline::orders
