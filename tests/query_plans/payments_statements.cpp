#include "query_plans/query_plan_registry.h"

namespace tavoline::testing {
namespace {

// Payments: the payment rows, the requests and the sums of one order.
const QueryPlans payments_statements{{
    {"the live payments of an order",
     "SELECT amount FROM payments WHERE order_id=? AND voided_at IS NULL",
     {std::string("order-1")}},
    {"the total of an order",
     "SELECT total_amount FROM orders WHERE id=?",
     {std::string("order-1")}},
    {"the payment status of an order",
     "UPDATE orders SET payment_status=?,updated_at=? WHERE id=?",
     {std::string("paid"), std::string("t"), std::string("order-1")}},
    {"a payment request",
     "SELECT order_id,payload_hash FROM counter_payment_requests WHERE request_id=?",
     {std::string("request-1")}},
    {"a payment request exists",
     "SELECT COUNT(*) FROM counter_payment_requests WHERE request_id=?",
     {std::string("request-1")}},
    {"a split request",
     "SELECT order_id,payload_hash FROM counter_split_payment_requests WHERE request_id=?",
     {std::string("request-1")}},
    {"a split request exists",
     "SELECT COUNT(*) FROM counter_split_payment_requests WHERE request_id=?",
     {std::string("request-1")}},
    {"the order of a payment",
     "SELECT total_amount,status FROM orders WHERE id=?",
     {std::string("order-1")}},
    {"the order of a split payment",
     "SELECT total_amount,status,trashed_at FROM orders WHERE id=?",
     {std::string("order-1")}},
    {"the status of an order", "SELECT status FROM orders WHERE id=?", {std::string("order-1")}},
    {"one payment of an order",
     "SELECT amount,method,voided_at FROM payments WHERE id=? AND order_id=?",
     {std::string("payment-1"), std::string("order-1")}},
    {"voiding one payment",
     "UPDATE payments SET voided_at=?,voided_by=?,void_reason=?,updated_at=? WHERE id=?",
     {std::string("t"), std::string("admin-1"), std::string("wrong"), std::string("t"),
      std::string("payment-1")}},
    {"voiding the payments of an order",
     "UPDATE payments SET voided_at=?,voided_by=?,void_reason=?,"
     "updated_at=? WHERE order_id=? AND voided_at IS NULL",
     {std::string("t"), std::string("admin-1"), std::string("cancelled"), std::string("t"),
      std::string("order-1")}},
    {"the newest bill of an order for a preview",
     "SELECT payload_json FROM print_jobs WHERE order_id=? AND kind='bill' AND source_job_"
     "id IS NULL ORDER BY created_at DESC LIMIT 1",
     {std::string("order-1")}},
}};

}  // namespace
}  // namespace tavoline::testing
