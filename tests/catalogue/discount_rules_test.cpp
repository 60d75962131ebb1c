// Discount rules: one shop-wide rule, one rule a customer, each save audited with old and new.

#include <gtest/gtest.h>

#include "catalogue/discount_rules.h"
#include "catalogue_fixture.h"

namespace tavoline {
namespace {

// Adds two customers, Ravi (c-1) and Anu (c-2), for customer-scoped rules.
class DiscountRules : public testing::CatalogueDatabase {
  protected:
    void SetUp() override {
        CatalogueDatabase::SetUp();
        exec(
            "INSERT INTO customers(id,customer_code,name,phone,created_at,updated_at,"
            "origin_device_id) VALUES('c-1','C1','Ravi','9876543210','x','x','d'),"
            "('c-2','C2','Anu','9876500000','x','x','d')");
    }
    // Turns each save into "saved" or its refusal message, so outcomes compare as plain strings.
    // The percent is in basis points: 10000 is 100%.
    std::string set(std::optional<std::string> customer, std::int64_t percent, bool active,
                    std::string label = "") {
        auto saved = set_counter_discount(state_, session_, customer, percent, active, label);
        return saved ? "saved" : saved.message();
    }
    std::string listed() {
        auto rules = counter_list_discounts(state_, session_);
        return rules ? json_of(*rules) : rules.message();
    }
};

// The shop-wide rule has a single row; the second save updates it instead of adding one. The label
// is trimmed, so "  Festival  " becomes "Festival". The first audit row has null old values; the
// second carries 1000 and true from the first. Details keys are in byte order.
TEST_F(DiscountRules, TheShopWideRuleIsInsertedOnceThenUpdated) {
    EXPECT_EQ(set(std::nullopt, 1000, true, "  Festival  "), "saved");
    EXPECT_EQ(set(std::nullopt, 1250, false, ""), "saved");
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_discounts"), 1);
    std::string id = text("SELECT id AS v FROM counter_discounts");
    // The generated id is a 36-character string.
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(
        audit_rows(),
        "discount_changed " + id +
            " {\"customerId\":null,\"label\":\"Festival\",\"newActive\":true,"
            "\"newPercentBp\":1000,\"oldActive\":null,\"oldPercentBp\":null,\"scope\":\"all\"}; "
            "discount_changed " +
            id +
            " {\"customerId\":null,\"label\":\"\",\"newActive\":false,\"newPercentBp\":1250,"
            "\"oldActive\":true,\"oldPercentBp\":1000,\"scope\":\"all\"}");
    // Both timestamps come from the fixture's fixed clock, and updated_by is the signed-in
    // administrator.
    EXPECT_EQ(
        text("SELECT created_at||' '||updated_at||' '||updated_by AS v FROM counter_discounts"),
        now_ + " " + now_ + " admin-1");
}

// The shop-wide rule is listed first, then customer rules by name. The name and phone are read
// from customers at listing time, so c-2 renamed to Zoya shows the new values and still sorts
// after Ravi. Saving c-2 twice updates its one row, and a 0% rule is allowed.
TEST_F(DiscountRules, CustomerRulesAreListedAfterTheShopWideRuleByCurrentName) {
    EXPECT_EQ(set("c-1", 0, true, "Family"), "saved");
    EXPECT_EQ(set("c-2", 500, true), "saved");
    EXPECT_EQ(set("c-2", 500, false), "saved");
    EXPECT_EQ(set(std::nullopt, 300, true), "saved");
    exec("UPDATE customers SET name='Zoya', phone='9000000000' WHERE id='c-2'");
    std::string all = text("SELECT id AS v FROM counter_discounts WHERE scope='all'");
    std::string ravi = text("SELECT id AS v FROM counter_discounts WHERE customer_id='c-1'");
    std::string zoya = text("SELECT id AS v FROM counter_discounts WHERE customer_id='c-2'");
    EXPECT_EQ(listed(),
              "[{\"id\":\"" + all +
                  "\",\"scope\":\"all\",\"customerId\":null,\"customerName\":null,"
                  "\"customerPhone\":null,\"percentBp\":300,\"label\":\"\",\"active\":true},"
                  "{\"id\":\"" +
                  ravi +
                  "\",\"scope\":\"customer\",\"customerId\":\"c-1\",\"customerName\":\"Ravi\","
                  "\"customerPhone\":\"9876543210\",\"percentBp\":0,\"label\":\"Family\","
                  "\"active\":true},"
                  "{\"id\":\"" +
                  zoya +
                  "\",\"scope\":\"customer\",\"customerId\":\"c-2\",\"customerName\":\"Zoya\","
                  "\"customerPhone\":\"9000000000\",\"percentBp\":500,\"label\":\"\","
                  "\"active\":false}]");
    // The latest audit row for c-2 records active going from true to false with the percent
    // unchanged at 500.
    EXPECT_EQ(text("SELECT details_json AS v FROM counter_audit WHERE entity_id='" + zoya +
                   "' ORDER BY rowid DESC LIMIT 1"),
              "{\"customerId\":\"c-2\",\"label\":\"\",\"newActive\":false,\"newPercentBp\":500,"
              "\"oldActive\":true,\"oldPercentBp\":500,\"scope\":\"customer\"}");
}

// The checks run in a fixed order. Percent comes before label, so 20000 with a 61-character label
// reports the percent. A label is trimmed before the 60-character limit, so sixty x's between
// spaces pass. A whitespace-only customer counts as no choice, yet " c-1" is not matched to c-1.
TEST_F(DiscountRules, ChecksInOrderAndNothingWrittenOnRefusal) {
    const std::string sixty(60, 'x');
    struct Case {
        std::optional<std::string> customer;
        std::int64_t percent;
        std::string label;
        std::string expected;
    };
    const Case cases[] = {
        {std::nullopt, 10000, "", "saved"},
        {std::nullopt, 10001, "", "A discount must be between 0% and 100%."},
        {std::nullopt, -1, "", "A discount must be between 0% and 100%."},
        {std::nullopt, 0, " " + sixty + " ", "saved"},
        {std::nullopt, 0, sixty + "y", "Keep the discount label to 60 characters or fewer."},
        {std::nullopt, 20000, sixty + "y", "A discount must be between 0% and 100%."},
        {" \t", 100, "", "Choose a customer."},
        {" c-1", 100, "", "That customer no longer exists."},
        {"c-9", 100, "", "That customer no longer exists."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(set(c.customer, c.percent, true, c.label), c.expected)
            << c.customer.value_or("<all>") << " " << c.percent;
    }
    // Only the two shop-wide saves succeeded; they share one row and each wrote an audit row. The
    // row keeps the last label, the trimmed sixty x's.
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_audit"), 2);
    EXPECT_EQ(text("SELECT label AS v FROM counter_discounts"), sixty);
}

// The role check comes before value checks, so staff is refused even with an out-of-range 20000.
// Signed out, the login message comes first, and nothing is stored.
TEST_F(DiscountRules, PermissionComesBeforeAnyValue) {
    sign_in_staff();
    EXPECT_EQ(set(std::nullopt, 20000, true),
              "Administrator access is required to change discounts.");
    EXPECT_EQ(listed(), "Administrator access is required to view discounts.");
    clear_counter_session(session_);
    EXPECT_EQ(set(std::nullopt, 100, true), "Log in before using the local counter.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_discounts"), 0);
}

}  // namespace
}  // namespace tavoline
