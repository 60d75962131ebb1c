/*
 * Writes each added record as an exported TypeScript interface after the heading, in the order
 * added. A field's type is looked up among records already written, and one that resolves to empty
 * text fails the whole text.
 */
#include "wire/typescript_interfaces.h"

namespace tavoline::wire {

Result<std::string> TypescriptInterfaces::text(std::string_view heading) const {
    std::string out(heading);
    WireTypeNames known;
    for (const auto& declared : interfaces_) {
        out += "\nexport interface " + declared.name + " {\n";
        for (const auto& [key, wire_type] : declared.fields) {
            std::string type = wire_type(known);
            if (type.empty()) {
                return fail(declared.name + "." + key +
                            " names a record that is not declared before it");
            }
            out += "  " + key + ": " + type + ";\n";
        }
        out += "}\n";
        // A record is registered only after its own fields, so a record whose member names itself
        // also fails.
        known.insert_or_assign(declared.type, declared.name);
    }
    return out;
}

}  // namespace tavoline::wire
