/*
 * Gives tests a base fixture whose helpers each insert one row into a sales table through
 * writer(), or for add_piece a line and then a piece, and call release_writer() once the insert
 * has succeeded. OrderRow and PaymentRow carry defaults, so a test names only the fields it
 * varies. The helpers fill the remaining columns, such as creation and update times, from those
 * fields or from fixed values. Ids for lines, pieces, audit entries and expenses come from a
 * counter kept inside each helper. add_piece ties its piece to the newest line of the order, which
 * is the line it has just written.
 */
#pragma once
// A migrated database with an administrator and a staff member, and orders, lines, pieces,
// payments, cancellations and expenses written straight into their tables, as order intake and
// payments would have stored them.

#include <string>

#include "office/office_database.h"

namespace tavoline::testing {

// The defaults describe a received order of 100 created by admin-1 with no discount, so with
// designated initializers a test sets only the id and what it varies.
struct OrderRow {
    std::string id;
    std::string received_at = "2026-03-05T06:00:00+00:00";
    double total = 100;
    std::string status = "received";
    std::string created_by = "admin-1";
    double subtotal = -1;  // the total when negative
    double discount = 0;
    std::string customer_name = "Someone";
    std::string customer_phone = "9876543210";
    std::string number;      // "B-" and the id when empty
    std::string updated_at;  // the received time when empty
    // When true, the order is written with a fixed trash time; otherwise trashed_at is NULL.
    bool trashed = false;
};

// The defaults describe a cash advance of 50 recorded by admin-1 and never voided.
struct PaymentRow {
    std::string id;
    std::string order_id;
    double amount = 50;
    std::string method = "cash";
    std::string recorded_at = "2026-03-05T06:00:00+00:00";
    std::string recorded_by = "admin-1";
    std::string voided_at;  // not voided when empty
    std::string kind = "advance";
};

// The back office's database (an administrator signed in, a staff member) with the sales rows.
class SalesDatabase : public OfficeDatabase {
  protected:
    void add_order(const OrderRow& o) {
        std::string number = o.number.empty() ? "B-" + o.id : o.number;
        // A negative subtotal falls back to total plus discount, so a total of 10 with a discount
        // of 2.5 is stored with a subtotal of 12.5. created_at copies the received time, and
        // order_type and origin_device_id are fixed.
        auto added = writer().execute(
            "INSERT INTO orders(id,order_number,customer_name,customer_phone,order_type,"
            "received_at,status,subtotal,discount_amount,total_amount,created_by,created_at,"
            "updated_at,origin_device_id,trashed_at) VALUES(?,?,?,?,'piece',?,?,?,?,?,?,?,?,"
            "'test',?)",
            {o.id, number, o.customer_name, o.customer_phone, o.received_at, o.status,
             o.subtotal < 0 ? o.total + o.discount : o.subtotal, o.discount, o.total, o.created_by,
             o.received_at, o.updated_at.empty() ? o.received_at : o.updated_at,
             o.trashed ? storage::SqlParam("2026-03-05T07:00:00+00:00") : nullptr});
        // ASSERT_TRUE returns from this helper only, so a failed insert ends the helper rather
        // than the whole test; the message carries the database's reason.
        ASSERT_TRUE(added) << added.message();
        release_writer();
    }

    void add_payment(const PaymentRow& p) {
        // A set voided_at also records admin-1 as the voider, and both void columns stay NULL
        // otherwise. Both branches are wrapped in storage::SqlParam so the conditional has one
        // type. created_at and updated_at both repeat the recorded time.
        auto added = writer().execute(
            "INSERT INTO payments(id,order_id,amount,method,recorded_at,recorded_by,voided_at,"
            "voided_by,created_at,updated_at,origin_device_id,kind) VALUES(?,?,?,?,?,?,?,?,?,?,"
            "'test',?)",
            {p.id, p.order_id, p.amount, p.method, p.recorded_at, p.recorded_by,
             p.voided_at.empty() ? storage::SqlParam(nullptr) : storage::SqlParam(p.voided_at),
             p.voided_at.empty() ? storage::SqlParam(nullptr) : storage::SqlParam("admin-1"),
             p.recorded_at, p.recorded_at, p.kind});
        ASSERT_TRUE(added) << added.message();
        release_writer();
    }

    void add_line(const std::string& order_id, const std::string& service, double quantity,
                  double line_total, const std::string& type = "piece") {
        // A function-local static, so numbering carries on across every fixture and test in the
        // process. The first line written anywhere is line-1 and the next is line-2, whichever
        // test writes it. The item is always Shirt.
        static int n = 0;
        auto added = writer().execute(
            "INSERT INTO order_items(id,order_id,item_name,service_name,service_type,quantity,"
            "line_total,created_at) VALUES(?,?,'Shirt',?,?,?,?,'2026-03-05T06:00:00+00:00')",
            {"line-" + std::to_string(++n), order_id, service, type, quantity, line_total});
        ASSERT_TRUE(added) << added.message();
        release_writer();
    }

    // One line with one piece, so the order counts as having pieces.
    void add_piece(const std::string& order_id) {
        static int n = 0;
        std::string id = "piece-" + std::to_string(++n);
        // The line is written first so the piece below can take its id: the SELECT picks the
        // order's line with the highest rowid, which is the one just written.
        add_line(order_id, "Iron", 1, 10);
        // position is the order's existing piece count plus one, so a second piece of the same
        // order gets position 2. short_id repeats the id, and created_at is copied from the line.
        auto added = writer().execute(
            "INSERT INTO order_pieces(id,short_id,order_id,order_item_id,garment_snapshot,"
            "service_snapshot,position,total,created_at) SELECT ?,?,?,id,'Shirt','Iron',"
            "(SELECT COUNT(*) + 1 FROM order_pieces WHERE order_id = ?),1,created_at FROM "
            "order_items WHERE order_id = ? ORDER BY rowid DESC LIMIT 1",
            {id, id, order_id, order_id, order_id});
        ASSERT_TRUE(added) << added.message();
        release_writer();
    }

    void add_status_change(const std::string& order_id, const std::string& at) {
        // Writes an audit entry of the status-change kind with empty details, with ids running
        // status-1, status-2 and onward.
        static int n = 0;
        auto added = writer().execute(
            "INSERT INTO counter_audit(id,actor_id,action,entity_type,entity_id,details_json,"
            "created_at) VALUES(?, 'admin-1','order_status_changed','order',?,'{}',?)",
            {"status-" + std::to_string(++n), order_id, at});
        ASSERT_TRUE(added) << added.message();
        release_writer();
    }

    void add_cancellation(const std::string& order_id, const std::string& at) {
        // Works like add_status_change but writes the cancellation action, with ids from its own
        // counter starting at audit-1.
        static int n = 0;
        auto added = writer().execute(
            "INSERT INTO counter_audit(id,actor_id,action,entity_type,entity_id,details_json,"
            "created_at) VALUES(?, 'admin-1','order_cancelled','order',?,'{}',?)",
            {"audit-" + std::to_string(++n), order_id, at});
        ASSERT_TRUE(added) << added.message();
        release_writer();
    }

    void add_expense(const std::string& date, double amount) {
        // The date fills expense_date, created_at and updated_at alike; the rent category and cash
        // method are fixed.
        static int n = 0;
        auto added = writer().execute(
            "INSERT INTO expenses(id,expense_date,category,amount,payment_method,created_by,"
            "created_at,updated_at,origin_device_id) VALUES(?,?,'rent',?,'cash','admin-1',?,?,"
            "'test')",
            {"expense-" + std::to_string(++n), date, amount, date, date});
        ASSERT_TRUE(added) << added.message();
        release_writer();
    }
};

}  // namespace tavoline::testing
