/*
 * Drives the program through SoakClient as a random stream of counter commands and keeps the
 * shared Ledger in step with every answered one. At each start, connect and sign_in come first;
 * then step runs repeatedly. Each command ends one of three ways: refused (tallied and the loop
 * goes on), answered (recorded), or unanswered (kept as an Unanswered, and the loop stops). After
 * a restart, settle resolves that pending change: keyed commands are sent again, while voids,
 * edits and hand-overs are read back from the order. backup keeps a copy of the ledger that
 * matches the newest backup file, so a staged restore can be checked.
 */
#pragma once
// The counter's day as a random sequence of changes: orders saved with and without an advance,
// payments, Cash + UPI splits, voids, bill edits, garments handed over, backups and a restore
// staged from one of them.
// Every answered change goes into the ledger; the first change left unanswered ends the run.

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <string>

#include "soak_client.h"
#include "soak_ledger.h"

namespace tavoline::soak {

// Used both to create the first administrator and, on every later start, to find that account by
// its exact full name.
inline constexpr const char* kAdminName = "Soak Admin";
inline constexpr const char* kAdminPin = "2468";

class ShopDriver {
  public:
    // The ledger, the random source and the refusal tally belong to the caller and are held by
    // reference, so they outlive each restart while the driver reconnects.
    ShopDriver(Ledger& ledger, std::mt19937_64& random, std::map<std::string, int>& refusals)
        : ledger_(ledger), random_(random), refusals_(refusals) {}

    // Each start of the program listens on a port of its own.
    void connect(std::uint16_t port) { client_ = SoakClient(port); }

    // The administrator's first-run setup, or a sign-in as that account.
    bool sign_in() {
        // An unanswered bootstrap means the program is already gone; returning false lets the
        // caller treat this start as dead.
        auto boot = client_.call("counter_bootstrap");
        if (!boot.ok) return false;
        if (boot.value.value("setupRequired", false)) {
            auto setup = client_.call("counter_setup_admin",
                                      {{"input", {{"fullName", kAdminName}, {"pin", kAdminPin}}}});
            return setup.ok;
        }
        // Once setup is done, the account is found by its name; if no account matches, the sign-in
        // fails.
        for (const auto& account : boot.value["accounts"]) {
            if (account.value("fullName", "") == kAdminName) {
                auto login =
                    client_.call("counter_login", {{"userId", account["id"]}, {"pin", kAdminPin}});
                return login.ok;
            }
        }
        return false;
    }

    // One random change. False once a change went unanswered: `unanswered` then holds it.
    bool step(std::optional<Unanswered>& unanswered) {
        // Twenty-two equally likely outcomes set the mix: saves take 7 of them, payments 4 and
        // splits 3. Edits, voids and hand-overs take 2 each, and backup and restore 1 each.
        switch (pick(0, 21)) {
            case 0:
                return backup(unanswered);
            case 1:
                return restore(unanswered);
            case 2:
            case 3:
                return edit(unanswered);
            case 4:
            case 5:
                return void_payment(unanswered);
            case 6:
            case 7:
            case 8:
                return split(unanswered);
            case 9:
            case 10:
            case 11:
            case 12:
                return payment(unanswered);
            case 13:
            case 14:
                return hand_over(unanswered);
            default:
                return save(unanswered);
        }
    }

    // Settles a change the program died on. False when the program died again meanwhile.
    bool settle(const Unanswered& change, std::string& problem) {
        using Kind = Unanswered::Kind;
        switch (change.kind) {
            case Kind::save:
            case Kind::payment:
            case Kind::split: {
                // The key decides: a change that was written answers as written, one that was
                // not is written now. Either way it happens exactly once.
                auto reply = client_.call(change.command, change.args);
                // No answer again leaves the change pending, to be settled at the next start.
                if (!reply.answered) return false;
                if (!reply.ok) {
                    problem = change.command + " sent again was refused: " + reply.err;
                    return true;
                }
                // Recorded exactly as a first answer would be, so the answered count and the
                // ledger rows grow once.
                if (change.kind == Kind::save) {
                    remember_save(change.args["input"], reply.value);
                } else {
                    remember_payment(change, reply.value);
                }
                return true;
            }
            case Kind::void_payment:
            case Kind::edit: {
                // Voids and edits carry no key, so the order is read back and the ledger takes
                // whichever outcome the program holds.
                auto reply = client_.call("counter_get_order", {{"orderId", change.order_id}});
                if (!reply.answered) return false;
                if (!reply.ok || reply.value.is_null()) {
                    problem = "the order of an unanswered change is gone: " + change.order_id;
                    return true;
                }
                refresh(reply.value);
                if (change.kind == Kind::void_payment) {
                    const std::string& id = change.args["paymentId"].get_ref<const std::string&>();
                    for (const auto& payment : reply.value["payments"]) {
                        // A void counts only when the program shows that payment as voided.
                        // Otherwise refresh has already left the payment live in the ledger.
                        if (payment["id"] == id && payment["voided"].get<bool>()) {
                            ledger_.voided_payment_ids.insert(id);
                        }
                    }
                }
                return true;
            }
            case Kind::hand_over:
                return settle_hand_over(change, problem);
            case Kind::restore:
                return true;  // the caller compares the database with both possibilities
        }
        return true;
    }

    // Answered changes, for the summary.
    long answered() const { return answered_; }

  private:
    // Both ends are included.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    std::string new_key(const char* kind) {
        // Built from the seeded generator, so the same seed repeats the same keys.
        return std::string(kind) + "-" + std::to_string(random_());
    }

    long answered_ = 0;

    // Refusals are tallied by their wording, with any amount in it left out.
    bool refused(const Reply& reply, const std::string& command) {
        // Any digits, dots and commas after the rupee sign are replaced, so refusals that differ
        // only by amount fall into one tally entry. Returning true keeps the step loop going.
        static const std::regex amount("₹[0-9.,]+");
        ++refusals_[command + ": " + std::regex_replace(reply.err, amount, "₹…")];
        return true;
    }

    Json draft_items() {
        static const char* services[] = {"svc-dry-clean", "svc-iron"};
        Json items = Json::array();
        // One to three lines of the same garment, alternating between the two services, each line
        // with one to three pieces.
        int lines = pick(1, 3);
        for (int i = 0; i < lines; ++i) {
            items.push_back({{"garmentId", "g-shirt"},
                             {"serviceId", services[i % 2]},
                             {"quantity", pick(1, 3)}});
        }
        return items;
    }

    // One of the ledger's orders that `wanted` accepts, at random; none when it accepts none.
    template <typename Wanted>
    LedgerOrder* random_order(Wanted wanted) {
        std::vector<LedgerOrder*> found;
        for (auto& [key, order] : ledger_.orders) {
            if (wanted(order)) found.push_back(&order);
        }
        if (found.empty()) return nullptr;
        // A uniform index over the matching orders.
        return found[static_cast<std::size_t>(pick(0, static_cast<int>(found.size()) - 1))];
    }

    LedgerOrder* open_order() {
        // Requiring a balance above 1 minor unit keeps both halves of a split above zero: at a
        // balance of 2, the split is 1 cash and 1 UPI.
        return random_order([](const LedgerOrder& order) { return order.balance_minor > 1; });
    }

    LedgerOrder* paid_order() {
        // Orders paid in full and not yet collected, the ones a full hand-over can complete.
        return random_order(
            [](const LedgerOrder& order) { return order.balance_minor <= 0 && !order.collected; });
    }

    LedgerOrder* any_order() {
        if (ledger_.orders.empty()) return nullptr;
        auto it = ledger_.orders.begin();
        // Map iterators move one step at a time, so this walks to the chosen position.
        std::advance(it, pick(0, static_cast<int>(ledger_.orders.size()) - 1));
        return &it->second;
    }

    void refresh(const Json& detail) {
        auto* order = ledger_.find_order(detail["orderId"].get<std::string>());
        // Orders that the ledger does not know are left alone.
        if (order == nullptr) return;
        order->total_minor = detail["totalMinor"].get<std::int64_t>();
        order->balance_minor = detail["balanceMinor"].get<std::int64_t>();
        // Rebuilt from the program's list, so only unvoided payments remain candidates for a void.
        order->live_payment_ids.clear();
        for (const auto& payment : detail["payments"]) {
            if (!payment["voided"].get<bool>()) {
                order->live_payment_ids.push_back(payment["id"].get<std::string>());
            }
        }
    }

    void remember_save(const Json& input, const Json& detail) {
        ++answered_;
        LedgerOrder order;
        order.order_id = detail["orderId"].get<std::string>();
        order.order_number = detail["orderNumber"].get<std::string>();
        order.customer = input["customer"];
        // Keyed by the idempotency key, which run later looks up in counter_order_requests.
        ledger_.orders[input["idempotencyKey"].get<std::string>()] = order;
        // An advance paid with the save adds one more payment row.
        if (input.contains("payment")) ++ledger_.payment_rows;
        refresh(detail);
    }

    void remember_payment(const Unanswered& change, const Json& detail) {
        ++answered_;
        const std::string key = change.args["input"]["idempotencyKey"].get<std::string>();
        if (change.kind == Unanswered::Kind::split) {
            // insert reports whether the key is new, so a key seen before adds no rows. A split
            // adds two rows, one cash and one UPI.
            if (ledger_.split_keys.insert(key).second) ledger_.payment_rows += 2;
        } else if (ledger_.payment_keys.insert(key).second) {
            ++ledger_.payment_rows;
        }
        refresh(detail);
    }

    static bool lists(const Json& ids, const Json& id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }

    // The lines asked for left with all their pieces; the order is collected when the program
    // says its last pieces went.
    void remember_hand_over(const Json& item_ids, const Json& detail) {
        auto* order = ledger_.find_order(detail["orderId"].get<std::string>());
        if (order == nullptr) return;
        // Records only the lines that were asked for, each with its full piece count, which
        // check_hand_overs later compares with collection matches.
        for (const auto& line : detail["lines"]) {
            if (!lists(item_ids, line["itemId"])) continue;
            order->handed_over_lines[line["itemId"].get<std::string>()] =
                line["pieceCount"].get<std::int64_t>();
        }
        // Taken from the program's status, not worked out here.
        order->collected = detail["status"] == "collected";
        refresh(detail);
    }

    // A hand-over the program died on went wholly or not at all: the lines asked for that had
    // not left before are now either all gone, every piece, or all still at the shop.
    bool settle_hand_over(const Unanswered& change, std::string& problem) {
        auto reply = client_.call("counter_get_order", {{"orderId", change.order_id}});
        if (!reply.answered) return false;
        if (!reply.ok || reply.value.is_null()) {
            problem = "the order of an unanswered hand-over is gone: " + change.order_id;
            return true;
        }
        const auto* order = ledger_.find_order(change.order_id);
        int gone = 0;
        int here = 0;
        for (const auto& line : reply.value["lines"]) {
            const auto id = line["itemId"].get<std::string>();
            if (!lists(change.args["itemIds"], line["itemId"])) continue;
            // Lines already recorded left in an earlier answered hand-over, so they say nothing
            // about this one.
            if (order != nullptr && order->handed_over_lines.contains(id)) continue;
            const auto handed = line["handedOverCount"].get<std::int64_t>();
            // A line counts as gone when every piece was handed over and as here when none was;
            // any count in between is a partial line.
            if (handed == line["pieceCount"].get<std::int64_t>()) {
                ++gone;
            } else if (handed == 0) {
                ++here;
            } else {
                problem = "line " + id + " was handed over in part";
                return true;
            }
        }
        if (gone > 0 && here > 0) {
            problem = "an unanswered hand-over of order " + change.order_id + " was half written";
            return true;
        }
        // When nothing moved, only totals and payments are refreshed, and handed_over_lines stays
        // as it was.
        if (gone > 0) {
            remember_hand_over(change.args["itemIds"], reply.value);
        } else {
            refresh(reply.value);
        }
        return true;
    }

    bool save(std::optional<Unanswered>& unanswered) {
        Json order = {{"customer",
                       {{"name", "Soak Customer " + std::to_string(pick(1, 40))},
                        {"phone", "98765" + std::to_string(pick(10000, 10039))}}},
                      {"items", draft_items()}};
        auto quote = client_.call("counter_quote_order", {{"input", order}});
        // An unanswered quote ends the run with nothing pending, since a quote writes nothing.
        if (!quote.answered) return false;
        if (!quote.ok) return refused(quote, "counter_quote_order");
        Json input = order;
        input["idempotencyKey"] = new_key("order");
        input["reviewedQuote"] = quote.value;
        if (pick(0, 1) == 1) {
            // The advance is the quoted total capped at 2000 minor units: a total of 1500 pays
            // 1500 and leaves the order fully paid.
            const auto total = quote.value["totalMinor"].get<std::int64_t>();
            input["payment"] = {{"amountMinor", std::min<std::int64_t>(total, 2000)},
                                {"method", "cash"}};
        }
        Json args = {{"input", input}};
        auto reply = client_.call("counter_save_order", args);
        if (!reply.answered) {
            // The exact args are kept, key included, so that settle can send the same request
            // again.
            unanswered = Unanswered{Unanswered::Kind::save, "counter_save_order", args, "", {}, {}};
            return false;
        }
        if (!reply.ok) return refused(reply, "counter_save_order");
        remember_save(input, reply.value);
        return true;
    }

    bool payment(std::optional<Unanswered>& unanswered) {
        auto* order = open_order();
        if (order == nullptr) return save(unanswered);
        // Capped at the balance so the payment never exceeds what is owed: a balance of 800 and a
        // draw of 3000 pays 800.
        const std::int64_t amount = std::min<std::int64_t>(order->balance_minor, pick(100, 5000));
        Json args = {{"orderId", order->order_id},
                     {"input",
                      {{"amountMinor", amount},
                       {"method", pick(0, 1) == 0 ? "cash" : "upi"},
                       {"idempotencyKey", new_key("pay")}}}};
        Unanswered change{
            Unanswered::Kind::payment, "counter_record_payment", args, order->order_id, {}, {}};
        auto reply = client_.call(change.command, args);
        if (!reply.answered) {
            unanswered = change;
            return false;
        }
        if (!reply.ok) return refused(reply, change.command);
        remember_payment(change, reply.value);
        return true;
    }

    bool split(std::optional<Unanswered>& unanswered) {
        auto* order = open_order();
        if (order == nullptr) return save(unanswered);
        const std::int64_t total = std::min<std::int64_t>(order->balance_minor, pick(200, 6000));
        // Integer division gives the odd unit to UPI: a total of 1501 becomes 750 cash and 751
        // UPI.
        const std::int64_t cash = total / 2;
        Json args = {{"orderId", order->order_id},
                     {"input",
                      {{"cashMinor", cash},
                       {"upiMinor", total - cash},
                       {"idempotencyKey", new_key("split")}}}};
        Unanswered change{
            Unanswered::Kind::split, "counter_record_split_payment", args, order->order_id, {}, {}};
        auto reply = client_.call(change.command, args);
        if (!reply.answered) {
            unanswered = change;
            return false;
        }
        if (!reply.ok) return refused(reply, change.command);
        remember_payment(change, reply.value);
        return true;
    }

    bool void_payment(std::optional<Unanswered>& unanswered) {
        auto* order = any_order();
        // With nothing to void, a payment is tried instead, which itself falls back to a save when
        // no order is open.
        if (order == nullptr || order->live_payment_ids.empty()) return payment(unanswered);
        // The first live payment is voided; refresh drops it from the list once the void is
        // answered.
        const std::string payment_id = order->live_payment_ids.front();
        Json args = {{"orderId", order->order_id},
                     {"paymentId", payment_id},
                     {"reason", "Counted twice at the till"}};
        auto reply = client_.call("counter_void_payment", args);
        if (!reply.answered) {
            unanswered = Unanswered{Unanswered::Kind::void_payment,
                                    "counter_void_payment",
                                    args,
                                    order->order_id,
                                    {},
                                    {}};
            return false;
        }
        if (!reply.ok) return refused(reply, "counter_void_payment");
        ++answered_;
        ledger_.voided_payment_ids.insert(payment_id);
        refresh(reply.value);
        return true;
    }

    bool edit(std::optional<Unanswered>& unanswered) {
        auto* order = any_order();
        if (order == nullptr) return save(unanswered);
        // Keeps the customer and draws new lines; the quote's total goes back as the reviewed
        // total.
        Json draft = {{"customer", order->customer}, {"items", draft_items()}};
        auto quote = client_.call("counter_quote_order", {{"input", draft}});
        if (!quote.answered) return false;
        if (!quote.ok) return refused(quote, "counter_quote_order");
        Json input = draft;
        input["reason"] = "Customer changed the garments";
        input["reviewedTotalMinor"] = quote.value["totalMinor"];
        Json args = {{"orderId", order->order_id}, {"input", input}};
        auto reply = client_.call("counter_edit_order", args);
        if (!reply.answered) {
            unanswered = Unanswered{
                Unanswered::Kind::edit, "counter_edit_order", args, order->order_id, {}, {}};
            return false;
        }
        if (!reply.ok) return refused(reply, "counter_edit_order");
        ++answered_;
        refresh(reply.value);
        return true;
    }

    // One line of an order, or all of them (refused while money is owed on the order): half the
    // time an order paid in full, so that orders get collected too.
    bool hand_over(std::optional<Unanswered>& unanswered) {
        // Half the time a fully paid order is preferred; when none is found, or on the other half,
        // any order is taken.
        LedgerOrder* order = pick(0, 1) == 0 ? paid_order() : nullptr;
        if (order == nullptr) order = any_order();
        // A collected order has nothing left to hand over, so a payment is tried instead.
        if (order == nullptr || order->collected) return payment(unanswered);
        auto detail = client_.call("counter_get_order", {{"orderId", order->order_id}});
        if (!detail.answered) return false;
        if (!detail.ok) return refused(detail, "counter_get_order");
        const Json& lines = detail.value["lines"];
        Json item_ids = Json::array();
        // Half the time a single random line, otherwise every line of the order.
        if (pick(0, 1) == 0 && !lines.empty()) {
            item_ids.push_back(lines[static_cast<std::size_t>(
                pick(0, static_cast<int>(lines.size()) - 1))]["itemId"]);
        } else {
            for (const auto& line : lines) item_ids.push_back(line["itemId"]);
        }
        Json args = {{"orderId", order->order_id}, {"itemIds", item_ids}};
        auto reply = client_.call("counter_hand_over_items", args);
        if (!reply.answered) {
            unanswered = Unanswered{Unanswered::Kind::hand_over,
                                    "counter_hand_over_items",
                                    args,
                                    order->order_id,
                                    {},
                                    {}};
            return false;
        }
        if (!reply.ok) return refused(reply, "counter_hand_over_items");
        ++answered_;
        remember_hand_over(item_ids, reply.value);
        return true;
    }

    bool backup(std::optional<Unanswered>&) {
        auto reply = client_.call("counter_backup_now");
        // An unanswered backup leaves nothing pending, because the ledger does not depend on it.
        if (!reply.answered) return false;
        if (!reply.ok) return refused(reply, "counter_backup_now");
        // Nothing else writes while the driver waits for an answer, so the newest finished copy
        // holds exactly what the ledger holds now.
        std::filesystem::path newest;
        std::filesystem::file_time_type newest_time{};
        for (const auto& entry :
             std::filesystem::directory_iterator(reply.value["folder"].get<std::string>())) {
            const auto name = entry.path().filename().string();
            // Only .db files count, and any name containing "pre-" or "recovery" is skipped.
            if (!entry.is_regular_file() || entry.path().extension() != ".db") continue;
            if (name.find("pre-") != std::string::npos ||
                name.find("recovery") != std::string::npos)
                continue;
            if (newest.empty() || entry.last_write_time() > newest_time) {
                newest = entry.path();
                newest_time = entry.last_write_time();
            }
        }
        // With no qualifying file, the earlier backup, if any, stays the one that restore will
        // use.
        if (newest.empty()) return true;
        // A copy of the ledger as it stands now, paired with the path of the file just found.
        backed_up_ = ledger_;
        backup_path_ = newest.string();
        return true;
    }

    bool restore(std::optional<Unanswered>& unanswered) {
        // Until a backup exists, a backup is taken instead.
        if (!backed_up_) return backup(unanswered);
        Json args = {{"sourcePath", backup_path_}};
        auto reply = client_.call("counter_restore_backup", args);
        // Carries the ledger copy that matches the backup file, so the restart can be checked
        // against either timeline.
        Unanswered change{
            Unanswered::Kind::restore, "counter_restore_backup", args, "", {}, backed_up_};
        if (!reply.answered) {
            unanswered = change;
            return false;
        }
        if (!reply.ok) return refused(reply, "counter_restore_backup");
        // Staged: every write is refused until the next start applies it, so the run ends here
        // and the restart is expected to bring back exactly what the backup held.
        change.staging_answered = true;
        unanswered = change;
        return false;
    }

    // Built on port 0; connect replaces it at each start before any call.
    SoakClient client_{0};
    Ledger& ledger_;
    std::mt19937_64& random_;
    std::map<std::string, int>& refusals_;
    // Empty until the first backup finds a file; after that, only a later backup replaces it.
    std::optional<Ledger> backed_up_;
    std::string backup_path_;
};

}  // namespace tavoline::soak
