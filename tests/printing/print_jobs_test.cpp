// Dispatch, retry, recovery, reprint and printer profiles on a migrated database, printing
// through the fake print system.

#include <gtest/gtest.h>

#include <thread>

#include "documents/print_document_reader.h"
#include "printing/print_dispatch.h"
#include "printing/print_job_fixture.h"
#include "printing/print_job_recovery.h"
#include "printing/print_reprint.h"
#include "printing/print_retry.h"
#include "printing/printer_profiles.h"

namespace tavoline {
namespace {

// Adds nothing to the fixture: it only names these tests.
class PrintJobs : public testing::PrintJobDatabase {};

// With no profiles, only a bill profile, or an empty tag printer id, dispatch is refused the same
// way and writes nothing: no state change, attempt or audit row. The last loop pass leaves an
// incomplete profile set, so the "not found" answer below shows that job lookup comes before the
// printer check.
TEST_F(PrintJobs, WithoutBothPrintersNothingChanges) {
    add_order("o-1");
    add_job("bill-1", "o-1", "bill", bill_payload());
    for (const auto& rows :
         {std::string(""), std::string("('bill','Bill A5','t','admin-1')"),
          std::string("('bill','Bill A5','t','admin-1'),('tags','','t','admin-1')")}) {
        exec("DELETE FROM printer_profiles");
        if (!rows.empty()) {
            exec("INSERT INTO printer_profiles(kind,printer_id,updated_at,updated_by) VALUES" +
                 rows);
        }
        auto result = counter_dispatch_print_jobs(state_, session_, "o-1");
        ASSERT_FALSE(result);
        EXPECT_EQ(result.message(), "Configure both bill and tag printers in Admin settings.");
    }
    EXPECT_EQ(job_state("bill-1"), "pending|-|-");
    EXPECT_EQ(count("SELECT COUNT(*) FROM print_job_attempts"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_audit"), 0);
    // an unknown job is reported before the printers are looked at
    auto missing = counter_dispatch_print_job(state_, session_, "nope");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.message(), "Print job not found.");
}

// tags-1 is inserted before bill-1, yet Bill A5 opens first. The unreadable payload fails without
// opening a device, so there are two attempts and two audit pairs for three jobs. Each attempt's
// finished_at and state match its job's updated_at and state.
TEST_F(PrintJobs, DispatchPrintsTheBillBeforeTheTagsAndRecordsEachAttempt) {
    choose_printers();
    add_order("o-1");
    add_job("tags-1", "o-1", "tags", tag_payload());
    add_job("bill-1", "o-1", "bill", bill_payload());
    add_job("broken", "o-1", "tags", "{not json", "pending", "2026-10-17T10:00:01+00:00");
    auto jobs = counter_dispatch_print_jobs(state_, session_, "o-1");
    ASSERT_TRUE(jobs) << jobs.message();
    EXPECT_EQ(jobs->size(), 3u);
    EXPECT_EQ(system_->opened, (std::vector<std::string>{"Bill A5", "Tag Strip"}));
    EXPECT_EQ(job_state("bill-1"), "submitted|41|-");
    EXPECT_EQ(job_state("tags-1"), "submitted|41|-");
    EXPECT_EQ(text("SELECT substr(last_error,1,40) AS v FROM print_jobs WHERE id='broken'"),
              "The saved print document is unreadable: ");
    EXPECT_EQ(job_state("broken").substr(0, 7), "failed|");
    EXPECT_EQ(count("SELECT COUNT(*) FROM print_job_attempts"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM print_job_attempts a JOIN print_jobs j ON "
                    "j.id=a.print_job_id WHERE a.finished_at=j.updated_at AND a.state=j.state"),
              2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_audit WHERE action='print_dispatch_started'"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_audit WHERE action='print_dispatch_finished'"),
              2);
    EXPECT_EQ(text("SELECT printer_id AS v FROM print_jobs WHERE id='tags-1'"), "Tag Strip");

    // a job that is no longer pending is answered as it stands
    auto again = counter_dispatch_print_job(state_, session_, "bill-1");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->state, "submitted");
    EXPECT_EQ(system_->opened.size(), 2u);
    // an unknown order is an empty list
    auto none = counter_dispatch_print_jobs(state_, session_, "no-such-order");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

// An empty order number fails the bill before any device is opened, and "Gone" is not listed, so
// the tags fail as unavailable. Both keep a "-" OS job id.
TEST_F(PrintJobs, OutcomesOfTheSubmissionReachTheJob) {
    choose_printers("Bill A5", "Gone");
    add_order("o-1");
    auto invalid = documents::testing::sample_bill();
    invalid.order_number = "";
    add_job("bill-1", "o-1", "bill", documents::print_document_text({invalid}));
    add_job("tags-1", "o-1", "tags", tag_payload());
    ASSERT_TRUE(counter_dispatch_print_jobs(state_, session_, "o-1"));
    EXPECT_EQ(job_state("bill-1").substr(0, 32), "failed|-|Invalid print request: ");
    EXPECT_EQ(job_state("tags-1"), "failed|-|Printer unavailable: Gone");

    // open_device copies document_end into each new device, so setting it before the dispatch
    // makes that print end with a lost status: uncertain, yet with OS job id 41.
    system_->document_end = DocumentEnd::status_lost;
    exec("UPDATE printer_profiles SET printer_id='Tag Strip' WHERE kind='tags'");
    add_job("tags-2", "o-1", "tags", tag_payload());
    ASSERT_TRUE(counter_dispatch_print_job(state_, session_, "tags-2"));
    EXPECT_EQ(job_state("tags-2"),
              "uncertain|41|The print system status was lost after document submission");
}

// Twelve threads, three per order, race over eight pending jobs. Each job still gets exactly one
// attempt and one started/finished audit pair: 8 attempts and 16 audit rows.
TEST_F(PrintJobs, ConcurrentDispatchesMakeOneAttemptPerJob) {
    choose_printers();
    for (int order = 0; order < 4; ++order) {
        std::string id = "o-" + std::to_string(order);
        add_order(id);
        add_job("bill-" + id, id, "bill", bill_payload());
        add_job("tags-" + id, id, "tags", tag_payload());
    }
    std::vector<std::thread> dispatchers;
    for (int copy = 0; copy < 3; ++copy) {
        for (int order = 0; order < 4; ++order) {
            dispatchers.emplace_back([this, order] {
                auto result =
                    counter_dispatch_print_jobs(state_, session_, "o-" + std::to_string(order));
                EXPECT_TRUE(result) << result.message();
            });
        }
    }
    for (auto& thread : dispatchers) thread.join();
    EXPECT_EQ(count("SELECT COUNT(*) FROM print_job_attempts"), 8);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT print_job_id) FROM print_job_attempts"), 8);
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_audit"), 16);
    // Two orders' jobs may reach one printer at the same moment: the second is then refused
    // without reaching the device, never sent twice.
    const auto refused_as_busy = count(
        "SELECT COUNT(*) FROM print_job_attempts WHERE state='failed' AND error LIKE '%the "
        "previous print to this printer is still running'");
    // Each attempt either opened a device or was refused because its printer was busy. Together
    // these make 8, so no job reached a device twice.
    EXPECT_EQ(system_->opened_count() + static_cast<std::size_t>(refused_as_busy), 8u);
}

// With hold set, open_device records the bill printer and then blocks. The helper thread waits for
// that, stages a restore and releases the print, so the outcome write meets the restore gate.
TEST_F(PrintJobs, AGateRefusalAtTheOutcomeLeavesTheJobForRecovery) {
    choose_printers();
    add_order("o-1");
    add_job("bill-1", "o-1", "bill", bill_payload());
    add_job("tags-1", "o-1", "tags", tag_payload());
    system_->hold = true;
    std::thread stage([this] {
        system_->wait_for_opened(1);
        state_.restore_staged->store(true);
        system_->release();
    });
    auto result = counter_dispatch_print_jobs(state_, session_, "o-1");
    stage.join();
    // The bill stays "submitting" because its outcome could not be written. The tags job was never
    // started and stays pending.
    ASSERT_FALSE(result);
    EXPECT_EQ(result.message(), "A restore is staged. Close and reopen the app before writing.");
    EXPECT_EQ(job_state("bill-1"), "submitting|-|-");
    EXPECT_EQ(job_state("tags-1"), "pending|-|-");

    // the recovery is refused while the restore is staged, and changes nothing
    EXPECT_FALSE(recover_interrupted_print_jobs(state_));
    EXPECT_EQ(job_state("bill-1"), "submitting|-|-");
    state_.restore_staged->store(false);
    // A known OS job id is set first, to show that recovery keeps it when marking the job
    // uncertain.
    exec("UPDATE print_jobs SET os_job_id='7' WHERE id='bill-1'");
    ASSERT_TRUE(recover_interrupted_print_jobs(state_));
    EXPECT_EQ(job_state("bill-1"),
              "uncertain|7|Application ended during submission; inspect output before retrying.");
    // Recovery closes the open attempt as uncertain at the same timestamp as the job's update.
    EXPECT_EQ(text("SELECT state||'|'||(finished_at=(SELECT updated_at FROM print_jobs WHERE "
                   "id='bill-1')) AS v FROM print_job_attempts"),
              "uncertain|1");
    EXPECT_EQ(text("SELECT printer_id AS v FROM print_jobs WHERE id='bill-1'"), "Bill A5");
    EXPECT_EQ(job_state("tags-1"), "pending|-|-");
}

// The refusals cover, in turn, an unknown job, an uncertain job without confirmation, a submitted
// job, and failed jobs made stale by an edit or a cancellation. A stale job is refused even with
// confirm true, and even without it. None of them writes an audit row.
TEST_F(PrintJobs, RetryRefusesInOrderAndRetriesFailedOrConfirmedJobs) {
    choose_printers();
    add_order("o-1");
    add_job("failed", "o-1", "bill", bill_payload(), "failed", "2026-10-17T10:00:00+00:00",
            "Printer unavailable: Bill A5");
    add_job("uncertain", "o-1", "tags", tag_payload(), "uncertain");
    add_job("submitted", "o-1", "bill", bill_payload(), "submitted");
    add_job("edited-away", "o-1", "bill", bill_payload(), "failed", "2026-10-17T10:00:00+00:00",
            "The bill was edited before this printed.");
    add_job("cancelled", "o-1", "tags", tag_payload(), "failed", "2026-10-17T10:00:00+00:00",
            "The order was cancelled.");
    add_job("edit-made", "o-1", "bill", bill_payload(), "failed", "2026-10-17T10:00:00+00:00",
            "The bill was edited. Print it again when needed.");
    struct Case {
        const char* job;
        bool confirm;
        std::string expected;
    };
    const std::string out_of_date =
        "This print is out of date. Print the current bill or tags from the order instead.";
    const Case refusals[] = {
        {"nope", true, "Print job not found."},
        {"uncertain", false,
         "Inspect the printer output, then explicitly confirm before retrying an uncertain job."},
        {"submitted", true, "Only failed or explicitly confirmed uncertain jobs can be retried."},
        {"edited-away", true, out_of_date},
        {"cancelled", false, out_of_date},
    };
    for (const auto& c : refusals) {
        auto result = counter_retry_print_job(state_, session_, c.job, c.confirm);
        ASSERT_FALSE(result) << c.job;
        EXPECT_EQ(result.message(), c.expected) << c.job;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_audit"), 0);

    // Only "failed" is retried without confirmation. "edit-made" has failed with a different
    // message, so it is not stale and is retried. Each retry dispatches at once and ends
    // submitted.
    for (const auto* job : {"failed", "uncertain", "edit-made"}) {
        auto retried = counter_retry_print_job(state_, session_, job, std::string(job) != "failed");
        ASSERT_TRUE(retried) << job << ": " << retried.message();
        EXPECT_EQ(retried->state, "submitted") << job;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_audit WHERE action='print_retry_queued'"), 3);

    // without printers the retry is queued and the dispatch refuses
    exec("DELETE FROM printer_profiles");
    exec("UPDATE print_jobs SET state='failed' WHERE id='failed'");
    auto unconfigured = counter_retry_print_job(state_, session_, "failed", false);
    ASSERT_FALSE(unconfigured);
    EXPECT_EQ(unconfigured.message(), "Configure both bill and tag printers in Admin settings.");
    EXPECT_EQ(job_state("failed"), "pending|-|-");
    EXPECT_EQ(count("SELECT COUNT(*) FROM print_job_attempts WHERE print_job_id='failed'"), 1);
}

TEST_F(PrintJobs, ReprintFingerprintsAreExactBytes) {
    // sha256 of the compact JSON array, pieces sorted by bytes
    // ["o-1","bill",[]]
    EXPECT_EQ(reprint_fingerprint("o-1", "bill", {}),
              "d115e95eeabddc0efa7c6a4efd3a5cd5653a1ab5fecafb7629705a98d2bc8570");
    // ["o-क\"1","tags",["a\u001f","b\n"]]: UTF-8 as itself, controls escaped, sorted by bytes
    EXPECT_EQ(reprint_fingerprint("o-\u0915\"1", "tags", {"b\n", "a\x1f"}),
              "818ea630d0c344e5326c29218a384662fc2ccefc538139701b46b0b7eff9bc7e");
    // The pieces are sorted before hashing, so their order does not change the fingerprint.
    EXPECT_EQ(reprint_fingerprint("o-1", "tags", {"b", "a"}),
              reprint_fingerprint("o-1", "tags", {"a", "b"}));
    // Duplicates are kept, so a repeated piece gives a different fingerprint.
    EXPECT_NE(reprint_fingerprint("o-1", "tags", {"a", "a"}),
              reprint_fingerprint("o-1", "tags", {"a"}));
}

// Two bill jobs exist, and the newer one, bill-edited at 11:00, is the source even though it
// failed. Of the 60 and 30 payments, the 30 is voided. A 100.00 total with 60.00 paid gives 6000
// paid and 4000 due in minor units.
TEST_F(PrintJobs, ReprintCopiesTheNewestFirstMadeJobOnce) {
    add_order("o-1", 100.0);
    add_job("bill-saved", "o-1", "bill", bill_payload(1), "submitted", "2026-10-17T10:00:00+00:00");
    add_job("bill-edited", "o-1", "bill", bill_payload(2), "failed", "2026-10-17T11:00:00+00:00",
            "The bill was edited. Print it again when needed.");
    add_job("tags-1", "o-1", "tags", tag_payload(5));
    exec(
        "INSERT INTO payments(id,order_id,amount,method,recorded_at,recorded_by,created_at,"
        "updated_at,origin_device_id) VALUES('p1','o-1',60,'cash','x','admin-1','x','x','d'),"
        "('p2','o-1',30,'upi','x','admin-1','x','x','d')");
    exec("UPDATE payments SET voided_at='x' WHERE id='p2'");

    auto bill = counter_reprint_output(state_, session_, "o-1", "bill", {}, "key-bill");
    ASSERT_TRUE(bill) << bill.message();
    EXPECT_EQ(bill->state, "pending");
    // A reprint is queued pending with no printer chosen yet: dispatch assigns one.
    EXPECT_FALSE(bill->printer_id);
    auto stored = documents::read_print_document_json(
        text("SELECT payload_json AS v FROM print_jobs WHERE id='" + bill->id + "'"));
    ASSERT_TRUE(stored);
    const auto& copied = std::get<documents::BillDocument>(stored->document);
    EXPECT_EQ(copied.items.size(), 2u);  // the edited bill is the source
    EXPECT_EQ(copied.paid_minor, 6000);  // the voided payment no longer counts
    EXPECT_EQ(copied.balance_minor, 4000);
    EXPECT_EQ(text("SELECT source_job_id AS v FROM print_jobs WHERE id='" + bill->id + "'"),
              "bill-edited");

    // The pieces are asked for as 4 then 2 but stored by position, 2 then 4, keeping the total of
    // 5 from the five-tag source job.
    auto tags = counter_reprint_output(state_, session_, "o-1", "tags",
                                       {"2610170001-4", "2610170001-2"}, "key-tags");
    ASSERT_TRUE(tags) << tags.message();
    auto tag_doc = documents::read_print_document_json(
        text("SELECT payload_json AS v FROM print_jobs WHERE id='" + tags->id + "'"));
    ASSERT_TRUE(tag_doc);
    const auto& pieces = std::get<documents::TagDocument>(tag_doc->document).pieces;
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].position, 2u);
    EXPECT_EQ(pieces[1].position, 4u);
    EXPECT_EQ(pieces[1].total, 5u);

    // the same request answers with the same job and writes nothing
    auto replay = counter_reprint_output(state_, session_, "o-1", "tags",
                                         {"2610170001-2", "2610170001-4"}, "key-tags");
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->id, tags->id);
    EXPECT_EQ(count("SELECT COUNT(*) FROM print_jobs WHERE source_job_id IS NOT NULL"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_audit WHERE action='print_reprint_queued'"), 2);

    struct Case {
        std::string kind;
        std::vector<std::string> pieces;
        std::string key;
        std::string expected;
    };
    // Each case is refused: a blank or 101-character key, a used key with different pieces, pieces
    // on a bill, an empty or repeated selection, or a foreign tag id.
    const Case refusals[] = {
        {"receipt", {}, "k1", "Choose a bill or tags output."},
        {"bill", {}, "   ", "A valid reprint request key is required."},
        {"bill", {}, std::string(101, 'k'), "A valid reprint request key is required."},
        {"tags",
         {"2610170001-2"},
         "key-tags",
         "Reprint request key is already used for another output."},
        {"bill", {"2610170001-2"}, "k2", "Bills are reprinted as a complete document."},
        {"tags", {}, "k3", "Select at least one garment tag to reprint."},
        {"tags",
         {"2610170001-2", "2610170001-2"},
         "k4",
         "Selected tag IDs must be unique pieces from this order."},
        {"tags", {"elsewhere"}, "k5", "Selected tag IDs must be unique pieces from this order."},
    };
    for (const auto& c : refusals) {
        auto result = counter_reprint_output(state_, session_, "o-1", c.kind, c.pieces, c.key);
        ASSERT_FALSE(result) << c.expected;
        EXPECT_EQ(result.message(), c.expected);
    }
    // o-2 has no tags job, so an empty selection is refused for having no source rather than for
    // being empty.
    add_order("o-2");
    auto no_tags = counter_reprint_output(state_, session_, "o-2", "tags", {}, "k6");
    ASSERT_FALSE(no_tags);
    EXPECT_EQ(no_tags.message(), "This order has no tags to reprint.");
    // A 100-character key is accepted, so the limit sits between 100 and 101.
    EXPECT_TRUE(counter_reprint_output(state_, session_, "o-1", "bill", {}, std::string(100, 'k')));
}

// With no profiles saved the reply encodes as null. "Paused" is listed but unavailable. When both
// printers are bad, the bill printer is named.
TEST_F(PrintJobs, ProfilesAreSavedByAnAdministratorForAvailablePrinters) {
    auto none = counter_get_printer_profiles(state_, session_);
    ASSERT_TRUE(none);
    EXPECT_EQ(wire::encode_reply(*none).text, "null");
    system_->add_printer("Paused", false);
    struct Case {
        std::string bill;
        std::string tags;
        std::string expected;
    };
    const Case refusals[] = {
        {"Bill A5", "Bill A5", "Choose different printers for bills and for tags."},
        {"Paused", "Gone", "Selected printer is not available: Paused"},
        {"Bill A5", "Gone", "Selected printer is not available: Gone"},
    };
    for (const auto& c : refusals) {
        auto result = counter_set_printer_profiles(state_, session_, {c.bill, c.tags});
        ASSERT_FALSE(result);
        EXPECT_EQ(result.message(), c.expected);
    }
    ASSERT_TRUE(counter_set_printer_profiles(state_, session_, {"Bill A5", "Tag Strip"}));
    auto saved = counter_get_printer_profiles(state_, session_);
    ASSERT_TRUE(saved);
    EXPECT_EQ(wire::encode_reply(*saved).text,
              "{\"billPrinterId\":\"Bill A5\",\"tagPrinterId\":\"Tag Strip\"}");
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_audit WHERE action='printer_profiles_updated'"),
              1);

    // The staff account is refused when saving profiles, yet may still list printers, including
    // the unavailable "Paused", for three in all.
    ASSERT_TRUE(set_counter_session(session_, {"staff-1", Role::staff}));
    auto staff = counter_set_printer_profiles(state_, session_, {"Tag Strip", "Bill A5"});
    ASSERT_FALSE(staff);
    EXPECT_EQ(staff.message(), "Administrator access is required to configure printers.");
    auto listed = counter_enumerate_printers(state_, session_);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->size(), 3u);
    // A listing failure comes back with the adapter prefix in front of the system's own text.
    system_->list_error = "the print system could not list printers: refused";
    auto unlisted = counter_enumerate_printers(state_, session_);
    ASSERT_FALSE(unlisted);
    EXPECT_EQ(unlisted.message(),
              "Print adapter failed: the print system could not list printers: refused");
}

}  // namespace
}  // namespace tavoline
