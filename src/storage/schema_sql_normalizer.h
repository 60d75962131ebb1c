#pragma once
// Turns a stored CREATE statement into a canonical token text, so that two statements that differ
// only in layout, comments and the letter case of keywords and bare names compare equal.

#include <string>
#include <string_view>

namespace tavoline::storage {

// Tokens: white space and comments vanish; a string literal becomes S{...} exactly as written; a
// quoted name becomes Q{...} with doubled closers made single and ASCII letters lowered; a word
// (Unicode letters and digits, "_", "$") becomes I{...} in full Unicode lower case; any other
// character stands for itself. Unclosed literals, names and comments run to the end.
std::string normalize_schema_sql(std::string_view sql);

}  // namespace tavoline::storage
