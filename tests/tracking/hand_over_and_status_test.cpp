/*
 * Tests the counter's hand-over, status and cancel commands against a tracking database. Each test
 * builds one order through the fixture and calls counter_hand_over_items,
 * counter_update_order_status or counter_cancel_order. It then checks the returned order detail or
 * refusal text, and the rows left in piece_matches, counter_collection_requests, payments,
 * print_jobs and the audit log. The HandOver fixture's marks() string is the shared probe for what
 * a call wrote, so every refusal must leave it unchanged. StatusAndCancel reuses the same two-line
 * order and adds thin wrappers for the status and cancel commands.
 */
#include <gtest/gtest.h>

#include "tracking/hand_over.h"
#include "tracking/order_status.h"
#include "tracking_fixture.h"

namespace tavoline::testing {
namespace {

// Two lines of one piece each (a shirt to dry-clean, a shirt to iron), total set to ₹150.00.
class HandOver : public TrackingDatabase {
  protected:
    void SetUp() override {
        TrackingDatabase::SetUp();
        // The two item ids are kept so that tests can hand over one line, the other or both; the
        // size assertion guards both indexes before they are read.
        auto order = save_order("k1", {line(kShirt, kDryClean, 1), line(kShirt, kIron, 1)});
        id_ = order.order_id;
        ASSERT_EQ(order.lines.size(), 2u);
        first_line_ = order.lines[0].item_id;
        second_line_ = order.lines[1].item_id;
        // The total is written after the save, so the owing message reads ₹150.00 whatever the
        // line prices would have given.
        set_order(id_, "total_amount=150.0");
    }
    Result<orders::OrderDetail> hand_over(std::vector<std::string> lines) {
        return counter_hand_over_items(state_, session_, id_, std::move(lines));
    }
    // Joins three counts into one string so a single assertion covers everything a hand-over
    // writes, e.g. "1 marks, 0 collections, 1 audits" after one piece goes out.
    std::string marks() {
        return std::to_string(count("SELECT COUNT(*) FROM piece_matches")) + " marks, " +
               std::to_string(count("SELECT COUNT(*) FROM counter_collection_requests")) +
               " collections, " + std::to_string(audit_rows("items_handed_over")) + " audits";
    }
    std::string id_;
    std::string first_line_;
    std::string second_line_;
};

TEST_F(HandOver, TheLastItemsWaitForThePayment) {
    // The same line given twice hands over one piece: the detail shows handed_over_count 1 and the
    // audit shows pieces 1, so a duplicate in the request counts once.
    auto first = hand_over({first_line_, first_line_});
    ASSERT_TRUE(first) << first.message();
    EXPECT_EQ(first->status, "received");
    EXPECT_EQ(first->lines[0].handed_over_count, 1);
    EXPECT_EQ(audit_details("items_handed_over"), "{\"collected\":false,\"pieces\":1}");

    // Handing over the last remaining line while money is owed is refused; the first line alone
    // went out because other items were still waiting.
    EXPECT_EQ(failure_text(hand_over({second_line_})),
              "This order still has ₹150.00 to pay. Take the payment before the last items go.");
    EXPECT_EQ(marks(), "1 marks, 0 collections, 1 audits");

    // A voided payment of the full amount does not count as paid, so the same refusal comes back.
    add_payment(id_, "voided", 150.0, true);
    EXPECT_EQ(failure_text(hand_over({second_line_})),
              "This order still has ₹150.00 to pay. Take the payment before the last items go.");
    add_payment(id_, "paid", 150.0);
    // The clock moves on so the collected time is this call's time, written by rfc3339_utc, and
    // not a time stamped earlier in the test.
    clock_.advance(std::chrono::milliseconds(250));
    auto last = hand_over({second_line_});
    ASSERT_TRUE(last) << last.message();
    EXPECT_EQ(last->status, "collected");
    EXPECT_EQ(last->collected_at, std::optional<std::string>(rfc3339_utc(clock_now())));
    EXPECT_EQ(audit_details("items_handed_over"), "{\"collected\":true,\"pieces\":1}");
    // The last piece adds a second mark, the order's one collection request and a second audit
    // row.
    EXPECT_EQ(marks(), "2 marks, 1 collections, 2 audits");

    // Already collected: the order as it is, nothing written.
    auto again = hand_over({first_line_});
    ASSERT_TRUE(again);
    // A hand-over on a collected order returns the same detail as the collecting call, compared as
    // JSON.
    EXPECT_EQ(json_of(*again), json_of(*last));
    EXPECT_EQ(marks(), "2 marks, 1 collections, 2 audits");
    // A line that is not on the bill is still refused after the order is collected.
    EXPECT_EQ(failure_text(hand_over({"elsewhere"})), "That line is not on this bill.");
}

TEST_F(HandOver, RefusalsLeaveNothingBehind) {
    // A line of a second order, used wherever a case names "other".
    auto other = save_order("k2").lines[0].item_id;
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* order_change;
        const char* message;
    };
    // Each case names its lines as "first", "second" or anything else for the other order's line.
    // It also gives an SQL assignment to apply to the order first, or an empty one, and the
    // refusal text it expects.
    const Case cases[] = {
        {"nothing chosen", {}, "", "Choose what the customer is taking."},
        {"every line while owing",
         {"first", "second"},
         "",
         "This order still has ₹150.00 to pay. Take the payment before the last items go."},
        {"a line of another order", {"first", "other"}, "", "That line is not on this bill."},
        {"cancelled",
         {"first"},
         "status='cancelled'",
         "This order was cancelled. Nothing can be handed over."},
        {"in the trash", {"first"}, "trashed_at='t'", "Order not found."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines;
        for (const auto& which : c.lines) {
            lines.push_back(which == "first"    ? first_line_
                            : which == "second" ? second_line_
                                                : other);
        }
        // An empty order_change skips the update. The reset at the end of the loop undoes any
        // status or trash change, so each case starts from a received order out of the trash.
        if (*c.order_change) set_order(id_, c.order_change);
        EXPECT_EQ(failure_text(hand_over(lines)), c.message);
        EXPECT_EQ(marks(), "0 marks, 0 collections, 0 audits");
        set_order(id_, "status='received',trashed_at=NULL");
    }
    // An empty selection is refused before the order is looked up, so an unknown id gets the
    // choose message rather than Order not found.
    EXPECT_EQ(failure_text(counter_hand_over_items(state_, session_, "nope", {})),
              "Choose what the customer is taking.");
}

TEST_F(HandOver, PiecesAlreadyGoneStillCollectTheOrder) {
    // The checklist marked every piece; the hand-over only collects, and audits nothing.
    exec(
        "INSERT INTO piece_matches(id,order_id,piece_id,stage,matched_by,matched_at) SELECT "
        "'m'||position,order_id,id,'collection','staff-1','t' FROM order_pieces");
    // Every piece is already matched at the collection stage and nothing is owed. The hand-over
    // then adds only the collection request: the 2 marks come from the insert above, and no audit
    // is written.
    set_order(id_, "total_amount=0");
    auto detail = hand_over({first_line_});
    ASSERT_TRUE(detail) << detail.message();
    EXPECT_EQ(detail->status, "collected");
    EXPECT_EQ(marks(), "2 marks, 1 collections, 0 audits");
}

TEST_F(HandOver, AnOverpaidOrderLeavesWithItsPaymentStatus) {
    // ₹200 paid against ₹150 leaves the order overpaid. The payment status set by hand must come
    // through the collection unchanged.
    add_payment(id_, "over", 200.0);
    set_order(id_, "payment_status='overpaid'");
    auto detail = hand_over({first_line_, second_line_});
    ASSERT_TRUE(detail) << detail.message();
    EXPECT_EQ(detail->status, "collected");
    EXPECT_EQ(detail->payment_status, "overpaid");
    EXPECT_EQ(audit_details("items_handed_over"), "{\"collected\":true,\"pieces\":2}");
}

class StatusAndCancel : public HandOver {
  protected:
    Result<orders::OrderDetail> move(const std::string& status) {
        return counter_update_order_status(state_, session_, id_, status);
    }
    Result<orders::OrderDetail> cancel(const std::string& reason) {
        return counter_cancel_order(state_, session_, id_, reason);
    }
};

TEST_F(StatusAndCancel, StatusesOnlyMoveForward) {
    struct Case {
        const char* present;
        const char* requested;
        const char* outcome;
    };
    // Each case sets a present status, requests a new one and expects either that status or the
    // refusal text. The cases show that received, collected and cancelled are refused as targets,
    // and that names match exactly with no trimming or case folding. A move to the same status is
    // refused, and packing may go back to ready while ready cannot go on to packing.
    const Case cases[] = {
        {"received", "ready", "ready"},
        {"received", "washing", "washing"},
        {"washing", "washing", "Order cannot move from washing to washing."},
        {"ready", "packing", "Order cannot move from ready to packing."},
        {"packing", "ready", "ready"},
        {"collected", "ready", "Order cannot move from collected to ready."},
        {"cancelled", "washing", "Order cannot move from cancelled to washing."},
        {"received", "received", "Choose a valid processing status."},
        {"received", "collected", "Choose a valid processing status."},
        {"received", "cancelled", "Choose a valid processing status."},
        {"received", "Ready", "Choose a valid processing status."},
        {"received", " ready", "Choose a valid processing status."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.present) + " -> " + c.requested);
        set_order(id_, std::string("status='") + c.present + "'");
        const auto audits = audit_rows("order_status_changed");
        auto moved = move(c.requested);
        // A result is either a detail or a failure, so one comparison covers both. The audit count
        // below rises by one only on success.
        EXPECT_EQ(moved ? moved->status : moved.message(), c.outcome);
        EXPECT_EQ(audit_rows("order_status_changed"), audits + (moved ? 1 : 0));
    }
    set_order(id_, "status='received',trashed_at='t'");
    // An order in the trash still accepts a status move, while an unknown id gets Order not found.
    EXPECT_TRUE(move("drying"));  // an order in the trash moves too
    EXPECT_EQ(failure_text(counter_update_order_status(state_, session_, "nope", "ready")),
              "Order not found.");
}

TEST_F(StatusAndCancel, CancellingRefundsTheLivePaymentsAndStopsWaitingPrints) {
    add_payment(id_, "p300", 300.0);
    add_payment(id_, "p200", 200.0);
    add_payment(id_, "old", 50.0, true);
    // The tags job is marked submitted so the test can show that a cancel leaves submitted jobs
    // alone and fails the waiting bill job.
    exec("UPDATE print_jobs SET state='submitted' WHERE kind='tags' AND order_id='" + id_ + "'");
    // A staff session is refused, and the same cancel runs only after sign_in_admin.
    EXPECT_EQ(failure_text(cancel("duplicate bill")),
              "Administrator access is required to cancel an order.");
    sign_in_admin();
    // The reason is trimmed before it is stored in the audit row and on the voided payments.
    auto detail = cancel("  duplicate bill  ");
    ASSERT_TRUE(detail) << detail.message();
    EXPECT_EQ(detail->status, "cancelled");
    EXPECT_EQ(detail->payment_status, "unpaid");
    EXPECT_EQ(detail->paid_minor, 0);
    // refund_due_minor counts every payment row, 30000+20000+5000 = 55000. The audit's refundMinor
    // counts only the two live payments this cancel voided, 50000.
    EXPECT_EQ(detail->refund_due_minor, 55000);
    EXPECT_EQ(audit_details("order_cancelled"),
              "{\"previousStatus\":\"received\",\"reason\":\"duplicate bill\",\"refundMinor\":"
              "50000}");
    // The payment voided earlier keeps empty void fields; the two live ones carry the trimmed
    // reason and the cancelling admin.
    EXPECT_EQ(text("SELECT "
                   "group_concat(id||':'||COALESCE(void_reason,'-')||':'||COALESCE(voided_by,'-'),'"
                   " ') AS v FROM "
                   "(SELECT * FROM payments ORDER BY id)"),
              "old:-:- p200:duplicate bill:admin-1 p300:duplicate bill:admin-1");
    // The waiting bill job fails with the cancel message; the submitted tags job is left as it
    // was.
    EXPECT_EQ(text("SELECT group_concat(kind||':'||state||':'||COALESCE(last_error,''),' ') AS v "
                   "FROM (SELECT * FROM print_jobs ORDER BY kind)"),
              "bill:failed:The order was cancelled. tags:submitted:");
    // A second cancel is refused on the status, and a hand-over on the cancelled order is refused
    // too.
    EXPECT_EQ(failure_text(cancel("again please")), "This order is already cancelled.");
    EXPECT_EQ(failure_text(hand_over({first_line_})),
              "This order was cancelled. Nothing can be handed over.");
}

TEST_F(StatusAndCancel, ReasonsAreCountedInCharacters) {
    sign_in_admin();
    std::string devanagari;
    // Each क is one character of three UTF-8 bytes, so this string is 200 characters in 600 bytes,
    // and the limit is counted in characters.
    for (int i = 0; i < 200; ++i) devanagari += "क";
    struct Case {
        std::string reason;
        bool accepted;
    };
    // Spaces around the text are trimmed before counting, so "  ab  " is two characters and too
    // short. 201 x's stay too long with or without the leading spaces, and 201 Devanagari
    // characters are refused.
    const Case cases[] = {
        {"ab", false},
        {"  ab  ", false},
        {std::string(201, 'x'), false},
        {"  " + std::string(201, 'x'), false},
        {devanagari + "क", false},
        {"abc", true},
    };
    for (const auto& c : cases) {
        // The trace prints the byte length, as the reasons themselves can be long.
        SCOPED_TRACE(c.reason.size());
        EXPECT_EQ(failure_text(cancel(c.reason)),
                  c.accepted ? "<ok>" : "Give a reason of 3 to 200 characters.");
    }
    auto other = save_order("k2");
    // Exactly 200 Devanagari characters is accepted. A fresh order is used because the "abc" case
    // already cancelled id_.
    EXPECT_TRUE(counter_cancel_order(state_, session_, other.order_id, devanagari));
    auto collected = save_order("k3");
    set_order(collected.order_id, "status='collected'");
    // "oops" is four characters, so this refusal comes from the collected status and not from the
    // reason.
    EXPECT_EQ(failure_text(counter_cancel_order(state_, session_, collected.order_id, "oops")),
              "A collected order cannot be cancelled.");
}

}  // namespace
}  // namespace tavoline::testing
