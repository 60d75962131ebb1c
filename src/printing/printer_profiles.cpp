/*
 * Lists printers for the counter and loads or saves which printer takes bills and which takes
 * tags. Loading reads every printer_profiles row inside a command read and yields the pair only
 * when both kinds have a non-empty printer. Saving needs an administrator, refuses one printer for
 * both jobs, checks each choice against the print system's current list, then inside one write
 * checks the administrator again, upserts both rows, writes an audit entry and commits.
 */
#include "printing/printer_profiles.h"

#include <algorithm>

#include "printing/print_device.h"
#include "session/audit_writer.h"
#include "session/command_read.h"
#include "session/handler_helpers.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "support/clock.h"
#include "wire/row_fields.h"

namespace tavoline {

Result<std::optional<PrinterProfiles>> load_printer_profiles(const DatabaseState& state,
                                                             CounterSession& session) {
    auto read = begin_command_read(state, session);
    if (!read) return std::move(read).failure();
    auto rows = read->connection().query("SELECT kind,printer_id FROM printer_profiles");
    if (!rows) return fail(db_error_text(rows.message()));
    PrinterProfiles profiles;
    // Only the kinds "bill" and "tags" are taken; rows of any other kind are read and ignored.
    for (const auto& row : *rows) {
        std::string kind, printer;
        auto decoded = wire::RowFields(row).text("kind", kind).text("printer_id", printer).status();
        if (!decoded) return std::move(decoded).failure();
        if (kind == "bill") profiles.bill_printer_id = std::move(printer);
        if (kind == "tags") profiles.tag_printer_id = std::move(printer);
    }
    // An empty stored id counts as missing, so a half-finished setup gives no profiles instead of
    // an error.
    if (profiles.bill_printer_id.empty() || profiles.tag_printer_id.empty()) {
        return std::optional<PrinterProfiles>();
    }
    return std::optional<PrinterProfiles>(std::move(profiles));
}

Result<std::vector<records::PrinterInfo>> counter_enumerate_printers(const DatabaseState& state,
                                                                     CounterSession& session) {
    // Only a current session is needed here, not an administrator; any signed-in account may list
    // printers.
    if (auto account = current_session(state, session); !account) {
        return std::move(account).failure();
    }
    auto printers = active_print_system()->enumerate_printers();
    if (!printers) return fail(documents::print_error_message(printers.error()));
    return std::move(*printers);
}

Result<std::optional<PrinterProfiles>> counter_get_printer_profiles(const DatabaseState& state,
                                                                    CounterSession& session) {
    return load_printer_profiles(state, session);
}

Status counter_set_printer_profiles(const DatabaseState& state, CounterSession& session,
                                    records::ProfilesInput profiles) {
    constexpr std::string_view kAction = "configure printers";
    auto account = require_admin(state, session, kAction);
    if (!account) return std::move(account).failure();
    // The ids are compared as exact text, so the check happens before the printer list is fetched.
    if (profiles.bill_printer_id == profiles.tag_printer_id) {
        return fail("Choose different printers for bills and for tags.");
    }
    // The list is read before the write and not again inside it: a printer that goes away in
    // between is refused when a job reaches it.
    auto printers = active_print_system()->enumerate_printers();
    if (!printers) return fail(documents::print_error_message(printers.error()));
    for (const auto* chosen : {&profiles.bill_printer_id, &profiles.tag_printer_id}) {
        // A choice must be both listed and available; a listed printer that is paused or jammed is
        // refused all the same.
        bool available = std::any_of(printers->begin(), printers->end(), [&](const auto& p) {
            return p.id == *chosen && p.is_available;
        });
        if (!available) return fail("Selected printer is not available: " + *chosen);
    }

    // One timestamp is taken before the write, so both rows and the audit entry carry the same
    // time.
    std::string now = rfc3339_utc(clock_now());
    auto write = begin_counter_write(state);
    if (!write) return std::move(write).failure();
    // The second check runs on the write, and its account id is the one stored in updated_by and
    // in the audit entry.
    auto admin = require_active_admin(*write, session, kAction);
    if (!admin) return std::move(admin).failure();
    // ON CONFLICT(kind) replaces the row for a kind that already exists, so repeated saves keep
    // one row per kind.
    for (const auto& [kind, printer] : {std::pair{"bill", &profiles.bill_printer_id},
                                        std::pair{"tags", &profiles.tag_printer_id}}) {
        if (auto saved = run_statement(
                write->connection(),
                "INSERT INTO printer_profiles(kind,printer_id,updated_at,updated_by) "
                "VALUES(?,?,?,?) ON CONFLICT(kind) DO UPDATE SET printer_id=excluded.printer_id,"
                "updated_at=excluded.updated_at,updated_by=excluded.updated_by",
                {kind, *printer, now, admin->account_id});
            !saved) {
            // A failed row returns before the audit entry and commit_write are reached.
            return saved;
        }
    }
    if (auto audit = write_counter_audit_bare(*write, admin->account_id, "printer_profiles_updated",
                                              "printer", "profiles", now);
        !audit) {
        return audit;
    }
    return commit_write(*write);
}

}  // namespace tavoline
