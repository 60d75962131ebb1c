/*
 * Extends CounterDatabase so that each test starts signed in as admin-1, with a staff account
 * ready. It adds helpers to switch the signed-in role, to list a folder's names in sorted order
 * and to read one app_settings value.
 */
#pragma once
// A prepared database with an administrator and a staff member, for the backup commands.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "session/session_checks.h"
#include "testing/counter_database.h"

namespace tavoline::testing {

class BackupDatabase : public CounterDatabase {
  protected:
    void SetUp() override {
        CounterDatabase::SetUp();
        add_account("admin-1", "Asha", "admin");
        add_account("staff-1", "Ravi", "staff");
        sign_in_as("admin-1", Role::admin);
    }

    void sign_in_as(const std::string& id, Role role) {
        // An ASSERT in a void helper ends only this helper, not the calling test.
        ASSERT_TRUE(set_counter_session(session_, SessionAccount{id, role}));
    }

    std::filesystem::path backups() const { return folder_ / "backups"; }

    std::vector<std::string> names_in(const std::filesystem::path& folder) const {
        std::vector<std::string> names;
        std::error_code error;
        // The error_code overload makes a missing folder give an empty list instead of throwing.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string setting(const std::string& key) {
        return text("SELECT value AS v FROM app_settings WHERE key='" + key + "'");
    }
};

inline void touch(const std::filesystem::path& path) {
    // One byte is written so the file exists and is not empty.
    std::ofstream(path) << "x";
}

}  // namespace tavoline::testing
