/*
 * Registers the order-tracking statements with samples that let each run and be explained against
 * the fixture. Statements registered without walks, including the single-order reads and writes,
 * the trash lists and the kept money-owed queue, must reach every growing table they touch through
 * an index. The order-queue variants are built by order_search_statement and its companions and
 * share the ten parameters of queue_samples; the text-index match statements append two more, and
 * the ranked pages read by their keys append three. The queue lists declare orders in walks, the
 * not-collected queue also requires idx_orders_open_queue, and the counts statement declares both
 * orders and open_orders.
 */
#include "query_plans/query_plan_registry.h"
#include "tracking/order_search.h"

namespace tavoline::testing {
namespace {

// ?1 to ?10 of the queue statements: a search text, its patterns, today's bill, the shop day
// and a page of 50.
std::vector<SampleValue> queue_samples(const std::string& text, const std::string& todays_bill) {
    // ?2 and ?3 carry the text wrapped in %, so an empty text gives "%%". ?4 is NULL here and the
    // one-day cases overwrite samples[3] with their text; an empty todays_bill binds ?5 as NULL
    // rather than an empty text. ?6 to ?8 are fixed integers, ?9 is the page of 50 and ?10 is
    // zero.
    return {text,
            "%" + text + "%",
            "%" + text + "%",
            SampleValue{},
            todays_bill.empty() ? SampleValue{} : SampleValue{todays_bill},
            std::int64_t{1767603600},
            std::int64_t{1767551400},
            std::int64_t{1767637800},
            std::int64_t{50},
            std::int64_t{0}};
}

// Order tracking: the detail, hand-over, status, checklists, collection and trash of one order,
// and the order queue, a list that walks the orders to pick its page and must reach everything
// else per row through an index.
const QueryPlans tracking_statements{{
    {"the order row of a detail",
     "SELECT id,order_number,customer_name,customer_phone,received_at,expected_ready_at,"
     "total_amount,subtotal,discount_amount,status,payment_status FROM orders WHERE id=?",
     {std::string("order-1")}},
    {"the collection time of an order",
     "SELECT created_at FROM counter_collection_requests WHERE order_id=? ORDER BY created"
     "_at LIMIT 1",
     {std::string("order-1")}},
    {"the payments of an order",
     "SELECT id,recorded_at,method,amount,reference_number,kind,"
     "voided_at FROM payments WHERE order_id=? ORDER BY recorded_at,id",
     {std::string("order-1")}},
    {"the order of a hand-over",
     "SELECT status,total_amount FROM orders WHERE id=? AND trashed_at IS NULL",
     {std::string("order-1")}},
    {"the line ids of a hand-over",
     "SELECT id FROM order_items WHERE order_id=?",
     {std::string("order-1")}},
    {"the pieces not yet handed over",
     "SELECT op.id,op.order_item_id FROM order_pieces op WHERE op.order_id=? AND NOT EXIST"
     "S(SELECT 1 FROM piece_matches m WHERE m.piece_id=op.id AND m.stage='collection')",
     {std::string("order-1")}},
    {"collecting an order",
     "UPDATE orders SET status='collected',updated_at=? WHERE id=?",
     {std::string("t"), std::string("order-1")}},
    {"the processing status of an order",
     "UPDATE orders SET status=?,updated_at=? WHERE id=?",
     {std::string("ready"), std::string("t"), std::string("order-1")}},
    {"cancelling an order",
     "UPDATE orders SET status='cancelled',updated_at=? WHERE id=?",
     {std::string("t"), std::string("order-1")}},
    {"failing the pending jobs of a cancelled order",
     "UPDATE print_jobs SET state='failed',last_error='The order was cancelled.',"
     "updated_at=? WHERE order_id=? AND state='pending'",
     {std::string("t"), std::string("order-1")}},
    {"clearing a checklist stage",
     "DELETE FROM piece_matches WHERE order_id=? AND stage=?",
     {std::string("order-1"), std::string("packing")}},
    {"a collection request",
     "SELECT order_id FROM counter_collection_requests WHERE request_id=?",
     {std::string("request-1")}},
    {"collecting a ready order",
     "UPDATE orders SET status='collected',updated_at=? WHERE id=? AND status='ready'",
     {std::string("t"), std::string("order-1")}},
    {"asking to trash an order",
     "UPDATE orders SET trash_requested_at=?,trash_requested_by=?,trash_request_reason=?,"
     "updated_at=? WHERE id=?",
     {std::string("t"), std::string("staff-1"), std::string("duplicate"), std::string("t"),
      std::string("order-1")}},
    {"trashing an order",
     "UPDATE orders SET trashed_at=?,trashed_by=?,updated_at=? WHERE id=?",
     {std::string("t"), std::string("admin-1"), std::string("t"), std::string("order-1")}},
    {"restoring an order from the trash",
     "UPDATE orders SET trashed_at=NULL,trashed_by=NULL,trash_requested_at=NULL,"
     "trash_requested_by=NULL,trash_request_reason=NULL,"
     "updated_at=? WHERE id=? AND trashed_at IS NOT NULL",
     {std::string("t"), std::string("order-1")}},
    {"declining a trash request",
     "UPDATE orders SET trash_requested_at=NULL,trash_requested_by=NULL,"
     "trash_request_reason=NULL,updated_at=? WHERE id=? AND trash_requested_at IS NOT NULL",
     {std::string("t"), std::string("order-1")}},
    {"the order queue, every order",
     order_search_statement(OrderFilter{OrderFilterKind::all, {}}, false),
     queue_samples("", ""),
     {"orders"}},
    {"the order queue, not collected",
     order_search_statement(OrderFilter{OrderFilterKind::open, {}}, false),
     queue_samples("", ""),
     {"orders"},
     {"idx_orders_open_queue"}},
    {"the order queue, a search",
     order_search_statement(OrderFilter{OrderFilterKind::open, {}}, true),
     queue_samples("9876", "202601050042"),
     {"orders"}},
    {"the order queue, a search of every order",
     order_search_statement(OrderFilter{OrderFilterKind::all, {}}, true),
     queue_samples("ravi", ""),
     {"orders"}},
    // Through the text index the queue walks no growing table: it ranks the orders the index
    // names by their rank rows, then reads the page's orders in full by their keys.
    {"the orders a text finds through the text index, ranked",
     order_search_matches_statement(OrderFilter{OrderFilterKind::all, {}}),
     [] {
         // The text-index match statement takes ?11, a quoted match text, and ?12, the integer 1,
         // after the ten queue parameters; run_and_undo checks that the statement wants exactly
         // these twelve.
         auto samples = queue_samples("ravi", "");
         samples.push_back(std::string("\"ravi\""));
         samples.push_back(std::int64_t{1});
         return samples;
     }()},
    {"the orders a text finds on one day through the text index, ranked",
     order_search_matches_statement(OrderFilter{OrderFilterKind::day, {}}),
     [] {
         // The one-day match also puts its text in samples[3], the ?4 slot that queue_samples
         // leaves NULL, so the plan is explained with the day filter bound.
         auto samples = queue_samples("2601050001-1", "");
         samples[3] = std::string("2601050001-1");
         samples.push_back(std::string("\"2601050001-1\""));
         samples.push_back(std::int64_t{1});
         return samples;
     }()},
    {"the order queue, a ranked page read by its keys",
     order_search_statement(OrderFilter{OrderFilterKind::all, {}}, true, true),
     [] {
         // A ranked page read by its keys takes three more: ?11 and ?12 NULL and ?13 a JSON array
         // text, here "[1,2,3]", so the plan is explained for a page of three keys.
         auto samples = queue_samples("ravi", "");
         samples.push_back(SampleValue{});
         samples.push_back(SampleValue{});
         samples.push_back(std::string("[1,2,3]"));
         return samples;
     }()},
    {"the order queue, a ranked page of one day read by its keys",
     order_search_statement(OrderFilter{OrderFilterKind::day, {}}, true, true),
     [] {
         // The same three extra parameters on top of the one-day samples, where ?4 again carries
         // the text.
         auto samples = queue_samples("2601050001-1", "");
         samples[3] = std::string("2601050001-1");
         samples.push_back(SampleValue{});
         samples.push_back(SampleValue{});
         samples.push_back(std::string("[1,2,3]"));
         return samples;
     }()},
    {"the collected orders a text finds through the text index, ranked",
     order_search_matches_statement(OrderFilter{OrderFilterKind::collected, {}}),
     [] {
         // The collected-orders match passes a bill number as ?5, so this plan is explained with
         // today's bill present rather than NULL.
         auto samples = queue_samples("9876", "202601050042");
         // The match text restricts its terms to columns: order_number and customer_name for the
         // first, customer_phone for the second, joined by OR.
         samples.push_back(
             std::string("{order_number customer_name} : \"9876\" OR customer_phone : \"9876\""));
         samples.push_back(std::int64_t{1});
         return samples;
     }()},
    {"the order queue, a ranked page of the collected orders read by its keys",
     order_search_statement(OrderFilter{OrderFilterKind::collected, {}}, true, true),
     [] {
         // The same text and bill as the collected match, with the three key-page parameters
         // appended, so both halves of the collected search are explained on the same input.
         auto samples = queue_samples("9876", "202601050042");
         samples.push_back(SampleValue{});
         samples.push_back(SampleValue{});
         samples.push_back(std::string("[1,2,3]"));
         return samples;
     }()},
    {"the order queue, money owed",
     order_search_statement(OrderFilter{OrderFilterKind::balance_due, {}}, false),
     queue_samples("", ""),
     {"orders"}},
    // Without a text the money owed is walked in its own order through the kept open rows.
    {"the order queue, money owed from the kept open rows", kept_balance_due_statement(),
     queue_samples("", "")},
    {"whether an open row leaves its balance unkept", kUnkeptBalancesSql, {}},
    {"the order queue, promised first",
     order_search_statement(OrderFilter{OrderFilterKind::ready, {}}, false),
     queue_samples("", ""),
     {"orders"}},
    {"the order queue, one shop day",
     order_search_statement(OrderFilter{OrderFilterKind::today, {}}, false),
     queue_samples("", ""),
     {"orders"}},
    {"the order queue counts",
     order_queue_counts_statement(),
     [] {
         auto samples = queue_samples("", "");
         // The counts statement takes only the first eight queue parameters; resize drops ?9 and
         // ?10, the page pair, and run_and_undo reports any other count.
         samples.resize(8);
         return samples;
     }(),
     {"orders", "open_orders"}},
    {"the order of a collection",
     "SELECT status,total_amount,trashed_at FROM orders WHERE id=?",
     {std::string("order-1")}},
    {"the trash marks and status of an order",
     "SELECT trashed_at,trash_requested_at,status FROM orders WHERE id=?",
     {std::string("order-1")}},
    {"the pending trash requests",
     "SELECT o.id,o.order_number,o.customer_name,CAST(ROUND(o.total_amount*100) AS INTEGER) "
     "AS total_minor,o.trash_request_reason AS reason,o.trash_requested_at AS requested_at,"
     "COALESCE(a.full_name,'') AS requested_by FROM orders o LEFT JOIN counter_accounts a ON "
     "a.id=o.trash_requested_by WHERE o.trashed_at IS NULL AND o.trash_requested_at IS NOT "
     "NULL ORDER BY o.trash_requested_at,o.id",
     {}},
    {"the orders in the trash",
     "SELECT o.id,o.order_number,o.customer_name,o.customer_phone,o.status,"
     "CAST(ROUND(o.total_amount*100) AS INTEGER) AS total_minor,o.received_at,o.trashed_at,"
     "COALESCE(a.full_name,'') AS trashed_by,COALESCE(o.trash_request_reason,'') AS reason "
     "FROM orders o LEFT JOIN counter_accounts a ON a.id=o.trashed_by WHERE o.trashed_at IS "
     "NOT NULL ORDER BY o.trashed_at DESC,o.id LIMIT ?",
     {std::int64_t{200}}},
}};

}  // namespace
}  // namespace tavoline::testing
