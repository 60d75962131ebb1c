/*
 * Indexes the entries by name once at construction; find returns a pointer into the stored vector,
 * valid while the table lives.
 */
#include "dispatch/command_table.h"

namespace tavoline {

CommandTable::CommandTable(std::vector<CommandEntry> entries) : entries_(std::move(entries)) {
    // A duplicate name keeps its first index, so find returns the earlier entry while names lists
    // both.
    for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].name, i);
}

const CommandEntry* CommandTable::find(std::string_view name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &entries_[it->second];
}

std::vector<std::string_view> CommandTable::names() const {
    std::vector<std::string_view> names;
    names.reserve(entries_.size());
    for (const auto& entry : entries_) names.push_back(entry.name);
    return names;
}

}  // namespace tavoline
