#pragma once
// The printers as the interface sees them, and the two printer choices.

#include <string>

#include "support/result.h"
#include "wire/json_value.h"
#include "wire/json_writer.h"

namespace tavoline::records {

// The `profiles` of counter_set_printer_profiles.
struct ProfilesInput {
    std::string bill_printer_id;
    std::string tag_printer_id;
};

Result<ProfilesInput> read_profiles_input_argument(const Json& value);

// One entry of counter_enumerate_printers.
struct PrinterInfo {
    std::string id;
    std::string name;
    bool is_default = false;
    bool is_available = false;
};

void write_json(JsonWriter& out, const PrinterInfo& printer);

// The reply of counter_get_printer_profiles when both printers are chosen: a generic object with
// billPrinterId and tagPrinterId.
Json printer_profiles_to_json_value(const std::string& bill_printer_id,
                                    const std::string& tag_printer_id);

}  // namespace tavoline::records
