/*
 * Gives print-job tests a prepared database: after the counter database is set up, it adds an
 * admin and a staff account, signs in the admin, and lists two printers on a shared fake print
 * system that it installs as the print system. The helpers write printer profiles, orders and jobs
 * directly through SQL or the writer, build payloads from the sample documents, and read a job
 * back as one string. Tests call choose_printers themselves, so a fresh test starts with printers
 * listed but no profiles chosen.
 */
#pragma once
// A migrated database with a signed-in account, orders and print jobs written through SQL, and a
// fake print system in place of CUPS.

#include <memory>
#include <string>

#include "documents/print_documents.h"
#include "printing/fake_print_system.h"
#include "session/session_checks.h"
#include "testing/counter_database.h"

namespace tavoline::testing {

class PrintJobDatabase : public CounterDatabase {
  protected:
    // The base setup runs first so the accounts and session land in a ready database. A failed
    // ASSERT here ends SetUp early.
    void SetUp() override {
        CounterDatabase::SetUp();
        add_account("admin-1", "Asha", "admin");
        add_account("staff-1", "Bina", "staff");
        ASSERT_TRUE(set_counter_session(session_, {"admin-1", Role::admin}));
        system_->add_printer("Bill A5");
        system_->add_printer("Tag Strip");
        use_print_system(system_);
    }
    // Removes the installed print system, so nothing keeps using this fixture's system_ after the
    // test.
    void TearDown() override { use_print_system(nullptr); }

    // The defaults match the two printers listed in SetUp. Passing a name that is not listed, such
    // as "Gone", makes dispatch fail that kind's jobs as unavailable.
    void choose_printers(const std::string& bill = "Bill A5",
                         const std::string& tags = "Tag Strip") {
        exec("INSERT INTO printer_profiles(kind,printer_id,updated_at,updated_by) VALUES('bill','" +
             bill + "','t','admin-1'),('tags','" + tags + "','t','admin-1')");
    }

    // The order number is "26101700" followed by the id, so "o-1" becomes "26101700o-1". The
    // writer is released after each insert.
    void add_order(const std::string& id, double total = 100.0) {
        auto added = writer().execute(
            "INSERT INTO orders(id,order_number,customer_name,customer_phone,order_type,"
            "received_at,created_by,created_at,updated_at,origin_device_id,total_amount) "
            "VALUES(?,?,'Asha Patil','9876543210','piece','x','admin-1','x','x','d',?)",
            {id, "26101700" + id, total});
        ASSERT_TRUE(added) << added.message();
        release_writer();
    }

    // created_at is also written as updated_at. An empty last_error is stored as SQL NULL, so
    // job_state shows "-" for it.
    void add_job(const std::string& id, const std::string& order, const std::string& kind,
                 const std::string& payload, const std::string& state = "pending",
                 const std::string& created_at = "2026-10-17T10:00:00+00:00",
                 const std::string& last_error = "") {
        auto added = writer().execute(
            "INSERT INTO print_jobs(id,order_id,kind,state,payload_json,created_at,updated_at,"
            "last_error) VALUES(?,?,?,?,?,?,?,?)",
            {id, order, kind, state, payload, created_at, created_at,
             last_error.empty() ? storage::SqlParam(nullptr) : storage::SqlParam(last_error)});
        ASSERT_TRUE(added) << added.message();
        release_writer();
    }

    // The payload is the sample document serialized the way payload_json stores it. `items` sets
    // the number of bill lines, `pieces` the number of tags.
    static std::string bill_payload(std::size_t items = 1) {
        return documents::print_document_text({documents::testing::sample_bill(items)});
    }
    static std::string tag_payload(std::size_t pieces = 3) {
        return documents::print_document_text({documents::testing::sample_tags(pieces)});
    }

    // Reads "state|os_job_id|last_error" with "-" for each NULL: a pending job reads
    // "pending|-|-", a good print "submitted|41|-".
    std::string job_state(const std::string& id) {
        return text(
            "SELECT state||'|'||COALESCE(os_job_id,'-')||'|'||COALESCE(last_error,'-') AS v "
            "FROM print_jobs WHERE id='" +
            id + "'");
    }

    // Shared with the installed print system, so tests can set hold, document_end or list_error
    // and read opened while dispatch runs.
    std::shared_ptr<FakePrintSystem> system_ = std::make_shared<FakePrintSystem>();
};

}  // namespace tavoline::testing
