#pragma once
// Brings a database file of any supported version up to the latest one: checks the file at the
// version it holds, runs the missing steps in one transaction, records the latest version, checks
// the result, and makes sure of the device identifier.

#include "storage/connection_pool.h"
#include "storage/database_integrity.h"

namespace tavoline::storage {

// `existing_file` is false only when the file did not exist before its pool was opened.
// `current_file` says whether a file already at the latest version, which no step changes, gets
// the whole-file check here; a file that is upgraded always gets it before and after the steps.
Status migrate_database(ConnectionPool& pool, bool existing_file,
                        WholeFileCheck current_file = WholeFileCheck::included);

Status set_foreign_key_checking(Connection& connection, bool enabled);

}  // namespace tavoline::storage
