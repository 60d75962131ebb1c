/*
 * Tests how counter_get_order and counter_get_order_pieces build an order's detail from the intake
 * database, and the payment row helpers behind the paid sum and the payment status. The fixture
 * saves one order of two lines, three pieces in all. Each test changes those rows with plain SQL
 * before reading the detail back. Money is stored in rupee columns and read back as rounded minor
 * units, so amounts such as 0.125 pin the rounding.
 */
#include <gtest/gtest.h>

#include "../intake/intake_fixture.h"
#include "orders/order_rows.h"
#include "orders/payment_rows.h"
#include "tracking/order_detail_commands.h"

namespace tavoline::testing {
namespace {

class OrderDetailLoad : public IntakeDatabase {
  protected:
    void SetUp() override {
        IntakeDatabase::SetUp();
        auto saved = save(save_input(draft({line(kShirt, kDryClean, 2), line(kShirt, kIron, 1)})));
        ASSERT_TRUE(saved) << saved.message();
        id_ = saved->order_id;
    }
    orders::OrderDetail load() {
        auto detail = counter_get_order(state_, session_, id_);
        EXPECT_TRUE(detail) << (detail ? "" : detail.message());
        // An unknown order is a success holding nothing. load() turns that, or a failure, into a
        // default detail so the assertions that follow still run.
        return detail && *detail ? **detail : orders::OrderDetail{};
    }
    // Inserts a cash payment in rupees at the given time; voided rows get a non-null voided_at.
    void pay(const std::string& id, double rupees, const std::string& at, bool voided = false) {
        exec(
            "INSERT INTO payments(id,order_id,amount,method,recorded_at,recorded_by,created_at,"
            "updated_at,origin_device_id,voided_at) VALUES('" +
            id + "','" + id_ + "'," + std::to_string(rupees) + ",'cash','" + at + "','staff-1','" +
            at + "','" + at + "','counter'," + (voided ? "'v'" : "NULL") + ")");
    }
    std::string id_;
};

TEST_F(OrderDetailLoad, UnknownOrdersAreNullAndEmpty) {
    // An empty id and an unknown one both succeed, with a null detail and an empty piece list,
    // rather than failing.
    for (const char* id : {"", "nope"}) {
        auto detail = counter_get_order(state_, session_, id);
        ASSERT_TRUE(detail);
        EXPECT_EQ(json_of(*detail), "null");
        auto pieces = counter_get_order_pieces(state_, session_, id);
        ASSERT_TRUE(pieces);
        EXPECT_EQ(json_of(*pieces), "[]");
    }
}

TEST_F(OrderDetailLoad, MoneyFromTheRupeeColumnsAndThePayments) {
    exec("UPDATE orders SET total_amount=400.0");
    pay("p2", 200.0, "2026-01-05T10:00:00.000Z");
    pay("p1", 300.0, "2026-01-05T10:00:00.000Z");
    // A voided payment of 0.125 rupees reads as 13 minor units: 12.5 rounds up.
    pay("p3", 0.125, "2026-01-05T09:30:00.000Z", true);
    auto detail = load();
    // Paid counts only live payments, 30000+20000 = 50000, so the balance is 40000-50000 = -10000.
    // An order that is not cancelled has nothing due back.
    EXPECT_EQ(detail.paid_minor, 50000);
    EXPECT_EQ(detail.balance_minor, -10000);
    EXPECT_EQ(detail.refund_due_minor, 0);
    ASSERT_EQ(detail.payments.size(), 3u);
    // Payments come earliest recorded first: the voided 09:30 one leads, then the two at 10:00 in
    // id order, p1 before p2.
    EXPECT_EQ(detail.payments[0].amount_minor, 13);
    EXPECT_EQ(detail.payments[1].id, "p1");
    exec("UPDATE orders SET status='cancelled'");
    exec("UPDATE payments SET voided_at='v'");
    detail = load();
    EXPECT_EQ(detail.paid_minor, 0);
    EXPECT_EQ(detail.balance_minor, 40000);
    // Cancelled with every payment voided, the order shows paid 0 and a balance of the full 40000.
    // The refund due is every payment row, 20000+30000+13 = 50013.
    EXPECT_EQ(detail.refund_due_minor, 50013);
}

TEST_F(OrderDetailLoad, LinesPiecesAndChecklistMarks) {
    // Piece 1 gets a packing match and piece 2 a collection match; piece 3 has none.
    exec(
        "INSERT INTO piece_matches(id,order_id,piece_id,stage,matched_by,matched_at) SELECT "
        "'m'||position,order_id,id,CASE position WHEN 1 THEN 'packing' ELSE 'collection' END,"
        "'staff-1','t' FROM order_pieces WHERE position<=2");
    // Quantity 2.5 rounds to 3 and the rate 0.125 to 13 minor units, and the line loses its
    // garment.
    exec(
        "UPDATE order_items SET quantity=2.5,rate=0.125,garment_id=NULL WHERE service_name='Iron'");
    // Foreign keys are off only for this update, so a piece can be left pointing at no garment.
    exec(
        "PRAGMA foreign_keys=OFF; UPDATE order_pieces SET garment_id=NULL WHERE position=3; "
        "PRAGMA foreign_keys=ON");
    auto detail = load();
    ASSERT_EQ(detail.lines.size(), 2u);
    EXPECT_EQ(detail.lines[0].piece_count, 2);
    EXPECT_EQ(detail.lines[0].handed_over_count, 1);
    EXPECT_EQ(detail.lines[1].quantity, 3);
    EXPECT_EQ(detail.lines[1].unit_price_minor, 13);
    EXPECT_EQ(detail.lines[1].garment_id, "");
    ASSERT_EQ(detail.pieces.size(), 3u);
    // A packing match alone sets matched as well as packing_matched; piece 3 has no match and is
    // not tagged.
    EXPECT_TRUE(detail.pieces[0].packing_matched && detail.pieces[0].matched);
    EXPECT_FALSE(detail.pieces[0].collection_matched);
    EXPECT_TRUE(detail.pieces[1].collection_matched);
    EXPECT_FALSE(detail.pieces[2].matched || detail.pieces[2].tagged);
    // A piece whose garment was cleared still reads, with an empty garment id.
    EXPECT_EQ(detail.pieces[2].garment_id, "");
}

TEST_F(OrderDetailLoad, ManualDiscountFromTheNewestAuditRow) {
    // Adds one counter_audit row for the order with the given action, details and time; the random
    // id keeps the rows distinct.
    auto audit = [&](const std::string& action, const std::string& details, const char* at) {
        exec(
            "INSERT INTO counter_audit(id,actor_id,action,entity_type,entity_id,details_json,"
            "created_at) VALUES(lower(hex(randomblob(8))),'staff-1','" +
            action + "','order','" + id_ + "','" + details + "','" + at + "')");
    };
    // Each case adds a newer audit row and expects the discount read from the newest
    // order_manual_discount or order_edited row. Only an integer manualDiscountMinor counts: a
    // real, a string, null or details that are not JSON give 0, and a negative integer passes
    // through.
    struct Case {
        std::string action;
        std::string details;
        std::int64_t expected;
    } cases[] = {
        {"order_manual_discount", R"({"manualDiscountMinor":2500})", 2500},
        {"order_manual_discount", R"({"manualDiscountMinor":2500.0})", 0},
        {"order_manual_discount", R"({"manualDiscountMinor":"2500"})", 0},
        {"order_manual_discount", R"({"manualDiscountMinor":null})", 0},
        {"order_manual_discount", "not json", 0},
        {"order_edited", R"({"manualDiscountMinor":0})", 0},
        {"order_edited", R"({"manualDiscountMinor":-7})", -7},
    };
    int n = 0;
    for (const auto& c : cases) {
        // n runs 0 to 6, so each row is one second newer than the one before and the seconds stay
        // a single digit.
        std::string at = "2027-01-01T00:00:0" + std::to_string(n++) + ".000Z";
        audit(c.action, c.details, at.c_str());
        EXPECT_EQ(load().manual_discount_minor, c.expected) << c.details;
    }
    // A newer row with another action is ignored, so the discount stays at the last edit's -7.
    audit("order_saved", "{}", "2028-01-01T00:00:00.000Z");
    EXPECT_EQ(load().manual_discount_minor, -7);
}

TEST_F(OrderDetailLoad, CollectedTimeAndPrintJobs) {
    // With no collection request the order has no collected time; once a request exists its
    // created_at becomes the collected time.
    EXPECT_FALSE(load().collected_at);
    exec("INSERT INTO counter_collection_requests(request_id,order_id,created_at) VALUES('r','" +
         id_ + "','2026-01-06T00:00:00.000Z')");
    auto detail = load();
    EXPECT_EQ(detail.collected_at.value_or(""), "2026-01-06T00:00:00.000Z");
    // The two print jobs come from the save in SetUp and carry the order's number.
    ASSERT_EQ(detail.print_jobs.size(), 2u);
    EXPECT_EQ(detail.print_jobs[0].order_number, "202601050001");
}

TEST_F(OrderDetailLoad, PaymentLedger) {
    exec("UPDATE orders SET total_amount=500.0");
    // Each use borrows the fixture's writer afresh, and each borrow is released before text() or
    // pay() runs.
    auto connection = [&]() -> storage::Connection& { return writer(); };
    auto status = [&] {
        auto refreshed =
            orders::refresh_payment_status(connection(), id_, "2026-02-01T00:00:00.000Z", false);
        EXPECT_TRUE(refreshed);
        release_writer();
        return text("SELECT payment_status AS v FROM orders");
    };
    // 24050 minor units is stored as 240.5 rupees, at version 1, from the counter device, with no
    // notes, not voided, and the given time as both created and updated.
    auto paid = orders::insert_payment_row(
        connection(), {id_, 24050, "cash", std::nullopt, "settlement", "staff-1", "2026-01-09"});
    ASSERT_TRUE(paid) << paid.message();
    release_writer();
    EXPECT_EQ(text("SELECT amount||' '||version||' '||origin_device_id||' '||(notes IS NULL)||"
                   "(voided_at IS NULL)||' '||created_at||' '||updated_at AS v FROM payments "
                   "WHERE id='" +
                   *paid + "'"),
              "240.5 1 counter 11 2026-01-09 2026-01-09");
    EXPECT_EQ(*orders::sum_order_payments(connection(), id_), 24050);
    // An unknown order sums to zero, while loading its total and paid fails.
    EXPECT_EQ(*orders::sum_order_payments(connection(), "nope"), 0);
    EXPECT_FALSE(orders::load_order_total_and_paid(connection(), "nope"));
    release_writer();
    // 240.50 paid of 500.00 is partially paid. 259.50 more makes exactly 500.00, which is paid,
    // and one more rupee makes it overpaid.
    EXPECT_EQ(status(), "partially_paid");
    pay("big", 259.5, "t");
    EXPECT_EQ(status(), "paid");
    pay("extra", 1.0, "t");
    EXPECT_EQ(status(), "overpaid");
    // The refresh writes the time passed to it into the order's updated_at.
    EXPECT_EQ(text("SELECT updated_at AS v FROM orders"), "2026-02-01T00:00:00.000Z");
    exec("UPDATE orders SET total_amount=0");
    // A zero total with nothing paid reads as paid, unless the third argument is set, when it
    // reads as unpaid.
    EXPECT_EQ(orders::payment_status_for(0, 0, false), "paid");
    EXPECT_EQ(orders::payment_status_for(0, 0, true), "unpaid");
}

TEST_F(OrderDetailLoad, NeedsASignedInAccount) {
    // With no account signed in, the read is refused before the order is looked at.
    session_.clear();
    EXPECT_EQ(failure_text(counter_get_order(state_, session_, id_)),
              "Log in before using the local counter.");
}

}  // namespace
}  // namespace tavoline::testing
