#pragma once
// A bill number, once handed to a customer, is never issued again on this computer. A restored
// backup carries the day counters of the day it was taken, which stand behind every number issued
// since; so before it takes the live database's place, each day's counter is moved up to the
// larger of the two files'.

#include <filesystem>

#include "support/result.h"

namespace tavoline {

// Raises every day counter of `restored` to at least the one in `replaced` (the copy of the
// database the restore replaces), in one transaction; running it twice changes nothing more.
// The first thing it does to `restored` is take its write lock, so a change that an interrupted
// run left half-written is undone before anything reads the file. The failure names which file
// stopped it, written to follow a roll back of the restore.
Status continue_issued_bill_numbers(const std::filesystem::path& replaced,
                                    const std::filesystem::path& restored);

}  // namespace tavoline
