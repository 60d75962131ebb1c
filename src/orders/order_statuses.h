#pragma once
// The statuses of an order, in the order the shop moves an order through them: six steps of work,
// then `ready` until the customer comes, and `collected` or `cancelled` to end it. The checks of a
// status change and the status conditions that the queue, the directory and the reports write
// into their SQL all take the words from here.

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace tavoline::orders {

inline constexpr std::string_view kReceivedStatus = "received";
inline constexpr std::string_view kReadyStatus = "ready";
inline constexpr std::string_view kCollectedStatus = "collected";
inline constexpr std::string_view kCancelledStatus = "cancelled";

inline constexpr std::array<std::string_view, 9> kOrderStatuses = {
    kReceivedStatus, "washing",    "drying",         "ironing",       "quality_check",
    "packing",       kReadyStatus, kCollectedStatus, kCancelledStatus};

// Still in the shop's work: every status before `ready`.
inline constexpr std::span<const std::string_view> kInProcessStatuses{kOrderStatuses.data(), 6};
// Not yet collected or cancelled, in their forward order: a status change moves an order only
// forward along these.
inline constexpr std::span<const std::string_view> kOpenStatuses{kOrderStatuses.data(), 7};
// The two that end an order.
inline constexpr std::span<const std::string_view> kClosedStatuses{kOrderStatuses.data() + 7, 2};

// The words as a list of SQL text literals, in their order: 'received','washing'. They are fixed
// words without quotes, so they go into the statement's text, where the status indexes can use
// them.
std::string sql_text_list(std::span<const std::string_view> words);

}  // namespace tavoline::orders
