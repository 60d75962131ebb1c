#pragma once
// Rows of the sales queries that are not written as they are read: payment groups, cancellation
// times, and the orders waiting on the dashboard, whose days, balance and overdue flag are worked
// out while they are read.

#include <cstdint>
#include <optional>
#include <string>

#include "records/report_records.h"

namespace tavoline::records {

struct PaymentGroupRow {
    std::string method;
    std::string staff;  // account id of the recorder
    std::int64_t n = 0;
    std::int64_t amount = 0;  // paise
};

struct AuditTimeRow {
    std::string entity_id;  // order id
    std::string at;         // cancellation time text
};

// One waiting order's columns as read; the stored times are kept exactly as stored.
struct WaitingOrderRow {
    std::string since_at;
    std::optional<std::string> expected_ready_at;
    std::string id;
    std::string order_number;
    std::string customer_name;
    std::string customer_phone;
    std::string status;
    std::int64_t pc = 0;    // pieces
    std::int64_t t = 0;     // total, paise
    std::int64_t paid = 0;  // paid so far, paise
};

// `since_seconds` and `promised_seconds` are the row's times parsed into seconds since 1970
// (none when absent or no time); `now` is the moment the dashboard is built for. An unparseable
// start counts as now, an unparseable promise as not passed; on the ready list nothing is
// overdue; an overpaid order shows no balance.
WaitingOrder waiting_order_from_row(WaitingOrderRow row, std::int64_t now,
                                    std::optional<std::int64_t> since_seconds,
                                    std::optional<std::int64_t> promised_seconds, bool ready_list);

}  // namespace tavoline::records
