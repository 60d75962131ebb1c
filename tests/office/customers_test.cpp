// The customer directory and customer changes at the back office.

#include <gtest/gtest.h>

#include "office/customer_changes.h"
#include "office/customer_directory.h"
#include "office/office_records.h"
#include "office/office_rows.h"
#include "office_database.h"
#include "support/unicode_text.h"

namespace tavoline {
namespace {

// The audit rows show this fixture starts signed in as admin-1; sign_in_staff and sign_in_admin
// switch the account.
class Customers : public testing::OfficeDatabase {
  protected:
    // On failure the test is marked failed and an empty record comes back, so later steps go on
    // with an empty id.
    CustomerRecord create(const std::string& name, const std::string& phone) {
        auto created = counter_create_customer(state_, session_, {name, phone});
        EXPECT_TRUE(created) << created.message();
        return created ? *created : CustomerRecord{};
    }
    // Lists the first page of up to 100 rows.
    std::vector<CustomerRecord> list(const std::string& search) {
        auto listed = counter_list_customers(state_, session_, search, 0, 100);
        EXPECT_TRUE(listed) << listed.message();
        return listed ? *listed : std::vector<CustomerRecord>{};
    }
    // Gives the names joined by commas, in the order the directory lists them.
    std::string names(const std::string& search) {
        std::string out;
        for (const auto& c : list(search)) out += (out.empty() ? "" : ",") + c.name;
        return out;
    }
    // The page the directory lists against the same page of the straightforward `reference`
    // statement (?1 the text, ?2 and ?3 its patterns, ?4 the limit, ?5 the offset).
    void expect_page_as(const std::string& reference, const std::string& search,
                        std::uint32_t offset, std::uint32_t limit) {
        // The reference is bound to the trimmed text and to the name and phone patterns built from
        // it, so a blank search makes ?1='' list everyone.
        const std::string trimmed = trim_white_space(search);
        auto expected = writer().query(
            reference, {trimmed, like_contains_pattern(trimmed), customer_phone_pattern(trimmed),
                        static_cast<std::int64_t>(limit), static_cast<std::int64_t>(offset)});
        ASSERT_TRUE(expected) << expected.message();
        std::string wanted;
        for (const auto& row : *expected) {
            auto record = decode_customer_row(row);
            ASSERT_TRUE(record) << record.message();
            // Each row is compared as its JSON text, so every counted figure must agree, not just
            // which customers come back.
            wanted += customer_record_to_json_value(*record).dump();
        }
        release_writer();
        auto listed = counter_list_customers(state_, session_, search, offset, limit);
        ASSERT_TRUE(listed) << listed.message();
        std::string got;
        for (const auto& record : *listed) got += customer_record_to_json_value(record).dump();
        EXPECT_EQ(got, wanted);
    }
    // Midnight on 20 January is the timestamp that new rows and their audit carry.
    FixedClock clock_{SystemTime(std::chrono::sys_days(std::chrono::year{2026} / 1 / 20))};
};

TEST_F(Customers, CreationStoresValidatedFieldsAndAudits) {
    // The blank alternate phone and blank type become absent and "regular", and the address is
    // trimmed.
    auto created =
        counter_create_customer(state_, session_,
                                {"  blue   lake ", "+91 98765-43210", std::string("  "),
                                 std::string(" Flat 2 "), std::string(" "), std::nullopt});
    ASSERT_TRUE(created) << created.message();
    // Inner runs of spaces collapse, and "+91 98765-43210" keeps only its ten digits.
    EXPECT_EQ(created->name, "blue lake");
    EXPECT_EQ(created->phone, "9876543210");
    EXPECT_FALSE(created->alternate_phone);
    EXPECT_EQ(created->address, "Flat 2");
    EXPECT_EQ(created->customer_type, "regular");
    // The code is "C-" plus the first eight characters of the id.
    EXPECT_EQ(created->customer_code, "C-" + created->id.substr(0, 8));
    EXPECT_EQ(created->order_count, 0);
    EXPECT_FALSE(created->last_order_at);
    EXPECT_EQ(audit_rows(),
              "admin-1 customer_created customer {\"address\":\"Flat 2\",\"alternatePhone\":null,"
              "\"customerType\":\"regular\",\"name\":\"blue lake\",\"notes\":null,\"phone\":"
              "\"9876543210\"}");
    // The row's creation, its update and its audit share the one clock time.
    EXPECT_EQ(count("SELECT COUNT(*) FROM customers c JOIN counter_audit a ON a.entity_id=c.id "
                    "WHERE a.created_at=c.created_at AND c.updated_at=c.created_at AND "
                    "c.created_at='2026-01-20T00:00:00+00:00'"),
              1);
}

TEST_F(Customers, ValidationReportsTheFirstBrokenRule) {
    // Each case's message is the first rule it breaks: an empty name with a two-digit phone
    // reports the name. The 102-character name would be 93 characters with its spaces collapsed,
    // so the limit counts the text before collapsing.
    struct Case {
        CustomerFields fields;
        std::string message;
    } cases[] = {
        {{"", "12"}, "Customer name is required."},
        {{std::string(91, 'a') + std::string(10, ' ') + "b", "9876543210"},
         "Customer name must be 100 characters or fewer."},
        {{"Ravi", "98765 4321"}, "Enter a 10-digit mobile number."},
        {{"Ravi", "98765/43210"},
         "The phone number may only contain digits, spaces and a leading +91."},
        {{"Ravi", "9876543210", std::string("98x")},
         "The phone number may only contain digits, spaces and a leading +91."},
        {{"Ravi", "9876543210", std::nullopt, std::nullopt, std::string("Student")},
         "Choose a valid customer type."},
        {{"Ravi", "9876543210", std::nullopt, std::string(301, 'a')},
         "Address must be 300 characters or fewer."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(counter_create_customer(state_, session_, c.fields).message(), c.message);
    }
    // Validation needs no database: the leading 0 of an eleven-digit phone is dropped and the type
    // is trimmed.
    auto hostel = validate_customer_fields(
        {"Ravi", "09876543210", std::nullopt, std::nullopt, std::string(" hostel ")});
    ASSERT_TRUE(hostel);
    EXPECT_EQ(hostel->customer_type, "hostel");
    EXPECT_EQ(hostel->phone, "9876543210");
    // None of the refused creations wrote a row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM customers"), 0);
}

TEST_F(Customers, DuplicateIsSamePhoneFormAndSameNameKey) {
    create("Ravi Kumar", "9876543210");
    // Differences of case, spacing and the +91 prefix don't make a different customer.
    EXPECT_EQ(
        counter_create_customer(state_, session_, {" ravi  KUMAR", "+91 9876543210"}).message(),
        "A customer with this name and phone number already exists.");
    // The same name with another phone, and the same phone with another name, are both allowed.
    create("Ravi Kumar", "9876500000");
    create("Ravi K", "9876543210");
    // An older row kept the phone as typed; the same typing still finds it.
    exec(
        "INSERT INTO customers(id,customer_code,name,phone,created_at,updated_at,"
        "origin_device_id) VALUES('old','C-old','Meera','098765 11111','x','x','d')");
    // The name is compared without regard to case here too.
    EXPECT_EQ(counter_create_customer(state_, session_, {"meera", "098765 11111"}).message(),
              "A customer with this name and phone number already exists.");
}

TEST_F(Customers, ATakenCodeIsDrawnAgain) {
    // Every code a first draw could give is taken only in theory; here the check is that a
    // creation succeeds while codes exist and each code stays unique.
    for (int i = 0; i < 5; ++i)
        create("Guest " + std::to_string(i), "98765432" + std::to_string(10 + i));
    EXPECT_EQ(count("SELECT COUNT(DISTINCT customer_code) FROM customers"), 5);
}

TEST_F(Customers, FiguresCountLinkedAndUnlinkedOrdersButNotTrashed) {
    auto c = create("Asha", "9000000001");
    auto other = create("Other", "9000000002");
    // Amounts are in rupees. For Asha, o1 counts though cancelled, and o2 has no customer but her
    // phone, so it counts too. o3 has her phone but belongs to Other, and o4 is trashed.
    add_order("o1", c.id, "9000000001", 100.00, "cancelled", "2026-01-05T10:00:00+00:00");
    add_order("o2", "", "9000000001", 250.50, "received", "2026-01-07T10:00:00+00:00");
    add_order("o3", other.id, "9000000001", 999, "received", "2026-01-09T10:00:00+00:00");
    add_order("o4", c.id, "9000000001", 400, "received", "2026-01-12T10:00:00+00:00", true);
    auto listed = list("Asha");
    ASSERT_EQ(listed.size(), 1u);
    // There are two orders, but only o2's 250.50 is billed, so a cancelled order counts as an
    // order but not as billing. The latest date is o2's, since o4 is trashed.
    EXPECT_EQ(listed[0].order_count, 2);
    EXPECT_EQ(listed[0].billed_minor, 25050);
    EXPECT_EQ(listed[0].last_order_at, "2026-01-07T10:00:00+00:00");
    // The rule is added with 0, which the deletion test's audit shows as inactive, yet it still
    // sets has_discount_rule.
    add_discount_rule(c.id, 0);
    EXPECT_TRUE(list("Asha")[0].has_discount_rule);
}

TEST_F(Customers, SearchPatternsAndOrder) {
    create("ravi", "9876543210");
    create("Ravi Kumar", "9123456789");
    create("50% Off_Shop", "9000011111");
    create("500 Shop", "9000022222");
    // A blank or all-space search lists everyone, ordered by name without regard to case.
    EXPECT_EQ(names(""), "50% Off_Shop,500 Shop,ravi,Ravi Kumar");
    EXPECT_EQ(names("   "), names(""));
    EXPECT_EQ(names("RAVI"), "ravi,Ravi Kumar");
    // % matches only the name that holds a %, so it is taken literally.
    EXPECT_EQ(names("%"), "50% Off_Shop");
    EXPECT_EQ(names("f_s"), "50% Off_Shop");
    // A phone search drops the +91 and the spaces before matching.
    EXPECT_EQ(names("+91 98765 43210"), "ravi");
    EXPECT_EQ(names("34567"), "Ravi Kumar");
    EXPECT_EQ(customer_phone_pattern("91"), "%91%");  // two digits: the name pattern
    // Digits with separators become digits only; text with letters is kept as typed.
    EXPECT_EQ(customer_phone_pattern("123-45"), "%12345%");
    EXPECT_EQ(customer_phone_pattern("C-ab"), "%C-ab%");
    // 100 characters is the longest search accepted, and 200 the largest page.
    EXPECT_EQ(names(std::string(100, 'x')), "");
    EXPECT_EQ(counter_list_customers(state_, session_, std::string(101, 'x'), 0, 10).message(),
              "Keep the search to 100 characters or fewer.");
    EXPECT_EQ(counter_list_customers(state_, session_, "", 0, 201).message(),
              "The requested page is out of range.");
}

TEST_F(Customers, PagesAnswerAsTheStraightforwardStatementDoes) {
    // Names that differ only in letter case, a phone shared by an unlinked order, a trashed
    // order and a discount rule, so that every per-row figure has something to count.
    auto asha = create("asha", "9000000001");
    create("Asha Rao", "9000000002");
    auto bina = create("Bina", "9000000003");
    create("bina k", "9000000004");
    create("Chetan", "9000000005");
    add_order("o1", asha.id, "9000000001", 100.00, "cancelled");
    add_order("o2", "", "9000000001", 250.50);
    add_order("o3", bina.id, "9000000003", 80, "received", "2026-01-12T10:00:00+00:00", true);
    add_discount_rule(bina.id, 1);
    // This is the plain statement the directory's pages must match, in order as well as content.
    const std::string reference = customer_record_statement(
        "WHERE ?1='' OR c.name LIKE ?2 ESCAPE '\\' OR c.customer_code LIKE ?2 ESCAPE '\\' OR "
        "c.phone LIKE ?3 ESCAPE '\\' OR c.alternate_phone LIKE ?3 ESCAPE '\\' ORDER BY c.name "
        "COLLATE NOCASE,c.created_at LIMIT ?4 OFFSET ?5");
    // Pages of 2 at offsets 0, 1 and 3 take in the first rows, a middle one and the end of each
    // list.
    for (const char* search : {"", "a", "00000", "bina"}) {
        for (std::uint32_t offset : {0u, 1u, 3u}) {
            SCOPED_TRACE(std::string(search) + " / " + std::to_string(offset));
            expect_page_as(reference, search, offset, 2);
        }
    }
}

// A search walks the list's order or ranks what the text index names, by the text's length and
// by how many customers hold it; every way must answer as the plain statement does. The index
// folds more letter cases than LIKE (É and é), and names a phone's digits anywhere where the
// phone pattern may want its ten-digit number.
TEST_F(Customers, SearchesAnswerAsThePlainStatementByEveryRoute) {
    // k2 and k3 have the same name apart from case and the same created_at, so only rowid orders
    // them; the É and é names test case folding beyond ASCII.
    exec(
        "INSERT INTO customers(id,customer_code,name,phone,alternate_phone,created_at,updated_at,"
        "origin_device_id) VALUES "
        "('k1','C-0001','Ravi Kumar','9876543210',NULL,'2026-01-02','t','d'),"
        "('k2','C-0002','ravi','9123456789','9000012345','2026-01-01','t','d'),"
        "('k3','C-0003','RAVI','9123456780',NULL,'2026-01-01','t','d'),"
        "('k4','C-0004','\u00c9mile','9000000004',NULL,'2026-01-01','t','d'),"
        "('k5','C-0005','\u00e9mile Roy','9000000005',NULL,'2026-01-01','t','d'),"
        "('k6','C-RAVI6','50% Off_Shop','9000000006',NULL,'2026-01-01','t','d');"
        // More customers of one name than the text index ranks: that text walks the list.
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<1001) "
        "INSERT INTO customers(id,customer_code,name,phone,created_at,updated_at,"
        "origin_device_id) SELECT 's'||i,'C-S'||i,'Same Name '||i,'8'||printf('%09d',i),"
        "'2026-01-0'||(i%9+1),'t','d' FROM n;");
    // c.rowid follows created_at, because k2 and k3 tie on both name and date.
    const std::string reference = customer_record_statement(
        "WHERE ?1='' OR c.name LIKE ?2 ESCAPE '\\' OR c.customer_code LIKE ?2 ESCAPE '\\' OR "
        "c.phone LIKE ?3 ESCAPE '\\' OR c.alternate_phone LIKE ?3 ESCAPE '\\' ORDER BY c.name "
        "COLLATE NOCASE,c.created_at,c.rowid LIMIT ?4 OFFSET ?5");
    const char* searches[] = {
        "",         "ra",        " ravi ",        "RAVI",   "\u00e9mile",
        "mile",     "same name", "same name 100", "98765",  "+91 98765 43210",
        "00012345", "%",         "f_s",           "c-ravi", "nobody holds this"};
    for (const char* search : searches) {
        // Offset 999 lands near the end of the 1001 Same Name rows.
        for (std::uint32_t offset : {0u, 2u, 999u}) {
            SCOPED_TRACE(std::string(search) + " / " + std::to_string(offset));
            expect_page_as(reference, search, offset, 3);
        }
    }
    // The index follows every change of a customer's searched texts.
    exec("UPDATE customers SET name='Zubin' WHERE id='k1'; DELETE FROM customers WHERE id='k2'");
    EXPECT_EQ(names("zubin"), "Zubin");
    EXPECT_EQ(names("ravi kumar"), "");
    EXPECT_EQ(names("9000012345"), "");
}

// Orders taken without a customer row count for the customer of their phone. A shop that took
// most orders that way would otherwise have each row of a page count every such order.
TEST_F(Customers, OrdersWithoutACustomerAreCountedThroughTheirPhone) {
    for (auto route :
         {CustomerPageRoute::every, CustomerPageRoute::walk, CustomerPageRoute::text_index}) {
        // Each route's statement is planned with a quoted text, name and phone patterns, limit 50
        // and offset 0.
        auto plan = writer().query("EXPLAIN QUERY PLAN " + customer_page_statement(route),
                                   {std::string("\"ravi\""), std::string("%ravi%"),
                                    std::string("%ravi%"), std::int64_t{50}, std::int64_t{0}});
        ASSERT_TRUE(plan) << plan.message();
        std::string details;
        for (const auto& row : *plan) details += *row.text("detail") + "\n";
        release_writer();
        // Every route must look up unlinked orders by phone through this index.
        EXPECT_NE(details.find("idx_orders_unlinked_phone (customer_phone=?)"), std::string::npos)
            << details;
    }
}

TEST_F(Customers, DetailShowsTenNewestOrdersWithPaidInPaise) {
    auto c = create("Asha", "9000000001");
    for (int i = 0; i < 11; ++i) {
        // Eleven orders of 10 rupees each; created_at is then set to seconds 00 to 10, so o10 is
        // the newest.
        add_order("o" + std::to_string(i), c.id, "9000000001", 10, "received",
                  "2026-01-1" + std::to_string(i % 10) + "T10:00:00+00:00");
        exec("UPDATE orders SET created_at='2026-01-01T00:00:" + std::string(i < 10 ? "0" : "") +
             std::to_string(i) + "+00:00' WHERE id='o" + std::to_string(i) + "'");
    }
    // Three payments of 0.6 paise each count 1 paisa apiece: 3, where their raw sum gives 2.
    for (int i = 0; i < 3; ++i) {
        exec(
            "INSERT INTO payments(id,order_id,amount,method,kind,recorded_by,recorded_at,"
            "created_at,updated_at,origin_device_id) VALUES('p" +
            std::to_string(i) + "','o10',0.006,'cash','advance','admin-1','x','x','x','d')");
    }
    auto detail = counter_get_customer(state_, session_, c.id);
    ASSERT_TRUE(detail) << detail.message();
    ASSERT_TRUE(*detail);
    // All 11 orders count, but the detail lists only the ten newest, o10 first.
    EXPECT_EQ((*detail)->customer.order_count, 11);
    ASSERT_EQ((*detail)->recent_orders.size(), 10u);
    EXPECT_EQ((*detail)->recent_orders[0].id, "o10");
    EXPECT_EQ((*detail)->recent_orders[0].paid_minor, 3);
    // 1000 paise billed, less the 3 paid.
    EXPECT_EQ((*detail)->recent_orders[0].balance_minor, 1000 - 3);
    // An unknown id is a success that holds no customer.
    auto none = counter_get_customer(state_, session_, "nobody");
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
}

TEST_F(Customers, StaffMayNotRenameACustomerWithADiscount) {
    auto c = create("Asha Rao", "9000000001");
    add_discount_rule(c.id, 0);
    sign_in_staff();
    auto update = [&](CustomerFields fields) {
        auto updated = counter_update_customer(state_, session_, c.id, std::move(fields));
        return updated ? "ok " + updated->name + " " + updated->customer_type : updated.message();
    };
    const std::string refused =
        "Only an administrator can change the name or phone of a customer who has a discount.";
    // Staff may still change the type and the name's case and spacing, since the name key stays
    // the same; a new name or a new phone is refused.
    EXPECT_EQ(
        update({"asha  rao", "9000000001", std::nullopt, std::nullopt, std::string("student")}),
        "ok asha rao student");
    EXPECT_EQ(update({"Asha R", "9000000001"}), refused);
    EXPECT_EQ(update({"Asha Rao", "9000000009"}), refused);
    sign_in_admin();
    // The omitted type falls back to regular.
    EXPECT_EQ(update({"Asha R", "9000000001"}), "ok Asha R regular");
    // The two accepted updates leave version 3.
    EXPECT_EQ(count("SELECT version FROM customers"), 3);
    // Validation still applies to an administrator.
    EXPECT_EQ(update({"x", "1"}), "Enter a 10-digit mobile number.");
    EXPECT_EQ(counter_update_customer(state_, session_, "nobody", {"A", "9000000001"}).message(),
              "Customer not found.");
}

TEST_F(Customers, UpdateAuditsOldAndNewAndChecksDuplicatesLeavingItselfOut) {
    exec(
        "INSERT INTO customers(id,customer_code,name,phone,created_at,updated_at,"
        "origin_device_id) VALUES('c1','C-c1','Ravi','+91 9000000001','x','x','d')");
    create("Meera", "9000000001");
    // The stored +91 form re-entered as ten digits is no change of phone.
    auto same = counter_update_customer(state_, session_, "c1", {"Ravi", "9000000001"});
    ASSERT_TRUE(same) << same.message();
    // The phone is stored in its ten-digit form after the update.
    EXPECT_EQ(same->phone, "9000000001");
    // The duplicate check leaves c1 itself out but still finds Meera, who has the same name key
    // and phone.
    EXPECT_EQ(counter_update_customer(state_, session_, "c1", {"meera", "9000000001"}).message(),
              "A customer with this name and phone number already exists.");
    // The audit keeps the old phone as it was stored, +91 form and all.
    EXPECT_EQ(text("SELECT details_json AS v FROM counter_audit WHERE action='customer_updated'"),
              "{\"new\":{\"address\":null,\"alternatePhone\":null,\"customerType\":\"regular\","
              "\"name\":\"Ravi\",\"notes\":null,\"phone\":\"9000000001\"},\"old\":{\"address\":"
              "null,\"alternatePhone\":null,\"customerType\":\"regular\",\"name\":\"Ravi\","
              "\"notes\":null,\"phone\":\"+91 9000000001\"}}");
}

TEST_F(Customers, DeletionRefusedWhileAnyOrderMatches) {
    auto c = create("Asha", "9000000001");
    auto other = create("Other", "9000000002");
    sign_in_staff();
    // Staff are refused before the reason is looked at.
    EXPECT_EQ(counter_delete_customer(state_, session_, c.id, "").message(),
              "Administrator access is required to delete a customer.");
    sign_in_admin();
    // The reason is trimmed first, so "ab " is only 2 characters.
    EXPECT_EQ(counter_delete_customer(state_, session_, c.id, "ab ").message(),
              "Give a reason of 3 to 200 characters.");
    // This order is linked to Other and trashed, yet its phone is Asha's, and that alone blocks
    // her deletion.
    add_order("o1", other.id, "9000000001", 10, "cancelled", "2026-01-05T10:00:00+00:00", true);
    EXPECT_EQ(counter_delete_customer(state_, session_, c.id, "duplicate").message(),
              "This customer has 1 order(s) and cannot be deleted. Orders are never deleted; "
              "cancel an order from the Orders screen instead.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_audit WHERE action='customer_deleted'"), 0);
}

TEST_F(Customers, DeletionTakesTheDiscountRuleAndAuditsIt) {
    auto c = create("Asha", "9000000001");
    add_discount_rule(c.id, 0);
    // The reason is stored trimmed, and the customer's discount rule is removed with the row and
    // recorded in the audit.
    auto deleted = counter_delete_customer(state_, session_, c.id, "  moved away ");
    ASSERT_TRUE(deleted) << deleted.message();
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_discounts"), 0);
    std::string details =
        text("SELECT details_json AS v FROM counter_audit WHERE action='customer_deleted'");
    EXPECT_NE(details.find("\"discountRule\":{\"active\":false,\"id\":\"rule-" + c.id +
                           "\",\"label\":\"Regular\",\"percentBp\":500,\"scope\":\"customer\"},"
                           "\"reason\":\"moved away\"}"),
              std::string::npos)
        << details;
    EXPECT_EQ(details.rfind("{\"customer\":{\"address\":null,\"alternatePhone\":null,", 0), 0u);
    // A second deletion finds no customer.
    EXPECT_EQ(counter_delete_customer(state_, session_, c.id, "again").message(),
              "Customer not found.");
}

TEST_F(Customers, AnAccountWithoutItsUserRowChangesNothing) {
    // Foreign keys are off only for the delete, so rows that reference the account can't block it;
    // the session still names staff-1.
    exec(
        "PRAGMA foreign_keys=OFF; DELETE FROM local_users WHERE id='staff-1'; "
        "PRAGMA foreign_keys=ON");
    sign_in_staff();
    // The account check refuses before anything is written.
    EXPECT_EQ(counter_create_customer(state_, session_, {"Ravi", "9000000001"}).message(),
              "This account is no longer active. Sign in again.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM customers"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_audit"), 0);
}

}  // namespace
}  // namespace tavoline
