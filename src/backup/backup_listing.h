#pragma once
// Which files of a backups folder or a mirror folder are backups, and their order of age. Only
// the names decide: a backup's name carries its Unix time in nanoseconds, and that field has the
// same number of digits for every date the program will meet, so byte order is age order.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tavoline {

struct BackupEntry {
    std::filesystem::path path;
    std::string name;
};

// "laundry-<...>.db" with the extension exactly "db"; recovery snapshots ("laundry-recovery-"),
// pre-upgrade snapshots, unfinished ".partial" copies and anything else are never counted.
bool is_backup_file_name(std::string_view name);

// A finished copy in the mirror folder: "laundry-" at the start and ".db" at the end.
bool is_mirror_backup_file_name(std::string_view name);

// A mirror copy still being written: "." before a backup's name as this program gives it, and
// ".partial" after.
bool is_unfinished_mirror_copy_name(std::string_view name);

// The entries of the folder that pass the test, in the order the listing yields them; an entry
// that cannot be read is passed over. A missing or unreadable folder gives an error code.
std::vector<BackupEntry> collect_prune_entries(const std::filesystem::path& folder,
                                               std::error_code& error);
std::vector<BackupEntry> collect_mirror_entries(const std::filesystem::path& folder,
                                                std::error_code& error);

// Oldest first: ascending byte order of the names, a name that begins a longer one first; stable.
void sort_backup_entries(std::vector<BackupEntry>& entries);

}  // namespace tavoline
