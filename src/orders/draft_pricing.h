#pragma once
// Pricing an order as entered: every line from the rate card, the customer's or the shop's
// automatic discount, the manual discount, the total and the promised time. It writes nothing,
// and the same draft on the same rate card, rules, customers and shop date always prices the same,
// which is what lets a save insist on the quote the user reviewed and a bill preview show the bill
// the save would print.

#include <cstdint>
#include <optional>
#include <string>

#include "orders/order_inputs.h"
#include "orders/quote_records.h"
#include "storage/sqlite_connection.h"
#include "support/clock.h"
#include "support/result.h"

namespace tavoline::orders {

inline constexpr const char* kOrderCatalogueVersion = "2";
inline constexpr std::size_t kMaxOrderLines = 100;
inline constexpr std::uint32_t kMaxLineQuantity = 200;
inline constexpr std::uint32_t kMaxOrderPieces = 500;
inline constexpr std::int64_t kMaxOrderSubtotalMinor = 100'000'000;
inline constexpr std::int64_t kMaxHandSetPriceMinor = 1'000'000;
inline constexpr std::size_t kMaxAddressChars = 300;

// The first problem of the draft as one message for the shop user, checked in a fixed order (the
// first failing line wins, and within it the first failing step).
Result<Quote> price_order_draft(storage::Connection& connection, const OrderInput& input,
                                SystemTime now);

// The saved customer the draft belongs to: its picked customer when that one's stored name and
// phone still agree with the draft, else the oldest customer with the draft's phone and name.
Result<std::optional<std::string>> find_order_customer(storage::Connection& connection,
                                                       const CustomerInput& customer);

// The active rule of the draft's customer, else the active shop-wide rule, else 0.
Result<std::int64_t> lookup_order_discount_bp(storage::Connection& connection,
                                              const CustomerInput& customer);

// The checked address of a draft: none when absent or blank.
Result<std::optional<std::string>> checked_order_address(const CustomerInput& customer);

}  // namespace tavoline::orders
