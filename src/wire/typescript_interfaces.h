#pragma once
// The TypeScript declarations of the records the core and the interface exchange, made from the
// same tables of fields that read and write them, so that the interface's types cannot drift from
// the core's keys.

#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "support/result.h"
#include "wire/wire_types.h"

namespace tavoline::wire {

class TypescriptInterfaces {
  public:
    // A record is added after the records its members name, and is named by its table's name.
    template <template <class> class Description, class R>
    TypescriptInterfaces& add(const Description<R>& description) {
        Interface declared{typeid(R), std::string(description.name), {}};
        for (const auto& field : description.fields) {
            declared.fields.emplace_back(std::string(field.key), field.wire.type);
        }
        interfaces_.push_back(std::move(declared));
        return *this;
    }

    // One exported interface a record, in the order added, after `heading`; the name of the first
    // member whose record was not added before it, if any.
    Result<std::string> text(std::string_view heading) const;

  private:
    struct Interface {
        std::type_index type;
        std::string name;
        std::vector<std::pair<std::string, WireTypeOf>> fields;
    };
    std::vector<Interface> interfaces_;
};

}  // namespace tavoline::wire
