#pragma once
// The rows of the sales reports. Each decoder reads its columns in a fixed order by the storage
// class of each value (text, optional text, integer); the first column that cannot be read fails
// the row with the database error text, and by the row-list rules the whole read with it.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "insights/report_records.h"
#include "storage/sqlite_connection.h"
#include "support/result.h"

namespace tavoline::records {

struct PaymentGroupRow {
    std::string method;
    std::string staff;  // account id of the recorder
    std::int64_t n = 0;
    std::int64_t amount = 0;  // paise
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

// method, staff, n, amount.
Result<PaymentGroupRow> decode_payment_group_row(const storage::Row& row);
// (id, full_name), gathered into a map from account id to name.
Result<std::pair<std::string, std::string>> decode_staff_name_row(const storage::Row& row);
// service, pieces, amount.
Result<ServiceSales> decode_service_sales_row(const storage::Row& row);
// (entity_id, at): an order and the time of its cancellation, gathered into a map.
Result<std::pair<std::string, std::string>> decode_audit_time_row(const storage::Row& row);
Result<SalesTransactionRecord> decode_sales_transaction_row(const storage::Row& row);
// id, full_name.
Result<StaffOption> decode_staff_option_row(const storage::Row& row);
// The waiting lists of the dashboard, for the moment `now` (seconds since 1970). Its computed
// values never fail: see `waiting_order_from_row`.
Result<WaitingOrder> decode_waiting_order_row(const storage::Row& row, std::int64_t now,
                                              bool ready_list);

// `since_seconds` and `promised_seconds` are the row's times parsed into seconds since 1970
// (none when absent or no time); `now` is the moment the dashboard is built for. An unparseable
// start counts as now, an unparseable promise as not passed; on the ready list nothing is
// overdue; an overpaid order shows no balance.
WaitingOrder waiting_order_from_row(WaitingOrderRow row, std::int64_t now,
                                    std::optional<std::int64_t> since_seconds,
                                    std::optional<std::int64_t> promised_seconds, bool ready_list);

}  // namespace tavoline::records
