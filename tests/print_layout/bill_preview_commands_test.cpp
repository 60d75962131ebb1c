// The two bill previews on a migrated database with orders saved, paid and edited through the
// real commands.

#include <gtest/gtest.h>

#include "intake/bill_edit.h"
#include "intake/intake_fixture.h"
#include "orders/payment_rows.h"
#include "print_layout/bill_preview_commands.h"

namespace tavoline::testing {
namespace {

class BillPreviews : public IntakeDatabase {
  protected:
    // A saved order of 2 Dry Clean shirts (₹80.00), nothing paid.
    orders::OrderDetail save_order(const std::string& key = "key-1") {
        // Saves the order through the real save command, so the bill print job is written just as
        // at the counter.
        auto saved = save(save_input(draft({line(kShirt, kDryClean, 2)}), key));
        EXPECT_TRUE(saved) << saved.message();
        // On failure the EXPECT above records the problem and an empty detail is returned, so the
        // calling test can keep going.
        return saved ? *saved : orders::OrderDetail{};
    }
    void pay(const std::string& order_id, std::int64_t amount_minor) {
        // Writes the payment row directly through the writer. It is released afterwards so later
        // commands can take the writer again.
        auto paid = orders::insert_payment_row(
            writer(), {order_id, amount_minor, "cash", {}, "settlement", "staff-1", "t"});
        EXPECT_TRUE(paid) << paid.message();
        release_writer();
    }
    // The texts of the layout's reply, or the refusal.
    std::string saved_preview(const std::string& order_id) {
        auto layout = counter_preview_order_bill(state_, session_, order_id);
        // Both preview helpers give either the layout's JSON or "refused: " plus the message, so
        // tests compare a single string.
        return layout ? json_of(*layout) : "refused: " + layout.message();
    }
    std::string draft_preview(const orders::OrderInput& input) {
        auto layout = counter_preview_draft_bill(state_, session_, input);
        return layout ? json_of(*layout) : "refused: " + layout.message();
    }
    static bool shows(const std::string& json, const std::string& text) {
        // Wrapping the text in the quotes of a "text" field means only a whole text item matches,
        // not part of a longer one.
        return json.find("\"text\":\"" + text + "\"") != std::string::npos;
    }
};

TEST_F(BillPreviews, ADraftShowsItsBillUnsavedAndUnpaidAndWritesNothing) {
    const std::string before = row_counts();
    auto json = draft_preview(draft({line(kShirt, kDryClean, 2)}, "  Ravi Kumar "));
    // 595.2756 × 419.52756 pt is an A5 page in landscape: 210 mm × 148 mm.
    EXPECT_TRUE(json.starts_with(R"({"widthPt":595.2756,"heightPt":419.52756,"pages":[)")) << json;
    for (const char* text : {"Bill: NOT SAVED YET", "Customer: Ravi Kumar", "Paid so far: ₹0.00",
                             "Balance due: ₹80.00"}) {
        EXPECT_TRUE(shows(json, text)) << text << " in " << json;
    }
    // Equal row counts show that a draft preview saves nothing.
    EXPECT_EQ(row_counts(), before);
}

TEST_F(BillPreviews, ADraftThatCannotBePricedIsRefusedWithItsOwnMessage) {
    struct Case {
        orders::OrderInput input;
        std::string message;
    };
    // Each draft fails a different check, and the preview passes that check's own message through
    // unchanged.
    const Case cases[] = {
        {draft({}), "Add at least one garment."},
        {draft({line(kShirt, kDryClean, 1)}, "  "), "Enter the customer name."},
        {draft({line(kShirt, kDryClean, 1)}, "Ravi", "98765"), "Enter a 10-digit mobile number."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(draft_preview(c.input), "refused: " + c.message);
    }
    // Without a session the session check refuses first, even for a valid draft.
    clear_counter_session(session_);
    EXPECT_EQ(draft_preview(draft({line(kShirt, kDryClean, 1)})),
              "refused: Log in before using the local counter.");
}

TEST_F(BillPreviews, ASavedBillShowsWhatIsPaidNowWithoutANewJob) {
    auto order = save_order();
    EXPECT_TRUE(shows(saved_preview(order.order_id), "Paid so far: ₹0.00"));
    // 3000 paise paid on an ₹80.00 bill gives ₹30.00 paid and ₹50.00 due.
    pay(order.order_id, 3000);
    const auto jobs = count("SELECT COUNT(*) FROM print_jobs");
    auto json = saved_preview(order.order_id);
    EXPECT_TRUE(shows(json, "Paid so far: ₹30.00")) << json;
    EXPECT_TRUE(shows(json, "Balance due: ₹50.00")) << json;
    EXPECT_TRUE(shows(json, "Bill: " + order.order_number)) << json;
    // The print job count stays the same, so a saved preview reads the stored bill and creates no
    // new job.
    EXPECT_EQ(count("SELECT COUNT(*) FROM print_jobs"), jobs);

    // Paid beyond its total, the bill still previews.
    pay(order.order_id, 6000);
    // 3000 + 6000 = ₹90.00, which is more than the ₹80.00 total. The bill then shows the label
    // "Paid:" instead of "Paid so far:".
    json = saved_preview(order.order_id);
    EXPECT_TRUE(shows(json, "Paid: ₹90.00")) << json;
}

TEST_F(BillPreviews, ASavedBillKeepsItsShopTextsWhileADraftTakesTheCurrentOnes) {
    auto order = save_order();
    exec(
        "INSERT OR REPLACE INTO app_settings(key,value,updated_at) VALUES('shop_name','Navi "
        "Dhobi','t')");
    // The saved bill keeps the shop name it had when it was saved. The draft reads the setting as
    // it is now.
    EXPECT_FALSE(shows(saved_preview(order.order_id), "Navi Dhobi"));
    EXPECT_TRUE(shows(draft_preview(draft({line(kShirt, kDryClean, 1)})), "Navi Dhobi"));
}

// The clock stands still, so the edited bill carries the same time as the first one: the later row
// is the newer bill.
TEST_F(BillPreviews, AnEditedBillIsTheOneShown) {
    auto order = save_order();
    sign_in_admin();
    orders::EditOrderInput edit;
    // Three shirts at ₹40.00 each give 12000 paise, the reviewed total the edit must match.
    edit.order = draft({line(kShirt, kDryClean, 3)});
    edit.reason = "one more";
    edit.reviewed_total_minor = 12000;
    auto edited = counter_edit_order(state_, session_, order.order_id, edit);
    ASSERT_TRUE(edited) << edited.message();
    EXPECT_TRUE(shows(saved_preview(order.order_id), "Balance due: ₹120.00"));
}

TEST_F(BillPreviews, AnUnreadableOrMissingSavedBillIsRefused) {
    auto order = save_order();
    EXPECT_EQ(saved_preview("no-such-order"), "refused: Saved print document not found.");
    exec(
        "UPDATE print_jobs SET payload_json=(SELECT payload_json FROM print_jobs WHERE "
        "kind='tags') WHERE kind='bill'");
    EXPECT_EQ(saved_preview(order.order_id), "refused: Saved bill document has the wrong format.");
    // A payload that has only its kind passes the kind check but fails the full check. Only the
    // start of that message is compared.
    exec("UPDATE print_jobs SET payload_json='{\"kind\":\"bill\"}' WHERE kind='bill'");
    EXPECT_TRUE(
        saved_preview(order.order_id).starts_with("refused: Saved print document is invalid: "));
    clear_counter_session(session_);
    EXPECT_EQ(saved_preview(order.order_id), "refused: Log in before using the local counter.");
}

}  // namespace
}  // namespace tavoline::testing
