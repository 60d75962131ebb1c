// shop-history-file: writes a generated shop history that the browser tests can sign in to.
//
//   shop-history-file PATH YEARS SEED BACKUP_AT
//   shop-history-file --sign-ins PATH
//
// The second form gives the same PINs to a generated file made elsewhere (the browser benchmark's
// copy of a bench file), stamps its last backup at noon UTC of its last day of orders and prints
// that instant, the clock to start counter-bridge with.
//
// The generated accounts carry placeholder PINs; here the administrator "Staff 0" gets the PIN
// 2468 and the staff member "Staff 1" the PIN 1357, hashed the way the program hashes them. The
// last backup is stamped BACKUP_AT so that a counter-bridge started with that clock does not copy
// the whole file into a backup first. The file is written beside PATH and renamed into place only
// when complete, so an interrupted run never leaves a usable-looking half.

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "accounts/account_pins.h"
#include "bench/shop_history.h"
#include "support/uuid.h"

namespace {

using namespace tavoline;

struct Credentials {
    const char* id;
    const char* pin;
};

constexpr Credentials kSignIns[] = {{"staff-admin", "2468"}, {"staff-1", "1357"}};

std::string run(sqlite3* db, const std::string& sql, std::initializer_list<std::string> values) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        return sqlite3_errmsg(db);
    }
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> owner(statement, &sqlite3_finalize);
    int index = 1;
    for (const std::string& value : values) {
        sqlite3_bind_text(statement, index++, value.c_str(), -1, SQLITE_TRANSIENT);
    }
    if (sqlite3_step(statement) != SQLITE_DONE) return sqlite3_errmsg(db);
    if (sqlite3_changes(db) != 1) return "no row changed by: " + sql;
    return "";
}

std::string prepare_for_sign_in(const std::filesystem::path& path, const std::string& backup_at) {
    sqlite3* db = nullptr;
    int opened = sqlite3_open(path.c_str(), &db);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> owner(db, &sqlite3_close);
    if (opened != SQLITE_OK) return sqlite3_errmsg(db);
    for (const Credentials& account : kSignIns) {
        std::string salt = new_uuid_text();
        auto legacy = random_legacy_credentials();
        for (const std::string& failure :
             {run(db, "UPDATE counter_accounts SET pin_hash=?,pin_salt=? WHERE id=?",
                  {hash_pin(account.pin, salt), salt, account.id}),
              run(db, "UPDATE local_users SET pin_hash=?,pin_salt=? WHERE id=?",
                  {legacy.hash, legacy.salt, account.id})}) {
            if (!failure.empty()) return failure;
        }
    }
    return run(db,
               "INSERT INTO app_settings(key,value,updated_at) VALUES('backup_last_at',?1,?1) "
               "ON CONFLICT(key) DO UPDATE SET value=excluded.value,updated_at=excluded.updated_at",
               {backup_at});
}

// Noon UTC of the day of the newest order, or empty when the file has none.
std::string noon_of_last_day(const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    int opened = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> owner(db, &sqlite3_close);
    if (opened != SQLITE_OK) return "";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT substr(MAX(received_at),1,10) FROM orders", -1, &statement,
                           nullptr) != SQLITE_OK) {
        return "";
    }
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> finalizer(statement,
                                                                         &sqlite3_finalize);
    if (sqlite3_step(statement) != SQLITE_ROW) return "";
    const unsigned char* day = sqlite3_column_text(statement, 0);
    return day ? reinterpret_cast<const char*>(day) + std::string("T12:00:00Z") : "";
}

int give_sign_ins(const std::filesystem::path& path) {
    std::string clock = noon_of_last_day(path);
    if (clock.empty()) {
        std::cerr << "no order to take the last day from in " << path << "\n";
        return 1;
    }
    if (auto failure = prepare_for_sign_in(path, clock); !failure.empty()) {
        std::cerr << "preparing the accounts failed: " << failure << "\n";
        return 1;
    }
    std::cout << clock << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--sign-ins") return give_sign_ins(argv[2]);
    if (argc != 5) {
        std::cerr << "usage: shop-history-file PATH YEARS SEED BACKUP_AT\n"
                     "       shop-history-file --sign-ins PATH\n";
        return 2;
    }
    std::filesystem::path path = argv[1];
    int years = std::atoi(argv[2]);
    std::uint64_t seed = std::strtoull(argv[3], nullptr, 10);
    std::filesystem::path partial = path;
    partial += ".partial";
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);

    auto generated = bench::generate_shop_history(partial, years, seed);
    if (!generated) {
        std::cerr << "generating the history failed: " << generated.message() << "\n";
        return 1;
    }
    if (auto failure = prepare_for_sign_in(partial, argv[4]); !failure.empty()) {
        std::cerr << "preparing the accounts failed: " << failure << "\n";
        return 1;
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::cerr << "moving the file into place failed: " << error.message() << "\n";
        return 1;
    }
    std::cout << generated->orders << " orders\n";
    return 0;
}
