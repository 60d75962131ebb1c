#pragma once
// An older file with rows of a test's own, brought up to the latest version the way a start does.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "storage/migration.h"
#include "testing/temp_folder.h"
#include "testing/test_databases.h"

namespace tavoline::testing {

// A file at `version` with `setup` applied, migrated to the latest version; `check` then reads it.
template <class Check>
void migrate_from(std::int64_t version, const std::string& setup, Check check) {
    TempFolder folder;
    auto path = folder / "data.db";
    build_database(path, version);
    with_connection(path, [&](storage::Connection& connection) { exec(connection, setup); });
    auto pool = writable_pool(path);
    auto migrated = storage::migrate_database(*pool, true);
    ASSERT_TRUE(migrated) << migrated.message();
    auto lease = pool->acquire();
    check(lease->get());
}

}  // namespace tavoline::testing
