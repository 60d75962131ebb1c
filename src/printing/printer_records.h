#pragma once
// The printers as the interface sees them, and the two printer choices.

#include <string>

#include "support/result.h"
#include "wire/json_value.h"
#include "wire/json_writer.h"
#include "wire/record_reader.h"

namespace tavoline::records {

// The two printer choices: the `profiles` of counter_set_printer_profiles, and the reply of
// counter_get_printer_profiles when both printers are chosen.
struct ProfilesInput {
    std::string bill_printer_id;
    std::string tag_printer_id;
};

// The one table of the record's fields, which reads it, writes it and types it for the interface.
const wire::RecordDescription<ProfilesInput>& profiles_input_fields();

Result<ProfilesInput> read_profiles_input_argument(const wire::Json& value);
void write_json(wire::JsonWriter& out, const ProfilesInput& profiles);

// One entry of counter_enumerate_printers.
struct PrinterInfo {
    std::string id;
    std::string name;
    bool is_default = false;
    bool is_available = false;
};

void write_json(wire::JsonWriter& out, const PrinterInfo& printer);
const wire::WrittenRecord<PrinterInfo>& printer_info_fields();

}  // namespace tavoline::records
