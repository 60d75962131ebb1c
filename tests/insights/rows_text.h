#pragma once
// Every column of every row written out with its storage class, so that two statements' results
// compare exactly: an integer 5 and a real 5.0 differ, and so do NULL and the empty text.

#include <string>
#include <variant>
#include <vector>

#include "storage/sqlite_connection.h"

namespace tavoline::testing {

inline std::string rows_text(const std::vector<storage::Row>& rows) {
    std::string text;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.columns().size(); ++i) {
            const auto& value = row.value(i);
            text += row.columns()[i].name + "=";
            if (std::holds_alternative<std::monostate>(value)) text += "NULL";
            if (auto* n = std::get_if<std::int64_t>(&value)) text += "i" + std::to_string(*n);
            if (auto* r = std::get_if<double>(&value)) text += "r" + std::to_string(*r);
            if (auto* t = std::get_if<std::string>(&value)) text += "'" + *t + "'";
            text += " ";
        }
        text += "\n";
    }
    return text;
}

}  // namespace tavoline::testing
