/*
 * Exercises counter_edit_order on a bill saved by SetUp. It covers which pieces and prices survive
 * an edit, the kept piece counts and line times, overpayment, print jobs, the audit record,
 * failures inside the write, and the order in which refusals are checked. edit() quotes the new
 * lines and passes that quote as the reviewed total, as a counter showing the refreshed total
 * would. AtWriteBegin and refuse_bill_payloads act on the writer connection to show that an edit
 * failing inside its transaction changes nothing.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <functional>
#include <utility>

#include "documents/document_validation.h"
#include "documents/print_document_reader.h"
#include "intake/bill_edit.h"
#include "intake_fixture.h"
#include "print_layout/bill_preview.h"

namespace tavoline::testing {
namespace {

class BillEdit : public IntakeDatabase {
  protected:
    // A saved order of 3 Dry Clean and 2 Iron (₹140.00) with ₹100.00 paid in advance.
    void SetUp() override {
        IntakeDatabase::SetUp();
        // Unit prices are 4000 and 1000 minor, so the order totals 3×4000 + 2×1000 = 14000,
        // against 10000 paid.
        auto input = save_input(draft({line(kShirt, kDryClean, 3), line(kShirt, kIron, 2)}));
        input.payment = orders::PaymentInput{10000, "cash", {}};
        auto saved = save(input);
        ASSERT_TRUE(saved) << saved.message();
        // order_ keeps the saved detail so tests can compare piece ids, short ids and lines before
        // and after an edit.
        order_ = *saved;
        // Editing needs an administrator, so tests that switch accounts sign the admin back in
        // afterwards.
        sign_in_admin();
    }
    Result<orders::OrderDetail> edit(orders::OrderInput order, std::string reason = "fix") {
        auto quoted = quote(order);
        orders::EditOrderInput input;
        input.order = std::move(order);
        input.reason = std::move(reason);
        // When quoting fails, -1 is passed as the reviewed total.
        input.reviewed_total_minor = quoted ? quoted->total_minor : -1;
        return counter_edit_order(state_, session_, order_.order_id, input);
    }
    std::string piece_ids(const orders::OrderDetail& detail) {
        std::string ids;
        // Ids are joined into one string so two whole lists compare with a single EXPECT_EQ.
        for (const auto& piece : detail.pieces) ids += piece.id + " ";
        return ids;
    }
    orders::OrderDetail order_;
};

TEST_F(BillEdit, SameLinesKeepTheirPiecesAndPricesMoveInPlace) {
    // Marks the first piece as matched at collection. A later change of items is then refused,
    // while a price change is still allowed.
    exec(
        "INSERT INTO piece_matches(id,order_id,piece_id,stage,matched_by,matched_at) SELECT "
        "'m1',order_id,id,'collection','staff-1','t' FROM order_pieces WHERE position=1");
    // Only the Dry Clean price changes: 3×3500 + 2×1000 = 12500, the total checked below.
    auto edited = edit(draft({line(kShirt, kDryClean, 3, 3500), line(kShirt, kIron, 2)}));
    ASSERT_TRUE(edited) << edited.message();
    EXPECT_EQ(piece_ids(*edited), piece_ids(order_));
    EXPECT_EQ(edited->lines[0].item_id, order_.lines[0].item_id);
    EXPECT_EQ(edited->lines[0].unit_price_minor, 3500);
    // The matched piece's hand-over is carried onto the line that was edited in place.
    EXPECT_EQ(edited->lines[0].handed_over_count, 1);
    EXPECT_EQ(edited->total_minor, 12500);
    EXPECT_EQ(text("SELECT CAST(json_extract(details_json,'$.linesChanged') AS TEXT) AS v FROM "
                   "counter_audit "
                   "WHERE action='order_edited'"),
              "0");
    // Once a piece is matched, the lines themselves may not change.
    EXPECT_EQ(failure_text(edit(draft({line(kShirt, kDryClean, 2), line(kShirt, kIron, 2)}))),
              "Some items were already packed or handed over, so the items and quantities cannot "
              "change. You can still change prices, the customer and payments.");
}

TEST_F(BillEdit, ChangedLinesAreRebuiltWithTheSameTagTexts) {
    // Swapping the lines and raising Dry Clean to 4 rebuilds them into 2 + 4 = 6 pieces with new
    // ids. Existing positions keep their tag texts, and the sixth piece gets a new one.
    auto edited = edit(draft({line(kShirt, kIron, 2), line(kShirt, kDryClean, 4)}));
    ASSERT_TRUE(edited) << edited.message();
    ASSERT_EQ(edited->pieces.size(), 6u);
    EXPECT_NE(edited->pieces[0].id, order_.pieces[0].id);
    EXPECT_EQ(edited->pieces[2].short_id, order_.pieces[2].short_id);
    EXPECT_EQ(edited->pieces[5].short_id, "2601050001-6");
    EXPECT_TRUE(edited->pieces[3].tagged);
    EXPECT_FALSE(edited->pieces[4].tagged);
}

// The sales reports read each order's piece count and each line's copy of its order's received
// time as kept by the file; whatever a save or an edit writes, they equal what counting gives.
TEST_F(BillEdit, KeptPieceCountsAndLineTimesFollowSavesAndEdits) {
    // Counts orders whose kept piece_count differs from a count of their pieces, plus items whose
    // copied order_received_at differs from their order's. IS NOT treats two NULLs as equal, and 0
    // means both kept values agree.
    const std::string off =
        "SELECT (SELECT COUNT(*) FROM orders o WHERE o.piece_count <> (SELECT COUNT(*) FROM "
        "order_pieces p WHERE p.order_id = o.id)) + (SELECT COUNT(*) FROM order_items i WHERE "
        "i.order_received_at IS NOT (SELECT o.received_at FROM orders o WHERE o.id = "
        "i.order_id))";
    const std::string pieces = "SELECT piece_count FROM orders WHERE id='" + order_.order_id + "'";
    EXPECT_EQ(count(off), 0);
    EXPECT_EQ(count(pieces), 5);
    // A second order that no edit touches; its count of 4, checked at the end, shows an edit
    // rewrites only its own order.
    auto second = save(save_input(draft({line(kShirt, kIron, 4)}), "key-2"));
    ASSERT_TRUE(second) << second.message();
    const std::pair<const char*, orders::OrderInput> edits[] = {
        {"prices moved in place",
         draft({line(kShirt, kDryClean, 3, 3500), line(kShirt, kIron, 2)})},
        {"lines rebuilt with more pieces",
         draft({line(kShirt, kIron, 2), line(kShirt, kDryClean, 4)})},
        {"lines rebuilt with fewer pieces", draft({line(kShirt, kDryClean, 1)})},
    };
    // The piece count after each edit: 3 + 2 = 5, 2 + 4 = 6, and 1.
    const std::int64_t expected[] = {5, 6, 1};
    for (std::size_t i = 0; i < std::size(edits); ++i) {
        SCOPED_TRACE(edits[i].first);
        auto edited = edit(edits[i].second);
        ASSERT_TRUE(edited) << edited.message();
        EXPECT_EQ(count(off), 0);
        EXPECT_EQ(count(pieces), expected[i]);
    }
    EXPECT_EQ(count("SELECT piece_count FROM orders WHERE id='" + second->order_id + "'"), 4);
}

TEST_F(BillEdit, LoweringBelowWhatWasPaidGivesAnOverpaidPrintableBill) {
    // Two Iron at 1000 gives 2000 against 10000 paid, so the balance is 2000 − 10000 = −8000.
    auto edited = edit(draft({line(kShirt, kIron, 2)}));
    ASSERT_TRUE(edited) << edited.message();
    EXPECT_EQ(edited->payment_status, "overpaid");
    EXPECT_EQ(edited->balance_minor, -8000);
    EXPECT_EQ(edited->paid_minor, 10000);
    // Reads the newest bill job back and validates and previews it, showing that a negative
    // balance still prints.
    auto payload = text(
        "SELECT payload_json AS v FROM print_jobs WHERE kind='bill' ORDER BY "
        "rowid DESC LIMIT 1");
    auto document = documents::read_print_document_json(payload);
    ASSERT_TRUE(document) << document.message();
    const auto& bill = std::get<documents::BillDocument>(document->document);
    EXPECT_EQ(bill.balance_minor, -8000);
    EXPECT_TRUE(documents::validate_print_document(*document));
    EXPECT_TRUE(build_bill_preview(bill));
    // Raising it again above what was paid.
    auto raised = edit(draft({line(kShirt, kDryClean, 5)}));
    ASSERT_TRUE(raised) << raised.message();
    EXPECT_EQ(raised->payment_status, "partially_paid");
}

TEST_F(BillEdit, PendingJobsFailAndTheNewOnesWaitToBePrintedAgain) {
    // Marks the tag job as already submitted. The expected rows show it left alone, the pending
    // bill failed with its own message, and the new bill and tags jobs failed until printed again.
    exec("UPDATE print_jobs SET state='submitted' WHERE kind='tags'");
    auto edited = edit(draft({line(kShirt, kDryClean, 3), line(kShirt, kIron, 2)}, "Ravi K"));
    ASSERT_TRUE(edited) << edited.message();
    EXPECT_EQ(text("SELECT group_concat(kind||':'||state||':'||ifnull(last_error,'-'),' | ') AS v "
                   "FROM (SELECT * FROM print_jobs ORDER BY rowid)"),
              "bill:failed:The bill was edited before this printed. | tags:submitted:- | "
              "bill:failed:The bill was edited. Print it again when needed. | "
              "tags:failed:The bill was edited. Print it again when needed.");
}

TEST_F(BillEdit, WritesTheAuditAndChainsTheManualDiscount) {
    auto first = draft({line(kShirt, kDryClean, 3), line(kShirt, kIron, 2)}, "Ravi K");
    first.manual_discount_minor = 500;
    // The reason is given with spaces around it and appears trimmed in the audit. The 500 discount
    // makes the new total 14000 − 500 = 13500.
    ASSERT_TRUE(edit(first, "  price match  "));
    // The second edit sets no discount, so none is carried over, and its audit records 500 and
    // 13500 as the previous values.
    auto second = edit(draft({line(kShirt, kIron, 1)}, "Ravi K"));
    ASSERT_TRUE(second) << second.message();
    EXPECT_EQ(second->manual_discount_minor, 0);
    EXPECT_EQ(
        text("SELECT details_json AS v FROM counter_audit WHERE action='order_edited' ORDER BY "
             "rowid LIMIT 1"),
        R"({"linesChanged":false,"manualDiscountMinor":500,"newCustomer":{"name":"Ravi K",)"
        R"("phone":"9876543210"},"newLines":[{"garment":"Shirt / T-shirt","quantity":3,)"
        R"("service":"Dry Clean","unitPriceMinor":4000},{"garment":"Shirt / T-shirt",)"
        R"("quantity":2,"service":"Iron","unitPriceMinor":1000}],"newTotalMinor":13500,)"
        R"("previousCustomer":{"name":"Ravi Kumar","phone":"9876543210"},"previousLines":[)"
        R"({"garment":"Shirt / T-shirt","quantity":3,"service":"Dry Clean","unitPriceMinor":)"
        R"(4000},{"garment":"Shirt / T-shirt","quantity":2,"service":"Iron",)"
        R"("unitPriceMinor":1000}],"previousManualDiscountMinor":0,"previousTotalMinor":14000,)"
        R"("reason":"price match"})");
    EXPECT_EQ(text("SELECT json_extract(details_json,'$.previousManualDiscountMinor')||' '||"
                   "json_extract(details_json,'$.previousTotalMinor') AS v FROM counter_audit "
                   "WHERE action='order_edited' ORDER BY rowid DESC LIMIT 1"),
              "500 13500");
}

// Runs `act` once, just as the writer connection begins its next write: what happens to the
// counter between an edit's first checks and its transaction.
class AtWriteBegin {
  public:
    AtWriteBegin(storage::Connection& writer, std::function<void()> act)
        : db_(writer.handle()), act_(std::move(act)) {
        // The trace callback runs for every statement the writer prepares, until the destructor
        // removes it so later statements run unhooked.
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &AtWriteBegin::seen, this);
    }
    ~AtWriteBegin() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }

  private:
    static int seen(unsigned, void* self, void* statement, void*) {
        auto* hook = static_cast<AtWriteBegin*>(self);
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        // std::exchange clears act_ before calling it. The action then runs once, even if it
        // issues its own BEGIN on the same connection.
        if (hook->act_ && sql && std::strncmp(sql, "BEGIN", 5) == 0) {
            std::exchange(hook->act_, nullptr)();
        }
        return 0;
    }
    sqlite3* db_;
    std::function<void()> act_;
};

// Refuses every read of the stored bill documents, as a damaged page under them would.
int refuse_bill_payloads(void*, int action, const char* table, const char* column, const char*,
                         const char*) {
    // Denying a column read makes any statement that reads print_jobs.payload_json fail with an
    // error instead of returning data.
    const bool payload = action == SQLITE_READ && table && column &&
                         std::strcmp(table, "print_jobs") == 0 &&
                         std::strcmp(column, "payload_json") == 0;
    return payload ? SQLITE_DENY : SQLITE_OK;
}

TEST_F(BillEdit, FailuresInsideTheWriteCommitNothing) {
    auto same = draft({line(kShirt, kDryClean, 3), line(kShirt, kIron, 2)});
    // The audit count, order version and print job count together; if they are unchanged, nothing
    // was committed.
    const auto edits_and_version = [&] {
        return text(
            "SELECT (SELECT COUNT(*) FROM counter_audit WHERE action='order_edited') || ' ' "
            "|| (SELECT version FROM orders) || ' ' || (SELECT COUNT(*) FROM print_jobs) "
            "AS v");
    };
    const std::string before = edits_and_version();
    {
        // Locked after the first checks passed: the write asks the session again.
        AtWriteBegin lock(writer(), [&] { session_.end("admin-1"); });
        release_writer();
        // The session ends just as the transaction begins. The login refusal shows the edit checks
        // the session again inside the write.
        EXPECT_EQ(failure_text(edit(same)), "Log in before using the local counter.");
    }
    EXPECT_EQ(edits_and_version(), before);
    sign_in_admin();
    {
        // Another account took the counter meanwhile.
        AtWriteBegin swap(writer(), [&] { sign_in_staff(); });
        release_writer();
        // A staff account signs in at the transaction start, and the administrator check made
        // inside the write refuses it.
        EXPECT_EQ(failure_text(edit(same)), "Administrator access is required to edit a bill.");
    }
    EXPECT_EQ(edits_and_version(), before);
    sign_in_admin();
    // The saved bill cannot be read: the header is not quietly rebuilt from today's settings.
    sqlite3_set_authorizer(writer().handle(), &refuse_bill_payloads, nullptr);
    release_writer();
    auto refused = failure_text(edit(same));
    sqlite3_set_authorizer(writer().handle(), nullptr, nullptr);
    release_writer();
    EXPECT_EQ(refused.rfind("Local counter database error: ", 0), 0u) << refused;
    EXPECT_EQ(edits_and_version(), before);
    // With the authorizer removed, the same edit succeeds, so the failed attempts left the order
    // editable.
    EXPECT_TRUE(edit(same));
}

TEST_F(BillEdit, RefusalsInTheirOrder) {
    auto same = draft({line(kShirt, kDryClean, 3), line(kShirt, kIron, 2)});
    // " ab " trims to 2 characters, below the minimum of 3.
    EXPECT_EQ(failure_text(edit(same, " ab ")), "Give a reason of 3 to 200 characters.");
    std::string long_reason;
    // 200 "é" are 400 bytes but 200 characters and are accepted, while 201 are refused: the limit
    // counts characters.
    for (int i = 0; i < 200; ++i) long_reason += "é";
    EXPECT_TRUE(edit(same, long_reason));
    EXPECT_EQ(failure_text(edit(same, long_reason + "é")), "Give a reason of 3 to 200 characters.");
    auto renamed = same;
    renamed.customer.name = std::string(101, 'n');
    EXPECT_EQ(failure_text(edit(renamed)), "Customer name must be 100 characters or fewer.");
    // A reviewed total of 14001 against the actual 14000 is refused as a stale total.
    orders::EditOrderInput off_by_one{"reason", 14001, same};
    EXPECT_EQ(failure_text(counter_edit_order(state_, session_, order_.order_id, off_by_one)),
              "The total changed (rates or discounts). Review the refreshed total before saving.");
    // The order is both trashed and cancelled, and the bin message wins, so the bin is checked
    // first.
    exec("UPDATE orders SET status='cancelled',trashed_at='t'");
    EXPECT_EQ(failure_text(edit(same)), "This order is in the bin. Restore it before editing.");
    exec("UPDATE orders SET trashed_at=NULL");
    EXPECT_EQ(failure_text(edit(same)), "A cancelled order cannot be edited.");
    // A collected order can still be edited.
    exec("UPDATE orders SET status='collected'");
    EXPECT_TRUE(edit(same));
    orders::EditOrderInput missing{"reason", 14000, same};
    EXPECT_EQ(failure_text(counter_edit_order(state_, session_, "nope", missing)),
              "Order not found.");
    // The last refusal: a staff account cannot edit even a valid request.
    sign_in_staff();
    EXPECT_EQ(failure_text(edit(same)), "Administrator access is required to edit a bill.");
}

}  // namespace
}  // namespace tavoline::testing
