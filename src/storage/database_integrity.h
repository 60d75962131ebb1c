#pragma once
// Whether a database file can be trusted: a known schema version, exactly that version's
// structure, and an engine-level sound file without broken references.

#include <filesystem>
#include <memory>
#include <stop_token>

#include "storage/connection_pool.h"

namespace tavoline::storage {

// SQLite's integrity check must answer exactly "ok", and the foreign-key check nothing. Both read
// every page of the file: on a file of years of orders this takes minutes.
Status check_database_integrity(Connection& connection);

// Whether an inspection ends with the whole-file check above. Only start-up leaves it out, when
// the same start has already checked the whole file or will do so in the background; snapshots
// and restores always include it.
enum class WholeFileCheck { included, left_out };

// Checks the file behind any pool at the version it carries; never migrates. A stop request
// interrupts the whole-file check, which then fails.
Status inspect_database_file(ConnectionPool& pool,
                             WholeFileCheck whole_file = WholeFileCheck::included,
                             std::stop_token stop = {});

// Opens a private read-only pool on the file, inspects it, and closes the pool before answering,
// so the caller may move or delete the file at once.
Status validate_database_file(const std::filesystem::path& path,
                              WholeFileCheck whole_file = WholeFileCheck::included,
                              std::stop_token stop = {});

}  // namespace tavoline::storage
