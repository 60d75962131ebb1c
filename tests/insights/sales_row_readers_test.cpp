/*
 * Checks the sales row decoders on rows built by hand rather than read from a database. row_of
 * turns name and value pairs into a storage::Row, and with swaps one cell of a fixture so each
 * case differs in a single column. outcome reduces a decode result to its value as text, or to
 * "error" for a storage read failure. The cases pin which storage class each column accepts, how
 * NULL reads, how keyed rows are collected, and how a waiting order's days, balance and overdue
 * flag follow from its stored times.
 */
#include <gtest/gtest.h>

#include "insights/sales_rows.h"
#include "wire/row_lists.h"

namespace tavoline::records {
namespace {

using Cells = std::vector<std::pair<std::string, storage::SqlValue>>;

// Every column gets its name and an empty second field, and the column list is shared through the
// pointer the Row constructor takes.
storage::Row row_of(const Cells& cells) {
    auto columns = std::make_shared<std::vector<storage::ResultColumn>>();
    std::vector<storage::SqlValue> values;
    for (const auto& [name, value] : cells) {
        columns->push_back({name, ""});
        values.push_back(value);
    }
    return storage::Row(columns, std::move(values));
}

// Replaces the value of every cell with that name in a copy. A name not present leaves the copy
// unchanged.
Cells with(Cells cells, const std::string& column, storage::SqlValue value) {
    for (auto& cell : cells) {
        if (cell.first == column) cell.second = std::move(value);
    }
    return cells;
}

// Each column holds the storage class its decoder expects: text for method and staff, integers for
// count and amount.
const Cells kPaymentGroup = {{"method", std::string("upi")},
                             {"staff", std::string("staff-1")},
                             {"n", std::int64_t{2}},
                             {"amount", std::int64_t{15000}}};

// reference and staff_name are NULL while voided_by_name is empty text, so an unset text can be
// told apart from an empty one.
const Cells kTransaction = {{"id", std::string("p1")},
                            {"kind", std::string("refund")},
                            {"at", std::string("2026-03-05T06:00:00Z")},
                            {"amount", std::int64_t{5000}},
                            {"method", std::string("cash")},
                            {"reference", std::monostate{}},
                            {"order_id", std::string("o1")},
                            {"order_number", std::string("202603050001")},
                            {"customer_name", std::string("Ravi")},
                            {"customer_phone", std::string("9876543210")},
                            {"order_status", std::string("ready")},
                            {"staff_id", std::string("staff-1")},
                            {"staff_name", std::monostate{}},
                            {"voided_by_name", std::string("")},
                            {"void_reason", std::string("twice")},
                            {"voided_by", std::string("admin-1")}};

// An order received at 2024-01-01T10:00:00Z and promised a day later, totalling 50000 with 20000
// paid.
const Cells kWaiting = {{"since_at", std::string("2024-01-01T10:00:00Z")},
                        {"expected_ready_at", std::string("2024-01-02T10:00:00+00:00")},
                        {"id", std::string("o1")},
                        {"order_number", std::string("B-1")},
                        {"customer_name", std::string("Ravi")},
                        {"customer_phone", std::string("9876543210")},
                        {"status", std::string("washing")},
                        {"pc", std::int64_t{3}},
                        {"t", std::int64_t{50000}},
                        {"paid", std::int64_t{20000}}};

// "error" for the database error text, else what the decoder read.
template <class T, class Show>
std::string outcome(const Result<T>& decoded, Show show) {
    // The rfind at position 0 is a prefix match that collapses every database error to "error", so
    // the cases do not depend on the rest of its text. Any other message is returned as it is.
    if (decoded) return show(*decoded);
    return decoded.message().rfind("Local counter database error: ", 0) == 0 ? "error"
                                                                             : decoded.message();
}

TEST(SalesRowReaders, EachColumnIsReadByItsStorageClass) {
    auto group = [](const Cells& cells) {
        // The four decoded fields are joined by slashes so one string shows the whole read.
        return outcome(decode_payment_group_row(row_of(cells)), [](const PaymentGroupRow& g) {
            return g.method + "/" + g.staff + "/" + std::to_string(g.n) + "/" +
                   std::to_string(g.amount);
        });
    };
    struct Case {
        const char* name;
        std::string column;
        storage::SqlValue value;
        const char* outcome;
    };
    // A NULL reads as empty text or as 0. A REAL, text holding digits, an integer where text
    // belongs, bytes that are not UTF-8 and a blob each fail the read.
    const Case cases[] = {
        {"as stored", "n", std::int64_t{2}, "upi/staff-1/2/15000"},
        {"a NULL recorder reads empty", "staff", std::monostate{}, "upi//2/15000"},
        {"a NULL count reads 0", "n", std::monostate{}, "upi/staff-1/0/15000"},
        {"a NULL amount reads 0", "amount", std::monostate{}, "upi/staff-1/2/0"},
        {"a REAL amount", "amount", 150.0, "error"},
        {"an integer stored as text", "amount", std::string("15000"), "error"},
        {"an integer where text belongs", "method", std::int64_t{1}, "error"},
        {"text that is not UTF-8", "staff", std::string("\xff"), "error"},
        {"a blob", "method", storage::SqlBlob{"x"}, "error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(group(with(kPaymentGroup, c.column, c.value)), c.outcome);
    }
    // The failure names the column that could not be read.
    auto failed = decode_payment_group_row(row_of(with(kPaymentGroup, "amount", 150.0)));
    EXPECT_NE(failed.message().find("amount"), std::string::npos) << failed.message();
    // Dropping the last cell removes amount, and a missing column also fails the read.
    Cells missing(kPaymentGroup.begin(), kPaymentGroup.end() - 1);
    EXPECT_EQ(group(missing), "error");
}

TEST(SalesRowReaders, TransactionsKeepOptionalTextsApartFromEmptyOnes) {
    auto t = decode_sales_transaction_row(row_of(kTransaction));
    ASSERT_TRUE(t) << t.message();
    EXPECT_EQ(t->kind, "refund");
    EXPECT_EQ(t->amount_minor, 5000);
    // The NULL reference and staff_name come back unset, while the empty voided_by_name comes back
    // set to empty text.
    EXPECT_FALSE(t->reference);
    EXPECT_FALSE(t->staff_name);
    ASSERT_TRUE(t->voided_by_name);
    EXPECT_EQ(*t->voided_by_name, "");
    EXPECT_EQ(*t->void_reason, "twice");
    // A REAL is refused in the optional texts and in order_status alike. Text digits are refused
    // for the amount.
    for (const char* column : {"reference", "void_reason", "order_status"}) {
        SCOPED_TRACE(column);
        EXPECT_FALSE(decode_sales_transaction_row(row_of(with(kTransaction, column, 7.5))));
    }
    EXPECT_FALSE(
        decode_sales_transaction_row(row_of(with(kTransaction, "amount", std::string("5000")))));
}

TEST(SalesRowReaders, NamesOptionsServicesAndCancellationTimes) {
    auto service = decode_service_sales_row(row_of({{"service", std::string("Iron")},
                                                    {"pieces", std::monostate{}},
                                                    {"amount", std::int64_t{900}}}));
    ASSERT_TRUE(service) << service.message();
    // A NULL piece count reads 0. The next case shows a REAL amount is refused.
    EXPECT_EQ(service->pieces, 0);
    EXPECT_EQ(service->amount_minor, 900);
    EXPECT_FALSE(decode_service_sales_row(
        row_of({{"service", std::string("Iron")}, {"pieces", std::int64_t{1}}, {"amount", 9.0}})));

    auto option = decode_staff_option_row(
        row_of({{"id", std::string("staff-1")}, {"full_name", std::string("Bina")}}));
    ASSERT_TRUE(option);
    EXPECT_EQ(option->full_name, "Bina");
    // An integer id is refused where the staff option expects text.
    EXPECT_FALSE(decode_staff_option_row(
        row_of({{"id", std::int64_t{1}}, {"full_name", std::string("Bina")}})));

    // Keyed rows: the later row of an id wins; no rows give an empty map.
    std::vector<storage::Row> names = {
        row_of({{"id", std::string("a")}, {"full_name", std::string("First")}}),
        row_of({{"id", std::string("a")}, {"full_name", std::string("Second")}})};
    auto map = wire::collect_keyed_rows(names, decode_staff_name_row);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->at("a"), "Second");
    EXPECT_TRUE(
        wire::collect_keyed_rows(std::vector<storage::Row>{}, decode_audit_time_row)->empty());

    // The first row that cannot be read ends the whole read.
    std::vector<storage::Row> times = {
        row_of({{"entity_id", std::string("o1")}, {"at", std::string("t1")}}),
        row_of({{"entity_id", std::string("o2")}, {"at", std::int64_t{5}}})};
    // o1 reads, but o2's integer time fails, so the whole map fails.
    EXPECT_FALSE(wire::collect_keyed_rows(times, decode_audit_time_row));
}

TEST(SalesRowReaders, WaitingOrdersWorkOutDaysBalanceAndOverdueFromStoredTimes) {
    const std::int64_t since = 1704103200;  // 2024-01-01T10:00:00Z
    auto read = [&](const Cells& cells, std::int64_t now, bool ready_list) {
        auto order = decode_waiting_order_row(row_of(cells), now, ready_list);
        EXPECT_TRUE(order) << order.message();
        return order ? *order : WaitingOrder{};
    };
    // 172799 seconds is one second short of two days, so 1 whole day has passed. The balance is
    // 50000 - 20000 = 30000, and now is past the promise at since + 86400, so the order is
    // overdue.
    auto order = read(kWaiting, since + 172799, false);
    EXPECT_EQ(order.days_waiting, 1);
    EXPECT_EQ(order.balance_minor, 30000);
    EXPECT_TRUE(order.overdue);
    EXPECT_EQ(order.piece_count, 3);
    EXPECT_EQ(*order.promised_at, "2024-01-02T10:00:00+00:00");
    // At exactly 172800 seconds the count becomes 2. With ready_list set, the same order is not
    // overdue.
    EXPECT_EQ(read(kWaiting, since + 172800, false).days_waiting, 2);
    EXPECT_FALSE(read(kWaiting, since + 172800, true).overdue);
    // A stored time in the older "%Y-%m-%d %H:%M:%S" form is UTC; no time at all waits 0 days.
    EXPECT_EQ(
        read(with(kWaiting, "since_at", std::string("2024-01-01 10:00:00")), since + 172800, false)
            .days_waiting,
        2);
    EXPECT_EQ(
        read(with(kWaiting, "since_at", std::string("soon")), since + 172800, false).days_waiting,
        0);
    // Without a promise the order has no promised time and is not overdue.
    auto unpromised = read(with(kWaiting, "expected_ready_at", std::monostate{}), since, false);
    EXPECT_FALSE(unpromised.promised_at);
    EXPECT_FALSE(unpromised.overdue);
    // A REAL paid amount fails the whole decode.
    EXPECT_FALSE(decode_waiting_order_row(row_of(with(kWaiting, "paid", 200.0)), since, false));
}

}  // namespace
}  // namespace tavoline::records
