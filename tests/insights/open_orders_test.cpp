/*
 * Checks that the kept open_orders rows stay equal to the open_order_facts rows, which are worked
 * out from the orders' own rows. It also checks that the dashboard's queue, receivable and
 * waiting-list statements answer exactly as plain statements over orders, pieces, payments and
 * status-change audits. write_open_orders seeds nine orders covering the open and closed cases.
 * The single test then applies a list of writes one at a time and calls expect_kept after each.
 * Answers are compared through rows_text, so column names, storage classes and NULLs must match as
 * well as values.
 */
#include <gtest/gtest.h>

#include "insights/dashboard_overview.h"
#include "insights/rows_text.h"
#include "insights/sales_database.h"

namespace tavoline {
namespace {

// 2026-03-05T12:00:00Z; a ready order waits on the list from 2026-03-03T12:00:00Z back.
constexpr std::int64_t kNow = 1772712000;

// These are the open statuses; cancelled and collected orders fall outside them.
const char* const kOpenStatuses =
    "('received','washing','drying','ironing','quality_check','packing','ready')";
const char* const kHasPieces = "EXISTS (SELECT 1 FROM order_pieces op WHERE op.order_id = o.id)";
// Paid amount in minor units: each unvoided payment is rounded to cents before summing, and the
// result is 0 when there are none.
const char* const kPaid =
    "COALESCE((SELECT SUM(CAST(ROUND(lp.amount * 100) AS INTEGER)) FROM payments lp WHERE "
    "lp.order_id = o.id AND lp.voided_at IS NULL), 0)";

// The straightforward statements that work out every open order's figures from its rows: the
// dashboard's statements over the kept open rows must answer exactly as they do.
std::string reference_queue() {
    // Counts untrashed open orders that have at least one piece, grouped by status.
    return std::string(
               "SELECT status, COUNT(*) AS n FROM orders o WHERE trashed_at IS NULL AND "
               "status IN ") +
           kOpenStatuses + " AND " + kHasPieces + " GROUP BY status";
}

std::string reference_receivable() {
    // Only positive balances are summed and counted, so settled and overpaid orders add nothing.
    return std::string(
               "SELECT COUNT(*) AS n, COALESCE(SUM(bal), 0) AS minor FROM (SELECT "
               "CAST(ROUND(o.total_amount * 100) AS INTEGER) - ") +
           kPaid +
           " AS bal FROM orders o WHERE o.trashed_at IS NULL AND o.status NOT IN ('cancelled', "
           "'collected') AND " +
           kHasPieces + ") WHERE bal > 0";
}

// Holds the FROM and WHERE shared by both waiting lists. An order waits from its latest
// order_status_changed audit, or from updated_at when it has none. The ready list keeps only
// starts at or before kNow - 172800, that is, two days back. The other list takes every open
// status except ready.
std::string reference_waiting_from(bool ready_list) {
    const std::string since_epoch =
        "CAST(strftime('%s', COALESCE(rs.at, o.updated_at)) AS INTEGER)";
    return std::string(
               "FROM orders o LEFT JOIN (SELECT entity_id, MAX(created_at) AS at FROM "
               "counter_audit WHERE action = 'order_status_changed' AND entity_type = 'order' "
               "GROUP BY entity_id) rs ON rs.entity_id = o.id WHERE o.trashed_at IS NULL AND "
               "o.status IN (") +
           (ready_list ? "'ready'"
                       : "'received','washing','drying','ironing','quality_check','packing'") +
           ") AND " + kHasPieces +
           (ready_list ? " AND " + since_epoch + " <= " + std::to_string(kNow - 172800) : "");
}

std::string reference_waiting_count(bool ready_list) {
    // Counts the whole list, not only the first page of 20.
    return "SELECT COUNT(*) AS n " + reference_waiting_from(ready_list);
}

std::string reference_waiting_page(bool ready_list) {
    // Ready orders are ordered oldest start first. In-process orders with a promise come first by
    // promised instant, and those without one come last. Ties go by id. The column names must
    // equal the dashboard page's, because rows_text writes them too.
    return std::string(
               "SELECT o.id, o.order_number, o.customer_name, o.customer_phone, o.status, "
               "o.expected_ready_at, ") +
           (ready_list ? "COALESCE(rs.at, o.updated_at)" : "o.received_at") +
           " AS since_at, CAST(ROUND(o.total_amount * 100) AS INTEGER) AS t, " + kPaid +
           " AS paid, (SELECT COUNT(*) FROM order_pieces op WHERE op.order_id = o.id) AS pc " +
           reference_waiting_from(ready_list) + " ORDER BY " +
           (ready_list ? "CAST(strftime('%s', COALESCE(rs.at, o.updated_at)) AS INTEGER) ASC, o.id"
                       : "CASE WHEN o.expected_ready_at IS NULL THEN 1 ELSE 0 END, "
                         "CAST(strftime('%s', o.expected_ready_at) AS INTEGER) ASC, o.id") +
           " LIMIT 20";
}

class OpenOrdersTest : public testing::SalesDatabase {
  protected:
    // A failing statement yields "failed: " and its message, so the error appears in the mismatch.
    std::string answer(const std::string& sql) {
        auto rows = writer().query(sql);
        release_writer();
        return rows ? testing::rows_text(*rows) : "failed: " + rows.message();
    }

    // The kept rows equal those worked out from the orders' rows, and every figure the dashboard
    // reads from them equals the straightforward statement's.
    void expect_kept(const std::string& step) {
        // Names the step in every failure reported below.
        SCOPED_TRACE(step);
        // Compares the kept table with the view that works out the same figures from the orders'
        // rows.
        EXPECT_EQ(answer("SELECT * FROM open_orders ORDER BY id"),
                  answer("SELECT * FROM open_order_facts ORDER BY id"));
        EXPECT_EQ(answer(kDashboardQueueSql), answer(reference_queue()));
        EXPECT_EQ(answer(receivable_sql()), answer(reference_receivable()));
        for (bool ready_list : {true, false}) {
            SCOPED_TRACE(ready_list ? "ready" : "in process");
            // Both references use the same kNow that the dashboard statements are given.
            EXPECT_EQ(answer("SELECT (" + waiting_orders_count_sql(kNow, ready_list) + ") AS n"),
                      answer(reference_waiting_count(ready_list)));
            EXPECT_EQ(answer(waiting_orders_page_sql(kNow, ready_list)),
                      answer(reference_waiting_page(ready_list)));
        }
    }

    // All nine orders are received 2026-03-01T06:00Z with a total of 500. a is ready with two
    // pieces; b is washing and later overpaid; c is received with no pieces; d is trashed; e is
    // collected; f is cancelled. g is ready with an update time written with an offset, h is ready
    // with a status change newer than its update, and i is packing with a promise written with an
    // offset.
    void write_open_orders() {
        struct Order {
            const char* id;
            const char* status;
            int pieces;
            bool trashed;
            const char* updated_at;
        };
        const Order orders[] = {
            {"a", "ready", 2, false, "2026-03-01T06:00:00Z"},
            {"b", "washing", 1, false, "2026-03-04T06:00:00Z"},
            {"c", "received", 0, false, "2026-03-05T06:00:00Z"},
            {"d", "ready", 1, true, "2026-03-01T06:00:00Z"},
            {"e", "collected", 1, false, "2026-03-01T06:00:00Z"},
            {"f", "cancelled", 1, false, "2026-03-01T06:00:00Z"},
            {"g", "ready", 1, false, "2026-03-02T06:00:00+05:30"},
            {"h", "ready", 1, false, "2026-03-03T12:00:00Z"},
            {"i", "packing", 1, false, "2026-03-04T06:00:00Z"},
        };
        for (const Order& o : orders) {
            add_order({.id = o.id,
                       .received_at = "2026-03-01T06:00:00Z",
                       .total = 500,
                       .status = o.status,
                       .updated_at = o.updated_at,
                       .trashed = o.trashed});
            for (int n = 0; n < o.pieces; ++n) add_piece(o.id);
        }
        // a owes 300, because the voided 300 beside the 200 payment is ignored.
        add_payment({.id = "p1", .order_id = "a", .amount = 200});
        add_payment({.id = "p2", .order_id = "a", .amount = 300, .voided_at = "2026-03-02T07:00Z"});
        add_payment({.id = "p3", .order_id = "b", .amount = 600});
        add_payment({.id = "p4", .order_id = "d", .amount = 100});
        // a's latest change, 2026-03-03T11:00Z, is an hour before the two-day cutoff at 12:00Z, so
        // a waits. h's change on 2026-03-04 keeps h off the list, although its updated_at sits
        // exactly on the cutoff.
        add_status_change("a", "2026-03-01T07:00:00Z");
        add_status_change("a", "2026-03-03T11:00:00Z");
        add_status_change("h", "2026-03-04T09:00:00Z");
        // The CASE has no ELSE, so the other orders get a NULL promise. c's 'soon' is not a date,
        // so strftime gives it a NULL epoch while it still counts as promised.
        exec(
            "UPDATE orders SET expected_ready_at = CASE id WHEN 'b' THEN '2026-03-05T11:59:59Z' "
            "WHEN 'i' THEN '2026-03-04T00:00:00+05:30' WHEN 'c' THEN 'soon' END");
    }
};

// Every change a write can make to what an open order keeps: orders written, priced, promised,
// moved through their statuses, cancelled, collected, trashed and restored, renumbered and
// removed (with and without their rows), pieces, payments and status changes written, changed,
// moved and removed, and amounts too large for a kept balance.
TEST_F(OpenOrdersTest, KeptRowsFollowEveryChangeAndAnswerAsTheOrdersRows) {
    // The steps run in order on one database, each after the last, and the empty first step seeds
    // the orders instead. The renumbering and removal steps turn foreign keys off, so pieces,
    // payments and audits stay under the old id. Inserting a new order 'a' then gives those
    // left-behind rows an order again. The final step empties every table the kept rows depend on.
    const std::pair<const char*, std::string> steps[] = {
        {"orders, pieces, payments and status changes written", ""},
        {"a payment taken",
         "INSERT INTO payments(id,order_id,amount,method,recorded_at,recorded_by,created_at,"
         "updated_at,origin_device_id) VALUES('p5','c',50,'cash','t','admin-1','t','t','x')"},
        {"a payment voided", "UPDATE payments SET voided_at = 't' WHERE id = 'p1'"},
        {"its void undone", "UPDATE payments SET voided_at = NULL WHERE id = 'p1'"},
        {"a payment changed", "UPDATE payments SET amount = 499.995 WHERE id = 'p1'"},
        {"a payment moved to another order", "UPDATE payments SET order_id = 'g' WHERE id = 'p3'"},
        {"a payment removed", "DELETE FROM payments WHERE id = 'p5'"},
        {"a piece moved to an order without one",
         "UPDATE order_pieces SET order_id = 'c' WHERE id = (SELECT MIN(id) FROM order_pieces "
         "WHERE order_id = 'a')"},
        {"a piece removed", "DELETE FROM order_pieces WHERE order_id = 'i'"},
        {"a status change audited",
         "INSERT INTO counter_audit(id,actor_id,action,entity_type,entity_id,details_json,"
         "created_at) VALUES('s9','admin-1','order_status_changed','order','g','{}',"
         "'2026-03-02T01:00:00Z')"},
        {"another action audited",
         "INSERT INTO counter_audit(id,actor_id,action,entity_type,entity_id,details_json,"
         "created_at) VALUES('x9','admin-1','order_edited','order','a','{}','2026-03-05T01:00Z')"},
        {"a status change moved in time",
         "UPDATE counter_audit SET created_at = '2026-03-04T01:00:00Z' WHERE id = 's9'"},
        {"a status change moved to another order",
         "UPDATE counter_audit SET entity_id = 'h' WHERE id = 's9'"},
        {"a status change turned into another action",
         "UPDATE counter_audit SET action = 'order_edited' WHERE id = 's9'"},
        {"an action turned into a status change",
         "UPDATE counter_audit SET action = 'order_status_changed' WHERE id = 'x9'"},
        {"a status change removed", "DELETE FROM counter_audit WHERE id = 'x9'"},
        {"moved forward", "UPDATE orders SET status = 'ready', updated_at = 'u' WHERE id = 'b'"},
        {"collected", "UPDATE orders SET status = 'collected' WHERE id = 'a'"},
        {"back to ready", "UPDATE orders SET status = 'ready' WHERE id = 'a'"},
        {"cancelled", "UPDATE orders SET status = 'cancelled' WHERE id = 'g'"},
        {"trashed", "UPDATE orders SET trashed_at = 't' WHERE id = 'h'"},
        {"restored", "UPDATE orders SET trashed_at = NULL WHERE id IN ('h', 'd')"},
        {"priced, promised and updated again",
         "UPDATE orders SET total_amount = 12.345, expected_ready_at = NULL, created_at = "
         "'2026-01-01', updated_at = '2026-03-01T00:00:00Z' WHERE id IN ('c', 'd')"},
        {"renumbered away from its rows",
         "PRAGMA foreign_keys = OFF; UPDATE orders SET id = 'a2' WHERE id = 'a'; PRAGMA "
         "foreign_keys = ON"},
        {"an order written for the rows left behind",
         "INSERT INTO orders(id,order_number,customer_name,customer_phone,order_type,received_at,"
         "status,total_amount,created_by,created_at,updated_at,origin_device_id) VALUES('a','B-a2',"
         "'X','1','piece','2026-03-01T06:00:00Z','ready',700,'admin-1','t','t','x')"},
        {"a payment too large to keep a balance",
         "UPDATE payments SET amount = 1e15 WHERE id = 'p1'"},
        {"a total too large to keep a balance",
         "UPDATE orders SET total_amount = 1e300 WHERE id = 'b'"},
        {"removed with its rows", "DELETE FROM orders WHERE id = 'a'"},
        {"removed, its rows left behind",
         "PRAGMA foreign_keys = OFF; DELETE FROM orders WHERE id = 'd'; PRAGMA foreign_keys = ON"},
        {"everything removed",
         "DELETE FROM payments; DELETE FROM order_pieces; DELETE FROM counter_audit; DELETE FROM "
         "order_items; DELETE FROM orders"},
    };
    for (const auto& [step, sql] : steps) {
        // An empty statement marks the seeding step.
        if (sql.empty()) {
            write_open_orders();
        } else {
            exec(sql);
        }
        expect_kept(step);
    }
    // Once everything is removed, the kept table is empty too; rows_text writes the integer count
    // as n=i0.
    EXPECT_EQ(answer("SELECT COUNT(*) AS n FROM open_orders"), "n=i0 \n");
}

}  // namespace
}  // namespace tavoline
