#pragma once
// The TypeScript type of a record's member, for the interface's generated declarations of the
// records the core and the interface exchange. A member that is a record of ours is named by the
// name of its table, looked up in `names`; one that is not there gives the empty text.

#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "wire/json_value.h"

namespace tavoline::wire {

using WireTypeNames = std::map<std::type_index, std::string>;
using WireTypeOf = std::string (*)(const WireTypeNames&);

namespace engine {

template <class M>
struct WireType {
    static std::string of(const WireTypeNames& names) {
        if constexpr (std::is_same_v<M, std::string>) {
            return "string";
        } else if constexpr (std::is_same_v<M, bool>) {
            return "boolean";
        } else if constexpr (std::is_arithmetic_v<M>) {
            return "number";
        } else if constexpr (std::is_same_v<M, Json>) {
            return "unknown";
        } else {
            auto found = names.find(typeid(M));
            return found == names.end() ? std::string() : found->second;
        }
    }
};

template <class T>
struct WireType<std::optional<T>> {
    static std::string of(const WireTypeNames& names) {
        auto inner = WireType<T>::of(names);
        return inner.empty() ? inner : inner + " | null";
    }
};

template <class T>
struct WireType<std::vector<T>> {
    static std::string of(const WireTypeNames& names) {
        auto inner = WireType<T>::of(names);
        if (inner.empty()) return inner;
        if (inner.find(' ') != std::string::npos) inner = "(" + inner + ")";
        return inner + "[]";
    }
};

template <class R, class M>
WireTypeOf wire_type_of(M R::*) {
    return &WireType<M>::of;
}

}  // namespace engine

}  // namespace tavoline::wire
