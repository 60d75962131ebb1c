#include "printing/print_job_list.h"
#include "query_plans/query_plan_registry.h"

namespace tavoline::testing {
namespace {

// Printers and print jobs: the jobs of one order, one job and its attempts, the shop-wide queue,
// and the recovery of submissions a crash left open, which runs before the first answer of every
// start.
const QueryPlans printing_statements{{
    {"one pending job of an order",
     "SELECT id FROM print_jobs WHERE order_id=? AND id=? AND state='pending'",
     {std::string("order-1"), std::string("job-1")}},
    {"the pending jobs of an order",
     "SELECT id FROM print_jobs WHERE order_id=? AND state='pending' ORDER BY kind",
     {std::string("order-1")}},
    {"a pending job",
     "SELECT kind,payload_json FROM print_jobs WHERE id=? AND state='pending'",
     {std::string("job-1")}},
    {"failing a pending job",
     "UPDATE print_jobs SET state='failed',last_error=?,"
     "updated_at=? WHERE id=? AND state='pending'",
     {std::string("No printer"), std::string("t"), std::string("job-1")}},
    {"submitting a job",
     "UPDATE print_jobs SET state='submitting',printer_id=?,"
     "updated_at=? WHERE id=? AND state='pending'",
     {std::string("Printer"), std::string("t"), std::string("job-1")}},
    {"the outcome of a submission",
     "UPDATE print_jobs SET state=?,os_job_id=?,last_error=?,"
     "updated_at=? WHERE id=? AND state='submitting'",
     {std::string("submitted"), std::string("7"), SampleValue{}, std::string("t"),
      std::string("job-1")}},
    {"the outcome of an attempt",
     "UPDATE print_job_attempts SET state=?,os_job_id=?,error=?,finished_at=? WHERE id=?",
     {std::string("submitted"), std::string("7"), SampleValue{}, std::string("t"),
      std::string("attempt-1")}},
    {"the order of a job", "SELECT order_id FROM print_jobs WHERE id=?", {std::string("job-1")}},
    {"the jobs of an order",
     "SELECT j.id,j.kind,j.state,j.printer_id,j.os_job_id,j.last_error,j.order_id,"
     "o.order_number FROM print_jobs j JOIN orders o ON o.id=j.order_id WHERE j.order_id=?"
     " ORDER BY j.created_at",
     {std::string("order-1")}},
    {"the shop-wide print queue", print_queue_statement(), {std::int64_t{200}}},
    {"the printer of each print kind", "SELECT kind,printer_id FROM printer_profiles", {}},
    {"a reprint request",
     "SELECT id,order_id,kind,reprint_payload_hash FROM print_jobs WHERE reprint_request_i"
     "d=?",
     {std::string("request-1")}},
    {"the newest first job of a kind",
     "SELECT id,payload_json FROM print_jobs WHERE order_id=? AND kind=? AND source_job_id"
     " IS NULL ORDER BY created_at DESC LIMIT 1",
     {std::string("order-1"), std::string("bill")}},
    {"attempts a crash left open",
     "UPDATE print_job_attempts SET state='uncertain',"
     "error='Application ended during submission; inspect output before retrying.',"
     "finished_at=? WHERE state='submitting'",
     {std::string("t")}},
    {"jobs a crash left open",
     "UPDATE print_jobs SET state='uncertain',"
     "last_error='Application ended during submission; inspect output before retrying.',"
     "updated_at=? WHERE state='submitting'",
     {std::string("t")}},
    {"the state of a job",
     "SELECT state,order_id FROM print_jobs WHERE id=?",
     {std::string("job-1")}},
    {"retrying a job",
     "UPDATE print_jobs SET state='pending',last_error=NULL,os_job_id=NULL,"
     "updated_at=? WHERE id=? AND state IN ('failed','uncertain')",
     {std::string("t"), std::string("job-1")}},
    {"the state and last error of a job",
     "SELECT state,order_id,last_error FROM print_jobs WHERE id=?",
     {std::string("job-1")}},
}};

}  // namespace
}  // namespace tavoline::testing
