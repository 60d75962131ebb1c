/*
 * Test fixture over CounterDatabase that seeds one admin account and one staff account, then signs
 * the admin in, so each test starts with admin rights and can call sign_in_staff to drop to staff.
 * Orders are inserted through writer() with bound parameters, and the writer is released after
 * each insert. Discount rules go through exec as assembled SQL text. audit_rows reads
 * counter_audit back in insertion order as a single text, so a test can compare the whole audit
 * trail at once.
 */
#pragma once
// A prepared database with one administrator and one staff member signed in as needed, and
// orders and discount rules written straight into their tables.

#include <string>

#include "session/session_checks.h"
#include "testing/counter_database.h"

namespace tavoline::testing {

class OfficeDatabase : public CounterDatabase {
  protected:
    void SetUp() override {
        CounterDatabase::SetUp();
        add_account("admin-1", "Asha", "admin");
        add_account("staff-1", "Bina", "staff");
        // The accounts must exist before this call, because the session names admin-1.
        sign_in_admin();
    }
    void sign_in_admin() { ASSERT_TRUE(set_counter_session(session_, {"admin-1", Role::admin})); }
    void sign_in_staff() { ASSERT_TRUE(set_counter_session(session_, {"staff-1", Role::staff})); }

    // An order of `total` rupees, linked to `customer_id` when it is not empty.
    void add_order(const std::string& id, const std::string& customer_id, const std::string& phone,
                   double total, const std::string& status = "received",
                   const std::string& received_at = "2026-01-10T10:00:00+00:00",
                   bool trashed = false) {
        // An empty customer_id binds SQL NULL rather than an empty string. received_at also fills
        // created_at and updated_at. The order number is "B-" plus the id, so id "o1" gives
        // "B-o1". trashed_at is a fixed timestamp when trashed is set, and NULL otherwise.
        auto added = writer().execute(
            "INSERT INTO orders(id,order_number,customer_id,customer_name,customer_phone,"
            "order_type,received_at,status,total_amount,created_by,created_at,updated_at,"
            "origin_device_id,trashed_at) VALUES(?,?,?,'Someone',?,'piece',?,?,?,'admin-1',?,?,"
            "'test',?)",
            {id, "B-" + id, customer_id.empty() ? storage::SqlParam(nullptr) : customer_id, phone,
             received_at, status, total, received_at, received_at,
             trashed ? storage::SqlParam("2026-01-11T00:00:00+00:00") : nullptr});
        ASSERT_TRUE(added) << added.message();
        release_writer();
    }

    // The row id is "rule-" plus the customer id, so customer "c1" gets "rule-c1" and each
    // customer can hold only one rule. Every rule is 500 basis points with the label Regular, and
    // active is written as the given integer.
    void add_discount_rule(const std::string& customer_id, int active) {
        exec(
            "INSERT INTO counter_discounts(id,scope,customer_id,percent_bp,label,active,"
            "created_at,updated_at) VALUES('rule-" +
            customer_id + "','customer','" + customer_id + "',500,'Regular'," +
            std::to_string(active) + ",'2026-01-01','2026-01-01')");
    }

    // Each audit row becomes "actor action entity_type details_json". Rows are joined by newlines
    // in rowid order, which is their insertion order.
    std::string audit_rows() {
        return text(
            "SELECT group_concat(actor_id||' '||action||' '||entity_type||' '||details_json,"
            "'\n') AS v FROM (SELECT * FROM counter_audit ORDER BY rowid)");
    }
};

}  // namespace tavoline::testing
