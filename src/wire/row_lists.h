#pragma once
// How the rows of one query become a list or a keyed map of records, with one failure rule for
// all of them: the first row that cannot be decoded ends the read, and nothing partial reaches
// the caller.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/result.h"

namespace tavoline::wire {

// `decode(row)` gives Result<Record>. Records keep the rows' order; no rows give an empty list.
template <class Rows, class Decoder>
auto collect_rows(const Rows& rows, Decoder decode)
    -> Result<std::vector<std::decay_t<decltype(*decode(*std::begin(rows)))>>> {
    using Record = std::decay_t<decltype(*decode(*std::begin(rows)))>;
    std::vector<Record> records;
    for (const auto& row : rows) {
        auto record = decode(row);
        if (!record) return std::move(record).failure();
        records.push_back(std::move(*record));
    }
    return records;
}

// `decode(row)` gives Result<std::pair<std::string, Value>>. Keys compare byte by byte; where a
// key comes more than once, the later row's value is kept.
template <class Rows, class Decoder>
auto collect_keyed_rows(const Rows& rows, Decoder decode)
    -> Result<std::map<std::string,
                       typename std::decay_t<decltype(*decode(*std::begin(rows)))>::second_type>> {
    using Value = typename std::decay_t<decltype(*decode(*std::begin(rows)))>::second_type;
    std::map<std::string, Value> map;
    for (const auto& row : rows) {
        auto pair = decode(row);
        if (!pair) return std::move(pair).failure();
        map.insert_or_assign(std::move(pair->first), std::move(pair->second));
    }
    return map;
}

// The values of an ordered map in ascending byte order of their keys, which are dropped. Serves
// the staff and method entries of the sales summary and the points of a sales series, whose
// bucket texts sort in time order.
template <class Value>
std::vector<Value> collect_map_values(std::map<std::string, Value> map) {
    std::vector<Value> values;
    values.reserve(map.size());
    for (auto& [key, value] : map) values.push_back(std::move(value));
    return values;
}

}  // namespace tavoline::wire
