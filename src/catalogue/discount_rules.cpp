/*
 * Saves and lists the automatic discounts. A save checks the caller and the values before opening
 * a write. Inside the write it checks the administrator again, finds the scope's rule, and updates
 * that rule or inserts a new one. It then records an audit entry with the old and new percent and
 * state, and commits. The list reads every rule joined to its customer's current name and phone
 * and decodes each row.
 */
#include "catalogue/discount_rules.h"

#include "session/audit_writer.h"
#include "session/command_read.h"
#include "session/handler_helpers.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "storage/write_gate.h"
#include "support/clock.h"
#include "support/unicode_text.h"
#include "support/uuid.h"
#include "wire/row_fields.h"
#include "wire/row_lists.h"

namespace tavoline {
namespace {

using wire::Json;

// Passed to both administrator checks, so a refusal before the write and a refusal inside it name
// the same action.
constexpr const char* kChangeAction = "change discounts";
// Counted in Unicode characters after trimming; the refusal text states the same 60 and has to
// change with this value.
constexpr std::size_t kMaxLabelCharacters = 60;

}  // namespace

Status set_counter_discount(const DatabaseState& state, CounterSession& session,
                            const std::optional<std::string>& customer_id, std::int64_t percent_bp,
                            bool active, const std::string& label) {
    // Checked before any value and before the write is opened, so an account that is not an
    // administrator gets the permission refusal even when its values are also wrong.
    if (auto admin = require_admin(state, session, kChangeAction); !admin) {
        return std::move(admin).failure();
    }
    // The percent is in basis points: 10000 is 100% and 1250 is 12.5%. Both 0 and 10000 are
    // accepted.
    if (percent_bp < 0 || percent_bp > 10000) {
        return fail("A discount must be between 0% and 100%.");
    }
    // The trimmed label is what gets stored and audited. An empty label is allowed; only length is
    // checked.
    std::string trimmed_label = trim_white_space(label);
    if (code_point_count(trimmed_label) > kMaxLabelCharacters) {
        return fail("Keep the discount label to 60 characters or fewer.");
    }
    // The identifier is looked up exactly as sent; only a blank one is refused here.
    if (customer_id && trim_white_space(*customer_id).empty()) return fail("Choose a customer.");
    // The scope depends only on whether a customer id was sent.
    const std::string scope = customer_id ? "customer" : "all";
    // One timestamp serves created_at, updated_at and the audit entry, so all three match for a
    // single save.
    const std::string now = rfc3339_utc_millis(clock_now());

    auto transaction = begin_counter_write(state);
    if (!transaction) return std::move(transaction).failure();
    // Repeated on the write's own transaction. The account id it returns is what updated_by and
    // the audit entry record.
    auto admin = require_active_admin(*transaction, session, kChangeAction);
    if (!admin) return std::move(admin).failure();
    storage::Connection& connection = transaction->connection();

    // Only a customer rule needs its customer: an id that matches no customers row is refused
    // rather than stored.
    if (customer_id) {
        auto customers =
            connection.query_integer("SELECT COUNT(*) FROM customers WHERE id=?", {*customer_id});
        if (!customers) return fail(db_error_text(customers.message()));
        if (*customers == 0) return fail("That customer no longer exists.");
    }
    // Finds the scope's one rule by scope, and for a customer rule also by customer. An empty
    // result leads to the insert branch below.
    auto existing =
        customer_id
            ? connection.query_first(
                  "SELECT id FROM counter_discounts WHERE scope='customer' AND customer_id=?",
                  {*customer_id})
            : connection.query_first("SELECT id FROM counter_discounts WHERE scope='all'");
    if (!existing) return fail(db_error_text(existing.message()));

    std::string rule_id;
    // These stay JSON null for a rule that did not exist, so the first save of a scope audits
    // oldPercentBp and oldActive as null.
    Json old_percent = nullptr;
    Json old_active = nullptr;
    if (*existing) {
        auto read_id = wire::RowFields(**existing).text("id", rule_id).status();
        if (!read_id) return std::move(read_id).failure();
        // The old percent and state are read by id before the UPDATE overwrites them, so the audit
        // can show the change.
        auto previous = connection.query_first(
            "SELECT percent_bp,active FROM counter_discounts WHERE id=?", {rule_id});
        if (!previous) return fail(db_error_text(previous.message()));
        if (*previous) {
            std::int64_t percent = 0;
            bool was_active = false;
            auto read = wire::RowFields(**previous)
                            .integer("percent_bp", percent)
                            .flag("active", was_active)
                            .status();
            if (!read) return std::move(read).failure();
            old_percent = percent;
            old_active = was_active;
        }
        // Scope and customer_id are not updated: with the id, they identify the rule. Only
        // percent, label, state and the update stamp change.
        if (auto updated = run_statement(
                connection,
                "UPDATE counter_discounts SET percent_bp=?,label=?,active=?,updated_at=?,"
                "updated_by=? WHERE id=?",
                {percent_bp, trimmed_label, active ? 1 : 0, now, admin->account_id, rule_id});
            !updated) {
            return updated;
        }
    } else {
        // A new rule gets a fresh random id. Its scope and customer id are fixed from here on.
        rule_id = new_uuid_text();
        if (auto inserted = run_statement(
                connection,
                "INSERT INTO counter_discounts(id,scope,customer_id,percent_bp,label,active,"
                "created_at,updated_at,updated_by) VALUES(?,?,?,?,?,?,?,?,?)",
                {rule_id, scope, customer_id, percent_bp, trimmed_label, active ? 1 : 0, now, now,
                 admin->account_id});
            !inserted) {
            return inserted;
        }
    }
    // Example: raising an active shop-wide 1000 to 1500 audits oldPercentBp 1000, newPercentBp
    // 1500, oldActive true, newActive true, customerId null and scope "all".
    Json details = {
        {"customerId", customer_id ? Json(*customer_id) : Json(nullptr)},
        {"label", trimmed_label},
        {"newActive", active},
        {"newPercentBp", percent_bp},
        {"oldActive", old_active},
        {"oldPercentBp", old_percent},
        {"scope", scope},
    };
    // The audit row is written in the same transaction as the rule. A failure returns before
    // commit_write, leaving the rule change uncommitted as well.
    if (auto audited = write_counter_audit(*transaction, admin->account_id, "discount_changed",
                                           "discount", rule_id, details, now);
        !audited) {
        return audited;
    }
    return commit_write(*transaction);
}

// The command-table entry: it takes the bound arguments by value and forwards them unchanged.
Result<Done> counter_set_discount(const DatabaseState& state, CounterSession& session,
                                  std::optional<std::string> customer_id, std::int64_t percent_bp,
                                  bool active, std::string label) {
    return set_counter_discount(state, session, customer_id, percent_bp, active, label);
}

Result<std::vector<records::DiscountRule>> counter_list_discounts(const DatabaseState& state,
                                                                  CounterSession& session) {
    // Listing also needs an administrator, refused under the action "view discounts".
    auto read = begin_admin_read(state, session, "view discounts");
    if (!read) return std::move(read).failure();
    // The LEFT JOIN keeps the shop-wide rule, which has no customer, and keeps rules whose
    // customer row is gone, with a null name and phone. The scope 'all' sorts before 'customer',
    // and SQLite puts null names first within the customer rules.
    auto rows = read->connection().query(
        "SELECT d.id,d.scope,d.customer_id,c.name AS customer_name,c.phone AS customer_phone,"
        "d.percent_bp,d.label,d.active FROM counter_discounts d LEFT JOIN customers c ON "
        "c.id=d.customer_id ORDER BY d.scope,c.name");
    if (!rows) return fail(db_error_text(rows.message()));
    // Every row goes through decode_discount_rule_row, which fills the list's records.
    return wire::collect_rows(*rows, records::decode_discount_rule_row);
}

}  // namespace tavoline
