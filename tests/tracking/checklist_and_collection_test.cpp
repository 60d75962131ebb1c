/*
 * Tests the piece checklists and the handing over of an order, calling counter_match_order_pieces
 * and counter_collect_order on a tracking database. Each test starts from one ready order of three
 * pieces, plus a short id that belongs to a second order. Replies are compared as JSON after
 * swapping the generated ids for fixed placeholders. A snapshot of the affected tables shows that
 * a refused call wrote nothing.
 */
#include <gtest/gtest.h>

#include "orders/keyed_payments.h"
#include "tracking/order_collection.h"
#include "tracking/piece_checklist.h"
#include "tracking_fixture.h"

namespace tavoline::testing {
namespace {

// A ready order of three dry-cleaned shirts (pieces A, B, C, short ids ...-1 to ...-3) and
// ₹500.00 to pay.
class Checklists : public TrackingDatabase {
  protected:
    // The second order "k2" exists only to supply a short id that belongs elsewhere. A total of
    // 500.0 is what the refusal texts show as ₹500.00, and the status 'ready' lets collection
    // proceed.
    void SetUp() override {
        TrackingDatabase::SetUp();
        auto order = save_order("k1", {line(kShirt, kDryClean, 3)});
        id_ = order.order_id;
        for (const auto& piece : order.pieces) {
            ids_.push_back(piece.id);
            shorts_.push_back(piece.short_id);
        }
        ASSERT_EQ(ids_.size(), 3u);
        foreign_ = save_order("k2").pieces[0].short_id;
        set_order(id_, "status='ready',total_amount=500.0");
    }
    Result<orders::PieceMatchResult> check(const std::string& stage,
                                           std::vector<std::string> values) {
        return counter_match_order_pieces(state_, session_, id_, stage, std::move(values));
    }
    // An empty `order` means the fixture's own order; tests pass another id only to check that a
    // key cannot cross orders.
    Result<orders::OrderDetail> collect(std::vector<std::string> values,
                                        std::optional<orders::RecordPaymentInput> payment = {},
                                        std::string key = "collect-1", std::string order = "") {
        return counter_collect_order(state_, session_, order.empty() ? id_ : order,
                                     std::move(values), std::move(key), std::move(payment));
    }
    // Amounts are in minor units: 50000 is ₹500.00, which settles the order exactly.
    static orders::RecordPaymentInput cash(std::int64_t amount, std::string key = "pay-1") {
        return {amount, "cash", std::nullopt, std::move(key)};
    }
    // Gives the positions of this order's pieces marked at `stage`, comma-joined in position
    // order. With no marks, group_concat yields NULL, so the text is "<null>".
    std::string stage_rows(const std::string& stage) {
        return text(
            "SELECT group_concat(p.position,',') AS v FROM (SELECT op.position FROM "
            "piece_matches m JOIN order_pieces op ON op.id=m.piece_id WHERE m.stage='" +
            stage + "' AND m.order_id='" + id_ + "' ORDER BY op.position) p");
    }
    // A single text of counts and status, so one comparison covers every table a collection
    // touches.
    std::string written() {
        return std::to_string(count("SELECT COUNT(*) FROM payments")) + " payments, " +
               std::to_string(count("SELECT COUNT(*) FROM piece_matches")) + " marks, " +
               std::to_string(count("SELECT COUNT(*) FROM counter_collection_requests")) +
               " collections, " + std::to_string(count("SELECT COUNT(*) FROM counter_audit")) +
               " audits, " + text("SELECT status AS v FROM orders WHERE id='" + id_ + "'");
    }
    std::string id_;
    std::string foreign_;
    std::vector<std::string> ids_;
    std::vector<std::string> shorts_;
};

TEST_F(Checklists, ValuesResolveByIdOrShortId) {
    struct Case {
        const char* name;
        std::vector<std::string> values;
        const char* reply;
    };
    // The cases run in turn on the same order. In the second case "S1" and "A" name the same
    // piece, so "A" is a duplicate, and the foreign value is listed once per scan. The third case
    // shows a duplicate keeps the list incomplete even when every piece matched.
    const Case cases[] = {
        {"an empty list",
         {},
         "{\"matchedCount\":0,\"expectedCount\":3,\"missingIds\":[\"S1\",\"S2\",\"S3\"],"
         "\"duplicateIds\":[],\"wrongOrderIds\":[],\"complete\":false}"},
        {"by short id, then by id again, and a foreign value twice",
         {"S1", "A", "X9", "X9"},
         "{\"matchedCount\":1,\"expectedCount\":3,\"missingIds\":[\"S2\",\"S3\"],"
         "\"duplicateIds\":[\"A\"],\"wrongOrderIds\":[\"X9\",\"X9\"],\"complete\":false}"},
        {"every piece once and the same value twice",
         {"A", "S2", "S3", "S3"},
         "{\"matchedCount\":3,\"expectedCount\":3,\"missingIds\":[],\"duplicateIds\":[\"S3\"],"
         "\"wrongOrderIds\":[],\"complete\":false}"},
        {"values with a space or a letter added",
         {"C", " S1", "s2"},
         "{\"matchedCount\":1,\"expectedCount\":3,\"missingIds\":[\"S1\",\"S2\"],"
         "\"duplicateIds\":[],\"wrongOrderIds\":[\" S1\",\"sS2\"],\"complete\":false}"},
        {"every piece once",
         {"S3", "B", "S1"},
         "{\"matchedCount\":3,\"expectedCount\":3,\"missingIds\":[],\"duplicateIds\":[],"
         "\"wrongOrderIds\":[],\"complete\":true}"},
    };
    // Turns a placeholder into a real value: "A" to "C" are ids, "S1" to "S3" short ids, "X9" the
    // other order's short id, and " S1" and "s2" are altered short ids.
    auto named = [&](std::string value) {
        for (std::size_t i = 0; i < 3; ++i) {
            if (value == std::string(1, char('A' + i))) return ids_[i];
            if (value == "S" + std::to_string(i + 1)) return shorts_[i];
        }
        if (value == " S1") return " " + shorts_[0];
        if (value == "s2") return std::string("s") + shorts_[1];
        return value == "X9" ? foreign_ : value;
    };
    // Short ids are replaced before ids, and altered values keep their extra characters, so "s"
    // plus the second short id reads "sS2".
    auto shown = [&](std::string json) {
        for (std::size_t i = 0; i < 3; ++i) {
            for (auto at = json.find(shorts_[i]); at != std::string::npos;
                 at = json.find(shorts_[i])) {
                json.replace(at, shorts_[i].size(), "S" + std::to_string(i + 1));
            }
            for (auto at = json.find(ids_[i]); at != std::string::npos; at = json.find(ids_[i])) {
                json.replace(at, ids_[i].size(), std::string(1, char('A' + i)));
            }
        }
        for (auto at = json.find(foreign_); at != std::string::npos; at = json.find(foreign_)) {
            json.replace(at, foreign_.size(), "X9");
        }
        return json;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> values;
        for (const auto& value : c.values) values.push_back(named(value));
        auto result = check("packing", values);
        ASSERT_TRUE(result) << result.message();
        EXPECT_EQ(shown(json_of(*result)), c.reply);
    }
    // Each packing check replaces the earlier marks, so only the last case (S3, B, S1) counts, and
    // it marks all three pieces.
    EXPECT_EQ(stage_rows("packing"), "1,2,3");
    // Each of the five checks is audited, incomplete ones included.
    EXPECT_EQ(audit_rows("pieces_matched"), 5);
}

TEST_F(Checklists, PackingReplacesItsRowsAndCollectionOnlyAdds) {
    ASSERT_TRUE(check("packing", {shorts_[0], shorts_[1]}));
    ASSERT_TRUE(check("packing", {shorts_[2]}));
    EXPECT_EQ(stage_rows("packing"), "3");

    // A garment handed over stays handed over, whatever a later scan misses.
    exec(
        "INSERT INTO piece_matches(id,order_id,piece_id,stage,matched_by,matched_at) "
        "VALUES('h1','" +
        id_ + "','" + ids_[0] + "','collection','staff-1','t')");
    // The mark inserted directly for piece 1 survives an empty collection scan, and the next scan
    // only adds piece 2.
    ASSERT_TRUE(check("collection", {}));
    EXPECT_EQ(stage_rows("collection"), "1");
    ASSERT_TRUE(check("collection", {shorts_[1]}));
    EXPECT_EQ(stage_rows("collection"), "1,2");
    EXPECT_EQ(stage_rows("packing"), "3");
}

// The pairs show the ranking. A cancelled status outranks a bad stage name, and a bad stage name,
// which is case-sensitive, outranks an order with no tracked pieces. No refusal is audited.
TEST_F(Checklists, RefusalsComeInTheirOrder) {
    EXPECT_EQ(failure_text(counter_match_order_pieces(state_, session_, "nope", "packing", {})),
              "Order has no individually tracked pieces.");
    EXPECT_EQ(failure_text(counter_match_order_pieces(state_, session_, "nope", "Packing", {})),
              "Choose packing or collection checklist.");
    set_order(id_, "status='cancelled'");
    EXPECT_EQ(failure_text(check("Packing", {})), "This order is cancelled.");
    set_order(id_, "status='collected'");
    EXPECT_EQ(failure_text(check("packing", {})), "This order has already been collected.");
    EXPECT_EQ(audit_rows("pieces_matched"), 0);
}

// ₹300.00 of ₹500.00 leaves ₹200.00 owed, and one minor unit over is refused. A duplicate or an
// empty scan is refused even when fully paid, and the unchanged snapshot shows the payment was not
// kept either.
TEST_F(Checklists, CollectionTakesThePaymentThenEveryPiece) {
    const std::string untouched = written();
    EXPECT_EQ(failure_text(collect(shorts_)),
              "This order still has ₹500.00 to pay. Record the payment before handing over the "
              "garments.");
    EXPECT_EQ(failure_text(collect(shorts_, cash(30000))),
              "This order still has ₹200.00 to pay. Record the payment before handing over the "
              "garments.");
    EXPECT_EQ(failure_text(collect(shorts_, cash(50001))),
              "Payment cannot exceed the outstanding balance.");
    EXPECT_EQ(failure_text(collect({shorts_[0], shorts_[1], shorts_[1], shorts_[2]}, cash(50000))),
              "Every order piece must be confirmed for collection first.");
    EXPECT_EQ(failure_text(collect({}, cash(50000))),
              "Every order piece must be confirmed for collection first.");
    EXPECT_EQ(written(), untouched);

    auto detail = collect(shorts_, cash(50000));
    ASSERT_TRUE(detail) << detail.message();
    EXPECT_EQ(detail->status, "collected");
    EXPECT_EQ(detail->collected_at, std::optional<std::string>(rfc3339_utc(clock_now())));
    for (const auto& piece : detail->pieces) EXPECT_TRUE(piece.collection_matched);
    EXPECT_EQ(text("SELECT request_id AS v FROM counter_collection_requests"), "collect-1");
    const std::string done = written();

    // The key decides a repeat, whatever else comes with it, even with a restore staged.
    state_.restore_staged->store(true);
    auto repeat = collect({}, cash(1, "another"));
    ASSERT_TRUE(repeat) << repeat.message();
    EXPECT_EQ(json_of(*repeat), json_of(*detail));
    EXPECT_EQ(failure_text(collect(shorts_, std::nullopt, "collect-1", "other-order")),
              "Collection request key belongs to another order.");
    EXPECT_EQ(written(), done);
}

TEST_F(Checklists, CollectionKeysAndStatuses) {
    // Both a key of only spaces and a key of 101 characters are refused.
    EXPECT_EQ(failure_text(collect(shorts_, {}, "   ")),
              "A collection submission key is required.");
    EXPECT_EQ(failure_text(collect(shorts_, {}, std::string(101, 'k'))),
              "A collection submission key is required.");
    // Each status gets its own key, so no earlier request can answer as a repeat.
    for (const char* status : {"collected", "cancelled", "packing"}) {
        set_order(id_, std::string("status='") + status + "'");
        EXPECT_EQ(failure_text(collect(shorts_, {}, "k-" + std::string(status))),
                  "Only ready orders can be collected.");
    }
    set_order(id_, "status='ready'");
    // ₹600.00 already paid against ₹500.00 leaves nothing outstanding, so even ₹1.00 more is
    // refused, while collecting without a payment succeeds.
    add_payment(id_, "over", 600.0);
    EXPECT_EQ(failure_text(collect(shorts_, cash(100))),
              "Payment cannot exceed the outstanding balance.");
    // A 100-character key with edge spaces is accepted and stored exactly as sent.
    const std::string key = " " + std::string(98, 'k') + " ";
    auto detail = collect(shorts_, {}, key);
    ASSERT_TRUE(detail) << detail.message();
    EXPECT_EQ(text("SELECT request_id AS v FROM counter_collection_requests"), key);
}

// The first call is refused for missing pieces before any payment is kept. The stored request then
// matches key "pay-1" and the fingerprint of the same submission, so the collection reuses that
// payment and the order shows one.
TEST_F(Checklists, APaymentKeyAlreadyRecordedIsNotTakenTwice) {
    ASSERT_EQ(failure_text(collect({shorts_[0]}, cash(50000))),
              "Every order piece must be confirmed for collection first.");
    // The same payment recorded on its own first, then sent again with the collection.
    add_payment(id_, "by-key", 500.0);
    exec(
        "INSERT INTO counter_payment_requests(request_id,order_id,payment_id,payload_hash,"
        "created_at) VALUES('pay-1','" +
        id_ + "','by-key','" + orders::fingerprint_payment_submission(cash(50000)) + "','t')");
    auto detail = collect(shorts_, cash(50000));
    ASSERT_TRUE(detail) << detail.message();
    EXPECT_EQ(detail->payments.size(), 1u);
}

// A trashed order refuses a new payment, but with the balance paid beforehand it is still
// collected.
TEST_F(Checklists, ATrashedOrderTakesNoPaymentButIsCollected) {
    set_order(id_, "trashed_at='t',trashed_by='admin-1'");
    EXPECT_EQ(failure_text(collect(shorts_, cash(50000))),
              "Payments cannot be added to a trashed order.");
    add_payment(id_, "paid", 500.0);
    auto detail = collect(shorts_);
    ASSERT_TRUE(detail) << detail.message();
    EXPECT_EQ(detail->status, "collected");
}

}  // namespace
}  // namespace tavoline::testing
