/*
 * Saves a reviewed order draft once per submission key. A first pass on a read-only connection
 * looks for the key's request row, refuses an older order that carries the key, and prices the
 * draft afresh. The fresh quote must equal the one the user reviewed, and any advance must fit it.
 * Inside the counter write the key is looked up again; then write_new_order re-checks rates and
 * the discount, inserts the order with its request row, lines, advance, print jobs and audit rows,
 * and commits. Either path ends by reading the saved order back, so a repeat of the same key and
 * content returns the same detail.
 */
#include "intake/order_save.h"

#include <optional>

#include "intake/order_documents.h"
#include "intake/order_lines.h"
#include "orders/customer_identity.h"
#include "orders/draft_pricing.h"
#include "orders/keyed_payments.h"
#include "orders/order_detail_loader.h"
#include "orders/payment_rows.h"
#include "orders/payment_vocabulary.h"
#include "session/audit_writer.h"
#include "session/handler_helpers.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "storage/write_gate.h"
#include "storage/writer_reads.h"
#include "support/digest.h"
#include "support/shop_time.h"
#include "support/unicode_text.h"
#include "support/uuid.h"
#include "wire/row_fields.h"

namespace tavoline {
namespace {

// Used both when the read pass finds the key and when the write re-check finds it, whenever the
// stored fingerprint differs.
constexpr const char* kKeyUsedText =
    "This submission key was already used for a different order draft.";
constexpr const char* kNotLoadedText = "Saved order could not be loaded.";
constexpr const char* kRatesMovedText =
    "Rates changed while the order was open. Review the refreshed total before saving.";
constexpr const char* kInvalidPaymentText = "Enter a valid initial payment.";

// The order a key was saved as, when its request row exists: its stored fingerprint.
struct KnownRequest {
    std::string order_id;
    std::string payload_hash;
};

// An empty optional means no request row has the key. A query failure becomes database error text,
// and a row that lacks either column fails in the row reader.
Result<std::optional<KnownRequest>> find_request(storage::Connection& connection,
                                                 std::string_view key) {
    auto row = connection.query_first(
        "SELECT order_id,payload_hash FROM counter_order_requests WHERE idempotency_key=?", {key});
    if (!row) return fail(db_error_text(row.message()));
    if (!*row) return std::optional<KnownRequest>();
    KnownRequest known;
    auto read = wire::RowFields(**row)
                    .text("order_id", known.order_id)
                    .text("payload_hash", known.payload_hash)
                    .status();
    if (!read) return std::move(read).failure();
    return std::optional<KnownRequest>(std::move(known));
}

// A missing order is turned into a failure, so a caller always receives a loaded detail or an
// error.
Result<orders::OrderDetail> replay(const DatabaseState& state, const std::string& order_id) {
    auto detail = orders::load_order_detail(state, order_id);
    if (!detail) return std::move(detail).failure();
    if (!*detail) return fail(kNotLoadedText);
    return std::move(**detail);
}

// Steps that read before the write: the request row, an older order under the key, the fresh
// quote. They read one committed state on a read-only connection, so pricing never holds the
// writer; the write checks the key and the prices again before it saves.
struct Prepared {
    // Set when the key already has a request row; pricing is then skipped, and fresh stays
    // default-constructed.
    std::optional<KnownRequest> known;
    orders::Quote fresh;
};

Result<Prepared> read_before_write(const DatabaseState& state, const orders::SaveInput& input,
                                   SystemTime now) {
    auto read = begin_reader_read(state);
    if (!read) return std::move(read).failure();
    storage::Connection& connection = read->connection();
    Prepared prepared;
    auto known = find_request(connection, input.idempotency_key);
    if (!known) return std::move(known).failure();
    // A known key returns at once with no pricing. The caller compares fingerprints and either
    // replays or refuses.
    if (*known) {
        prepared.known = std::move(*known);
        return prepared;
    }
    // An order that carries the key but has no request row has no stored fingerprint to compare
    // against. It is refused rather than replayed or saved a second time.
    auto older = connection.query_first("SELECT id FROM orders WHERE idempotency_key=?",
                                        {input.idempotency_key});
    if (!older) return fail(db_error_text(older.message()));
    if (*older)
        return fail("This older submission key cannot be verified. Start a new submission.");
    // Priced at the same now that the caller later stamps on the write, so the quote's promised
    // time and the saved rows agree.
    auto fresh = orders::price_order_draft(connection, input.order, now);
    if (!fresh) return std::move(fresh).failure();
    prepared.fresh = std::move(*fresh);
    return prepared;
}

// With no payment there is nothing to check. Otherwise any payment on a zero total is refused. The
// amount must lie between 1 and the total: a total of 45000 allows 1 to 45000 and refuses 0 and
// 45001. The method must be known, and the reference is checked last.
Status check_advance(const orders::SaveInput& input, const orders::Quote& fresh) {
    if (!input.payment) return done();
    const auto& payment = *input.payment;
    if (fresh.total_minor == 0) return fail("No payment is due for a fully discounted order.");
    if (payment.amount_minor < 1 || !orders::is_payment_method(payment.method)) {
        return fail(kInvalidPaymentText);
    }
    if (payment.amount_minor > fresh.total_minor) {
        return fail("The advance cannot be more than the order total.");
    }
    return orders::check_payment_reference(payment.reference);
}

// Rates and the discount rule, read again inside the write: what the fresh quote was priced on
// must still hold when the order is written.
Status recheck_prices(storage::Connection& transaction, const orders::SaveInput& input,
                      const orders::Quote& fresh) {
    // Every quoted line's rate row is read again inside the write. A missing row means the garment
    // and service pair no longer has a rate.
    for (const auto& line : fresh.lines) {
        auto row = transaction.query_first(
            "SELECT r.price_minor,r.configured,r.available,r.version,g.active AS garment_active,"
            "s.active AS service_active FROM garment_service_rates r JOIN garments g ON "
            "g.id=r.garment_id JOIN service_methods s ON s.id=r.service_id WHERE r.garment_id=? "
            "AND r.service_id=?",
            {line.garment_id, line.service_id});
        if (!row) return fail(db_error_text(row.message()));
        if (!*row) return fail("The rate changed; quote the order again.");
        // A NULL price_minor is a monostate value, so priced is false and the line fails the check
        // below whatever the integer read gave.
        const storage::SqlValue* price = (*row)->find("price_minor");
        const bool priced = price && !std::holds_alternative<std::monostate>(*price);
        std::int64_t price_minor = 0, configured = 0, available = 0, version = 0;
        std::int64_t garment_active = 0, service_active = 0;
        auto read = wire::RowFields(**row)
                        .integer("price_minor", price_minor)
                        .integer("configured", configured)
                        .integer("available", available)
                        .integer("version", version)
                        .integer("garment_active", garment_active)
                        .integer("service_active", service_active)
                        .status();
        if (!read) return read;
        // The save is refused if a rate is unconfigured or unavailable, if a garment or service is
        // inactive, if a price is missing, or if the list price or rate version differs from what
        // the line was quoted with.
        if (configured != 1 || available != 1 || garment_active != 1 || service_active != 1 ||
            !priced || price_minor != line.list_price_minor || version != line.rate_version) {
            return fail(kRatesMovedText);
        }
    }
    // The customer's discount is looked up again and compared in basis points with the quote's, so
    // a discount changed after pricing stops the save.
    auto rate_bp = orders::lookup_order_discount_bp(transaction, input.order.customer);
    if (!rate_bp) return std::move(rate_bp).failure();
    if (*rate_bp != fresh.discount_percent_bp) {
        return fail(
            "The discount changed while the order was open. Review the refreshed total before "
            "saving.");
    }
    return done();
}

// On the day's first insert the row starts at next_number 2, so the following select of
// next_number-1 gives 1. Each later call that day adds one first, giving 2, 3 and so on. Both
// statements run in the same write, so the number read is the one just taken. Sequence 7 is
// formatted with four digits as 0007 after the day key.
Result<std::string> next_bill_number(storage::Connection& transaction, SystemTime now) {
    const std::string day = shop_day_key(now);
    auto advanced = run_statement(transaction,
                                  "INSERT INTO order_day_sequences(day,next_number) VALUES(?,2) "
                                  "ON CONFLICT(day) DO UPDATE SET next_number=next_number+1",
                                  {day});
    if (!advanced) return std::move(advanced).failure();
    auto sequence = transaction.query_integer(
        "SELECT next_number-1 FROM order_day_sequences WHERE day=?", {day});
    if (!sequence) return fail(db_error_text(sequence.message()));
    return format_bill_number(day, *sequence);
}

// Passes false as the third argument for every new order, so the status comes from the total and
// the advance.
std::string_view new_payment_status(std::int64_t total, std::int64_t advance) {
    return orders::payment_status_for(total, advance, false);
}

// Always writes one order_saved row. A manual discount adds a row that splits discount_minor into
// its automatic and manual parts: a discount of 1500 with 1000 manual records 500 automatic. Each
// line whose charged unit price differs from its list price adds one order_price_changed row. The
// first failed write stops the rest.
Status write_save_audit(CounterWriteTransaction& transaction, std::string_view actor,
                        std::string_view order_id, const orders::Quote& fresh,
                        std::string_view time_text) {
    auto saved =
        write_counter_audit_bare(transaction, actor, "order_saved", "order", order_id, time_text);
    if (!saved) return saved;
    if (fresh.manual_discount_minor >= 1) {
        wire::Json details = {
            {"automaticDiscountMinor", fresh.discount_minor - fresh.manual_discount_minor},
            {"manualDiscountMinor", fresh.manual_discount_minor},
            {"subtotalMinor", fresh.subtotal_minor}};
        auto written = write_counter_audit(transaction, actor, "order_manual_discount", "order",
                                           order_id, details, time_text);
        if (!written) return written;
    }
    for (const auto& line : fresh.lines) {
        if (line.unit_price_minor == line.list_price_minor) continue;
        wire::Json details = {{"chargedPriceMinor", line.unit_price_minor},
                              {"garment", line.garment},
                              {"listPriceMinor", line.list_price_minor},
                              {"quantity", line.quantity},
                              {"service", line.service}};
        auto written = write_counter_audit(transaction, actor, "order_price_changed", "order",
                                           order_id, details, time_text);
        if (!written) return written;
    }
    return done();
}

// Steps inside the write, after the key re-check: re-checked prices, customer, bill number,
// order, request row, lines and pieces, advance, print jobs, audit, commit. The new order's id.
Result<std::string> write_new_order(CounterWriteTransaction& transaction,
                                    const SessionAccount& account, const orders::SaveInput& input,
                                    const orders::Quote& fresh, const std::string& fingerprint,
                                    const std::string& phone, const std::string& customer_name,
                                    std::int64_t advance_minor, SystemTime now) {
    storage::Connection& connection = transaction.connection();
    const std::string& key = input.idempotency_key;
    std::string order_id;

    // Runs before any row is written. Every early return below leaves the transaction uncommitted,
    // because commit_write is only reached at the end.
    if (auto rechecked = recheck_prices(connection, input, fresh); !rechecked) {
        return std::move(rechecked).failure();
    }
    // One time text stamps every row of this save: the order, the request row, the lines, the
    // payment, the documents and the audit rows.
    const std::string time_text = rfc3339_utc_millis(now);
    auto customer_id = resolve_order_customer(connection, input.order.customer, phone, time_text);
    if (!customer_id) return std::move(customer_id).failure();
    auto bill_number = next_bill_number(connection, now);
    if (!bill_number) return std::move(bill_number).failure();
    order_id = new_uuid_text();
    // A missing device_id setting stores an empty origin device.
    const std::string device = read_app_setting(connection, "device_id").value_or("");
    // With a manual discount the order records a fixed discount equal to the whole discount amount
    // in major units. Otherwise it records a percentage, basis points over 100, so 1250 bp is
    // stored as 12.5.
    const bool fixed = fresh.manual_discount_minor >= 1;
    const double discount_value = fixed ? static_cast<double>(fresh.discount_minor) / 100.0
                                        : static_cast<double>(fresh.discount_percent_bp) / 100.0;
    // Money columns hold doubles in major units, minor amounts divided by 100 (45000 becomes
    // 450.0). A new order starts with status 'received' and type 'piece'.
    auto inserted = run_statement(
        connection,
        "INSERT INTO orders(id,order_number,customer_id,customer_name,customer_phone,"
        "order_type,received_at,expected_ready_at,status,subtotal,discount_type,"
        "discount_value,discount_amount,total_amount,payment_status,created_by,created_at,"
        "updated_at,origin_device_id,idempotency_key) "
        "VALUES(?,?,?,?,?,'piece',?,?,'received',?,?,?,?,?,?,?,?,?,?,?)",
        {order_id, *bill_number, *customer_id, customer_name, phone, time_text, fresh.promised_at,
         static_cast<double>(fresh.subtotal_minor) / 100.0, fixed ? "fixed" : "percentage",
         discount_value, static_cast<double>(fresh.discount_minor) / 100.0,
         static_cast<double>(fresh.total_minor) / 100.0,
         new_payment_status(fresh.total_minor, advance_minor), account.account_id, time_text,
         time_text, device, key});
    if (!inserted) return std::move(inserted).failure();
    // This row ties the key to the order and its fingerprint. Both the write-time lookup and later
    // replays depend on it, and it commits together with the order.
    auto request = run_statement(connection,
                                 "INSERT INTO counter_order_requests(idempotency_key,order_id,"
                                 "payload_hash,created_at) VALUES(?,?,?,?)",
                                 {key, order_id, fingerprint, time_text});
    if (!request) return std::move(request).failure();
    // The pieces returned here, with their tagged count, feed the print documents queued below.
    auto pieces = insert_order_lines(connection, fresh, order_id, *bill_number, time_text);
    if (!pieces) return std::move(pieces).failure();
    // The advance row records advance_minor, the amount already checked against the fresh total.
    if (input.payment) {
        auto paid = orders::insert_payment_row(
            connection, {order_id, advance_minor, input.payment->method, input.payment->reference,
                         orders::kAdvancePayment, account.account_id, time_text});
        if (!paid) return std::move(paid).failure();
    }
    auto queued =
        queue_new_order_documents(connection, {order_id, *bill_number, now, time_text, fresh,
                                               customer_name, phone, advance_minor, *pieces});
    if (!queued) return std::move(queued).failure();
    auto audited = write_save_audit(transaction, account.account_id, order_id, fresh, time_text);
    if (!audited) return std::move(audited).failure();
    // Nothing written above becomes visible until this commit succeeds; the id is returned only
    // after it.
    if (auto committed = commit_write(transaction); !committed) {
        return std::move(committed).failure();
    }
    return order_id;
}

}  // namespace

// The same canonical text always gives the same hash, which is compared with a request row's
// stored payload_hash.
std::string fingerprint_order_submission(const orders::SaveInput& input) {
    return sha256_hex(orders::order_submission_text(input));
}

// Negates Quote's equality operator, so a change in any compared member counts, the promised time
// included.
bool quote_differs(const orders::Quote& reviewed, const orders::Quote& fresh) {
    return !(reviewed == fresh);
}

Result<orders::OrderDetail> save_counter_order(const DatabaseState& state, CounterSession& session,
                                               SystemTime now, const orders::SaveInput& input) {
    auto account = current_session(state, session);
    if (!account) return std::move(account).failure();
    const std::string& key = input.idempotency_key;
    // Keys that are blank after trimming, or longer than kMaxSubmissionKeyBytes, are refused
    // before any read: 100 bytes passes and 101 fails.
    if (trim_white_space(key).empty() || key.size() > kMaxSubmissionKeyBytes) {
        return fail("A valid order submission key is required.");
    }
    if (auto pools = require_database(state); !pools) return std::move(pools).failure();
    // The fingerprint covers the whole submission, so reusing a key with any changed field is
    // refused rather than replayed.
    const std::string fingerprint = fingerprint_order_submission(input);

    auto prepared = read_before_write(state, input, now);
    if (!prepared) return std::move(prepared).failure();
    // A matching fingerprint replays the saved order and writes nothing.
    if (prepared->known) {
        if (prepared->known->payload_hash != fingerprint) return fail(kKeyUsedText);
        return replay(state, prepared->known->order_id);
    }
    const orders::Quote& fresh = prepared->fresh;
    // The user confirmed reviewed_quote, so saving under a fresh quote that differs in any way is
    // refused and sends them back to review.
    if (quote_differs(input.reviewed_quote, fresh)) {
        return fail(
            "Rates or the promised time changed. Review the refreshed quote before saving.");
    }
    if (auto advance = check_advance(input, fresh); !advance) return std::move(advance).failure();
    // Zero when no payment is given, and that zero reaches the payment status of the new order.
    const std::int64_t advance_minor = input.payment ? input.payment->amount_minor : 0;
    auto phone = orders::normalize_mobile_number(input.order.customer.phone);
    if (!phone) return std::move(phone).failure();
    const std::string customer_name = trim_white_space(input.order.customer.name);

    std::string order_id;
    {
        auto transaction = begin_counter_write(state);
        if (!transaction) return std::move(transaction).failure();
        storage::Connection& connection = transaction->connection();

        // Two submissions of one key may both have passed the read above; the first to get here
        // saves, and the second finds its request row now.
        auto known = find_request(connection, key);
        if (!known) return std::move(known).failure();
        if (*known) {
            if ((*known)->payload_hash != fingerprint) return fail(kKeyUsedText);
            // The write is dropped (rolled back, its connection given back) before the
            // saved order is read.
            order_id = (*known)->order_id;
        } else {
            auto written = write_new_order(*transaction, *account, input, fresh, fingerprint,
                                           *phone, customer_name, advance_minor, now);
            if (!written) return std::move(written).failure();
            order_id = std::move(*written);
        }
    }
    // Once committed the order stays saved even when this read fails; a repeat of the same key
    // and content then answers it.
    return replay(state, order_id);
}

// Takes the save time from clock_now and hands the input to save_counter_order unchanged.
Result<orders::OrderDetail> counter_save_order(const DatabaseState& state, CounterSession& session,
                                               orders::SaveInput input) {
    return save_counter_order(state, session, clock_now(), input);
}

}  // namespace tavoline
