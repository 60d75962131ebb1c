#pragma once
// Valid databases that remember which one they are, to tell the old data from the restored.

#include <filesystem>
#include <string>

#include "testing/test_databases.h"

namespace tavoline::testing {

inline void labelled_database(const std::filesystem::path& path, const std::string& label) {
    build_database(path, 11);
    with_connection(path, [&](storage::Connection& c) {
        exec(c,
             "INSERT INTO app_settings(key,value,updated_at) VALUES('label','" + label + "','t')");
    });
}

inline std::string label_of(const std::filesystem::path& path) {
    std::string value = "<none>";
    with_connection(path, [&](storage::Connection& c) {
        auto row = c.query_first("SELECT value FROM app_settings WHERE key='label'");
        if (row && *row) {
            auto text = (*row)->text("value");
            if (text) value = *text;
        }
    });
    return value;
}

}  // namespace tavoline::testing
