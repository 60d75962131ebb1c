#pragma once
// The bill of an order as it is printed: the shop's header, the order's number and times, its
// priced lines and its amounts. Saving, editing and previewing a bill all build it here, so the
// preview shows what the printer gets.

#include <cstdint>
#include <string_view>

#include "documents/print_documents.h"
#include "orders/quote_records.h"
#include "storage/sqlite_connection.h"
#include "support/clock.h"
#include "support/result.h"

namespace tavoline::orders {

// Fails with the time reader's text when the quote's promisedAt is not an RFC 3339 time.
Result<documents::BillDocument> build_bill_document(const documents::BillHeader& header,
                                                    std::string_view order_number,
                                                    SystemTime received_at, const Quote& quote,
                                                    std::string_view customer_name,
                                                    std::string_view customer_phone,
                                                    std::int64_t paid_minor);

// The bill's paid amount and balance as the order stands now; everything else stays as stored.
// Fails with the database error text, also when the amounts are too large to subtract.
Status set_current_payments(storage::Connection& connection, std::string_view order_id,
                            documents::BillDocument& bill);

}  // namespace tavoline::orders
