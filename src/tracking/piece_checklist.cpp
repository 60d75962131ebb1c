/*
 * Checks scanned piece identifiers against an order's pieces at the packing or collection stage
 * and stores a row for each matched piece. counter_match_order_pieces checks the session, opens
 * the write and refuses cancelled and collected orders. It commits only when match_piece_checklist
 * succeeds; match_piece_checklist works inside the caller's transaction and never commits itself.
 */
#include "tracking/piece_checklist.h"

#include <map>
#include <set>

#include "orders/order_rows.h"
#include "session/audit_writer.h"
#include "session/handler_helpers.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "support/clock.h"
#include "support/uuid.h"
#include "wire/row_fields.h"

namespace tavoline {

Result<orders::PieceMatchResult> match_piece_checklist(CounterWriteTransaction& transaction,
                                                       std::string_view actor_id,
                                                       const std::string& order_id,
                                                       const std::string& stage,
                                                       std::vector<std::string> values) {
    // The stage is compared exactly; it is then stored in piece_matches and passed to the audit
    // row.
    if (stage != "packing" && stage != "collection") {
        return fail("Choose packing or collection checklist.");
    }
    storage::Connection& connection = transaction.connection();
    auto pieces = orders::query_order_pieces(connection, order_id);
    if (!pieces) return std::move(pieces).failure();
    if (pieces->empty()) return fail("Order has no individually tracked pieces.");

    // Maps both a piece's id and its short id to its id, so either form may be scanned.
    std::map<std::string, std::string> lookup;
    for (const auto& piece : *pieces) {
        lookup.insert_or_assign(piece.id, piece.id);
        lookup.insert_or_assign(piece.short_id, piece.id);
    }
    orders::PieceMatchResult result;
    std::set<std::string> matched;
    std::vector<std::string> matched_in_order;
    // Each value lands in exactly one bucket. Example: pieces with short ids s1 and s2 and values
    // ["s1","s1","x9"] give matched_in_order [id of s1], duplicate_ids ["s1"] and wrong_order_ids
    // ["x9"]. A piece scanned once by id and once by short id also counts as a duplicate.
    for (auto& value : values) {
        auto found = lookup.find(value);
        if (found == lookup.end()) {
            result.wrong_order_ids.push_back(std::move(value));
        } else if (!matched.insert(found->second).second) {
            result.duplicate_ids.push_back(std::move(value));
        } else {
            matched_in_order.push_back(found->second);
        }
    }

    // A packing scan replaces the stage's earlier rows; a collection scan leaves them and only
    // adds.
    if (stage == "packing") {
        auto cleared =
            run_statement(connection, "DELETE FROM piece_matches WHERE order_id=? AND stage=?",
                          {order_id, stage});
        if (!cleared) return std::move(cleared).failure();
    }
    const std::string now = rfc3339_utc(clock_now());
    for (const auto& piece_id : matched_in_order) {
        auto inserted = run_statement(
            connection,
            "INSERT OR IGNORE INTO piece_matches(id,order_id,piece_id,stage,matched_by,"
            "matched_at) VALUES(?,?,?,?,?,?)",
            {new_uuid_text(), order_id, piece_id, stage, actor_id, now});
        if (!inserted) return std::move(inserted).failure();
    }

    // The counts and the missing list come from this call's values alone, not from rows stored by
    // earlier scans.
    result.matched_count = matched.size();
    result.expected_count = pieces->size();
    result.missing_ids = orders::collect_missing_piece_ids(*pieces, matched);
    // Any duplicate or stray value keeps the result incomplete, even when every piece was matched.
    result.complete = result.missing_ids.empty() && result.duplicate_ids.empty() &&
                      result.wrong_order_ids.empty();
    auto audited =
        write_counter_audit_bare(transaction, actor_id, "pieces_matched", stage, order_id, now);
    if (!audited) return std::move(audited).failure();
    return result;
}

Result<orders::PieceMatchResult> counter_match_order_pieces(const DatabaseState& state,
                                                            CounterSession& session,
                                                            std::string order_id, std::string stage,
                                                            std::vector<std::string> piece_ids) {
    auto account = current_session(state, session);
    if (!account) return std::move(account).failure();
    auto transaction = begin_counter_write(state);
    if (!transaction) return std::move(transaction).failure();
    auto row =
        transaction->connection().query_first("SELECT status FROM orders WHERE id=?", {order_id});
    if (!row) return fail(db_error_text(row.message()));
    // A missing order is not refused here; it goes on to match_piece_checklist.
    if (*row) {
        std::string status;
        if (auto read = wire::RowFields(**row).text("status", status).status(); !read) {
            return std::move(read).failure();
        }
        if (status == "cancelled") return fail("This order is cancelled.");
        if (status == "collected") return fail("This order has already been collected.");
    }
    auto result = match_piece_checklist(*transaction, account->account_id, order_id, stage,
                                        std::move(piece_ids));
    // A failed match returns before commit_write, so its rows are not committed here.
    if (!result) return result;
    if (auto committed = commit_write(*transaction); !committed) {
        return std::move(committed).failure();
    }
    return result;
}

}  // namespace tavoline
