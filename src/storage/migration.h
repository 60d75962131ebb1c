#pragma once
// Brings a database file of any supported version up to the latest one: checks the file at the
// version it holds, runs the missing steps in one transaction, records the latest version, checks
// the result, and makes sure of the device identifier.

#include <functional>
#include <string>

#include "storage/connection_pool.h"
#include "storage/database_integrity.h"

namespace tavoline::storage {

// Told the step under way of an upgrade, in the shop user's words; an upgrade of a large file
// takes minutes, and the shop must see that it is working.
using MigrationProgress = std::function<void(const std::string& step)>;

struct MigrationChecks {
    // Whether the file as the migration leaves it gets the whole-file check here: a current file,
    // which no step changes, or an upgraded file after its steps. Start-up leaves it to the
    // background.
    WholeFileCheck finished_file = WholeFileCheck::included;
    // Whether an older file gets the whole-file check here before its steps change it. Left out
    // only by a caller that has just checked in full a page-for-page copy of the file, taken
    // through this same connection with nothing written in between: the steps must never build
    // on damage, but the same pages need not be read twice.
    WholeFileCheck before_steps = WholeFileCheck::included;
    MigrationProgress progress;
};

// `existing_file` is false only when the file did not exist before its pool was opened.
Status migrate_database(ConnectionPool& pool, bool existing_file,
                        const MigrationChecks& checks = {});

Status set_foreign_key_checking(Connection& connection, bool enabled);

}  // namespace tavoline::storage
