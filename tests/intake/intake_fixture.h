/*
 * Gives the intake tests a fixture on top of CounterDatabase that adds two local accounts, signs
 * the staff one in, and wraps the counter quote and save calls so each runs against the fixture's
 * state_ and session_. A test builds a draft from line() entries and quotes it, or it passes
 * save_input's result to save. row_counts and json_of turn database state and replies into text
 * that assertions compare whole.
 */
#pragma once
// A migrated database with the seeded rate card, an administrator and a staff account, the staff
// member signed in, and the clock standing at 09:00Z on 5 January 2026. Drafts are built from the
// seeded "Shirt / T-shirt" garment: Dry Clean at ₹40.00, Iron at ₹10.00.

#include <string>

#include "intake/order_pricing.h"
#include "intake/order_save.h"
#include "orders/order_inputs.h"
#include "session/session_checks.h"
#include "testing/counter_database.h"
#include "wire/reply_encoder.h"

namespace tavoline::testing {

// These are ids of seeded rows, not display names; a quoted line reports them as "Shirt /
// T-shirt", "Dry Clean" and "Iron".
inline constexpr const char* kShirt = "g-shirt";
inline constexpr const char* kDryClean = "svc-dry-clean";
inline constexpr const char* kIron = "svc-iron";

// When override_minor is set it replaces the rate-card unit price: an Iron line at 1500 is charged
// 1500 each while its list price stays 1000.
inline orders::LineInput line(const char* garment, const char* service, std::uint32_t quantity,
                              std::optional<std::int64_t> override_minor = std::nullopt) {
    return {garment, service, quantity, override_minor};
}

class IntakeDatabase : public CounterDatabase {
  protected:
    // The base setup must run first so the accounts go into its migrated database; tests that need
    // an administrator switch with sign_in_admin.
    void SetUp() override {
        CounterDatabase::SetUp();
        add_account("admin-1", "Asha", "admin");
        add_account("staff-1", "Bina", "staff");
        ASSERT_TRUE(set_counter_session(session_, {"staff-1", Role::staff}));
    }
    void sign_in_staff() { ASSERT_TRUE(set_counter_session(session_, {"staff-1", Role::staff})); }
    void sign_in_admin() { ASSERT_TRUE(set_counter_session(session_, {"admin-1", Role::admin})); }

    static orders::OrderInput draft(std::vector<orders::LineInput> items,
                                    std::string name = "Ravi Kumar",
                                    std::string phone = "98765 43210") {
        orders::OrderInput input;
        input.customer.name = std::move(name);
        input.customer.phone = std::move(phone);
        input.items = std::move(items);
        return input;
    }

    // Runs as whoever session_ holds, so clearing the session makes every quote fail with the
    // log-in message.
    Result<orders::Quote> quote(const orders::OrderInput& input) {
        return counter_quote_order(state_, session_, input);
    }

    // The draft quoted now, ready to save under `key`.
    orders::SaveInput save_input(const orders::OrderInput& input, std::string key = "key-1") {
        // The quote is taken at the clock's current time. If the clock crosses the shop day or a
        // rate changes before save, the save refuses this reviewed quote as stale. A failed quote
        // is only EXPECTed, so the returned input keeps a default reviewed quote.
        auto quoted = quote(input);
        EXPECT_TRUE(quoted) << (quoted ? "" : quoted.message());
        orders::SaveInput save;
        save.order = input;
        save.idempotency_key = std::move(key);
        if (quoted) save.reviewed_quote = *quoted;
        return save;
    }

    Result<orders::OrderDetail> save(const orders::SaveInput& input) {
        return counter_save_order(state_, session_, input);
    }

    // Values are pasted into the statement as they are, so callers pass text without single
    // quotes. An empty address is stored as NULL, created_at also fills updated_at, and the code
    // is "C-" followed by the id.
    void add_customer(const std::string& id, const std::string& name, const std::string& phone,
                      const std::string& created_at = "2025-01-01T00:00:00.000Z",
                      const std::string& address = "") {
        exec(
            "INSERT INTO customers(id,customer_code,name,phone,address,customer_type,created_at,"
            "updated_at,origin_device_id) VALUES('" +
            id + "','C-" + id + "','" + name + "','" + phone + "'," +
            (address.empty() ? "NULL" : "'" + address + "'") + ",'regular','" + created_at + "','" +
            created_at + "','')");
    }
    // bp is in basis points, so 1000 is 10%. An empty customer_id makes a shop-wide rule, and
    // active=0 leaves the rule stored but not applied by quotes.
    void add_rule(const std::string& id, const std::string& customer_id, int bp, int active = 1) {
        std::string scope = customer_id.empty() ? "'all',NULL" : "'customer','" + customer_id + "'";
        exec(
            "INSERT INTO counter_discounts(id,scope,customer_id,percent_bp,active,created_at,"
            "updated_at) VALUES('" +
            id + "'," + scope + "," + std::to_string(bp) + "," + std::to_string(active) +
            ",'t','t')");
    }
    // Every row count a save could change, as one text.
    std::string row_counts() {
        std::string counts;
        for (const char* table :
             {"orders", "customers", "order_items", "order_pieces", "payments", "print_jobs",
              "counter_audit", "counter_order_requests", "order_day_sequences"}) {
            counts += std::string(table) + "=" +
                      std::to_string(count(std::string("SELECT COUNT(*) FROM ") + table)) + " ";
        }
        // Appending every day's next bill number means a save that only moved a day counter also
        // shows as a change.
        counts += "next=" + text("SELECT group_concat(next_number) AS v FROM order_day_sequences");
        return counts;
    }
    template <class T>
    static std::string json_of(const T& value) {
        return wire::encode_reply(value).text;
    }

    // The clock starts at 09:00Z on 5 January; tests move it with set, and the shop day is seen to
    // turn at 18:30Z.
    FixedClock clock_{SystemTime(std::chrono::sys_days(std::chrono::year{2026} / 1 / 5)) +
                      std::chrono::hours(9)};
};

// Gives "<ok>" for a success, so a case that should fail compares unequal instead of reading a
// message from a success.
inline std::string failure_text(const auto& result) {
    return result ? std::string("<ok>") : result.message();
}

}  // namespace tavoline::testing
