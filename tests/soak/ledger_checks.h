/*
 * Compares a SQLite database file, opened read-only on a connection of its own, with a Ledger of
 * answered changes, and describes each disagreement in a sentence. run clears the problem list and
 * checks file integrity and foreign keys. It then counts orders, payments, voids and hand-overs,
 * both in total and for each ledger key, so that a row that is missing, doubled or extra shows up.
 * holds_orders_of answers a narrower question: whether the file's orders are exactly those of a
 * given ledger. The soak uses it to tell which side of a staged restore a restart landed on.
 */
#pragma once
// The database read beside the running program on a connection of its own, against the ledger:
// whole and consistent, every answered change present exactly once, nothing more.

#include <cmath>
#include <string>
#include <vector>

#include "soak_ledger.h"
#include "storage/sqlite_connection.h"

namespace tavoline::soak {

class LedgerChecks {
  public:
    // The file is opened only here. If the open fails, connection_ stays empty: run reports that
    // as a single problem and holds_orders_of treats it as no match. Read-only keeps the checks
    // from changing what the program wrote.
    explicit LedgerChecks(const std::string& database_path) {
        storage::ConnectionSettings settings;
        settings.path = database_path;
        settings.read_only = true;
        auto opened = storage::Connection::open(settings);
        if (opened) connection_ = std::move(*opened);
    }

    // The problems found; none when the database holds exactly the ledger.
    std::vector<std::string> run(const Ledger& ledger) {
        // Cleared so that an instance run more than once reports only the problems of this run.
        problems_.clear();
        if (!connection_) return {"the database does not open"};
        expect_text("PRAGMA integrity_check", "ok");
        expect_count("SELECT COUNT(*) FROM pragma_foreign_key_check", 0, "foreign-key faults");
        // Total rows minus distinct numbers: 5 orders carrying 4 different numbers gives 1.
        expect_count("SELECT COUNT(*) - COUNT(DISTINCT order_number) FROM orders", 0,
                     "bill numbers used twice");
        expect_count("SELECT COUNT(*) FROM orders", static_cast<std::int64_t>(ledger.orders.size()),
                     "orders");
        expect_count("SELECT COUNT(*) FROM payments", ledger.payment_rows, "payment rows");
        expect_count("SELECT COUNT(*) FROM payments WHERE voided_at IS NOT NULL",
                     static_cast<std::int64_t>(ledger.voided_payment_ids.size()),
                     "voided payments");
        // A half-written order would show as one without lines or without pieces.
        expect_count(
            "SELECT COUNT(*) FROM orders o WHERE NOT EXISTS(SELECT 1 FROM order_items i WHERE "
            "i.order_id=o.id) OR NOT EXISTS(SELECT 1 FROM order_pieces p WHERE p.order_id=o.id)",
            0, "orders without lines or pieces");
        for (const auto& [key, order] : ledger.orders) {
            // Each answered order key must have exactly one request row, pointing at the order the
            // program answered with. A count of zero means the order was lost; two means the key
            // was written twice.
            expect_count(
                "SELECT COUNT(*) FROM counter_order_requests WHERE idempotency_key=? AND "
                "order_id=?",
                1, "order of key " + key, {key, order.order_id});
            auto total = connection_->query_first(
                "SELECT total_amount FROM orders WHERE id=? AND order_number=?",
                {order.order_id, order.order_number});
            // Either no result, or no row, once this id and number no longer belong together.
            if (!total || !*total) {
                problems_.push_back("answered order " + order.order_number + " is missing");
                continue;
            }
            auto rupees = (*total)->number("total_amount");
            // The file keeps the total in rupees and the ledger keeps it in minor units. For
            // example, 452.5 rupees becomes 45250, and rounding absorbs floating-point drift such
            // as 45249.999.
            if (!rupees || std::llround(*rupees * 100) != order.total_minor) {
                problems_.push_back("order " + order.order_number + " total is not the answered " +
                                    std::to_string(order.total_minor));
            }
        }
        for (const auto& key : ledger.payment_keys) {
            // The join counts a request row only when its payment row still exists.
            expect_count(
                "SELECT COUNT(*) FROM counter_payment_requests r JOIN payments p ON "
                "p.id=r.payment_id WHERE r.request_id=?",
                1, "payment of key " + key, {key});
        }
        for (const auto& key : ledger.split_keys) {
            // Both joins must match, so a split counts only when its cash row and its UPI payment
            // row are both present.
            expect_count(
                "SELECT COUNT(*) FROM counter_split_payment_requests r JOIN payments c ON "
                "c.id=r.cash_payment_id JOIN payments u ON u.id=r.upi_payment_id "
                "WHERE r.request_id=?",
                1, "split of key " + key, {key});
        }
        for (const auto& id : ledger.voided_payment_ids) {
            expect_count("SELECT COUNT(*) FROM payments WHERE id=? AND voided_at IS NOT NULL", 1,
                         "voided payment " + id, {id});
        }
        check_hand_overs(ledger);
        return problems_;
    }

    // Whether the orders in the file are exactly the ledger's (which of two timelines it holds).
    bool holds_orders_of(const Ledger& ledger) {
        if (!connection_) return false;
        auto count = connection_->query_integer("SELECT COUNT(*) FROM orders");
        // The totals are compared first, so an extra order in the file fails the match even when
        // every ledger id is found.
        if (!count || *count != static_cast<std::int64_t>(ledger.orders.size())) return false;
        for (const auto& [key, order] : ledger.orders) {
            auto found = connection_->query_integer("SELECT COUNT(*) FROM orders WHERE id=?",
                                                    {order.order_id});
            if (!found || *found != 1) return false;
        }
        return true;
    }

  private:
    // Every piece of a handed-over line gone and no other piece; an order collected exactly when
    // the program answered so, which is exactly when its last piece went.
    void check_hand_overs(const Ledger& ledger) {
        // Summed over every handed-over line, then compared below with all collection matches in
        // the file. A piece that left without the ledger knowing therefore shows up as a surplus.
        std::int64_t pieces_gone = 0;
        std::int64_t collected = 0;
        for (const auto& [key, order] : ledger.orders) {
            for (const auto& [line, pieces] : order.handed_over_lines) {
                pieces_gone += pieces;
                // Counts the pieces of this line that have no collection match. Any such piece
                // means the line left only in part.
                expect_count(
                    "SELECT COUNT(*) FROM order_pieces p WHERE p.order_item_id=? AND NOT "
                    "EXISTS(SELECT 1 FROM piece_matches m WHERE m.piece_id=p.id AND "
                    "m.stage='collection')",
                    0, "pieces of handed-over line " + line + " still at the shop", {line});
            }
            if (!order.collected) continue;
            ++collected;
            expect_count("SELECT COUNT(*) FROM orders WHERE id=? AND status='collected'", 1,
                         "collected order " + order.order_number, {order.order_id});
        }
        expect_count("SELECT COUNT(*) FROM piece_matches WHERE stage='collection'", pieces_gone,
                     "pieces handed over");
        expect_count("SELECT COUNT(*) FROM orders WHERE status='collected'", collected,
                     "collected orders");
        // Together with the next check, this makes status 'collected' equivalent to every piece of
        // the order having a collection match.
        expect_count(
            "SELECT COUNT(*) FROM orders o WHERE o.status='collected' AND EXISTS(SELECT 1 FROM "
            "order_pieces p WHERE p.order_id=o.id AND NOT EXISTS(SELECT 1 FROM piece_matches m "
            "WHERE m.piece_id=p.id AND m.stage='collection'))",
            0, "collected orders with pieces still at the shop");
        expect_count(
            "SELECT COUNT(*) FROM orders o WHERE o.status<>'collected' AND NOT EXISTS(SELECT 1 "
            "FROM order_pieces p WHERE p.order_id=o.id AND NOT EXISTS(SELECT 1 FROM "
            "piece_matches m WHERE m.piece_id=p.id AND m.stage='collection'))",
            0, "orders with every piece gone but not collected");
    }

    void expect_text(const std::string& sql, const std::string& expected) {
        auto row = connection_->query_first(sql);
        if (row && *row) {
            // Reads the first column of the first row, whatever that column is called.
            // integrity_check answers the single word ok when the file is sound.
            auto text = (*row)->text((*row)->columns().front().name);
            if (text && *text == expected) return;
        }
        problems_.push_back(sql + " did not answer " + expected);
    }

    void expect_count(const std::string& sql, std::int64_t expected, const std::string& what,
                      storage::SqlParams params = {}) {
        // A failed query is reported with its own message rather than as a count mismatch.
        auto count = connection_->query_integer(sql, params);
        if (!count) {
            problems_.push_back(what + ": " + count.message());
        } else if (*count != expected) {
            problems_.push_back(what + ": " + std::to_string(*count) + " where " +
                                std::to_string(expected) + " were answered");
        }
    }

    std::unique_ptr<storage::Connection> connection_;
    std::vector<std::string> problems_;
};

}  // namespace tavoline::soak
