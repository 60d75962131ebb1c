#include "query_plans/query_plan_registry.h"

namespace tavoline::testing {
namespace {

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
    {"the trash marks of an order",
     "SELECT trashed_at,trash_requested_at FROM orders WHERE id=?",
     {std::string("order-1")}},
    {"asking to trash an order",
     "UPDATE orders SET trash_requested_at=?,trash_requested_by=?,trash_request_reason=?,"
     "updated_at=? WHERE id=?",
     {std::string("t"), std::string("staff-1"), std::string("duplicate"), std::string("t"),
      std::string("order-1")}},
    {"the trash mark and status of an order",
     "SELECT trashed_at,status FROM orders WHERE id=?",
     {std::string("order-1")}},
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
    {"the order queue",
     "SELECT m.* FROM (SELECT r.*,r.total_minor-r.paid_minor AS balance_minor,"
     "CASE WHEN r.status IN ('received','washing','drying','ironing','quality_check',"
     "'packing') AND r.promised_epoch<?6 THEN 1 ELSE 0 END AS overdue,"
     "CASE WHEN ?1='' THEN NULL WHEN EXISTS(SELECT 1 FROM order_pieces tp WHERE tp.order_i"
     "d=r.id AND tp.short_id=?4) THEN 'Tag ID' WHEN r.order_number=?5 THEN 'Today''s bill'"
     " WHEN r.order_number LIKE ?2 ESCAPE '\\' THEN 'Bill number' WHEN r.customer_phone LI"
     "KE ?3 ESCAPE '\\' THEN 'Phone' WHEN r.customer_name LIKE ?2 ESCAPE '\\' THEN 'Name' "
     "END AS match_reason FROM (SELECT o.id,o.order_number,o.customer_name,"
     "o.customer_phone,o.status,o.payment_status,o.received_at,o.expected_ready_at,"
     "o.created_at,CAST(strftime('%s',o.received_at) AS INTEGER) AS received_epoch,"
     "CAST(strftime('%s',o.expected_ready_at) AS INTEGER) AS promised_epoch,"
     "CAST(ROUND(o.total_amount*100) AS INTEGER) AS total_minor,"
     "COALESCE((SELECT SUM(CAST(ROUND(p.amount*100) AS INTEGER)) FROM payments p WHERE p.o"
     "rder_id=o.id AND p.voided_at IS NULL),0) AS paid_minor,"
     "(SELECT COUNT(*) FROM order_pieces op WHERE op.order_id=o.id) AS piece_count,"
     "(SELECT COUNT(*) FROM order_pieces op WHERE op.order_id=o.id AND op.tagged=0) AS unt"
     "agged_count,(SELECT COUNT(*) FROM piece_matches pm WHERE pm.order_id=o.id AND pm.sta"
     "ge='collection') AS handed_over_count,COALESCE((SELECT group_concat(t,',"
     " ') FROM (SELECT CAST(ROUND(i.quantity) AS INTEGER)||' '||i.item_name||' · '||i.serv"
     "ice_name AS t FROM order_items i WHERE i.order_id=o.id ORDER BY i.created_at,"
     "i.rowid)),'') AS items_text FROM orders o WHERE o.trashed_at IS NULL) r) m WHERE (1="
     "1) AND (?1='' OR m.match_reason IS NOT NULL) ORDER BY CASE m.match_reason WHEN 'Tag "
     "ID' THEN 0 WHEN 'Today''s bill' THEN 1 ELSE 2 END,m.received_epoch DESC,"
     "m.created_at DESC,m.id LIMIT ?9 OFFSET ?10",
     {std::string(""), std::string("%%"), std::string("%%"), SampleValue{}, SampleValue{},
      std::int64_t{1704067200}, std::int64_t{1704047400}, std::int64_t{1704133800},
      std::int64_t{50}, std::int64_t{0}},
     {"orders"}},
}};

}  // namespace
}  // namespace tavoline::testing
