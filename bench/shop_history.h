#pragma once
// A realistic database of one busy shop: about 200 orders a day for one, three or five years, with
// their customers, lines, pieces, checklist marks, payments, print jobs and attempts, request keys
// and audit rows, written into a file migrated by the program's own steps. It has what a real
// shop's years leave behind: ready orders never collected and others collected months late, orders
// left received or half done, unpaid and partly paid ones, cancelled and trashed orders, trash
// requests nobody answered, and print jobs that failed, ended uncertain or never went out. The
// same seed always gives the same file, so figures of different runs compare.

#include <cstdint>
#include <filesystem>
#include <string>

#include "storage/schema_versions.h"
#include "support/result.h"

namespace tavoline::bench {

struct ShopHistoryCounts {
    std::int64_t orders = 0;
    std::int64_t lines = 0;
    std::int64_t pieces = 0;
    std::int64_t payments = 0;
    std::int64_t print_jobs = 0;
    std::int64_t audit_rows = 0;
};

// The oldest step a file can be written at: the rows are in the shape the program kept then.
inline constexpr std::int64_t kOldestHistorySchema = 11;

// Writes the file at `path`, which must not exist yet, with the program's steps up to
// `schema_version` applied (kOldestHistorySchema to the latest). Below the latest the file is as
// an earlier program left it, nothing of the later steps in it, for the program to upgrade.
Result<ShopHistoryCounts> generate_shop_history(
    const std::filesystem::path& path, int years, std::uint64_t seed,
    std::int64_t schema_version = storage::LATEST_SCHEMA_VERSION);

}  // namespace tavoline::bench
