#pragma once
// Queries of the trigram text indexes that keep searched texts (the orders' and the customers').
// Such an index finds every row whose text holds a run of three characters or more, folding more
// letter cases than LIKE does: what it names is a superset of what a LIKE test keeps, never less,
// so each search still tests the rows it names by its own rules.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "storage/sqlite_connection.h"

namespace tavoline::storage {

// A phrase of the text index's query language: the text between double quotes, each quote
// doubled.
std::string text_index_phrase(std::string_view text);

// The index query that finds each text in its columns, the parts joined by OR; for example
// {{"{name customer_code}", "ravi"}} gives `{name customer_code} : "ravi"`. None when a text is
// shorter than three characters or holds a character the query cannot carry: the index cannot
// find such a text.
std::optional<std::string> text_index_query(
    const std::vector<std::pair<std::string_view, std::string_view>>& columns_and_texts);

// Whether the index `table` names at most `most` rows for `query`: then ranking those rows is
// quicker than walking a list in its own order until a page of them is found.
Result<bool> text_index_narrows(Connection& connection, std::string_view table,
                                const std::string& query, std::int64_t most);

}  // namespace tavoline::storage
