/*
 * Checks that the kept per-day counts in sales_day_counts equal the per-day sums of
 * sales_day_facts. The check runs after seeding orders and payments and again after each of a list
 * of writes applied one by one to the same database. counts() renders either side as one line of
 * text listing the non-zero days, so a comparison passes only when both sides agree on every day
 * and every figure. The writes build on each other: later steps rename, move or delete rows that
 * earlier steps created or changed, and the last step must leave nothing counted.
 */
#include <gtest/gtest.h>

#include "insights/sales_database.h"

namespace tavoline {
namespace {

using testing::OrderRow;
using testing::PaymentRow;

class SalesDayCountsTest : public testing::SalesDatabase {
  protected:
    // The kept counts, and what the rows of the file add up to now, day by day (days that
    // count nothing left out).
    std::string counts(const std::string& from) {
        // The subquery must name its columns day and a to e. Each non-zero day becomes its day
        // followed by a:b,c,d,e, so a day with two live orders and one payment taken ends in
        // :2,0,1,0,0. Days are joined by spaces.
        auto rows = writer().query(
            "SELECT group_concat(day || ':' || a || ',' || b || ',' || c || ',' || d || ',' || e, "
            "' ') AS v FROM (SELECT * FROM " +
            from + " WHERE a <> 0 OR b <> 0 OR c <> 0 OR d <> 0 OR e <> 0 ORDER BY day)");
        // Stays <failed> when the query fails, so a failure shows up in the comparison instead of
        // reading as empty.
        std::string text = "<failed>";
        if (rows && !rows->empty()) {
            auto value = rows->front().optional_text("v");
            // group_concat over no rows gives NULL, which is read here as an empty string, so a
            // database with nothing to count yields ''.
            text = value && *value ? **value : "";
        }
        release_writer();
        return text;
    }
    void expect_kept(const char* step) {
        SCOPED_TRACE(step);
        // Both sides go through counts(), so a kept day left at all zeros compares the same as a
        // day with no kept row.
        EXPECT_EQ(counts("(SELECT day, live_orders a, cancelled_orders b, payments_taken c, "
                         "payments_voided d, odd_times e FROM sales_day_counts)"),
                  counts("(SELECT day, SUM(live_orders) a, SUM(cancelled_orders) b, "
                         "SUM(payments_taken) c, SUM(payments_voided) d, SUM(odd_times) e FROM "
                         "sales_day_facts GROUP BY day)"));
    }
};

// Every change a write can make to what a day counts: orders written, cancelled, trashed and
// restored, received at another time, renumbered and removed (with and without their payments),
// payments taken, voided, moved to another order or time and removed, and odd times.
TEST_F(SalesDayCountsTest, FollowEveryChangeOfOrdersAndPayments) {
    // The steps are applied in order to one database and refer to the seeded ids o1 to o8 and p1
    // to p8. Turning foreign_keys off lets a step delete or renumber an order while payments still
    // point at it. The o5 step deletes its payments first so the renumbering touches the order
    // alone.
    const std::pair<const char*, std::string> steps[] = {
        {"orders and payments written", ""},
        {"a cancellation", "UPDATE orders SET status = 'cancelled' WHERE id = 'o1'"},
        {"back from cancelled", "UPDATE orders SET status = 'ready' WHERE id = 'o1'"},
        {"trashed", "UPDATE orders SET trashed_at = '2026-03-06T00:00:00Z' WHERE id = 'o2'"},
        {"trashed again at another time",
         "UPDATE orders SET trashed_at = '2026-03-07T00:00:00Z' WHERE id = 'o2'"},
        {"restored", "UPDATE orders SET trashed_at = NULL WHERE id = 'o2'"},
        {"received on another day",
         "UPDATE orders SET received_at = '2026-03-07T20:00:00Z' WHERE id = 'o3'"},
        {"received at a day number", "UPDATE orders SET received_at = '2461107.5' WHERE id = 'o3'"},
        {"received at no time", "UPDATE orders SET received_at = 'soon' WHERE id = 'o3'"},
        {"a payment voided",
         "UPDATE payments SET voided_at = '2026-03-08T01:00:00+05:30' WHERE id = 'p1'"},
        {"its void undone", "UPDATE payments SET voided_at = NULL WHERE id = 'p1'"},
        {"a payment moved to another order and time",
         "UPDATE payments SET order_id = 'o4', recorded_at = '2026-03-09T10:00:00Z' WHERE id = "
         "'p2'"},
        {"a payment renumbered", "UPDATE payments SET id = 'p2b' WHERE id = 'p2'"},
        {"a payment removed", "DELETE FROM payments WHERE id = 'p3'"},
        {"an order renumbered with no payments",
         "DELETE FROM payments WHERE order_id = 'o5'; UPDATE orders SET id = 'o5b' WHERE id = "
         "'o5'"},
        {"an order removed with its payments", "DELETE FROM orders WHERE id = 'o4'"},
        {"an order removed, its payments left behind",
         "PRAGMA foreign_keys = OFF; DELETE FROM orders WHERE id = 'o6'; PRAGMA foreign_keys = "
         "ON"},
        {"an order written for payments left behind",
         "INSERT INTO orders(id,order_number,customer_name,customer_phone,order_type,received_at,"
         "created_by,created_at,updated_at,origin_device_id) VALUES('o6','B-o6b','X','1','piece',"
         "'2026-03-02T10:00:00Z','admin-1','t','t','test')"},
        {"an order renumbered away from its payments",
         "PRAGMA foreign_keys = OFF; UPDATE orders SET id = 'o7b' WHERE id = 'o7'; PRAGMA "
         "foreign_keys = ON"},
        {"a trashed order removed",
         "UPDATE orders SET trashed_at = 't' WHERE id = 'o8'; DELETE FROM orders WHERE id = 'o8'"},
        {"other columns changed",
         "UPDATE orders SET customer_name = 'Y', updated_at = 'u' WHERE id = 'o1'; UPDATE "
         "payments SET amount = 7 WHERE id = 'p1'"},
        {"everything removed", "DELETE FROM payments; DELETE FROM orders"},
    };
    for (const auto& [step, sql] : steps) {
        if (sql.empty()) {
            // Ordinary UTC times, a pair one second apart, positive and negative offsets, a bare
            // clock time, a date and time joined by a space with no zone, and a text that is no
            // time.
            const char* times[] = {"2026-03-05T06:00:00Z",      "2026-03-05T18:29:59Z",
                                   "2026-03-05T18:30:00Z",      "2026-03-06T02:00:00+05:30",
                                   "2026-03-06T21:00:00-05:00", "10:00",
                                   "2026-03-07 09:00",          "not a time"};
            for (int i = 0; i < 8; ++i) {
                std::string id = "o" + std::to_string(i + 1);
                // o7 is written cancelled and o8 trashed; the rest are ready.
                add_order({.id = id,
                           .received_at = times[i],
                           .status = i == 6 ? "cancelled" : "ready",
                           .trashed = i == 7});
                // Each p payment is recorded three times further along the list. It is voided five
                // along only when i is a multiple of three: p1 is recorded at times[3] and voided
                // at the bare clock time, and p4 and p7 are voided too.
                add_payment({.id = "p" + std::to_string(i + 1),
                             .order_id = id,
                             .recorded_at = times[(i + 3) % 8],
                             .voided_at = i % 3 ? "" : times[(i + 5) % 8]});
                // Each q payment is recorded at its order's own time. For odd i it is voided at
                // that same instant, so q2, q4, q6 and q8 are taken and voided together.
                add_payment({.id = "q" + std::to_string(i + 1),
                             .order_id = id,
                             .recorded_at = times[i],
                             .voided_at = i % 2 ? times[i] : ""});
            }
        } else {
            exec(sql);
        }
        // Checked after every step, seed included, so a mismatch is traced to the step that caused
        // it.
        expect_kept(step);
    }
    // Once everything is removed, no kept day may count anything; kept rows left at zero still
    // pass, since counts() drops them.
    EXPECT_EQ(counts("(SELECT day, live_orders a, cancelled_orders b, payments_taken c, "
                     "payments_voided d, odd_times e FROM sales_day_counts)"),
              "");
}

}  // namespace
}  // namespace tavoline
