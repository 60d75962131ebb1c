/*
 * Lists, creates, updates and deletes the shop's machines. Create and update run the same check
 * first, which parses the three optional dates, compares them with the shop's today, and trims the
 * texts. The result is a set of normalised values that feeds both the SQL parameters and the audit
 * details. Listing puts machines with the nearest next maintenance date first, and decodes each
 * row against today's shop date. Update and delete load the stored machine in the same
 * transaction, so its old state goes into the audit.
 */
#include "office/machines.h"

#include "office/field_rules.h"
#include "office/office_rows.h"
#include "office/office_writes.h"
#include "session/audit_writer.h"
#include "session/command_read.h"
#include "session/handler_helpers.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "storage/write_gate.h"
#include "support/clock.h"
#include "support/unicode_text.h"
#include "support/uuid.h"
#include "wire/row_lists.h"

namespace tavoline {
namespace {

using wire::Json;

constexpr const char* kNotFoundText = "Machine not found.";
constexpr OfficeRowKind kMachineRows{"machines", "machine", "The machine could not be read back."};

// Machine fields after checking: texts trimmed, dates in YYYY-MM-DD text, and blank optional
// fields as none.
struct ValidMachine {
    std::string name;
    std::string machine_type;
    std::optional<std::string> capacity;
    std::optional<std::string> purchase_date;
    std::optional<std::string> last_maintenance_date;
    std::optional<std::string> next_maintenance_date;
    std::optional<std::string> notes;
};

// An absent or blank text is no date; anything else must parse, and a malformed date fails with
// its label.
Result<std::optional<std::chrono::year_month_day>> optional_date(
    const std::optional<std::string>& text, std::string_view label) {
    if (!text || trim_white_space(*text).empty()) {
        return std::optional<std::chrono::year_month_day>();
    }
    auto date = parse_office_date(*text, label);
    if (!date) return std::move(date).failure();
    return std::optional<std::chrono::year_month_day>(*date);
}

// Turns a parsed date back into canonical text, so " 2026-01-05 " is stored as "2026-01-05".
std::optional<std::string> date_text(const std::optional<std::chrono::year_month_day>& date) {
    if (!date) return std::nullopt;
    return format_date_ymd(*date);
}

// Dates come first, then the texts; the first broken rule is the answer.
Result<ValidMachine> validate_machine_input(const MachineInput& input) {
    auto purchase = optional_date(input.purchase_date, "Purchase date");
    if (!purchase) return std::move(purchase).failure();
    auto last = optional_date(input.last_maintenance_date, "Last maintenance date");
    if (!last) return std::move(last).failure();
    auto next = optional_date(input.next_maintenance_date, "Next maintenance date");
    if (!next) return std::move(next).failure();
    // One shop date is read for both future-date checks, so they compare against the same day.
    const auto today = office_today();
    // Only the purchase and last maintenance dates may not lie in the future; the next maintenance
    // date may.
    if (*purchase && **purchase > today) return fail("The purchase date cannot be in the future.");
    if (*last && **last > today) return fail("The last maintenance date cannot be in the future.");
    // Checked only when both dates are present; a next date equal to the last one is allowed.
    if (*last && *next && **next < **last) {
        return fail("The next maintenance date cannot be before the last one.");
    }
    auto name = required_text_field(input.name, "Machine name", 80);
    if (!name) return std::move(name).failure();
    auto type = required_text_field(input.machine_type, "Machine type", 40);
    if (!type) return std::move(type).failure();
    auto capacity = optional_text_field(input.capacity, "Capacity", 40);
    if (!capacity) return std::move(capacity).failure();
    auto notes = optional_text_field(input.notes, "Notes", 500);
    if (!notes) return std::move(notes).failure();
    return ValidMachine{std::move(*name),     std::move(*type), std::move(*capacity),
                        date_text(*purchase), date_text(*last), date_text(*next),
                        std::move(*notes)};
}

// Absent optional fields become JSON null, so the audit shows every field, including cleared ones.
Json machine_audit_details(const ValidMachine& m) {
    auto optional = [](const std::optional<std::string>& text) {
        return text ? Json(*text) : Json();
    };
    Json value = Json::object();
    value["name"] = m.name;
    value["machineType"] = m.machine_type;
    value["capacity"] = optional(m.capacity);
    value["purchaseDate"] = optional(m.purchase_date);
    value["lastMaintenanceDate"] = optional(m.last_maintenance_date);
    value["nextMaintenanceDate"] = optional(m.next_maintenance_date);
    value["notes"] = optional(m.notes);
    return value;
}

}  // namespace

Result<std::vector<MachineRecord>> counter_list_machines(const DatabaseState& state,
                                                         CounterSession& session) {
    auto read = begin_command_read(state, session);
    if (!read) return std::move(read).failure();
    // A machine with no next maintenance date sorts as if due on 9999-12-31, after every dated
    // one. Ties are ordered by name without regard to case, then by id.
    auto rows = read->connection().query(
        "SELECT " + std::string(kMachineColumns) +
        " FROM machines ORDER BY COALESCE(next_maintenance_date,'9999-12-31'),name COLLATE "
        "NOCASE,id");
    if (!rows) return fail(db_error_text(rows.message()));
    // Today's shop date as text, handed to each row's decoder.
    const std::string today = format_date_ymd(office_today());
    return wire::collect_rows(
        *rows, [&](const storage::Row& row) { return decode_machine_row(row, today); });
}

Result<MachineRecord> counter_create_machine(const DatabaseState& state, CounterSession& session,
                                             MachineInput input) {
    if (auto account = current_session(state, session); !account) {
        return std::move(account).failure();
    }
    // The input is checked before the write begins, so invalid input never opens a write.
    auto valid = validate_machine_input(input);
    if (!valid) return std::move(valid).failure();
    auto write = begin_office_change(state, session);
    if (!write) return std::move(write).failure();
    storage::Connection& connection = write->transaction.connection();
    const std::string id = new_uuid_text();
    const std::string now = rfc3339_utc(clock_now());
    auto device = read_origin_device_id(connection);
    if (!device) return std::move(device).failure();
    if (auto inserted =
            run_statement(connection,
                          "INSERT INTO machines(id,name,machine_type,capacity,purchase_date,"
                          "last_maintenance_date,next_maintenance_date,notes,created_at,updated_at,"
                          "origin_device_id) VALUES(?,?,?,?,?,?,?,?,?,?,?)",
                          {id, valid->name, valid->machine_type, valid->capacity,
                           valid->purchase_date, valid->last_maintenance_date,
                           valid->next_maintenance_date, valid->notes, now, now, *device});
        !inserted) {
        return std::move(inserted).failure();
    }
    return read_back_audit_and_commit(*write, kMachineRows, load_machine, "machine_created", id,
                                      machine_audit_details(*valid), now);
}

Result<MachineRecord> counter_update_machine(const DatabaseState& state, CounterSession& session,
                                             std::string machine_id, MachineInput input) {
    if (auto account = current_session(state, session); !account) {
        return std::move(account).failure();
    }
    auto valid = validate_machine_input(input);
    if (!valid) return std::move(valid).failure();
    auto write = begin_office_change(state, session);
    if (!write) return std::move(write).failure();
    storage::Connection& connection = write->transaction.connection();
    // The stored machine is loaded inside the write, both to refuse an unknown id and to record
    // its old state.
    auto old = load_machine(connection, machine_id);
    if (!old) return std::move(old).failure();
    if (!*old) return fail(kNotFoundText);
    const std::string now = rfc3339_utc(clock_now());
    // Every field is replaced: one left out of the input clears what was stored.
    if (auto updated =
            run_statement(connection,
                          "UPDATE machines SET name=?,machine_type=?,capacity=?,purchase_date=?,"
                          "last_maintenance_date=?,next_maintenance_date=?,notes=?,updated_at=?,"
                          "version=version+1 WHERE id=?",
                          {valid->name, valid->machine_type, valid->capacity, valid->purchase_date,
                           valid->last_maintenance_date, valid->next_maintenance_date, valid->notes,
                           now, machine_id});
        !updated) {
        return std::move(updated).failure();
    }
    // "new" comes from the checked input and "old" from the stored record, so the audit shows both
    // sides of the change.
    Json details = Json::object();
    details["new"] = machine_audit_details(*valid);
    details["old"] = machine_record_to_json_value(**old);
    return read_back_audit_and_commit(*write, kMachineRows, load_machine, "machine_updated",
                                      machine_id, details, now);
}

Result<Done> counter_delete_machine(const DatabaseState& state, CounterSession& session,
                                    std::string machine_id, std::string reason) {
    // The action words and the reason go to begin_office_deletion; the machine is then read on
    // that deletion's own connection.
    auto deletion = begin_office_deletion(state, session, "delete a machine", reason);
    if (!deletion) return std::move(deletion).failure();
    auto machine = load_machine(deletion->transaction.connection(), machine_id);
    if (!machine) return std::move(machine).failure();
    if (!*machine) return fail(kNotFoundText);
    Json details = Json::object();
    // The full record is kept in the audit details before the row is removed.
    details["machine"] = machine_record_to_json_value(**machine);
    return finish_office_deletion(*deletion, kMachineRows, "machine_deleted", machine_id,
                                  std::move(details));
}

}  // namespace tavoline
