/*
 * Decides by name alone which entries of the backups folder or a mirror folder are backups, then
 * gathers and sorts them. collect_entries lists a folder once and keeps the entries that the given
 * name test accepts. The pruning callers then order them oldest first with sort_backup_entries and
 * delete from the front.
 */
#include "backup/backup_listing.h"

#include <algorithm>

#include "storage/snapshots.h"

namespace tavoline {
namespace {

// substr clamps the count to the text's length, so a text shorter than the prefix compares unequal
// instead of throwing.
bool starts_with(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

template <class Test>
std::vector<BackupEntry> collect_entries(const std::filesystem::path& folder,
                                         std::error_code& error, Test passes) {
    std::vector<BackupEntry> entries;
    // Only a failure to open the folder reaches the caller through error; a later listing failure
    // is cleared below.
    std::filesystem::directory_iterator listing(folder, error);
    if (error) return entries;
    std::filesystem::directory_iterator end;
    for (; listing != end; listing.increment(error)) {
        if (error) {
            // The listing itself broke off: what was gathered so far is all there is.
            error.clear();
            break;
        }
        std::string name = listing->path().filename().string();
        if (passes(name)) entries.push_back({listing->path(), std::move(name)});
    }
    return entries;
}

}  // namespace

bool is_backup_file_name(std::string_view name) {
    // The extension is what follows the last dot, so a name ending ".db.partial" yields "partial"
    // and is refused.
    if (!starts_with(name, "laundry-") || starts_with(name, "laundry-recovery-")) return false;
    auto dot = name.rfind('.');
    return dot != std::string_view::npos && name.substr(dot + 1) == "db";
}

bool is_mirror_backup_file_name(std::string_view name) {
    return starts_with(name, "laundry-") && name.size() >= 3 &&
           name.substr(name.size() - 3) == ".db";
}

bool is_unfinished_mirror_copy_name(std::string_view name) {
    constexpr std::string_view kEnding = ".partial";
    // At least one character must sit between the leading dot and ".partial": ".a.partial" (10
    // characters) passes the length test, ".partial" (8) does not.
    if (!starts_with(name, ".") || name.size() <= kEnding.size() + 1 || !name.ends_with(kEnding)) {
        return false;
    }
    // Strips the leading dot and the ending, so ".N.db.partial" leaves "N.db", whose prefix from
    // storage::unique_name_prefix must equal the backup prefix.
    auto copied = name.substr(1, name.size() - 1 - kEnding.size());
    return storage::unique_name_prefix(copied, "db") == storage::kBackupPrefix;
}

std::vector<BackupEntry> collect_prune_entries(const std::filesystem::path& folder,
                                               std::error_code& error) {
    return collect_entries(folder, error, is_backup_file_name);
}

std::vector<BackupEntry> collect_mirror_entries(const std::filesystem::path& folder,
                                                std::error_code& error) {
    return collect_entries(folder, error, is_mirror_backup_file_name);
}

void sort_backup_entries(std::vector<BackupEntry>& entries) {
    // std::string compares as unsigned bytes, a prefix before the longer name.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const BackupEntry& a, const BackupEntry& b) { return a.name < b.name; });
}

}  // namespace tavoline
