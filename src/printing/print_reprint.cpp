/*
 * Queues a reprint as a new pending print job copied from the order's newest first-made job of the
 * requested kind. A first writer lease looks up the request key. A match with the same order, kind
 * and fingerprint is answered with that earlier job, and any other match is refused. Otherwise a
 * second lease loads the source document and trims or refreshes it. Only then does a counter write
 * insert the copy with its key and fingerprint, plus an audit row. Nothing is dispatched here: the
 * caller gets the new job's pending record.
 */
#include "printing/print_reprint.h"

#include <algorithm>

#include "documents/print_document_reader.h"
#include "orders/order_bill.h"
#include "printing/print_dispatch.h"
#include "session/audit_writer.h"
#include "session/handler_helpers.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "storage/write_gate.h"
#include "storage/writer_reads.h"
#include "support/clock.h"
#include "support/digest.h"
#include "support/unicode_text.h"
#include "support/uuid.h"
#include "wire/json_writer.h"
#include "wire/row_fields.h"

namespace tavoline {
namespace {

struct Source {
    std::string job_id;
    documents::PrintDocument document;
};

// The new document from the source job's, or the refusal.
Result<documents::PrintDocument> reprinted_document(storage::Connection& connection,
                                                    const std::string& order_id,
                                                    const std::string& kind,
                                                    const std::vector<std::string>& piece_ids,
                                                    documents::PrintDocument document) {
    // A bill is always copied whole; set_current_payments updates the paid amounts in the copy
    // before it is returned.
    if (kind == "bill") {
        if (!piece_ids.empty()) return fail("Bills are reprinted as a complete document.");
        auto* bill = std::get_if<documents::BillDocument>(&document.document);
        if (!bill) return fail("Saved bill document has the wrong format.");
        if (auto paid = orders::set_current_payments(connection, order_id, *bill); !paid) {
            return std::move(paid).failure();
        }
        return document;
    }
    // Any kind other than "bill" reaches this point only as "tags", because the caller refuses
    // other kinds.
    if (piece_ids.empty()) return fail("Select at least one garment tag to reprint.");
    auto* tags = std::get_if<documents::TagDocument>(&document.document);
    if (!tags) return fail("Saved tag document has the wrong format.");
    // One sorted copy serves three checks: adjacent_find rejects repeats, all_of requires every id
    // among the saved pieces, and binary_search below keeps the chosen ones. For example,
    // [p2,p1,p2] sorts to [p1,p2,p2] and is refused for the repeat.
    auto sorted = piece_ids;
    std::sort(sorted.begin(), sorted.end());
    bool known = std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end() &&
                 std::all_of(sorted.begin(), sorted.end(), [&](const std::string& id) {
                     return std::any_of(tags->pieces.begin(), tags->pieces.end(),
                                        [&](const auto& piece) { return piece.piece_id == id; });
                 });
    if (!known) return fail("Selected tag IDs must be unique pieces from this order.");
    // Pieces keep their saved order and only unchosen ones are dropped, so asking for p3 then p1
    // still prints them in the order they were saved.
    std::erase_if(tags->pieces, [&](const documents::TagPiece& piece) {
        return !std::binary_search(sorted.begin(), sorted.end(), piece.piece_id);
    });
    return document;
}

}  // namespace

// Sorting first makes the same order, kind and set of pieces hash alike in any listed order, so
// ["b","a"] and ["a","b"] give one fingerprint.
std::string reprint_fingerprint(const std::string& order_id, const std::string& kind,
                                std::vector<std::string> piece_ids) {
    std::sort(piece_ids.begin(), piece_ids.end());
    wire::JsonWriter out;
    out.begin_array().value(order_id).value(kind).begin_array();
    for (const auto& id : piece_ids) out.value(id);
    out.end_array().end_array();
    return sha256_hex(out.text());
}

Result<orders::PrintJobRecord> counter_reprint_output(const DatabaseState& state,
                                                      CounterSession& session, std::string order_id,
                                                      std::string kind,
                                                      std::vector<std::string> piece_ids,
                                                      std::string request_id) {
    auto account = current_session(state, session);
    if (!account) return std::move(account).failure();
    if (kind != "bill" && kind != "tags") return fail("Choose a bill or tags output.");
    // The key needs some non-white-space text and at most 100 bytes; size() counts bytes, not
    // characters.
    if (trim_white_space(request_id).empty() || request_id.size() > 100) {
        return fail("A valid reprint request key is required.");
    }
    std::string fingerprint = reprint_fingerprint(order_id, kind, piece_ids);

    std::string new_id = new_uuid_text();
    std::string source_id;
    documents::PrintDocument copy;
    std::optional<std::string> replayed;
    {
        // This lease only reads the request key; it ends with the block, before the source is read
        // under a second lease.
        auto lease = borrow_writer(state);
        if (!lease) return std::move(lease).failure();
        auto& connection = lease->get();
        auto earlier = connection.query_first(
            "SELECT id,order_id,kind,reprint_payload_hash FROM print_jobs WHERE "
            "reprint_request_id=?",
            {request_id});
        if (!earlier) return fail(db_error_text(earlier.message()));
        if (*earlier) {
            const auto& row = **earlier;
            std::string id, order, found_kind;
            std::optional<std::string> hash;
            auto read = wire::RowFields(row)
                            .text("id", id)
                            .text("order_id", order)
                            .text("kind", found_kind)
                            .optional_text("reprint_payload_hash", hash)
                            .status();
            if (!read) return fail(db_error_text("a reprint request row could not be read"));
            // The comparison of an optional with a string fails when the stored hash is null, so a
            // row without a fingerprint also refuses the key.
            if (order != order_id || found_kind != kind || hash != fingerprint) {
                return fail("Reprint request key is already used for another output.");
            }
            replayed = std::move(id);
        }
    }
    // A repeated request writes nothing, so it is answered even while a restore is staged.
    if (replayed) return print_job_of_order(state, order_id, *replayed);
    {
        auto lease = borrow_writer(state);
        if (!lease) return std::move(lease).failure();
        auto& connection = lease->get();

        // Because of source_job_id IS NULL, the source is never an earlier reprint, only a
        // first-made job, the newest if there are several.
        auto source = connection.query_first(
            "SELECT id,payload_json FROM print_jobs WHERE order_id=? AND kind=? AND "
            "source_job_id IS NULL ORDER BY created_at DESC LIMIT 1",
            {order_id, kind});
        if (!source) return fail(db_error_text(source.message()));
        // Tags get their own message; for a bill, the saved document is what is missing.
        if (!*source) {
            return fail(kind == "tags" ? "This order has no tags to reprint."
                                       : "Saved print document not found.");
        }
        std::string id, payload;
        auto read = wire::RowFields(**source).text("id", id).text("payload_json", payload).status();
        if (!read) return std::move(read).failure();
        auto document = documents::read_print_document_json(payload);
        if (!document) return fail("Saved print document is invalid: " + document.message());
        // The connection is passed in because a bill copy reads the order's current payments.
        auto made = reprinted_document(connection, order_id, kind, piece_ids, std::move(*document));
        if (!made) return std::move(made).failure();
        source_id = std::move(id);
        copy = std::move(*made);
    }

    // One timestamp fills created_at, updated_at and the audit row.
    std::string now = rfc3339_utc(clock_now());
    {
        auto write = begin_counter_write(state);
        if (!write) return std::move(write).failure();
        // The key and fingerprint stored here are what the lookup above finds when the same
        // request comes again.
        if (auto inserted = run_statement(
                write->connection(),
                "INSERT INTO print_jobs(id,order_id,kind,state,payload_json,created_at,updated_at,"
                "source_job_id,reprint_request_id,reprint_payload_hash) "
                "VALUES(?,?,?,'pending',?,?,?,?,?,?)",
                {new_id, order_id, kind, documents::print_document_text(copy), now, now, source_id,
                 request_id, fingerprint});
            !inserted) {
            return std::move(inserted).failure();
        }
        if (auto audit = write_counter_audit_bare(*write, account->account_id,
                                                  "print_reprint_queued", "print_job", new_id, now);
            !audit) {
            return std::move(audit).failure();
        }
        if (auto committed = commit_write(*write); !committed) {
            return std::move(committed).failure();
        }
    }
    // The new job is read back through its order's list, the same way a replayed request is
    // answered.
    return print_job_of_order(state, order_id, new_id);
}

}  // namespace tavoline
