/*
 * Validates customer fields and applies create, update and delete, each inside one office write.
 * validate_customer_fields normalises the input. check_duplicate_customer then looks for another
 * row with the same phone, in either form, and the same name key. Each handler writes the row and
 * passes the audit details and timestamp to the shared helpers, which read the record back and
 * commit. A stored phone that no longer normalises is compared and searched as it stands.
 */
#include "office/customer_changes.h"

#include "office/field_rules.h"
#include "office/office_rows.h"
#include "office/office_writes.h"
#include "orders/customer_identity.h"
#include "session/audit_writer.h"
#include "session/handler_helpers.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "storage/write_gate.h"
#include "support/clock.h"
#include "support/unicode_text.h"
#include "wire/row_fields.h"

namespace tavoline {
namespace {

using wire::Json;

constexpr const char* kNotFoundText = "Customer not found.";
// Names the customers table and the message used when a written row cannot be read back; it is
// handed to the shared write and deletion helpers.
constexpr OfficeRowKind kCustomerRows{"customers", "customer",
                                      "The customer could not be read back."};

// An absent value becomes a default Json, so the audit object always holds all six keys.
Json optional_json(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json();
}

// The six fields as the audit rows hold them.
Json fields_json(const std::string& name, const std::string& phone,
                 const std::optional<std::string>& alternate_phone,
                 const std::optional<std::string>& address, const std::string& customer_type,
                 const std::optional<std::string>& notes) {
    Json value = Json::object();
    value["name"] = name;
    value["phone"] = phone;
    value["alternatePhone"] = optional_json(alternate_phone);
    value["address"] = optional_json(address);
    value["customerType"] = customer_type;
    value["notes"] = optional_json(notes);
    return value;
}

// Audits validated input with the same key layout as a stored record, so an update's old and new
// sides line up key by key.
Json fields_json(const ValidCustomerFields& f) {
    return fields_json(f.name, f.phone, f.alternate_phone, f.address, f.customer_type, f.notes);
}

// The rule as the deletion's audit keeps it.
Result<Json> discount_rule_json(const storage::Row& row) {
    // All five columns are read before anything is built; any failure reported by status() ends
    // the whole deletion instead of auditing part of a rule.
    std::string id, scope, label;
    std::int64_t percent = 0;
    bool active = false;
    auto read = wire::RowFields(row)
                    .text("id", id)
                    .text("scope", scope)
                    .text("label", label)
                    .integer("percent_bp", percent)
                    .flag("active", active)
                    .status();
    if (!read) return std::move(read).failure();
    Json rule = Json::object();
    rule["id"] = std::move(id);
    rule["scope"] = std::move(scope);
    rule["label"] = std::move(label);
    rule["percentBp"] = percent;
    rule["active"] = active;
    return rule;
}

// A stored phone that no longer normalises (older rows) stands for itself.
std::string phone_of_record(const std::string& stored) {
    // Used by updates to decide whether the phone changed, and by deletion to search orders under
    // both the stored and normalised form.
    auto normalised = orders::normalize_mobile_number(stored);
    return normalised ? *normalised : stored;
}

}  // namespace

// Fields are checked in a fixed order: name, phone, alternate phone, type, address, notes. The
// first failure returns, so a caller sees one message at a time.
Result<ValidCustomerFields> validate_customer_fields(const CustomerFields& fields) {
    ValidCustomerFields valid;
    auto name = required_text_field(fields.name, "Customer name", orders::kMaxCustomerNameChars);
    if (!name) return std::move(name).failure();
    // Inner white space is collapsed only after required_text_field has accepted the name, so its
    // length limit is checked before collapsing.
    valid.name = collapse_white_space(*name);
    auto phone = orders::normalize_mobile_number(fields.phone);
    if (!phone) return std::move(phone).failure();
    valid.phone = std::move(*phone);
    // An absent or all-blank alternate phone is simply left empty; only a non-blank one must
    // normalise.
    if (fields.alternate_phone && !trim_white_space(*fields.alternate_phone).empty()) {
        auto alternate = orders::normalize_mobile_number(*fields.alternate_phone);
        if (!alternate) return std::move(alternate).failure();
        valid.alternate_phone = std::move(*alternate);
    }
    // An absent or blank type becomes regular. Any other value outside the four listed fails, and
    // the match is case-sensitive, so "Student" is refused.
    std::string type = fields.customer_type ? trim_white_space(*fields.customer_type) : "";
    if (type.empty()) type = "regular";
    if (type != "regular" && type != "student" && type != "hostel" && type != "other") {
        return fail("Choose a valid customer type.");
    }
    valid.customer_type = std::move(type);
    // The typed phone is kept trimmed but otherwise raw, and is bound as ?2 in the duplicate query
    // next to the normalised phone.
    valid.entered_phone = trim_white_space(fields.phone);
    // Address allows up to 300 and notes up to 500, as measured by optional_text_field.
    auto address = optional_text_field(fields.address, "Address", 300);
    if (!address) return std::move(address).failure();
    valid.address = std::move(*address);
    auto notes = optional_text_field(fields.notes, "Notes", 500);
    if (!notes) return std::move(notes).failure();
    valid.notes = std::move(*notes);
    return valid;
}

Status check_duplicate_customer(storage::Connection& connection, const ValidCustomerFields& fields,
                                const std::optional<std::string>& leave_out) {
    // An empty leave_out makes ?3 IS NULL true, so every row with either phone is a candidate. An
    // id skips that row, so an update never clashes with itself.
    auto rows = connection.query(
        "SELECT id,name FROM customers WHERE phone IN (?1,?2) AND (?3 IS NULL OR id<>?3)",
        {fields.phone, fields.entered_phone, leave_out});
    if (!rows) return fail(db_error_text(rows.message()));
    // Names are compared in code through customer_name_key. A clash needs both the phone and the
    // key to match, so a second customer with the same phone but a different name is allowed.
    const std::string key = orders::customer_name_key(fields.name);
    for (const auto& row : *rows) {
        std::string name;
        auto read = wire::RowFields(row).text("name", name).status();
        if (!read) return std::move(read).failure();
        if (orders::customer_name_key(name) == key) {
            return fail("A customer with this name and phone number already exists.");
        }
    }
    return done();
}

Result<CustomerRecord> counter_create_customer(const DatabaseState& state, CounterSession& session,
                                               CustomerFields input) {
    // The session is checked before validation, so a signed-out caller gets the session message
    // rather than a field error.
    if (auto account = current_session(state, session); !account) {
        return std::move(account).failure();
    }
    auto valid = validate_customer_fields(input);
    if (!valid) return std::move(valid).failure();

    // From here on, every read and write goes through the write's transaction connection, so the
    // duplicate check, identity draw and insert see one state.
    auto write = begin_office_change(state, session);
    if (!write) return std::move(write).failure();
    storage::Connection& connection = write->transaction.connection();
    if (auto duplicate = check_duplicate_customer(connection, *valid, std::nullopt); !duplicate) {
        return std::move(duplicate).failure();
    }
    // A code already taken is drawn again rather than failing the creation on the unique column.
    auto identity = orders::draw_customer_identity(connection);
    if (!identity) return std::move(identity).failure();
    // One timestamp fills created_at and updated_at and is passed to the audit, so all three
    // agree.
    const std::string now = rfc3339_utc(clock_now());
    auto device = read_origin_device_id(connection);
    if (!device) return std::move(device).failure();
    if (auto inserted = run_statement(
            connection,
            "INSERT INTO customers(id,customer_code,name,phone,alternate_phone,address,"
            "customer_type,notes,created_at,updated_at,origin_device_id) "
            "VALUES(?,?,?,?,?,?,?,?,?,?,?)",
            {identity->id, identity->code, valid->name, valid->phone, valid->alternate_phone,
             valid->address, valid->customer_type, valid->notes, now, now, *device});
        !inserted) {
        return std::move(inserted).failure();
    }
    // The audit detail is the validated field set. The load_customer read-back, the
    // customer_created audit row and the commit are left to the shared helper.
    return read_back_audit_and_commit(*write, kCustomerRows, load_customer, "customer_created",
                                      identity->id, fields_json(*valid), now);
}

Result<CustomerRecord> apply_customer_update(const DatabaseState& state, CounterSession& session,
                                             const std::string& customer_id,
                                             const CustomerFields& fields) {
    if (auto account = current_session(state, session); !account) {
        return std::move(account).failure();
    }
    // As in creation, the session is checked, then the fields, then the write begins. The stored
    // row is loaded inside the write, so the comparison uses the values this transaction sees.
    auto valid = validate_customer_fields(fields);
    if (!valid) return std::move(valid).failure();

    auto write = begin_office_change(state, session);
    if (!write) return std::move(write).failure();
    storage::Connection& connection = write->transaction.connection();
    auto stored = load_customer(connection, customer_id);
    if (!stored) return std::move(stored).failure();
    // A missing id fails with the not-found text rather than returning an empty result.
    if (!*stored) return fail(kNotFoundText);
    const CustomerRecord& old = **stored;

    // A change of letter case or spacing is no change of name.
    const bool name_changes =
        orders::customer_name_key(valid->name) != orders::customer_name_key(old.name);
    // The stored phone is normalised where possible before the comparison, so an older row holding
    // a raw form is compared by its normalised value.
    const bool phone_changes = valid->phone != phone_of_record(old.phone);
    // The discount and duplicate checks run only when the name or phone changes, so editing the
    // address, type or notes never fails on them.
    if (name_changes || phone_changes) {
        // Staff may not change the name or phone of a customer who has a discount rule; an admin
        // may.
        if (write->actor.role != Role::admin && old.has_discount_rule) {
            return fail(
                "Only an administrator can change the name or phone of a customer who has a "
                "discount.");
        }
        if (auto duplicate = check_duplicate_customer(connection, *valid, customer_id);
            !duplicate) {
            return std::move(duplicate).failure();
        }
    }
    const std::string now = rfc3339_utc(clock_now());
    // Each update bumps version by one, and the phone is written in normalised form even when the
    // stored one was raw.
    if (auto updated = run_statement(
            connection,
            "UPDATE customers SET name=?,phone=?,alternate_phone=?,address=?,customer_type=?,"
            "notes=?,updated_at=?,version=version+1 WHERE id=?",
            {valid->name, valid->phone, valid->alternate_phone, valid->address,
             valid->customer_type, valid->notes, now, customer_id});
        !updated) {
        return std::move(updated).failure();
    }
    // The audit keeps both sides: new from the validated input, old from the record as loaded,
    // including a raw stored phone.
    Json details = Json::object();
    details["new"] = fields_json(*valid);
    details["old"] = fields_json(old.name, old.phone, old.alternate_phone, old.address,
                                 old.customer_type, old.notes);
    return read_back_audit_and_commit(*write, kCustomerRows, load_customer, "customer_updated",
                                      customer_id, details, now);
}

Result<CustomerRecord> counter_update_customer(const DatabaseState& state, CounterSession& session,
                                               std::string customer_id, CustomerFields input) {
    // Takes its arguments by value, as the command binding supplies them, and forwards them to
    // apply_customer_update.
    return apply_customer_update(state, session, customer_id, input);
}

Result<Done> counter_delete_customer(const DatabaseState& state, CounterSession& session,
                                     std::string customer_id, std::string reason) {
    // There is no separate current_session call here; begin_office_deletion receives the action
    // wording and the reason.
    auto deletion = begin_office_deletion(state, session, "delete a customer", reason);
    if (!deletion) return std::move(deletion).failure();
    storage::Connection& connection = deletion->transaction.connection();
    auto customer = load_customer(connection, customer_id);
    if (!customer) return std::move(customer).failure();
    if (!*customer) return fail(kNotFoundText);

    const std::string& stored_phone = (*customer)->phone;
    // Orders are matched by customer id or by either phone form. Three matches, for example,
    // produce "This customer has 3 order(s)" and stop the deletion.
    auto orders = connection.query_integer(
        "SELECT COUNT(*) FROM orders WHERE customer_id=?1 OR customer_phone IN (?2,?3)",
        {customer_id, stored_phone, phone_of_record(stored_phone)});
    if (!orders) return fail(db_error_text(orders.message()));
    if (*orders > 0) {
        return fail("This customer has " + std::to_string(*orders) +
                    " order(s) and cannot be deleted. Orders are never deleted; cancel an order "
                    "from the Orders screen instead.");
    }
    // Only the first matching discount row is read. With none, discountRule stays a default Json
    // in the details.
    auto rule = connection.query_first(
        "SELECT id,scope,percent_bp,label,active FROM counter_discounts WHERE customer_id=?",
        {customer_id});
    if (!rule) return fail(db_error_text(rule.message()));
    Json discount_rule;
    if (*rule) {
        auto read = discount_rule_json(**rule);
        if (!read) return std::move(read).failure();
        discount_rule = std::move(*read);
    }
    Json details = Json::object();
    // The details hold the full customer record and the rule, and are handed with the id to
    // finish_office_deletion.
    details["customer"] = customer_record_to_json_value(**customer);
    details["discountRule"] = discount_rule;
    return finish_office_deletion(*deletion, kCustomerRows, "customer_deleted", customer_id,
                                  std::move(details));
}

}  // namespace tavoline
