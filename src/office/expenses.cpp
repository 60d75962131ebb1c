/*
 * Lists, records and deletes the shop's expenses. Listing checks the optional date bounds,
 * category and page size first. It then runs a page query, a count-and-sum query built on the same
 * WHERE text, and a query for the distinct categories of all expenses. Creation checks the session
 * and every field before it opens the office write, then inserts the row and hands its audit
 * details to read_back_audit_and_commit. Deletion loads the expense inside the deletion
 * transaction, so its whole record goes into the audit details before finish_office_deletion runs.
 */
#include "office/expenses.h"

#include "office/field_rules.h"
#include "office/office_rows.h"
#include "office/office_writes.h"
#include "orders/payment_vocabulary.h"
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

// The table, the audit entity name and the text used when a written row cannot be loaded again, as
// handed to the shared office write helpers.
constexpr OfficeRowKind kExpenseRows{"expenses", "expense", "The expense could not be read back."};
// Page size used when the filter gives none, and the largest page the range check accepts.
constexpr std::uint32_t kDefaultExpensePage = 200;
constexpr std::uint32_t kLargestExpensePage = 500;
// In minor units, so 100,000,000 is the ₹10,00,000 named in the refusal text.
constexpr std::int64_t kLargestExpenseMinor = 100'000'000;

// Both bounds inclusive; the category matches whole, without regard to ASCII case.
constexpr std::string_view kExpenseCondition =
    "WHERE (?1 IS NULL OR e.expense_date>=?1) AND (?2 IS NULL OR e.expense_date<=?2) AND "
    "(?3 IS NULL OR e.category=?3 COLLATE NOCASE)";

// An absent or blank bound becomes none, and its clause drops out through "?n IS NULL". Otherwise
// the date is parsed and written again in canonical form, so " 2026-01-05 " becomes "2026-01-05".
// The text comparisons in the SQL depend on that form.
Result<std::optional<std::string>> optional_bound(const std::optional<std::string>& text,
                                                  std::string_view label) {
    if (!text || trim_white_space(*text).empty()) return std::optional<std::string>();
    auto date = parse_office_date(*text, label);
    if (!date) return std::move(date).failure();
    return std::optional<std::string>(format_date_ymd(*date));
}

}  // namespace

Result<ExpenseList> counter_list_expenses(const DatabaseState& state, CounterSession& session,
                                          ExpenseFilter filter) {
    // The page, its totals and the categories from one snapshot.
    auto read = begin_command_read(state, session);
    if (!read) return std::move(read).failure();
    auto from = optional_bound(filter.from, "From date");
    if (!from) return std::move(from).failure();
    auto to = optional_bound(filter.to, "To date");
    if (!to) return std::move(to).failure();
    // The texts are YYYY-MM-DD, so their order is the dates' order.
    if (*from && *to && **from > **to) {
        return fail("The From date must not be after the To date.");
    }
    // The same 60-character limit as creation, so any stored category can be typed as a filter.
    auto category = optional_text_field(filter.category, "Category", 60);
    if (!category) return std::move(category).failure();
    // The filter has no offset, so the range check is given 0. The limit defaults to 200 and must
    // be from 1 to 500.
    const std::uint32_t limit = filter.limit.value_or(kDefaultExpensePage);
    if (auto page = check_page_range(0, limit, kLargestExpensePage); !page) {
        return std::move(page).failure();
    }

    storage::Connection& connection = read->connection();
    // One condition text serves both queries, so the count and sum cover every match and not just
    // the returned page. ?1 to ?3 are bound in the same order both times; ?4 is used only by the
    // page query.
    std::string condition(kExpenseCondition);
    // Newest shop date first. Creation time and then id break ties, so repeated reads return rows
    // in the same order.
    auto rows = connection.query(
        "SELECT " + std::string(kExpenseColumns) +
            " FROM expenses e LEFT JOIN counter_accounts a ON "
            "a.id=e.created_by " +
            condition + " ORDER BY e.expense_date DESC,e.created_at DESC,e.id LIMIT ?4",
        {*from, *to, *category, static_cast<std::int64_t>(limit)});
    if (!rows) return fail(db_error_text(rows.message()));
    auto items = wire::collect_rows(*rows, decode_expense_row);
    if (!items) return std::move(items).failure();

    // Each stored amount is scaled by 100 and rounded to an integer before summing, so the total
    // stays in exact minor units. For example, 12.34 and 0.01 give 1234 + 1 = 1235 rather than a
    // floating sum.
    auto totals = connection.query_first(
        "SELECT COUNT(*) AS matching,COALESCE(SUM(CAST(ROUND(e.amount*100) AS INTEGER)),0) AS "
        "total FROM expenses e " +
            condition,
        {*from, *to, *category});
    if (!totals) return fail(db_error_text(totals.message()));
    ExpenseList list;
    list.items = std::move(*items);
    // The totals are decoded only when a row came back; otherwise the list keeps its default
    // values for these fields.
    if (*totals) {
        auto decoded = wire::RowFields(**totals)
                           .integer("matching", list.matching)
                           .integer("total", list.total_minor)
                           .status();
        if (!decoded) return std::move(decoded).failure();
    }
    // These categories ignore the filter. Names differing only in ASCII case collapse into one
    // group, and the list is sorted without regard to case.
    auto categories = connection.query(
        "SELECT category FROM expenses GROUP BY category COLLATE NOCASE ORDER BY category COLLATE "
        "NOCASE");
    if (!categories) return fail(db_error_text(categories.message()));
    for (const auto& row : *categories) {
        auto decoded =
            wire::RowFields(row).text("category", list.categories.emplace_back()).status();
        if (!decoded) return std::move(decoded).failure();
    }
    return list;
}

Result<ExpenseRecord> counter_create_expense(const DatabaseState& state, CounterSession& session,
                                             ExpenseInput input) {
    // The session is checked before any field, so a caller without a valid session gets that
    // failure instead of a field error.
    if (auto account = current_session(state, session); !account) {
        return std::move(account).failure();
    }
    auto date = parse_office_date(input.expense_date, "Expense date");
    if (!date) return std::move(date).failure();
    // Compared with the shop's calendar date, not the UTC date.
    if (*date > office_today()) return fail("The expense date cannot be in the future.");
    auto category = required_text_field(input.category, "Category", 60);
    if (!category) return std::move(category).failure();
    auto description = optional_text_field(input.description, "Description", 200);
    if (!description) return std::move(description).failure();
    auto notes = optional_text_field(input.notes, "Notes", 500);
    if (!notes) return std::move(notes).failure();
    // The amount is in minor units: 1 is ₹0.01.
    if (input.amount_minor < 1 || input.amount_minor > kLargestExpenseMinor) {
        return fail("The amount must be between ₹0.01 and ₹10,00,000.");
    }
    if (!orders::is_payment_method(input.payment_method))
        return fail("Choose a valid payment method.");
    // Canonical YYYY-MM-DD text, the form the list's date comparisons rely on.
    const std::string expense_date = format_date_ymd(*date);

    // Everything above only validates; nothing is written before this point.
    auto write = begin_office_change(state, session);
    if (!write) return std::move(write).failure();
    storage::Connection& connection = write->transaction.connection();
    const std::string id = new_uuid_text();
    const std::string now = rfc3339_utc(clock_now());
    auto device = read_origin_device_id(connection);
    if (!device) return std::move(device).failure();
    // The amount is stored as amount_minor / 100, so 250050 becomes 2500.5. The same timestamp
    // fills created_at and updated_at and is later passed to the audit.
    if (auto inserted = run_statement(
            connection,
            "INSERT INTO expenses(id,expense_date,category,description,amount,payment_method,"
            "notes,created_by,created_at,updated_at,origin_device_id) "
            "VALUES(?,?,?,?,?,?,?,?,?,?,?)",
            {id, expense_date, *category, *description,
             static_cast<double>(input.amount_minor) / 100.0, input.payment_method, *notes,
             write->actor.account_id, now, now, *device});
        !inserted) {
        return std::move(inserted).failure();
    }
    // The audit keeps the exact integer minor amount. Absent description and notes become JSON
    // null.
    Json details = Json::object();
    details["amountMinor"] = input.amount_minor;
    details["category"] = *category;
    details["description"] = *description ? Json(**description) : Json();
    details["expenseDate"] = expense_date;
    details["notes"] = *notes ? Json(**notes) : Json();
    details["paymentMethod"] = input.payment_method;
    return read_back_audit_and_commit(*write, kExpenseRows, load_expense, "expense_created", id,
                                      details, now);
}

Result<Done> counter_delete_expense(const DatabaseState& state, CounterSession& session,
                                    std::string expense_id, std::string reason) {
    // The action words and the reason go to begin_office_deletion. The expense is then looked up
    // on that deletion's own connection.
    auto deletion = begin_office_deletion(state, session, "delete an expense", reason);
    if (!deletion) return std::move(deletion).failure();
    auto expense = load_expense(deletion->transaction.connection(), expense_id);
    if (!expense) return std::move(expense).failure();
    if (!*expense) return fail("Expense not found.");
    Json details = Json::object();
    // The full record is copied into the audit details before the row is removed.
    details["expense"] = expense_record_to_json_value(**expense);
    return finish_office_deletion(*deletion, kExpenseRows, "expense_deleted", expense_id,
                                  std::move(details));
}

}  // namespace tavoline
