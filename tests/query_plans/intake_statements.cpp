#include "intake/customer_search.h"
#include "query_plans/query_plan_registry.h"

namespace tavoline::testing {
namespace {

// Order intake: the customer, the lines, the pieces and the bill of one order.
const QueryPlans intake_statements{{
    {"the customer lookup by name, walking the names",
     customer_lookup_statement(true, false),
     {std::string("%ravi%")},
     {"customers"},
     {"idx_customers_name"}},
    {"the customer lookup by phone, walking the names",
     customer_lookup_statement(false, false),
     {std::string("98%")},
     {"customers"},
     {"idx_customers_name"}},
    {"the customer lookup by name through the text index",
     customer_lookup_statement(true, true),
     {std::string("%ravi%"), std::string("name : \"ravi\"")}},
    {"the customer lookup by phone through the text index",
     customer_lookup_statement(false, true),
     {std::string("987%"), std::string("phone : \"987\"")}},
    {"a customer by id",
     "SELECT name,phone FROM customers WHERE id=?",
     {std::string("customer-1")}},
    {"customers by phone",
     "SELECT id,name FROM customers WHERE phone IN (?,?) ORDER BY created_at",
     {std::string("9876543210"), std::string("09876543210")}},
    {"the selected customer exists",
     "SELECT COUNT(*) FROM customers WHERE id=?",
     {std::string("customer-1")}},
    {"the address of a matched customer",
     "UPDATE customers SET address=?,updated_at=?,"
     "version=version+1 WHERE id=? AND (address IS NULL OR trim(address)='')",
     {std::string("Pune"), std::string("2024-01-01T00:00:00.000Z"), std::string("customer-1")}},
    {"an order request by key",
     "SELECT order_id,payload_hash FROM counter_order_requests WHERE idempotency_key=?",
     {std::string("key-1")}},
    {"an order by idempotency key",
     "SELECT id FROM orders WHERE idempotency_key=?",
     {std::string("key-1")}},
    {"the bill number of a day",
     "SELECT next_number-1 FROM order_day_sequences WHERE day=?",
     {std::string("20240101")}},
    {"the order of a bill edit",
     "SELECT order_number,status,trashed_at,received_at,expected_ready_at,customer_name,"
     "customer_phone,total_amount FROM orders WHERE id=?",
     {std::string("order-1")}},
    {"the line ids of an order",
     "SELECT id FROM order_items WHERE order_id=? ORDER BY created_at,rowid",
     {std::string("order-1")}},
    {"the prices of one line",
     "UPDATE order_items SET rate=?,line_total=?,unit_price_minor=?,line_total_minor=?,"
     "rate_version=? WHERE id=?",
     {std::int64_t{1}, std::int64_t{1}, std::int64_t{100}, std::int64_t{100}, std::int64_t{1},
      std::string("line-1")}},
    {"the checklist marks of an order",
     "SELECT COUNT(*) FROM piece_matches WHERE order_id=?",
     {std::string("order-1")}},
    {"removing the pieces of an order",
     "DELETE FROM order_pieces WHERE order_id=?",
     {std::string("order-1")}},
    {"removing the lines of an order",
     "DELETE FROM order_items WHERE order_id=?",
     {std::string("order-1")}},
    {"the order row of a bill edit",
     "UPDATE orders SET customer_id=?,customer_name=?,customer_phone=?,subtotal=?,"
     "discount_type=?,discount_value=?,discount_amount=?,total_amount=?,updated_at=?,"
     "version=version+1 WHERE id=?",
     {std::string("customer-1"), std::string("Asha"), std::string("9876543210"), std::int64_t{1},
      std::string("fixed"), std::int64_t{0}, std::int64_t{0}, std::int64_t{1}, std::string("t"),
      std::string("order-1")}},
    {"failing the pending jobs of an edited bill",
     "UPDATE print_jobs SET state='failed',"
     "last_error='The bill was edited before this printed.',"
     "updated_at=? WHERE order_id=? AND state='pending'",
     {std::string("t"), std::string("order-1")}},
    // Also the bill a saved order's preview shows.
    {"the newest first bill of an order",
     "SELECT payload_json FROM print_jobs WHERE order_id=? AND kind='bill' AND source_job_"
     "id IS NULL ORDER BY created_at DESC,rowid DESC LIMIT 1",
     {std::string("order-1")}},
    {"the lines of an order",
     "SELECT i.id,COALESCE(i.garment_id,'') AS garment_id,COALESCE(i.service_method_id,"
     "'') AS service_id,i.item_name,i.service_name,"
     "CAST(ROUND(i.quantity) AS INTEGER) AS quantity,"
     "CAST(ROUND(i.rate*100) AS INTEGER) AS unit_minor,"
     "CAST(ROUND(i.line_total*100) AS INTEGER) AS total_minor,"
     "(SELECT COUNT(*) FROM order_pieces op WHERE op.order_item_id=i.id) AS piece_count,"
     "(SELECT COUNT(*) FROM order_pieces op JOIN piece_matches m ON m.piece_id=op.id AND m"
     ".stage='collection' WHERE op.order_item_id=i.id) AS handed_over FROM order_items i W"
     "HERE i.order_id=? ORDER BY i.created_at,i.rowid",
     {std::string("order-1")}},
    {"the pieces of an order",
     "SELECT p.id,p.short_id,p.garment_id,p.garment_snapshot,p.service_snapshot,"
     "p.position,p.total,p.tagged,EXISTS(SELECT 1 FROM piece_matches m WHERE m.piece_id=p."
     "id AND m.stage='packing') AS packing_matched,"
     "EXISTS(SELECT 1 FROM piece_matches m WHERE m.piece_id=p.id AND m.stage='collection')"
     " AS collection_matched FROM order_pieces p WHERE p.order_id=? ORDER BY p.position",
     {std::string("order-1")}},
    {"the newest manual discount of an order",
     "SELECT details_json FROM counter_audit WHERE entity_type='order' AND entity_id=? AND"
     " action IN ('order_manual_discount','order_edited') ORDER BY created_at DESC,"
     "rowid DESC LIMIT 1",
     {std::string("order-1")}},
    // The counter's customer lookup is a list of at most twenty: a name part can sit anywhere in
    // the name, so it walks the customers; a phone is matched from its start.
    {"customers by part of the name",
     "SELECT id,name,phone,address FROM customers WHERE lower(name) LIKE ? ESCAPE '\\' "
     "ORDER BY name LIMIT 20",
     {std::string("%ravi%")},
     {"customers"}},
    {"customers by the start of the phone",
     "SELECT id,name,phone,address FROM customers WHERE phone LIKE ? ORDER BY name LIMIT 20",
     {std::string("98765%")},
     {"customers"}},
}};

}  // namespace
}  // namespace tavoline::testing
