#pragma once
// A payment taken against a saved order under a request key, recorded exactly once however often
// the interface retries it. Two commands take such a payment (recording one, and the collection
// of an order), so the steps live here; both write their request rows into one table, and a key
// recorded by either is recognised by both.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "orders/payment_inputs.h"
#include "storage/sqlite_connection.h"
#include "storage/write_gate.h"
#include "support/result.h"

namespace tavoline::orders {

inline constexpr std::size_t kMaxRequestKeyBytes = 100;

inline constexpr std::string_view kRequestKeyUsedText =
    "Payment request key was already used for a different payment.";

// Not blank once trimmed, and at most 100 bytes as received.
bool acceptable_request_key(std::string_view key);

inline constexpr std::size_t kMaxPaymentReferenceChars = 100;

// None, or at most 100 characters as received. Every payment kind holds its reference to this:
// it is stored and written into each reply that shows the order's payments.
Status check_payment_reference(const std::optional<std::string>& reference);

// The key first, then the amount and the method, then the reference; reads nothing.
Status validate_payment_input(const orders::RecordPaymentInput& input);

// SHA-256 of the compact JSON [amountMinor,"method",reference-or-null], 64 hex digits. Neither
// the key nor the order enters it.
std::string fingerprint_payment_submission(const orders::RecordPaymentInput& input);

enum class RequestKeyState { New, AlreadyRecorded };

// The two tables a payment request key can be stored in.
enum class PaymentRequestTable { single_payments, split_payments };

// The key's row in one request table: none (nullopt), the same order and content (a repeat), or a
// refusal when it was stored for another order or other content.
Result<std::optional<RequestKeyState>> compare_stored_payment_request(
    storage::Connection& connection, PaymentRequestTable table, std::string_view order_id,
    std::string_view key, std::string_view fingerprint);

// Inside the caller's write: a key a split has used, or one stored for another order or other
// content, is refused; the same order and content is a repeat that must write nothing.
Result<RequestKeyState> check_payment_request_key(storage::Connection& transaction,
                                                  std::string_view order_id, std::string_view key,
                                                  std::string_view fingerprint);

// The payment row, its request row, the order's payment status and the audit row. Checks
// nothing: the caller validated the input, found the key new and compared the amount with the
// balance, all inside this same write.
Status record_keyed_payment(CounterWriteTransaction& transaction, std::string_view actor,
                            std::string_view order_id, const orders::RecordPaymentInput& input,
                            std::string_view fingerprint, std::string_view kind,
                            std::string_view write_time);

}  // namespace tavoline::orders
