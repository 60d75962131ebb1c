/*
 * Pins the token text that normalize_schema_sql gives. Words become I{...}, lower-cased with full
 * Unicode mappings. Names quoted with double quotes, brackets or backquotes become Q{...},
 * lower-cased with doubled quotes undone. String literals become S{...}, kept verbatim. Each token
 * is followed by a semicolon, punctuation and operators pass through bare, and layout and comments
 * vanish.
 */
#include <gtest/gtest.h>

#include "storage/schema_sql_normalizer.h"

namespace tavoline::storage {
namespace {

TEST(NormalizeSchemaSql, TurnsStatementsIntoTokens) {
    struct Case {
        const char* sql;
        const char* tokens;
    };
    const Case cases[] = {
        {"", ""},
        {" \t\r\n -- only a comment\n /* and another */ ", ""},
        {"CREATE TABLE t (a)", "I{create};I{table};I{t};(I{a};)"},
        {"'Ab''c d'", "S{'Ab''c d'};"},
        {"\"Ab\"\"C\"", "Q{ab\"c};"},
        {"[Ab]", "Q{ab};"},
        {"`x``Y`", "Q{x`y};"},
        {"ÜNÏ_$1", "I{ünï_$1};"},
        {"\u0130", "I{i\u0307};"},             // a lower-case mapping longer than one character
        {"\u0968\u0966", "I{\u0968\u0966};"},  // Devanagari digits are word characters
        {"a\u00a0b\u3000c", "I{a};I{b};I{c};"},
        {"'abc", "S{'abc};"},
        {"\"abc", "Q{abc};"},
        {"a /* b", "I{a};"},
        {"/*/ x */y", "I{y};"},
        {"a-b --c\nd", "I{a};-I{b};I{d};"},
        {"x>=1,y<>2;", "I{x};>=I{1};,I{y};<>I{2};;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(normalize_schema_sql(c.sql), c.tokens);
    }
}

TEST(NormalizeSchemaSql, IgnoresLayoutCommentsAndTheCaseOfWords) {
    EXPECT_EQ(normalize_schema_sql("CREATE TABLE t (\r\n  a TEXT NOT NULL -- why\r\n)"),
              normalize_schema_sql("create table T(a text /* x */ not null)"));
    EXPECT_EQ(normalize_schema_sql("[Name]"), normalize_schema_sql("\"NAME\""));
}

TEST(NormalizeSchemaSql, KeepsWhatChangesMeaning) {
    EXPECT_NE(normalize_schema_sql("CHECK (role IN ('admin'))"),
              normalize_schema_sql("CHECK (role IN ('Admin'))"));
    EXPECT_NE(normalize_schema_sql("CREATE TABLE \"t\" (a)"),
              normalize_schema_sql("CREATE TABLE t (a)"));
    EXPECT_NE(normalize_schema_sql("'a b'"), normalize_schema_sql("'a  b'"));
}

}  // namespace
}  // namespace tavoline::storage
