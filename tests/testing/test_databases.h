#pragma once
// Database files for tests, always built through the real migration steps.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "storage/connection_pool.h"
#include "storage/schema_versions.h"

namespace tavoline::testing {

// Runs a statement that a test relies on; a failure fails the test with the database's text.
inline void exec(storage::Connection& connection, const std::string& sql) {
    auto ran = connection.execute_script(sql);
    ASSERT_TRUE(ran) << sql << ": " << ran.message();
}

inline std::int64_t integer(storage::Connection& connection, const std::string& sql) {
    auto value = connection.query_integer(sql);
    EXPECT_TRUE(value) << sql << ": " << (value ? "" : value.message());
    return value ? *value : -1;
}

inline std::shared_ptr<storage::ConnectionPool> writable_pool(const std::filesystem::path& path) {
    auto pool = storage::open_writable_pool(path.string(), 1, false);
    EXPECT_TRUE(pool) << (pool ? "" : pool.message());
    return pool ? *pool : nullptr;
}

// A file as an installation at `version` left it: steps 1 to `version` replayed outside any
// transaction (as the contract check does), and `user_version` set to `user_version`.
inline void build_database(const std::filesystem::path& path, std::int64_t version,
                           std::int64_t user_version) {
    auto pool = writable_pool(path);
    ASSERT_TRUE(pool);
    {
        auto lease = pool->acquire();
        ASSERT_TRUE(lease) << lease.message();
        exec(lease->get(), "PRAGMA synchronous = OFF");  // a fixture need not survive a power cut
        for (const auto& step : storage::MIGRATION_STEPS) {
            if (step.version > version) break;
            exec(lease->get(), std::string(step.script));
        }
        exec(lease->get(), "PRAGMA user_version = " + std::to_string(user_version));
    }
    pool->close();
}

inline void build_database(const std::filesystem::path& path, std::int64_t version) {
    build_database(path, version, version);
}

// Runs `work` on a connection of a short-lived pool on the file.
template <class Work>
void with_connection(const std::filesystem::path& path, Work work) {
    auto pool = writable_pool(path);
    ASSERT_TRUE(pool);
    {
        auto lease = pool->acquire();
        ASSERT_TRUE(lease) << lease.message();
        work(lease->get());
    }
    pool->close();
}

// Two customers, then one of them spoilt inside the name index's page while the table keeps it:
// the file opens, reads and passes the structure checks, and only the whole-file check finds the
// damage. The file must have no write-ahead log open.
inline void damage_name_index(const std::filesystem::path& path) {
    std::int64_t root_page = 0;
    std::int64_t page_size = 0;
    with_connection(path, [&](storage::Connection& connection) {
        exec(connection,
             "INSERT INTO customers(id,customer_code,name,phone,customer_type,created_at,"
             "updated_at,origin_device_id) VALUES "
             "('damage-1','C-DMG1','Asha Kulkarni','9876543210','regular','t','t','d'),"
             "('damage-2','C-DMG2','Ravi Patil','9876543211','regular','t','t','d')");
        root_page = integer(connection,
                            "SELECT rootpage FROM sqlite_master WHERE name='idx_customers_name'");
        page_size = integer(connection, "PRAGMA page_size");
    });
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto page_start = static_cast<std::size_t>((root_page - 1) * page_size);
    auto at = bytes.find("Ravi Patil", page_start);
    ASSERT_NE(at, std::string::npos);
    ASSERT_LT(at, page_start + static_cast<std::size_t>(page_size));
    bytes.replace(at, 4, "Zzzz");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace tavoline::testing
