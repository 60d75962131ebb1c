// Golden compact JSON of the report records.

#include <gtest/gtest.h>

#include "insights/report_records.h"
#include "testing/json_helpers.h"

namespace tavoline::records {
namespace {

using wire::testing::compact;

// A default summary writes every figure as 0, profitMinor as null and each breakdown as an empty
// array. Later tests reuse this text for both dashboard summaries.
const char* kEmptySummary =
    R"({"orders":0,"pieces":0,"grossMinor":0,"discountMinor":0,"netBilledMinor":0,)"
    R"("averageOrderMinor":0,"collectedMinor":0,"refundedMinor":0,"advanceCollectedMinor":0,)"
    R"("balanceCollectedMinor":0,"advanceRefundedMinor":0,"balanceRefundedMinor":0,)"
    R"("netCollectedMinor":0,"cancelledCount":0,"cancelledMinor":0,"expensesMinor":0,)"
    R"("profitMinor":null,"byMethod":[],"byStatus":[],"byStaff":[],"byService":[]})";

TEST(SalesSummaryRecord, EmptyBreakdownsAndProfit) {
    SalesSummary summary;
    EXPECT_EQ(compact(summary), kEmptySummary);
    // A negative profit is written as it stands, not as null.
    summary.profit_minor = -1200;
    summary.by_method.push_back({"cash", 100, 0, 1});
    summary.by_status.push_back({"ready", 1, 100});
    // An absent staff name is written as null.
    summary.by_staff.push_back({"a1", std::nullopt, 1, 100, 100, 0});
    summary.by_service.push_back({"Iron", 2, 100});
    std::string text = compact(summary);
    // The summary's opening members are already fixed by kEmptySummary, so only the changed tail
    // is searched for.
    EXPECT_NE(
        text.find(R"("profitMinor":-1200,"byMethod":[{"method":"cash","collectedMinor":100,)"
                  R"("refundedMinor":0,"payments":1}],"byStatus":[{"status":"ready","orders":1,)"
                  R"("netBilledMinor":100}],"byStaff":[{"staffId":"a1","name":null,"orders":1,)"
                  R"("netBilledMinor":100,"collectedMinor":100,"refundedMinor":0}],)"
                  R"("byService":[{"service":"Iron","pieces":2,"amountMinor":100}]})"),
        std::string::npos)
        << text;
}

TEST(SalesListRecords, PagesOfOrdersAndTransactions) {
    SalesOrderRecord order;
    order.id = "o1";
    // A quote and a newline in a name are escaped in the JSON text.
    order.customer_name = "Asha \"A\"\n";
    EXPECT_EQ(
        compact(SalesPage<SalesOrderRecord>{{order}, 41}),
        R"({"items":[{"id":"o1","orderNumber":"","receivedAt":"","customerName":"Asha \"A\"\n",)"
        R"("customerPhone":"","status":"","pieceCount":0,"grossMinor":0,"discountMinor":0,)"
        R"("totalMinor":0,"paidMinor":0,"balanceMinor":0,"methods":[],"staffId":null,)"
        R"("staffName":null,"cancelledAt":null}],"total":41})");
    EXPECT_EQ(compact(SalesPage<SalesTransactionRecord>{{}, 7}), R"({"items":[],"total":7})");
    SalesTransactionRecord transaction;
    transaction.id = "p1";
    // A negative amount keeps its sign; optional reference, voider and reason are null, while
    // strings left unset stay empty.
    transaction.amount_minor = -500;
    EXPECT_EQ(
        compact(transaction),
        R"({"id":"p1","kind":"","at":"","amountMinor":-500,"method":"","reference":null,)"
        R"("orderId":"","orderNumber":"","customerName":"","customerPhone":"","orderStatus":"",)"
        R"("staffId":"","staffName":null,"voidedByName":null,"voidReason":null})");
    // The staff options list is written as a plain array of id and fullName objects.
    EXPECT_EQ(compact(std::vector<StaffOption>{{"a1", "Asha"}}),
              R"([{"id":"a1","fullName":"Asha"}])");
}

TEST(SalesSeriesRecord, PointsWithoutSummaryOnlyMembers) {
    // The eleven figures map in order onto orders, pieces, gross, discount, net billed, collected,
    // refunded, advance and balance collected, and advance and balance refunded.
    SalesSeries series{"day", {{"2026-01-31", {1, 2, 300, 0, 300, 300, 0, 100, 200, 0, 0}}}};
    // Points leave out the summary-only members: the average, cancelled, expenses, profit and the
    // breakdowns.
    EXPECT_EQ(compact(series),
              R"({"bucket":"day","points":[{"bucket":"2026-01-31","orders":1,"pieces":2,)"
              R"("grossMinor":300,"discountMinor":0,"netBilledMinor":300,"collectedMinor":300,)"
              R"("refundedMinor":0,"advanceCollectedMinor":100,"balanceCollectedMinor":200,)"
              R"("advanceRefundedMinor":0,"balanceRefundedMinor":0}]})");
}

TEST(DailyReportRecords, RowsTotalsAndExport) {
    DailyReport report{"2026-01-31", {}, {}};
    const std::string empty =
        R"({"shopDate":"2026-01-31","rows":[],"totals":{"billedMinor":0,"cashMinor":0,)"
        R"("upiMinor":0,"otherMinor":0,"refundedMinor":0,"netMinor":0}})";
    EXPECT_EQ(compact(report), empty);
    // The figures map in order onto billed, cash, upi, other, refunded and net.
    report.rows.push_back({"202601310001", {100, 50, 40, 10, 5, 95}});
    EXPECT_EQ(compact(report.rows[0]),
              R"({"billNumber":"202601310001","billedMinor":100,"cashMinor":50,"upiMinor":40,)"
              R"("otherMinor":10,"refundedMinor":5,"netMinor":95})");
    // An absent export is written as null; a present one nests the whole report under "report".
    EXPECT_EQ(compact(std::optional<DailyReportExport>{}), "null");
    EXPECT_EQ(compact(std::optional<DailyReportExport>{
                  DailyReportExport{"/tmp/r.csv", {"2026-01-31", {}, {}}}}),
              R"({"path":"/tmp/r.csv","report":)" + empty + "}");
}

TEST(DashboardRecord, EveryMemberInOrder) {
    DashboardOverview overview;
    overview.generated_at = "g";
    overview.today_date = "2026-01-31";
    overview.month_start_date = "2026-01-01";
    // queue maps onto received, inProcess and ready, and receivable maps onto orders, then minor.
    overview.queue = {1, 2, 3};
    overview.receivable = {4, 5000};
    overview.in_process.total = 1;
    // The fields map onto id, number, name, phone, status, pieceCount 2, an absent promise,
    // sinceAt, daysWaiting 3, balance 0 and overdue.
    overview.in_process.orders.push_back(
        {"o1", "N1", "Asha", "98", "washing", 2, std::nullopt, "s", 3, 0, true});
    // Members appear in declaration order, and members left unset keep their defaults, such as an
    // empty readyWaiting and lowStockCount 0.
    EXPECT_EQ(
        compact(overview),
        std::string(
            R"({"generatedAt":"g","todayDate":"2026-01-31","monthStartDate":"2026-01-01",)") +
            R"("today":)" + kEmptySummary + R"(,"monthToDate":)" + kEmptySummary +
            R"(,"queue":{"received":1,"inProcess":2,"ready":3},"receivable":{"orders":4,"minor":5000},)"
            R"("readyWaiting":{"total":0,"orders":[]},"inProcess":{"total":1,"orders":[{"id":"o1",)"
            R"("orderNumber":"N1","customerName":"Asha","customerPhone":"98","status":"washing",)"
            R"("pieceCount":2,"promisedAt":null,"sinceAt":"s","daysWaiting":3,"balanceMinor":0,)"
            R"("overdue":true}]},"lowStockCount":0,"recentOrders":[]})");
}

}  // namespace
}  // namespace tavoline::records
