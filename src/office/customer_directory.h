#pragma once
// The customer directory: a paged search over every customer with their order figures, and one
// customer with their ten most recent orders. Either role reads; nothing is written.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "office/office_records.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "support/result.h"

namespace tavoline {

// The trimmed search text is phone-like (only digits and the characters people type between
// them) with at least three digits: its ten-digit number, or else its digits, anywhere in a
// phone. Otherwise the phones are searched with the name pattern.
std::string customer_phone_text(const std::string& trimmed_search);
std::string customer_phone_pattern(const std::string& trimmed_search);

// How a page of the directory is picked: every customer in the list's order; a search walking
// that order and testing each customer; or a search ranking only the customers the text index
// names (?1 its query). ?2 is the name pattern, ?3 the phone pattern, ?4 and ?5 the page.
enum class CustomerPageRoute { every, walk, text_index };
std::string customer_page_statement(CustomerPageRoute route);
// A customer's newest orders: ?1 the customer, ?2 its phone, ?3 how many, ?4 now in seconds.
std::string customer_recent_orders_statement();

Result<std::vector<CustomerRecord>> counter_list_customers(const DatabaseState& state,
                                                           CounterSession& session,
                                                           std::string search, std::uint32_t offset,
                                                           std::uint32_t limit);

Result<std::optional<CustomerDetail>> counter_get_customer(const DatabaseState& state,
                                                           CounterSession& session,
                                                           std::string customer_id);

}  // namespace tavoline
