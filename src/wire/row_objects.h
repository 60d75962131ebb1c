#pragma once
// Query rows sent to the interface as they are: one generic JSON object a row, keyed by the
// statement's column names, each value read by its column's declared type.

#include <vector>

#include "storage/sqlite_connection.h"
#include "wire/json_value.h"

namespace tavoline::wire {

// Text columns give strings, every other column a 64-bit integer, NULL gives null, and a value
// that does not suit its column gives null rather than a failure (flags stay the numbers 0 and 1).
// The keys come out in byte order; of two columns of one name the later one wins.
Json row_to_json_object(const storage::Row& row);

// The row objects of all rows, in row order.
std::vector<Json> collect_row_objects(const std::vector<storage::Row>& rows);

}  // namespace tavoline::wire
