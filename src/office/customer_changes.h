#pragma once
// Adding, changing and removing customers at the back office. Each change is one write that
// re-checks the account, writes the row and its audit row, and reads the record back before it
// commits.

#include <optional>
#include <string>

#include "office/office_inputs.h"
#include "office/office_records.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "storage/sqlite_connection.h"
#include "support/result.h"

namespace tavoline {

struct ValidCustomerFields {
    std::string name;           // trimmed, inner white space collapsed
    std::string phone;          // ten digits
    std::string entered_phone;  // as typed, trimmed: older rows may hold that form
    std::string customer_type;
    std::optional<std::string> alternate_phone;
    std::optional<std::string> address;
    std::optional<std::string> notes;
};

Result<ValidCustomerFields> validate_customer_fields(const CustomerFields& fields);

// No other customer (but `leave_out`) may have this phone, in either form, with the same name key.
Status check_duplicate_customer(storage::Connection& connection, const ValidCustomerFields& fields,
                                const std::optional<std::string>& leave_out);

Result<CustomerRecord> counter_create_customer(const DatabaseState& state, CounterSession& session,
                                               CustomerFields input);

Result<CustomerRecord> apply_customer_update(const DatabaseState& state, CounterSession& session,
                                             const std::string& customer_id,
                                             const CustomerFields& fields);

Result<CustomerRecord> counter_update_customer(const DatabaseState& state, CounterSession& session,
                                               std::string customer_id, CustomerFields input);

// Refused while any order, trashed or cancelled included, names the customer or carries their
// phone; the discount rule goes with the customer.
Result<Done> counter_delete_customer(const DatabaseState& state, CounterSession& session,
                                     std::string customer_id, std::string reason);

}  // namespace tavoline
