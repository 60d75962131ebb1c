#include "intake/customer_search.h"

#include <unicode/uchar.h>

#include "orders/customer_identity.h"
#include "session/command_read.h"
#include "storage/database_error.h"
#include "storage/text_index.h"
#include "support/decimal_digits.h"
#include "wire/row_objects.h"
#include "wire/search_text.h"
#include "wire/text_pieces.h"

namespace tavoline {
namespace {

bool has_letter(std::string_view text) {
    for (char32_t c : wire::collect_text_chars(text)) {
        if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC)) return true;
    }
    return false;
}

// Backslash first, so the escapes added for "%" and "_" are not escaped again.
std::string escape_like(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        if (c == '\\' || c == '%' || c == '_') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// Up to this many customers named by the text index are ranked; more walk the names instead.
constexpr std::int64_t kFewCustomerMatches = 1000;

}  // namespace

std::string customer_lookup_statement(bool by_name, bool through_text_index) {
    std::string sql = "SELECT id,name,phone,address FROM customers WHERE ";
    if (through_text_index) {
        sql +=
            "id IN (SELECT k.id FROM customer_search_text f JOIN customer_search_rows k ON "
            "k.key=f.rowid WHERE customer_search_text MATCH ?2) AND ";
    }
    sql += by_name ? "lower(name) LIKE ?1 ESCAPE '\\'" : "phone LIKE ?1";
    // The row id settles the order of two customers of one name as the name index keeps them.
    return sql + " ORDER BY name,rowid LIMIT 20";
}

Result<std::vector<wire::Json>> counter_search_customers(const DatabaseState& state,
                                                         CounterSession& session,
                                                         std::string query) {
    auto read = begin_command_read(state, session);
    if (!read) return std::move(read).failure();
    auto text = wire::bounded_search_text(query);
    if (!text) return std::move(text).failure();
    const bool by_name = has_letter(*text);
    std::string pattern;
    std::optional<std::string> index_query;
    if (by_name) {
        std::string key = orders::customer_name_key(*text);
        if (wire::collect_text_chars(key).size() < 2) return std::vector<wire::Json>();
        pattern = "%" + escape_like(key) + "%";
        index_query = storage::text_index_query({{"name", key}});
    } else {
        std::string digits = extract_ascii_digits(*text);
        if (digits.size() < 2) return std::vector<wire::Json>();
        pattern = digits + "%";
        index_query = storage::text_index_query({{"phone", digits}});
    }
    // A text that few customers hold is found through the text index; a short one, or one that
    // many hold, walks the names until twenty are found, which a common text does at once.
    bool through_text_index = false;
    if (index_query) {
        auto narrows = storage::text_index_narrows(read->connection(), "customer_search_text",
                                                   *index_query, kFewCustomerMatches);
        if (!narrows) return fail(db_error_text(narrows.message()));
        through_text_index = *narrows;
    }
    const std::string sql = customer_lookup_statement(by_name, through_text_index);
    auto rows = through_text_index ? read->connection().query(sql, {pattern, *index_query})
                                   : read->connection().query(sql, {pattern});
    if (!rows) return fail(db_error_text(rows.message()));
    return wire::collect_row_objects(*rows);
}

}  // namespace tavoline
