#pragma once
// Saved orders for the order-tracking tests: saved through the real save on 5 January 2026 (bill
// numbers 202601050001, 202601050002, ...), with helpers that set a total, add payments and read
// the newest audit details.

#include <string>
#include <vector>

#include "../intake/intake_fixture.h"

namespace tavoline::testing {

class TrackingDatabase : public IntakeDatabase {
  protected:
    orders::OrderDetail save_order(
        const std::string& key, std::vector<orders::LineInput> lines = {line(kShirt, kDryClean, 1)},
        std::string name = "Ravi Kumar", std::string phone = "98765 43210") {
        auto saved =
            save(save_input(draft(std::move(lines), std::move(name), std::move(phone)), key));
        EXPECT_TRUE(saved) << failure_text(saved);
        return saved ? *saved : orders::OrderDetail{};
    }
    void set_order(const std::string& id, const std::string& assignments) {
        exec("UPDATE orders SET " + assignments + " WHERE id='" + id + "'");
    }
    void add_payment(const std::string& order, const std::string& id, double rupees,
                     bool voided = false) {
        exec(
            "INSERT INTO payments(id,order_id,amount,method,recorded_at,recorded_by,created_at,"
            "updated_at,origin_device_id,kind,voided_at) VALUES('" +
            id + "','" + order + "'," + std::to_string(rupees) +
            ",'cash','2026-01-05T09:00:00+00:00','staff-1','t','t','counter','settlement'," +
            (voided ? "'2026-01-05T09:10:00+00:00'" : "NULL") + ")");
    }
    // The details of the newest audit row with that action, "<none>" without one.
    std::string audit_details(const std::string& action) {
        return text("SELECT details_json AS v FROM counter_audit WHERE action='" + action +
                    "' ORDER BY rowid DESC LIMIT 1");
    }
    std::int64_t audit_rows(const std::string& action) {
        return count("SELECT COUNT(*) FROM counter_audit WHERE action='" + action + "'");
    }
};

}  // namespace tavoline::testing
