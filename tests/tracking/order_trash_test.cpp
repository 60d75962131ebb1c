/*
 * Tests the counter's trash commands on an order saved in SetUp: staff may ask for an order to be
 * trashed with a reason, and only an administrator may trash, restore or dismiss that request and
 * list trash requests or trashed orders. Each test drives the commands through act and checks the
 * result through marks, the audit table or the list calls. The order table's trash and request
 * columns carry the state from one call to the next.
 */
#include <gtest/gtest.h>

#include "tracking/order_trash.h"
#include "tracking_fixture.h"

namespace tavoline::testing {
namespace {

class Trash : public TrackingDatabase {
  protected:
    void SetUp() override {
        TrackingDatabase::SetUp();
        // Every test starts with this one order, and the session starts as a non-administrator
        // until sign_in_admin runs.
        id_ = save_order("k1").order_id;
    }
    // The order's trash columns as one text: T for trashed, R for a request, with the reason.
    std::string marks(const std::string& id = "") {
        // The text is "- -" when neither column is set; after an administrator requests and
        // trashes it reads "T:admin-1 R:admin-1:entered twice".
        return text(
            "SELECT CASE WHEN trashed_at IS NULL THEN '-' ELSE 'T:'||trashed_by END||' '||CASE "
            "WHEN trash_requested_at IS NULL THEN '-' ELSE 'R:'||trash_requested_by||':'||"
            "trash_request_reason END AS v FROM orders WHERE id='" +
            (id.empty() ? id_ : id) + "'");
    }
    std::string act(const std::string& command, const std::string& id = "") {
        const std::string order = id.empty() ? id_ : id;
        // Each branch replaces this status, and any command not listed falls through to dismiss.
        Status status = done();
        if (command == "request") {
            // The padding is there so the stored reason shows whether it was trimmed to "entered
            // twice".
            status = counter_request_order_trash(state_, session_, order, "  entered twice  ");
        } else if (command == "trash") {
            status = counter_trash_order(state_, session_, order);
        } else if (command == "restore") {
            status = counter_restore_order(state_, session_, order);
        } else {
            status = counter_dismiss_trash_request(state_, session_, order);
        }
        // "<ok>" is the success sentinel that the step tables compare against.
        return status ? "<ok>" : status.message();
    }
    std::string id_;
};

TEST_F(Trash, TheCommandsMoveAnOrderThroughItsStates) {
    sign_in_admin();
    struct Step {
        const char* command;
        const char* outcome;
        const char* marks;
    };
    // The steps show that a pending request survives trashing, that dismissing a request on a
    // trashed order clears only the request, and that restore clears only the trash mark.
    const Step steps[] = {
        {"restore", "This order is not in the trash.", "- -"},
        {"dismiss", "This order has no pending trash request.", "- -"},
        {"request", "<ok>", "- R:admin-1:entered twice"},
        {"request", "This order is already marked for the trash. The owner will review it.",
         "- R:admin-1:entered twice"},
        {"restore", "This order is not in the trash.", "- R:admin-1:entered twice"},
        {"dismiss", "<ok>", "- -"},
        {"request", "<ok>", "- R:admin-1:entered twice"},
        {"trash", "<ok>", "T:admin-1 R:admin-1:entered twice"},
        {"trash", "This order is already in the trash.", "T:admin-1 R:admin-1:entered twice"},
        {"request", "This order is already in the trash.", "T:admin-1 R:admin-1:entered twice"},
        {"dismiss", "<ok>", "T:admin-1 -"},
        {"dismiss", "This order has no pending trash request.", "T:admin-1 -"},
        {"restore", "<ok>", "- -"},
        {"trash", "<ok>", "T:admin-1 -"},
        {"restore", "<ok>", "- -"},
    };
    // This count goes up by one for each "<ok>" step, eight in all, so each success must write
    // exactly one matching audit row and each failure must write none.
    std::int64_t audits = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.command) + " to " + step.marks);
        EXPECT_EQ(act(step.command), step.outcome);
        EXPECT_EQ(marks(), step.marks);
        if (std::string(step.outcome) == "<ok>") ++audits;
        EXPECT_EQ(count("SELECT COUNT(*) FROM counter_audit WHERE action LIKE 'order_tr%' OR "
                        "action='order_restored'"),
                  audits);
    }
    // audit_details reads the newest row, so this is the second trash, and the order is still
    // "received".
    EXPECT_EQ(audit_details("order_trashed"), "{\"status\":\"received\"}");
    EXPECT_EQ(audit_details("order_trash_requested"), "{\"reason\":\"entered twice\"}");
    EXPECT_EQ(audit_details("order_restored"), "{}");
    // An unknown id gives "not found" only for request and trash, while restore and dismiss report
    // the state message.
    for (const char* command : {"request", "trash"}) {
        EXPECT_EQ(act(command, "nope"), "Order not found.");
    }
    EXPECT_EQ(act("restore", "nope"), "This order is not in the trash.");
    EXPECT_EQ(act("dismiss", "nope"), "This order has no pending trash request.");
}

TEST_F(Trash, StaffAskAndTheAdministratorDecides) {
    // Staff can file a request without administrator access.
    EXPECT_EQ(act("request"), "<ok>");
    for (const auto& [command, phrase] : {std::pair{"trash", "move an order to the trash"},
                                          std::pair{"restore", "restore an order from the trash"},
                                          std::pair{"dismiss", "dismiss a trash request"}}) {
        EXPECT_EQ(act(command), std::string("Administrator access is required to ") + phrase + ".");
    }
    EXPECT_EQ(failure_text(counter_list_trash_requests(state_, session_)),
              "Administrator access is required to review trash requests.");
    EXPECT_EQ(failure_text(counter_list_trashed_orders(state_, session_)),
              "Administrator access is required to see the trash.");

    sign_in_admin();
    auto requests = counter_list_trash_requests(state_, session_);
    ASSERT_TRUE(requests) << requests.message();
    // The request is stamped with the fixture clock's now, and requestedBy gives the staff
    // member's name rather than the account id.
    EXPECT_EQ(json_of(*requests),
              "[{\"orderId\":\"" + id_ +
                  "\",\"orderNumber\":\"202601050001\",\"customerName\":\"Ravi Kumar\","
                  "\"totalMinor\":4000,\"reason\":\"entered twice\",\"requestedAt\":\"" +
                  rfc3339_utc(clock_now()) + "\",\"requestedBy\":\"Bina\"}]");
    EXPECT_EQ(act("trash"), "<ok>");
    // The request columns stay set after trashing, so this list must leave out trashed orders.
    EXPECT_EQ(json_of(*counter_list_trash_requests(state_, session_)), "[]");
    auto trashed = counter_list_trashed_orders(state_, session_);
    ASSERT_TRUE(trashed) << trashed.message();
    ASSERT_EQ(trashed->size(), 1u);
    // The trashed entry keeps the reason from the earlier request.
    EXPECT_EQ((*trashed)[0].reason, "entered twice");
    EXPECT_EQ((*trashed)[0].trashed_by, "Asha");
    EXPECT_EQ((*trashed)[0].status, "received");
}

TEST_F(Trash, ReasonsAreTrimmedAndCountedInCodePoints) {
    std::string devanagari;
    // Each "क" is one code point but three UTF-8 bytes, so this 600-byte string sits exactly at
    // the 200-character limit.
    for (int i = 0; i < 200; ++i) devanagari += "क";
    struct Case {
        std::string reason;
        const char* outcome;
    };
    // All cases run on one order, and each failure leaves it without a request, so only the last
    // case is stored.
    const Case cases[] = {
        {"   ", "Say why this bill should be trashed."},
        {std::string(201, 'x'), "Keep the reason within 200 characters."},
        {devanagari + "क", "Keep the reason within 200 characters."},
        {" " + devanagari + " ", "<ok>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason.size());
        auto status = counter_request_order_trash(state_, session_, id_, c.reason);
        EXPECT_EQ(status ? "<ok>" : status.message(), c.outcome);
    }
    // The spaces around the fourth reason are trimmed, leaving exactly 200 code points.
    EXPECT_EQ(text("SELECT trash_request_reason AS v FROM orders"), devanagari);
    auto other = save_order("k2").order_id;
    EXPECT_TRUE(counter_request_order_trash(state_, session_, other, "x"));

    // The session stays the same, but it stops working once its account is inactive.
    exec("UPDATE counter_accounts SET active=0 WHERE id='staff-1'");
    EXPECT_EQ(failure_text(counter_request_order_trash(state_, session_, other, "again")),
              "Log in before using the local counter.");
}

TEST_F(Trash, TheTrashListKeepsTheNewest200) {
    sign_in_admin();
    // This inserts 205 trashed orders, and trashed_at grows by one second per i, so i=205 gives
    // 00:03:25.
    exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<205) "
        "INSERT INTO orders(id,order_number,customer_name,customer_phone,order_type,received_at,"
        "created_by,created_at,updated_at,origin_device_id,trashed_at,trashed_by) SELECT "
        "'bulk-'||printf('%03d',i),'B'||i,'Bulk','9000000000','piece',"
        "'2026-01-01T00:00:00+00:00','admin-1','t','t','counter',"
        "'2026-01-02T00:'||printf('%02d',i/60)||':'||printf('%02d',i%60)||'+00:00','admin-1' "
        "FROM n");
    auto trashed = counter_list_trashed_orders(state_, session_);
    ASSERT_TRUE(trashed) << trashed.message();
    // The list is capped at 200 and sorted newest first, so bulk-001 to bulk-005 are dropped and
    // the untrashed SetUp order never appears.
    ASSERT_EQ(trashed->size(), 200u);
    EXPECT_EQ(trashed->front().order_id, "bulk-205");
    EXPECT_EQ(trashed->back().order_id, "bulk-006");
}

}  // namespace
}  // namespace tavoline::testing
