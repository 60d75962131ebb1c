/*
 * Builds match queries for the trigram text indexes and checks how many rows a query names.
 * text_index_query quotes each searched text through text_index_phrase and joins the parts with
 * OR. text_index_narrows runs the result against the index table.
 */
#include "storage/text_index.h"

#include "support/unicode_text.h"

namespace tavoline::storage {

std::string text_index_phrase(std::string_view text) {
    std::string phrase = "\"";
    for (char c : text) {
        // Doubling keeps a quote inside the phrase: say "hi" becomes "say ""hi""".
        if (c == '"') phrase.push_back('"');
        phrase.push_back(c);
    }
    phrase.push_back('"');
    return phrase;
}

std::optional<std::string> text_index_query(
    const std::vector<std::pair<std::string_view, std::string_view>>& columns_and_texts) {
    std::string query;
    for (const auto& [columns, text] : columns_and_texts) {
        // One text that cannot be searched voids the whole query: the parts are joined by OR, so
        // dropping one would make the index name fewer rows than the search keeps.
        if (code_point_count(text) < 3 || text.find('\0') != std::string_view::npos) {
            return std::nullopt;
        }
        if (!query.empty()) query += " OR ";
        query += std::string(columns) + " : " + text_index_phrase(text);
    }
    if (query.empty()) return std::nullopt;
    return query;
}

Result<bool> text_index_narrows(Connection& connection, std::string_view table,
                                const std::string& query, std::int64_t most) {
    const std::string name(table);
    // The inner LIMIT of most + 1 stops counting early: with most at 50 it counts at most 51 rows,
    // and 51 means too many.
    auto named = connection.query_integer(
        "SELECT COUNT(*) FROM (SELECT 1 FROM " + name + " WHERE " + name + " MATCH ? LIMIT ?)",
        {query, most + 1});
    if (!named) return std::move(named).failure();
    return *named <= most;
}

}  // namespace tavoline::storage
