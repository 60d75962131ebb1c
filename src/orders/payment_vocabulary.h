#pragma once
// The words a payment row is written with: how it was paid and what kind of payment it is.

#include <array>
#include <string_view>

namespace tavoline::orders {

// How the shop takes money today, for an order's payments and its own expenses alike.
inline constexpr std::array<std::string_view, 5> kPaymentMethods = {"cash", "upi", "card",
                                                                    "bank_transfer", "other"};
// Every method a stored payment may carry: "credit" stays in the schema for older orders only, so
// the reports still filter by it, but no new payment takes it.
inline constexpr std::array<std::string_view, 6> kStoredPaymentMethods = {
    "cash", "upi", "card", "bank_transfer", "credit", "other"};

// Whether a new payment or expense may be paid that way.
bool is_payment_method(std::string_view method);

// The payment taken when an order is saved, and every payment after it.
inline constexpr std::string_view kAdvancePayment = "advance";
inline constexpr std::string_view kSettlementPayment = "settlement";

}  // namespace tavoline::orders
