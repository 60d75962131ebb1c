// The print-job list: one order's jobs oldest first, or the shop-wide queue with the jobs that
// still need attention first.

#include <gtest/gtest.h>

#include "printing/print_job_list.h"
#include "session/session_checks.h"
#include "testing/counter_database.h"
#include "wire/reply_encoder.h"

namespace tavoline {
namespace {

// Signs in a staff account and adds the local user "u" that every order in this fixture names as
// created_by.
class PrintJobList : public testing::CounterDatabase {
  protected:
    void SetUp() override {
        CounterDatabase::SetUp();
        add_account("staff-1", "Bina", "staff");
        ASSERT_TRUE(set_counter_session(session_, {"staff-1", Role::staff}));
        exec(
            "INSERT INTO local_users(id,full_name,pin_hash,pin_salt,role,created_at,updated_at) "
            "VALUES('u','U','x','y','admin','x','x')");
    }
    // extra_sql runs after the insert, for example to cancel and trash the order just made.
    void add_order(const std::string& id, const std::string& number,
                   const std::string& extra_sql = "") {
        exec(
            "INSERT INTO orders(id,order_number,customer_name,customer_phone,order_type,"
            "received_at,created_by,created_at,updated_at,origin_device_id) VALUES('" +
            id + "','" + number + "','A','1','piece','x','u','x','x','d')");
        if (!extra_sql.empty()) exec(extra_sql);
    }
    // Each job gets an empty JSON object as payload, and created_at doubles as updated_at.
    void add_job(const std::string& id, const std::string& order, const std::string& kind,
                 const std::string& state, const std::string& created_at) {
        exec(
            "INSERT INTO print_jobs(id,order_id,kind,state,payload_json,created_at,updated_at) "
            "VALUES('" +
            id + "','" + order + "','" + kind + "','" + state + "','{}','" + created_at + "','" +
            created_at + "')");
    }
    // Returns the listed ids joined by single spaces, or the refusal message, so one string
    // comparison checks both order and errors. A successful empty list returns "".
    std::string listed(std::optional<std::string> order_id) {
        auto jobs = counter_list_print_jobs(state_, session_, std::move(order_id));
        if (!jobs) return jobs.message();
        std::string ids;
        for (const auto& job : *jobs) ids += (ids.empty() ? "" : " ") + job.id;
        return ids;
    }
};

// No jobs, an unknown order id and an empty order id all succeed with nothing listed.
TEST_F(PrintJobList, EmptyTablesAndUnknownOrdersGiveEmptyLists) {
    EXPECT_EQ(listed(std::nullopt), "");
    EXPECT_EQ(listed("o-none"), "");
    EXPECT_EQ(listed(""), "");
}

// Within one order, creation time alone decides: bill at 10:00:01, tags at 10:00:02, reprint at
// 11:00, whatever their states. The o-2 job is left out. The encoded reply carries nulls for the
// printer, OS job id and error that were never set.
TEST_F(PrintJobList, AnOrdersJobsComeOldestFirstInEveryState) {
    add_order("o-1", "202601050001");
    add_order("o-2", "202601050002");
    add_job("tags", "o-1", "tags", "failed", "2026-01-05T10:00:02.000Z");
    add_job("bill", "o-1", "bill", "submitted", "2026-01-05T10:00:01.000Z");
    add_job("reprint", "o-1", "bill", "pending", "2026-01-05T11:00:00.000Z");
    add_job("other", "o-2", "bill", "pending", "2026-01-05T09:00:00.000Z");
    EXPECT_EQ(listed("o-1"), "bill tags reprint");
    auto jobs = counter_list_print_jobs(state_, session_, "o-1");
    ASSERT_TRUE(jobs);
    EXPECT_EQ(wire::encode_reply(jobs->front()).text,
              "{\"id\":\"bill\",\"kind\":\"bill\",\"state\":\"submitted\",\"printerId\":null,"
              "\"osJobId\":null,\"lastError\":null,\"orderId\":\"o-1\",\"orderNumber\":"
              "\"202601050001\"}");
}

// Open jobs come first, newest first: new-pending (Jan 2), then old-uncertain (Jan 1), then the
// submitted jobs from done-9 down. The first 38 characters cover exactly "new-pending
// old-uncertain done-9 done-".
TEST_F(PrintJobList, TheQueueShowsJobsNeedingAttentionFirstAndAtMostTwoHundred) {
    // Cancelled and trashed orders' jobs are listed like any other.
    add_order("o-1", "1", "UPDATE orders SET status='cancelled', trashed_at='x' WHERE id='o-1'");
    for (int i = 0; i < 10; ++i) {
        add_job("done-" + std::to_string(i), "o-1", "bill", "submitted",
                "2026-01-06T00:00:0" + std::to_string(i) + ".000Z");
    }
    add_job("old-uncertain", "o-1", "tags", "uncertain", "2026-01-01T00:00:00.000Z");
    add_job("new-pending", "o-1", "bill", "pending", "2026-01-02T00:00:00.000Z");
    EXPECT_EQ(listed(std::nullopt).substr(0, 38), "new-pending old-uncertain done-9 done-");
    // 250 failed jobs stamped 00:00:00 to 00:04:09 on 2025-12-01 give 252 open jobs, more than the
    // 200 limit. After the two newer open jobs, failed-1249 down to failed-1052 fill the remaining
    // 198 places, so no submitted job fits.
    for (int i = 0; i < 250; ++i) {
        char stamp[40];
        std::snprintf(stamp, sizeof stamp, "2025-12-01T00:%02d:%02d.000Z", i / 60, i % 60);
        add_job("failed-" + std::to_string(1000 + i), "o-1", "bill", "failed", stamp);
    }
    auto jobs = counter_list_print_jobs(state_, session_, std::nullopt);
    ASSERT_TRUE(jobs) << jobs.message();
    ASSERT_EQ(jobs->size(), 200u);
    EXPECT_EQ(jobs->front().id, "new-pending");
    EXPECT_EQ(jobs->back().id, "failed-1052");
    for (const auto& job : *jobs) EXPECT_NE(job.state, "submitted") << job.id;
}

// The queue walks each group through its own index; its page must equal the plain statement's,
// with the jobs of one moment (a bill and its tags) in the order they were made, whichever side
// of the two hundredth row the groups meet.
TEST_F(PrintJobList, TheQueueEqualsThePlainStatementWithTiesInTheOrderTheyWereMade) {
    // open_one_in of 0 leaves every job submitted.
    struct Case {
        const char* shape;
        int jobs;
        int open_one_in;                   // every n-th job still needs attention
        const char* open_state = nullptr;  // its state; by turns every open state when null
    };
    const Case cases[] = {
        {"a few open jobs among many printed", 260, 37},
        {"open jobs alone fill the page", 260, 1},
        {"failed jobs alone fill the page", 260, 1, "failed"},
        {"open and printed jobs meet inside the page", 150, 2},
        {"fewer jobs than a page, none open", 30, 0},
    };
    // The same four states that the reference statement below ranks first.
    const char* open_states[] = {"pending", "submitting", "failed", "uncertain"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        // Each case starts from empty tables, so earlier cases' rows cannot shift the page.
        exec("DELETE FROM print_jobs; DELETE FROM orders");
        add_order("o-1", "202601050001");
        add_order("o-2", "202601050002");
        // Made out of time order, a dozen moments shared by many jobs each.
        for (int i = 0; i < c.jobs; ++i) {
            // Since 7 and 12 share no factor, i = 0..11 visits every minute once, in the order 0,
            // 7, 2, 9, 4, 11, 6, 1, 8, 3, 10, 5. Insertion order therefore differs from time
            // order, and each minute is shared by about jobs / 12 rows.
            const int moment = (i * 7) % 12;
            const bool open = c.open_one_in > 0 && i % c.open_one_in == 0;
            char stamp[40];
            std::snprintf(stamp, sizeof stamp, "2026-01-05T10:%02d:00.000Z", moment);
            // Every third job belongs to o-2, and kinds alternate. With open_one_in 2 only even i
            // are open, so i % 4 picks only pending or failed.
            add_job("job-" + std::to_string(1000 + i), i % 3 == 0 ? "o-2" : "o-1",
                    i % 2 == 0 ? "bill" : "tags",
                    !open          ? "submitted"
                    : c.open_state ? c.open_state
                                   : open_states[i % 4],
                    stamp);
        }
        // The reference ranks open states first, then newest created_at, then rowid, which is
        // insertion order, and keeps 200 rows. The writer is released before the list under test
        // runs.
        auto plain = writer().query(
            "SELECT j.id FROM print_jobs j JOIN orders o ON o.id=j.order_id ORDER BY CASE WHEN "
            "j.state IN ('pending','submitting','failed','uncertain') THEN 0 ELSE 1 END, "
            "j.created_at DESC, j.rowid LIMIT 200");
        ASSERT_TRUE(plain) << plain.message();
        std::string wanted;
        for (const auto& row : *plain) wanted += (wanted.empty() ? "" : " ") + *row.text("id");
        release_writer();
        EXPECT_EQ(listed(std::nullopt), wanted);
    }
}

// With the session cleared, the list is refused with the login message instead of returning rows.
TEST_F(PrintJobList, NeedsASignedInAccount) {
    clear_counter_session(session_);
    EXPECT_EQ(listed(std::nullopt), "Log in before using the local counter.");
}

}  // namespace
}  // namespace tavoline
