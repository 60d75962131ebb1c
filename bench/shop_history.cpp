/*
 * Generates a synthetic multi-year shop database at a new path, for benchmarks to open and
 * upgrade. It first lays down the schema, either through the storage migrations when the latest
 * version is asked for, or by replaying the older migration steps directly. It then reads the
 * seeded rate card and replays every shop day: expenses, new and returning customers, orders with
 * lines and pieces, payments and voids, checklist marks, rendered bill and tag documents, print
 * jobs with their attempts, and the audit trail. One seeded Random drives every choice, so the
 * same seed and years give the same history. All rows go through reusable Insert statements inside
 * a single transaction; the first failed row rolls the whole run back.
 */
#include "bench/shop_history.h"

#include <sqlite3.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "documents/print_documents.h"
#include "orders/shop_day.h"
#include "storage/connection_pool.h"
#include "storage/migration.h"
#include "storage/schema_versions.h"
#include "support/shop_time.h"

namespace tavoline::bench {
namespace {

using Seconds = std::int64_t;

// 2020-01-01 00:00:00 UTC: every generated history starts on the same day.
constexpr Seconds kFirstDay = 1577836800;
// Day arithmetic below treats every day as exactly this many seconds, which holds for the UTC
// epoch values used here.
constexpr Seconds kDay = 86400;

// Formats epoch seconds as ISO-8601 UTC with a trailing Z; the milliseconds come from the caller
// rather than from the time, so each row can get its own sub-second part.
std::string utc_text(Seconds at, int millis = 0) {
    std::time_t time = static_cast<std::time_t>(at);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                  millis);
    return text;
}

// The shop date of a moment as digits: "%Y%m%d".
std::string shop_day_key(Seconds at) {
    // Adding the shop offset before formatting with gmtime_r yields the calendar date at the shop
    // rather than in UTC, which is what the day keys and order numbers are built from.
    std::time_t time = static_cast<std::time_t>(at + orders::kShopOffsetSeconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday);
    return text;
}

// Thin wrapper over a 64-bit Mersenne Twister; every draw in the generator comes from one
// instance, so the order in which calls are made fixes the resulting history.
class Random {
  public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}
    int between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(engine_);
    }
    bool chance(double p) { return std::bernoulli_distribution(p)(engine_); }
    template <class Container>
    const auto& pick(const Container& items) {
        // Uniform choice over the container's items by index, from 0 to size minus one.
        return items[static_cast<std::size_t>(between(0, static_cast<int>(items.size()) - 1))];
    }
    // Builds an identifier from two 64-bit draws, laid out as a version-4 UUID: the third group
    // starts with 4 and the fourth has its top bit set by the 0x8000 mask.
    std::string uuid() {
        std::uint64_t a = engine_();
        std::uint64_t b = engine_();
        char text[40];
        std::snprintf(text, sizeof text, "%08x-%04x-4%03x-%04x-%012llx",
                      static_cast<unsigned>(a >> 32), static_cast<unsigned>((a >> 16) & 0xffff),
                      static_cast<unsigned>(a & 0xfff),
                      static_cast<unsigned>(0x8000 | ((b >> 48) & 0x3fff)),
                      static_cast<unsigned long long>(b & 0xffffffffffffULL));
        return text;
    }

  private:
    std::mt19937_64 engine_;
};

// A prepared statement bound by position, reused for every row.
class Insert {
  public:
    // A prepare failure leaves statement_ null and keeps the message, with the SQL appended, in
    // error_; the caller checks error() for every statement before inserting anything.
    Insert(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) !=
            SQLITE_OK) {
            error_ = std::string(sqlite3_errmsg(db)) + " in " + sql;
        }
    }
    // Owns the prepared statement; copying is deleted so the statement is finalized exactly once.
    ~Insert() { sqlite3_finalize(statement_); }
    Insert(const Insert&) = delete;
    Insert& operator=(const Insert&) = delete;

    // Each bind call takes the next position, starting at 1, so calls must follow the placeholder
    // order of the SQL. SQLITE_TRANSIENT has SQLite copy the text, so temporaries passed in may go
    // away right after the call.
    Insert& text(const std::string& value) {
        sqlite3_bind_text(statement_, ++at_, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    Insert& number(std::int64_t value) {
        sqlite3_bind_int64(statement_, ++at_, value);
        return *this;
    }
    Insert& real(double value) {
        sqlite3_bind_double(statement_, ++at_, value);
        return *this;
    }
    Insert& null() {
        sqlite3_bind_null(statement_, ++at_);
        return *this;
    }
    // Runs the statement; the first failure is kept and reported at the end.
    void run(std::string& failure) {
        // Only the first error is kept; later failures still reset the statement, so the loop
        // keeps running until the per-order check rolls back.
        if (sqlite3_step(statement_) != SQLITE_DONE && failure.empty()) {
            failure = sqlite3_errmsg(db_);
        }
        // Resetting and zeroing the position counter makes the statement ready for the next row;
        // every row rebinds all positions, so old bindings are never reused.
        sqlite3_reset(statement_);
        at_ = 0;
    }
    const std::string& error() const { return error_; }

  private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
    int at_ = 0;
    std::string error_;
};

struct Cell {
    std::string garment_id;
    std::string garment;
    std::string service_id;
    std::string service;
    std::string service_key;
    std::int64_t price_minor;
    std::int64_t rate_version;
};

// Loads every configured, available rate whose garment and service are both active, ordered by
// garment then service. Orders pick their lines from this list, and an empty list ends generation
// with a failure.
Result<std::vector<Cell>> priced_cells(sqlite3* db) {
    std::vector<Cell> cells;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT g.id,g.name_en,s.id,s.name,s.service_key,r.price_minor,"
                           "r.version FROM garment_service_rates r JOIN garments g ON "
                           "g.id=r.garment_id JOIN service_methods s ON s.id=r.service_id WHERE "
                           "r.configured=1 AND r.available=1 AND g.active=1 AND s.active=1 "
                           "ORDER BY g.id,s.id",
                           -1, &statement, nullptr) != SQLITE_OK) {
        return fail(sqlite3_errmsg(db));
    }
    // Copies the column text into a std::string so the value outlives the next sqlite3_step.
    auto column = [&](int i) {
        return std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)));
    };
    while (sqlite3_step(statement) == SQLITE_ROW) {
        cells.push_back({column(0), column(1), column(2), column(3), column(4),
                         sqlite3_column_int64(statement, 5), sqlite3_column_int64(statement, 6)});
    }
    sqlite3_finalize(statement);
    if (cells.empty()) return fail("the seeded rate card has no priced cell");
    return cells;
}

// The name pools give 24 × 16 = 384 distinct full names, so many customers share a name; codes and
// ids keep them apart.
const std::array<const char*, 24> kFirstNames = {
    "Asha",  "Ravi",   "Meera", "Kiran",  "Sunita", "Amit",   "Pooja",  "Rahul",
    "Neha",  "Sanjay", "Anita", "Vijay",  "Kavita", "Suresh", "Deepa",  "Manoj",
    "Priya", "Anil",   "Swati", "Ganesh", "Rekha",  "Nitin",  "Shweta", "Prakash"};
const std::array<const char*, 16> kLastNames = {
    "Kulkarni", "Patil",   "Deshpande", "Joshi", "Shinde", "Pawar",  "Jadhav",  "More",
    "Gokhale",  "Bhosale", "Kale",      "Mane",  "Sawant", "Chavan", "Gaikwad", "Apte"};
// These ids become both user rows and the actor ids on orders, payments and audit rows; index 0 is
// the one given the admin role in counter_accounts.
const std::array<const char*, 4> kStaff = {"staff-admin", "staff-1", "staff-2", "staff-3"};

// The bill's head as the shop set it up.
documents::BillHeader bill_header() {
    // Every generated bill carries this same fixed header.
    documents::BillHeader header;
    header.shop_name = "Tavoline Laundry";
    header.address = "Shop 4, Karve Road, Pune 411004";
    header.phone = "020 2543 1234";
    header.footer = "Thank you! Clothes not collected within 30 days are at the owner's risk.";
    return header;
}

// Converts epoch seconds into the SystemTime the bill formatting takes.
SystemTime at_second(Seconds at) {
    return SystemTime(std::chrono::seconds(at));
}

// The schema as the earlier program left it: its steps alone, run the way that program ran them,
// and its version recorded. The upgrade the bench measures starts from exactly this.
Status write_older_schema(const std::filesystem::path& path, std::int64_t schema_version) {
    sqlite3* db = nullptr;
    int opened = sqlite3_open(path.c_str(), &db);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> owner(db, &sqlite3_close);
    if (opened != SQLITE_OK) return fail(sqlite3_errmsg(db));
    // Foreign keys are switched off before BEGIN, and the steps up to and including schema_version
    // run in one transaction. A failing step leaves nothing half-applied once the connection
    // closes.
    std::string script = "PRAGMA foreign_keys=OFF; BEGIN;";
    for (const storage::MigrationStep& step : storage::MIGRATION_STEPS) {
        if (step.version <= schema_version) script += std::string(step.script) + ";";
    }
    // user_version records the step reached, so a later migration starts from exactly
    // schema_version.
    script += "PRAGMA user_version=" + std::to_string(schema_version) + "; COMMIT;";
    char* error = nullptr;
    if (sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string why = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        return fail("the steps up to " + std::to_string(schema_version) + " failed: " + why);
    }
    return done();
}

}  // namespace

// Returns the row counts written. It refuses an existing file and any schema version outside
// kOldestHistorySchema to LATEST_SCHEMA_VERSION.
Result<ShopHistoryCounts> generate_shop_history(const std::filesystem::path& path, int years,
                                                std::uint64_t seed, std::int64_t schema_version) {
    // Refusing an existing file means a history is never mixed into rows already present.
    if (std::filesystem::exists(path)) return fail("the file exists already: " + path.string());
    if (schema_version < kOldestHistorySchema || schema_version > storage::LATEST_SCHEMA_VERSION) {
        return fail("a history is written at step " + std::to_string(kOldestHistorySchema) +
                    " to " + std::to_string(storage::LATEST_SCHEMA_VERSION));
    }
    // The latest schema goes through the regular migration path on a one-connection pool with
    // write-ahead logging off; the pool is closed before the raw connection below opens the same
    // file.
    if (schema_version == storage::LATEST_SCHEMA_VERSION) {
        auto pool = storage::open_writable_pool(path.string(), 1, /*write_ahead_log=*/false);
        if (!pool) return std::move(pool).failure();
        if (auto migrated = storage::migrate_database(**pool, false); !migrated) {
            return std::move(migrated).failure();
        }
        (*pool)->close();
    } else if (auto written = write_older_schema(path, schema_version); !written) {
        return std::move(written).failure();
    }
    // sqlite3_open can hand back a handle even when it fails, so the handle is closed here after
    // its message is copied.
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        std::string error = sqlite3_errmsg(db);
        sqlite3_close(db);
        return fail(error);
    }
    // owner is declared before every Insert, so at scope exit the statements are finalized first
    // and the connection is closed last, with no open statement left on it.
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> owner(db, &sqlite3_close);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA foreign_keys=OFF; "
                 "PRAGMA cache_size=-1048576; PRAGMA temp_store=MEMORY",
                 nullptr, nullptr, nullptr);
    auto cells = priced_cells(db);
    if (!cells) return std::move(cells).failure();

    // One statement per table, prepared once and reused for every row. Constant columns such as
    // customer_type, order_type, discount_type and the payment kind are written into the SQL, so
    // they take no bind position.
    Insert customer(db,
                    "INSERT INTO customers(id,customer_code,name,phone,address,customer_type,"
                    "created_at,updated_at,origin_device_id) VALUES(?,?,?,?,?,'regular',?,?,?)");
    Insert order(db,
                 "INSERT INTO orders(id,order_number,customer_id,customer_name,customer_phone,"
                 "order_type,received_at,expected_ready_at,status,subtotal,discount_type,"
                 "discount_value,discount_amount,total_amount,payment_status,created_by,"
                 "created_at,updated_at,origin_device_id,idempotency_key,trash_requested_at,"
                 "trash_requested_by,trash_request_reason,trashed_at,trashed_by) VALUES(?,?,?,?,?,"
                 "'piece',?,?,?,?,'fixed',?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    Insert request(db,
                   "INSERT INTO counter_order_requests(idempotency_key,order_id,payload_hash,"
                   "created_at) VALUES(?,?,?,?)");
    Insert line(db,
                "INSERT INTO order_items(id,order_id,service_id,item_name,service_name,"
                "service_type,quantity,weight_kg,rate,line_total,created_at,garment_id,"
                "service_method_id,unit_price_minor,line_total_minor,rate_version) VALUES(?,?,?,"
                "?,?,'piece',?,0,?,?,?,?,?,?,?,?)");
    Insert piece(db,
                 "INSERT INTO order_pieces(id,short_id,order_id,order_item_id,garment_id,"
                 "service_id,garment_snapshot,service_snapshot,position,total,created_at,tagged) "
                 "VALUES(?,?,?,?,?,?,?,?,?,?,?,?)");
    Insert match(db,
                 "INSERT INTO piece_matches(id,order_id,piece_id,stage,matched_by,matched_at) "
                 "VALUES(?,?,?,?,?,?)");
    Insert payment(db,
                   "INSERT INTO payments(id,order_id,amount,method,reference_number,recorded_at,"
                   "recorded_by,voided_at,voided_by,void_reason,created_at,updated_at,"
                   "origin_device_id,kind) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,'counter',?)");
    Insert payment_request(db,
                           "INSERT INTO counter_payment_requests(request_id,order_id,payment_id,"
                           "payload_hash,created_at) VALUES(?,?,?,?,?)");
    Insert collection(db,
                      "INSERT INTO counter_collection_requests(request_id,order_id,created_at) "
                      "VALUES(?,?,?)");
    Insert job(db,
               "INSERT INTO print_jobs(id,order_id,kind,state,printer_id,os_job_id,payload_json,"
               "created_at,updated_at,last_error) VALUES(?,?,?,?,?,?,?,?,?,?)");
    Insert attempt(db,
                   "INSERT INTO print_job_attempts(id,print_job_id,attempted_at,finished_at,"
                   "state,os_job_id,error) VALUES(?,?,?,?,?,?,?)");
    Insert audit(db,
                 "INSERT INTO counter_audit(id,actor_id,action,entity_type,entity_id,"
                 "details_json,created_at) VALUES(?,?,?,?,?,?,?)");
    Insert day_sequence(db, "INSERT INTO order_day_sequences(day,next_number) VALUES(?,?)");
    Insert expense(db,
                   "INSERT INTO expenses(id,expense_date,category,description,amount,"
                   "payment_method,created_by,created_at,updated_at,origin_device_id) VALUES(?,?,"
                   "?,?,?,'cash',?,?,?,'bench-device')");
    // Any statement that failed to prepare stops generation before a single row is written.
    for (const Insert* statement :
         {&customer, &order, &request, &line, &piece, &match, &payment, &payment_request,
          &collection, &job, &attempt, &audit, &day_sequence, &expense}) {
        if (!statement->error().empty()) return fail(statement->error());
    }

    // Collects the first failing row across all statements; it is checked once per order.
    std::string failure;
    Random random(seed);
    ShopHistoryCounts counts;
    // The whole history is one transaction: it is committed at the end or rolled back on the first
    // failing order.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    // Staff rows are dated one day before the first shop day, so they exist before any order that
    // names them.
    std::string created = utc_text(kFirstDay - kDay);
    // Each staff id gets a local_users row and a counter_accounts row with placeholder hash and
    // salt. The SQL is built by concatenation, which is only workable because the values are the
    // fixed literals above.
    for (std::size_t i = 0; i < kStaff.size(); ++i) {
        std::string sql =
            std::string(
                "INSERT INTO local_users(id,full_name,pin_hash,pin_salt,role,created_at,"
                "updated_at) VALUES('") +
            kStaff[i] + "','Staff " + std::to_string(i) + "','h','s','admin','" + created + "','" +
            created +
            "');INSERT INTO counter_accounts(id,full_name,pin_hash,pin_salt,role,"
            "active,created_at,updated_at) VALUES('" +
            kStaff[i] + "','Staff " + std::to_string(i) + "','h','s','" +
            (i == 0 ? "admin" : "staff") + "',1,'" + created + "','" + created + "')";
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            return fail(sqlite3_errmsg(db));
        }
    }

    struct Known {
        std::string id, name, phone;
    };
    // Customers seen so far; returning orders pick uniformly from this list, so early customers
    // collect more orders over the years.
    std::vector<Known> customers;
    // A customer's code is the first eight digits of its identifier, and codes are unique.
    std::set<std::string> codes;
    // A year is taken as 365 days, with no leap days.
    const int days = years * 365;
    // Start of the last generated day; ages and collection times are measured against it, and
    // anything later has not happened yet.
    const Seconds last_day = kFirstDay + static_cast<Seconds>(days - 1) * kDay;
    for (int d = 0; d < days; ++d) {
        // kFirstDay is a UTC midnight, so subtracting the shop offset moves day_start to midnight
        // at the shop, and shop_day_key(day_start) then gives this day's date.
        Seconds day_start = kFirstDay + static_cast<Seconds>(d) * kDay - orders::kShopOffsetSeconds;
        std::string day_key = shop_day_key(day_start);
        int orders_today = random.between(160, 240);
        // next_number is one past today's last order number; with 200 orders the row stores 201.
        day_sequence.text(day_key).number(orders_today + 1).run(failure);
        // A few expenses a day: detergent, fuel, wages.
        for (int e = random.between(0, 3); e > 0; --e) {
            const std::array<const char*, 4> categories = {"supplies", "utilities", "wages",
                                                           "rent"};
            // Expenses are stamped at 10:00 shop time. The expense date is the day key rewritten
            // as YYYY-MM-DD, and the amount is a whole number of currency units between 50 and
            // 3000.
            std::string spent = utc_text(day_start + 10 * 3600);
            expense.text(random.uuid())
                .text(day_key.substr(0, 4) + "-" + day_key.substr(4, 2) + "-" + day_key.substr(6))
                .text(random.pick(categories))
                .null()
                .real(random.between(50, 3000))
                .text("staff-admin")
                .text(spent)
                .text(spent)
                .run(failure);
        }
        // Orders are spaced evenly through thirteen opening hours from 08:00: with 199 orders,
        // order 100 arrives 13 h × 100 / 200 = 6.5 h after opening, at 14:30, and no order falls
        // on either bound.
        for (int n = 1; n <= orders_today; ++n) {
            // Opening hours 08:00 to 21:00 shop time, in order through the day.
            Seconds received = day_start + 8 * 3600 + (13 * 3600 * n) / (orders_today + 1);
            // The order's timestamp gets random milliseconds; received itself stays in whole
            // seconds for later arithmetic.
            std::string at = utc_text(received, random.between(0, 999));
            std::string staff = random.pick(kStaff);

            // About 30,000 customers over five years: most orders come from people seen before.
            if (customers.empty() || random.chance(0.082)) {
                // Redraws the id until its first eight characters are an unused code, because the
                // customer code is "C-" plus those characters.
                std::string id = random.uuid();
                while (!codes.insert(id.substr(0, 8)).second) id = random.uuid();
                // The phone is 9 followed by nine digits: 9000000000 plus a draw up to 99999999
                // times ten plus one more digit.
                Known fresh{id,
                            std::string(random.pick(kFirstNames)) + " " + random.pick(kLastNames),
                            std::to_string(9000000000LL + random.between(0, 99999999) * 10LL +
                                           random.between(0, 9))};
                customer.text(fresh.id)
                    .text("C-" + fresh.id.substr(0, 8))
                    .text(fresh.name)
                    .text(fresh.phone);
                // About 40% of new customers get an address; the rest bind null.
                if (random.chance(0.4)) {
                    customer.text("Flat " + std::to_string(random.between(1, 40)) +
                                  ", Karve Nagar, Pune");
                } else {
                    customer.null();
                }
                customer.text(at).text(at).text("bench-device").run(failure);
                customers.push_back(std::move(fresh));
            }
            // Chosen after the possible insert, so a new customer is always a candidate for the
            // order that created them.
            const Known& who = random.pick(customers);

            std::string order_id = random.uuid();
            char sequence[8];
            std::snprintf(sequence, sizeof sequence, "%04d", n);
            // For day key D and the seventh order, sequence is "0007", so the order number is D
            // followed by 0007, and the short prefix is the same string without D's first two
            // digits.
            std::string order_number = day_key + sequence;
            std::string short_prefix = day_key.substr(2) + sequence;

            // Lines and pieces.
            int line_count = random.between(1, 4);
            // Sums the line totals in minor units.
            std::int64_t subtotal = 0;
            int piece_count = 0;
            struct Written {
                std::string id;
                const Cell* cell;
                int quantity;
            };
            std::vector<Written> lines;
            // Each order has one to four lines, each a random priced cell with quantity one to
            // four; the same cell can appear on two lines.
            for (int l = 0; l < line_count; ++l) {
                const Cell& cell = random.pick(*cells);
                int quantity = random.between(1, 4);
                // Line total in minor units: a price of 4550 with quantity 2 gives 9100.
                std::int64_t total = cell.price_minor * quantity;
                subtotal += total;
                piece_count += quantity;
                lines.push_back({random.uuid(), &cell, quantity});
                // Rate and line total are written twice: as decimal currency in the older columns
                // and as integer minor units in the newer ones.
                line.text(lines.back().id)
                    .text(order_id)
                    .text(cell.service_id)
                    .text(cell.garment)
                    .text(cell.service)
                    .real(quantity)
                    .real(static_cast<double>(cell.price_minor) / 100.0)
                    .real(static_cast<double>(total) / 100.0)
                    .text(at)
                    .text(cell.garment_id)
                    .text(cell.service_id)
                    .number(cell.price_minor)
                    .number(total)
                    .number(cell.rate_version)
                    .run(failure);
            }
            counts.lines += line_count;
            bool manual_discount = random.chance(0.1);
            // The manual discount is 10% of the subtotal, rounded down to whole hundreds of minor
            // units: a subtotal of 4550 gives 455, rounded to 400, for a total of 4150.
            std::int64_t discount = manual_discount ? (subtotal / 10 / 100) * 100 : 0;
            std::int64_t total = subtotal - discount;

            // What became of the order by the end of the history. Most go home within days of
            // the promise, some months late; a real shop's years also leave ready orders nobody
            // came for (fewer the older they are, as late ones still come), orders left received
            // or half done, cancelled ones, and a few moved to the trash.
            Seconds age = last_day - received;
            // Every order is promised two days after it was received.
            Seconds promised = received + 2 * kDay;
            // Usually collected zero to five days after the promise; about 3% come 10 to 300 days
            // late, which can push them past last_day.
            Seconds collected_at = promised + random.between(0, 5 * 86400);
            if (random.chance(0.03)) collected_at = promised + random.between(10, 300) * kDay;
            // Only orders at least three days old can be trashed, so the most recent days keep
            // their in-progress states.
            bool trashed = age >= 3 * kDay && random.chance(0.0015);
            std::string status = "collected";
            // The first matching branch decides the status. Orders under three days old take any
            // in-progress state; trashed ones stay received. After that come the small chances for
            // cancelled, ready (likelier the younger the order), received and half done; anything
            // still collected whose collection falls after last_day becomes ready.
            if (age < 3 * kDay) {
                const char* recent[] = {"received", "washing", "ironing", "packing", "ready"};
                status = recent[random.between(0, 4)];
            } else if (trashed) {
                status = "received";
            } else if (random.chance(0.0196)) {
                status = "cancelled";
            } else if (random.chance(age < 14 * kDay ? 0.2 : age < 180 * kDay ? 0.01 : 0.0077)) {
                status = "ready";
            } else if (random.chance(0.0026)) {
                status = "received";
            } else if (random.chance(0.0009)) {
                const char* half_done[] = {"washing", "ironing", "packing"};
                status = half_done[random.between(0, 2)];
            } else if (collected_at > last_day) {
                status = "ready";  // its customer has not come yet
            }
            bool collected = status == "collected";

            // Cancelled orders are cancelled by an administrator a few hours after they came in.
            bool cancelled = status == "cancelled";
            // Drawn for every order but used only when it is cancelled.
            Seconds cancelled_at = received + random.between(1, 8) * 3600;
            bool open = !collected && !cancelled;

            // Trash: an order entered by mistake, asked for by a staff member a day or two later
            // and moved by the administrator; a few requests are still waiting for an answer.
            bool trash_waiting = !trashed && random.chance(0.0002);
            // Drawn for every order; a request time after last_day is pulled back to ten minutes
            // after receipt.
            Seconds trash_requested_at = received + random.between(1, 48) * 3600;
            if (trash_requested_at > last_day) trash_requested_at = received + 600;
            Seconds trashed_at = trash_requested_at + random.between(1, 72) * 3600;
            // The trash move comes 1 to 72 hours after the request, or one minute after it when
            // that would pass last_day.
            if (trashed_at > last_day) trashed_at = trash_requested_at + 60;
            const char* trash_reasons[] = {"Entered twice", "Test order",
                                           "Customer took the clothes back"};
            const char* trash_reason = trash_reasons[random.between(0, 2)];

            // Payments: an advance at the counter, the rest when the clothes go home. About one
            // payment in a hundred is voided by an administrator later (entered twice, wrong
            // method) and taken again; cancelling an order voids what it had paid. Orders left
            // open paid less often ahead, and a regular customer now and then takes the clothes
            // on credit, paying nothing or only a part.
            bool on_credit = collected && random.chance(0.016);
            // Only orders taken on credit can be partly on credit; open orders take an advance
            // half as often as finished ones.
            bool part_on_credit = on_credit && random.chance(0.03);
            // The advance is half the total rounded down to whole hundreds: a total of 4150 gives
            // 2075, rounded to 2000.
            std::int64_t advance = !on_credit && !trashed && random.chance(open ? 0.2 : 0.4)
                                       ? (total / 2 / 100) * 100
                                       : 0;
            std::int64_t paid = 0;
            // Writes a payment, its audit row and, for settlements, a payment request. It returns
            // whether the payment stands; only standing payments add to paid, so the caller can
            // take a voided payment again.
            auto pay = [&](std::int64_t amount, Seconds when, const char* kind,
                           std::optional<Seconds> voided_at, const char* reason) {
                std::string payment_id = random.uuid();
                // Advances are stamped on the whole second; settlements get random milliseconds.
                std::string paid_at = utc_text(when, kind[0] == 'a' ? 0 : random.between(0, 999));
                const char* methods[] = {"cash", "upi", "upi", "card"};
                const char* method = methods[random.between(0, 3)];
                payment.text(payment_id)
                    .text(order_id)
                    .real(static_cast<double>(amount) / 100.0)
                    .text(method)
                    .null()
                    .text(paid_at)
                    .text(staff);
                std::string changed_at = paid_at;
                if (voided_at) {
                    changed_at = utc_text(*voided_at);
                    payment.text(changed_at).text("staff-admin").text(reason);
                } else {
                    payment.null().null().null();
                }
                payment.text(paid_at).text(changed_at).text(kind).run(failure);
                // Only settlements, whose kind starts with 's', get a counter_payment_requests
                // row.
                if (kind[0] == 's') {
                    payment_request.text(random.uuid())
                        .text(order_id)
                        .text(payment_id)
                        .text("hash")
                        .text(paid_at)
                        .run(failure);
                }
                audit.text(random.uuid())
                    .text(staff)
                    .text("payment_recorded")
                    .text("order")
                    .text(order_id)
                    .text("{\"paymentId\":\"" + payment_id +
                          "\",\"amountMinor\":" + std::to_string(amount) + "}")
                    .text(paid_at)
                    .run(failure);
                ++counts.payments;
                ++counts.audit_rows;
                // A payment voided by cancellation gets no payment_voided row; its refund appears
                // in the order_cancelled audit instead.
                if (voided_at && !cancelled) {
                    audit.text(random.uuid())
                        .text("staff-admin")
                        .text("payment_voided")
                        .text("order")
                        .text(order_id)
                        .text("{\"amountMinor\":" + std::to_string(amount) + ",\"method\":\"" +
                              method + "\",\"paymentId\":\"" + payment_id + "\",\"reason\":\"" +
                              reason + "\"}")
                        .text(changed_at)
                        .run(failure);
                    ++counts.audit_rows;
                }
                if (!voided_at) paid += amount;
                return !voided_at;
            };
            // About one payment in a hundred is voided 60 seconds to 6 hours after it was taken.
            auto voided_later = [&](Seconds when) -> std::optional<Seconds> {
                if (!random.chance(0.01)) return std::nullopt;
                return when + random.between(60, 6 * 3600);
            };
            if (advance > 0) {
                // Cancelling voids the advance at cancelled_at, so a cancelled order ends with
                // nothing paid.
                if (cancelled) {
                    pay(advance, received, "advance", cancelled_at, "Order cancelled");
                } else if (!pay(advance, received, "advance", voided_later(received),
                                "Entered twice")) {
                    pay(advance, received + 600, "advance", std::nullopt, "");
                }
            }
            // Partly on credit pays half the total rounded down to hundreds at collection; a total
            // under 200 pays nothing. Otherwise a collected order not on credit settles whatever
            // the advance left open.
            if (part_on_credit && total >= 200) {
                pay((total / 2 / 100) * 100, collected_at, "settlement", std::nullopt, "");
            } else if (collected && !on_credit && total - paid > 0) {
                if (!pay(total - paid, collected_at, "settlement", voided_later(collected_at),
                         "Wrong method")) {
                    pay(total - paid, collected_at + 60, "settlement", std::nullopt, "");
                }
            }
            // With a total of 4150, paying 2000 gives partially_paid, paying 4150 gives paid, and
            // paying nothing gives unpaid; a zero total always counts as paid.
            std::string payment_status = total == 0 || paid == total ? "paid"
                                         : paid > total              ? "overpaid"
                                         : paid > 0                  ? "partially_paid"
                                                                     : "unpaid";
            // updated_at is the latest event the order went through, checked in this order:
            // trashed, trash requested, collected, cancelled, otherwise received.
            std::string updated = utc_text(trashed         ? trashed_at
                                           : trash_waiting ? trash_requested_at
                                           : collected     ? collected_at
                                           : cancelled     ? cancelled_at
                                                           : received);
            // The discount is bound twice, as discount_value and discount_amount, because the
            // discount type is fixed; the idempotency key matches the counter_order_requests row
            // written after the order.
            order.text(order_id)
                .text(order_number)
                .text(who.id)
                .text(who.name)
                .text(who.phone)
                .text(at)
                .text(utc_text(promised))
                .text(status)
                .real(static_cast<double>(subtotal) / 100.0)
                .real(static_cast<double>(discount) / 100.0)
                .real(static_cast<double>(discount) / 100.0)
                .real(static_cast<double>(total) / 100.0)
                .text(payment_status)
                .text(staff)
                .text(at)
                .text(updated)
                .text("bench-device")
                .text(order_id + "-key");
            // The three trash-request columns and the two trashed columns are bound as values or
            // nulls, keeping the positions aligned with the SQL.
            if (trashed || trash_waiting) {
                order.text(utc_text(trash_requested_at))
                    .text(random.pick(kStaff))
                    .text(trash_reason);
            } else {
                order.null().null().null();
            }
            if (trashed) {
                order.text(utc_text(trashed_at)).text("staff-admin");
            } else {
                order.null().null();
            }
            order.run(failure);
            request.text(order_id + "-key").text(order_id).text("hash").text(at).run(failure);
            ++counts.orders;

            // Pieces: tagged ones first, then those only ironed.
            int position = 0;
            int tagged_count = 0;
            std::vector<std::string> piece_ids;
            documents::TagDocument tags;
            // Pass 0 writes the pieces that are not ironing and get tags, pass 1 the iron-only
            // ones, so tagged pieces take positions 1 to tagged_count. Example: two shirts to wash
            // and one pair of trousers to iron give positions 1 and 2 tagged and 3 untagged, with
            // a piece total of 3.
            for (int pass = 0; pass < 2; ++pass) {
                for (const Written& written : lines) {
                    bool iron = written.cell->service_key == "iron";
                    // Skips lines that do not belong to the current pass.
                    if (iron != (pass == 1)) continue;
                    for (int q = 0; q < written.quantity; ++q) {
                        ++position;
                        std::string piece_id = random.uuid();
                        piece_ids.push_back(piece_id);
                        tagged_count += iron ? 0 : 1;
                        // The short id is the short prefix, a dash and the piece's position within
                        // the order.
                        const std::string short_id = short_prefix + "-" + std::to_string(position);
                        if (!iron) {
                            tags.pieces.push_back({short_id, written.cell->garment,
                                                   written.cell->service,
                                                   static_cast<std::uint32_t>(position), 0});
                        }
                        piece.text(piece_id)
                            .text(short_id)
                            .text(order_id)
                            .text(written.id)
                            .text(written.cell->garment_id)
                            .text(written.cell->service_id)
                            .text(written.cell->garment)
                            .text(written.cell->service)
                            .number(position)
                            .number(piece_count)
                            .text(at)
                            .number(iron ? 0 : 1)
                            .run(failure);
                    }
                }
            }
            counts.pieces += piece_count;
            // The tag count is only known once both passes have run, so each tag's total is set
            // afterwards; in the example above every tag shows 2 while every piece row shows 3.
            for (documents::TagPiece& tag : tags.pieces) {
                tag.total = static_cast<std::uint32_t>(tagged_count);
            }
            // Checklist marks: packing for most finished orders, collection for some collected.
            bool packed = status == "ready" || (collected && random.chance(0.6));
            // Packing marks go on every piece of a ready order and of about 60% of collected ones;
            // collection marks on about 30% of collected ones.
            bool checked_out = collected && random.chance(0.3);
            // Each piece gets at most one mark per stage, with the same staff member as the order.
            for (const std::string& piece_id : piece_ids) {
                if (packed) {
                    match.text(random.uuid())
                        .text(order_id)
                        .text(piece_id)
                        .text("packing")
                        .text(staff)
                        .text(utc_text(promised - 3600))
                        .run(failure);
                }
                if (checked_out) {
                    match.text(random.uuid())
                        .text(order_id)
                        .text(piece_id)
                        .text("collection")
                        .text(staff)
                        .text(utc_text(collected_at))
                        .run(failure);
                }
            }

            // The documents the counter stored with the order: the bill as printed at the counter,
            // with what was paid ahead, and the garment tags.
            documents::BillDocument bill;
            // The bill shows the order as taken at the counter, so it reflects the advance but no
            // later payments, voids or collection.
            bill.header = bill_header();
            bill.order_number = order_number;
            bill.created_at_ist = format_bill_time(at_second(received));
            bill.promised_at_ist = format_bill_time(at_second(promised));
            bill.customer_name = who.name;
            bill.customer_phone = who.phone;
            for (const Written& written : lines) {
                bill.items.push_back({written.cell->garment, written.cell->service,
                                      static_cast<std::uint32_t>(written.quantity),
                                      written.cell->price_minor,
                                      written.cell->price_minor * written.quantity});
            }
            bill.subtotal_minor = subtotal;
            bill.discount_minor = discount;
            // paid_minor holds the advance taken at the counter, and the balance is the total
            // minus that advance.
            bill.paid_minor = advance;
            bill.balance_minor = total - advance;
            bill.physical_piece_count = static_cast<std::uint32_t>(piece_count);
            tags.order_number = order_number;
            tags.customer_name = who.name;
            tags.customer_phone = who.phone;
            tags.shop_name = "Tavoline Laundry";
            // Both documents are rendered once and stored as each print job's payload.
            const std::string bill_text = documents::print_document_text({std::move(bill)});
            const std::string tags_text = documents::print_document_text({std::move(tags)});

            // Print jobs: the bill, and the tags when some piece is tagged. Now and then one
            // failed for good, ended uncertain when the program stopped while sending it, or
            // was never sent; nobody retried them, so they stay on the print queue.
            auto print = [&](const char* kind) {
                // Adds one print job and its history: pending jobs get no attempts; failed or
                // uncertain jobs get one attempt in that state; submitted jobs get an optional
                // failed attempt at +2 s, then a submitted attempt and two dispatch audit rows.
                std::string job_id = random.uuid();
                // Drawn for every job but only used for submitted ones.
                bool failed_once = random.chance(0.05);
                std::string done_at = utc_text(received + 5);
                // The chances are drawn one after another until one hits, so a job is failed about
                // 0.2% of the time and uncertain at about the same rate. Pending needs a third
                // draw and never happens on a cancelled order.
                const char* state = random.chance(0.00206)                  ? "failed"
                                    : random.chance(0.00206)                ? "uncertain"
                                    : !cancelled && random.chance(0.000093) ? "pending"
                                                                            : "submitted";
                const std::string offline = "The printer is offline.";
                const std::string ended =
                    "Application ended during submission; inspect output before retrying.";
                job.text(job_id).text(order_id).text(kind).text(state).text(
                    kind[0] == 'b' ? "Bill printer" : "Tag printer");
                // Only submitted jobs carry an OS job id.
                if (state[0] == 's') {
                    job.text(std::to_string(random.between(1, 99999)));
                } else {
                    job.null();
                }
                // updated_at stays at creation for pending jobs and is five seconds after receipt
                // otherwise.
                job.text(kind[0] == 'b' ? bill_text : tags_text)
                    .text(at)
                    .text(state[0] == 'p' ? at : done_at);
                if (state[0] == 'f') {
                    job.text(offline);
                } else if (state[0] == 'u') {
                    job.text(ended);
                } else {
                    job.null();
                }
                job.run(failure);
                ++counts.print_jobs;
                // A pending job was never sent, so it has no attempts and no audit rows.
                if (state[0] == 'p') return;
                // Failed and uncertain jobs end with a single attempt carrying the same error text
                // as the job row.
                if (state[0] != 's') {
                    attempt.text(random.uuid())
                        .text(job_id)
                        .text(at)
                        .text(done_at)
                        .text(state)
                        .null()
                        .text(state[0] == 'f' ? offline : ended)
                        .run(failure);
                    return;
                }
                // A job that failed once and was then submitted records the failure two seconds
                // after receipt, ahead of its successful attempt.
                if (failed_once) {
                    attempt.text(random.uuid())
                        .text(job_id)
                        .text(at)
                        .text(utc_text(received + 2))
                        .text("failed")
                        .null()
                        .text("The printer is offline.")
                        .run(failure);
                }
                // The successful attempt uses OS job id "1", which differs from the random id
                // written on the job row.
                attempt.text(random.uuid())
                    .text(job_id)
                    .text(at)
                    .text(done_at)
                    .text("submitted")
                    .text("1")
                    .null()
                    .run(failure);
                // Only jobs that actually reached the printer get the started and finished
                // dispatch audit rows.
                for (const char* action : {"print_dispatch_started", "print_dispatch_finished"}) {
                    audit.text(random.uuid())
                        .text(staff)
                        .text(action)
                        .text("print_job")
                        .text(job_id)
                        .text(std::string("{\"orderId\":\"") + order_id + "\",\"kind\":\"" + kind +
                              "\"}")
                        .text(done_at)
                        .run(failure);
                    ++counts.audit_rows;
                }
            };
            print("bill");
            // The tag job is skipped when every piece is iron-only.
            if (tagged_count > 0) print("tags");

            // The rest of the order's audit trail.
            auto audit_order = [&](const char* action, const std::string& details, Seconds when) {
                // Audit rows for the order name the staff member who took it.
                audit.text(random.uuid())
                    .text(staff)
                    .text(action)
                    .text("order")
                    .text(order_id)
                    .text(details)
                    .text(utc_text(when))
                    .run(failure);
                ++counts.audit_rows;
            };
            // Every order is saved with its number and total in minor units.
            audit_order("order_saved",
                        "{\"orderNumber\":\"" + order_number +
                            "\",\"totalMinor\":" + std::to_string(total) + "}",
                        received);
            if (manual_discount) {
                audit_order("order_manual_discount",
                            "{\"manualDiscountMinor\":" + std::to_string(discount) + "}", received);
            }
            // Only orders that moved past received get the washing transition, one hour after
            // receipt.
            if (status != "received") {
                audit_order("order_status_changed", "{\"from\":\"received\",\"to\":\"washing\"}",
                            received + 3600);
            }
            // Ready and collected orders become ready half an hour before the promise, after the
            // packing match an hour before.
            if (status == "ready" || collected) {
                audit_order("order_status_changed", "{\"from\":\"packing\",\"to\":\"ready\"}",
                            promised - 1800);
            }
            if (packed) audit_order("pieces_matched", "{\"stage\":\"packing\"}", promised - 3600);
            // The refund in the details is the advance, which cancellation voided, whether or not
            // one was taken.
            if (cancelled) {
                audit_order("order_cancelled",
                            "{\"previousStatus\":\"washing\",\"reason\":\"Customer changed "
                            "their mind\",\"refundMinor\":" +
                                std::to_string(advance) + "}",
                            cancelled_at);
            }
            // A waiting trash request gets only its request row; a completed one also gets the
            // administrator's order_trashed row.
            if (trashed || trash_waiting) {
                audit_order("order_trash_requested",
                            std::string("{\"reason\":\"") + trash_reason + "\"}",
                            trash_requested_at);
            }
            // Written by the administrator, not the order's staff member, so it does not go
            // through audit_order.
            if (trashed) {
                audit.text(random.uuid())
                    .text("staff-admin")
                    .text("order_trashed")
                    .text("order")
                    .text(order_id)
                    .text("{\"status\":\"received\"}")
                    .text(utc_text(trashed_at))
                    .run(failure);
                ++counts.audit_rows;
            }
            // Collection adds the final status change and a counter_collection_requests row at
            // collected_at.
            if (collected) {
                audit_order("order_status_changed", "{\"from\":\"ready\",\"to\":\"collected\"}",
                            collected_at);
                collection.text(random.uuid())
                    .text(order_id)
                    .text(utc_text(collected_at))
                    .run(failure);
            }
            // Checked once per order: the first failing row anywhere in the history rolls back
            // everything and returns its message.
            if (!failure.empty()) {
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                return fail(failure);
            }
        }
    }
    // Nothing is in the file's data until this commit succeeds; the schema itself was written
    // before this connection opened.
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return fail(sqlite3_errmsg(db));
    }
    return counts;
}

}  // namespace tavoline::bench
