#pragma once
// A realistic database of one busy shop: about 200 orders a day for one, three or five years, with
// their customers, lines, pieces, checklist marks, payments, print jobs and attempts, request keys
// and audit rows, written into a file migrated by the program's own steps. The same seed always
// gives the same file, so figures of different runs compare.

#include <cstdint>
#include <filesystem>
#include <string>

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

// Writes the file at `path`, which must not exist yet.
Result<ShopHistoryCounts> generate_shop_history(const std::filesystem::path& path, int years,
                                                std::uint64_t seed);

}  // namespace tavoline::bench
