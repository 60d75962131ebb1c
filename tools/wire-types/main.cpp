// Writes, or checks, the interface's TypeScript declarations of the records whose fields the core
// declares in one table: `wire-types --write FILE` makes the file anew, `wire-types --check FILE`
// fails when the checked-in file is not what the tables give.

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "backup/backup_status.h"
#include "documents/layout_records.h"
#include "office/office_records.h"
#include "orders/quote_records.h"
#include "printing/printer_records.h"
#include "records/shop_settings_record.h"
#include "wire/typescript_interfaces.h"

namespace {

using namespace tavoline;
using namespace tavoline::records;

// The heading goes into the generated text, so the check compares it byte for byte too; changing
// it makes every stored file fail until it is written again.
constexpr std::string_view kHeading =
    "// Made by the core's tool wire-types from the tables that read and write these records: do\n"
    "// not edit. After changing a table, run `build/wire-types --write "
    "ui/src/shell/wire-records.ts`.\n";

}  // namespace

int main(int argc, char** argv) {
    // Any argument count other than three leaves the mode empty, which ends in the usage message
    // and exit code 2.
    const std::string mode = argc == 3 ? argv[1] : "";
    if (mode != "--write" && mode != "--check") {
        std::cerr << "usage: wire-types --write FILE | --check FILE\n";
        return 2;
    }
    // Each add returns something add can be called on again, so the tables chain, and text()
    // renders them together.
    wire::TypescriptInterfaces interfaces;
    interfaces.add(shop_settings_fields())
        .add(orders::quote_line_fields())
        .add(orders::quote_fields())
        .add(profiles_input_fields())
        .add(printer_info_fields())
        .add(documents::layout_rule_fields())
        .add(documents::layout_text_fields())
        .add(documents::layout_page_fields())
        .add(documents::print_layout_fields())
        .add(backup_status_fields())
        .add(customer_record_fields())
        .add(expense_record_fields())
        .add(expense_list_fields())
        .add(inventory_item_record_fields())
        .add(machine_record_fields());
    // When the tables cannot be rendered, the message is printed and the file is neither written
    // nor read.
    auto text = interfaces.text(kHeading);
    if (!text) {
        std::cerr << text.message() << "\n";
        return 1;
    }
    const std::string path = argv[2];
    if (mode == "--write") {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << *text;
        // Flushing brings out a failed open or write in the stream state, so a path that cannot be
        // written gives exit code 1.
        if (!out.flush()) {
            std::cerr << "could not write " << path << "\n";
            return 1;
        }
        return 0;
    }
    // A file that is missing or unreadable yields no bytes, so it fails the comparison unless the
    // generated text is empty.
    std::ifstream in(path, std::ios::binary);
    std::stringstream stored;
    stored << in.rdbuf();
    // Both streams are binary, so line endings are compared untranslated.
    if (stored.str() != *text) {
        std::cerr << path << " is not what the core's tables give; run `build/wire-types --write "
                  << path << "`\n";
        return 1;
    }
    return 0;
}
