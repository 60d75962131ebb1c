#pragma once
// What the program acknowledged, as the driver saw it. The database must hold exactly this after
// every restart: an answered change present once, a change that was never answered either wholly
// present (and then answered by its retry) or wholly absent.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "wire/json_value.h"

namespace tavoline::soak {

using wire::Json;

struct LedgerOrder {
    std::string order_id;
    std::string order_number;
    std::int64_t total_minor = 0;
    std::int64_t balance_minor = 0;
    Json customer;
    std::vector<std::string> live_payment_ids;
    std::map<std::string, std::int64_t> handed_over_lines;  // line id -> its piece count
    bool collected = false;
};

struct Ledger {
    std::map<std::string, LedgerOrder> orders;  // by the save's request key
    std::set<std::string> payment_keys;         // single payments
    std::set<std::string> split_keys;
    std::set<std::string> voided_payment_ids;
    std::int64_t payment_rows = 0;  // advances, single payments and both halves of each split

    LedgerOrder* find_order(const std::string& order_id) {
        for (auto& [key, order] : orders) {
            if (order.order_id == order_id) return &order;
        }
        return nullptr;
    }
};

// A change sent but never answered, kept to be settled after the restart: a keyed change is
// sent again with its key, and any other is read back.
struct Unanswered {
    enum class Kind { save, payment, split, void_payment, edit, hand_over, restore } kind;
    std::string command;
    Json args;
    std::string order_id;               // payment, split, void, edit, hand-over
    std::optional<Json> earlier_order;  // edit: the detail before it
    std::optional<Ledger> restored;     // restore: what the staged backup holds
    bool staging_answered = false;      // restore: the program said it was staged
};

}  // namespace tavoline::soak
