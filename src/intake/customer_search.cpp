#include "intake/customer_search.h"

#include <unicode/uchar.h>

#include "records/customer_identity.h"
#include "records/row_objects.h"
#include "records/text_pieces.h"
#include "session/command_read.h"
#include "storage/database_error.h"
#include "support/decimal_digits.h"

namespace tavoline {
namespace {

bool has_letter(std::string_view text) {
    for (char32_t c : records::collect_text_chars(text)) {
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

}  // namespace

Result<std::vector<records::Json>> counter_search_customers(const DatabaseState& state,
                                                            CounterSession& session,
                                                            std::string query) {
    auto read = begin_command_read(state, session);
    if (!read) return std::move(read).failure();
    std::string sql;
    std::string pattern;
    if (has_letter(query)) {
        std::string key = records::customer_name_key(query);
        if (records::collect_text_chars(key).size() < 2) return std::vector<records::Json>();
        sql =
            "SELECT id,name,phone,address FROM customers WHERE lower(name) LIKE ? ESCAPE '\\' "
            "ORDER BY name LIMIT 20";
        pattern = "%" + escape_like(key) + "%";
    } else {
        std::string digits = extract_ascii_digits(query);
        if (digits.size() < 2) return std::vector<records::Json>();
        sql =
            "SELECT id,name,phone,address FROM customers WHERE phone LIKE ? ORDER BY name "
            "LIMIT 20";
        pattern = digits + "%";
    }
    auto rows = read->connection().query(sql, {pattern});
    if (!rows) return fail(db_error_text(rows.message()));
    return records::collect_row_objects(*rows);
}

}  // namespace tavoline
