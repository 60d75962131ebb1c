/*
 * Reads and writes the chosen bill and tag printer ids through one field table, and writes each
 * printer's description as a JSON object. Because the reader and the writer share the same table,
 * they use the same keys.
 */
#include "records/printer_records.h"

#include "records/record_reader.h"

namespace tavoline::records {

const RecordDescription<ProfilesInput>& profiles_input_fields() {
    using R = ProfilesInput;
    // A function-local static is built once, on the first call, and its initialisation is
    // thread-safe. Both the reader and the writer return this same instance.
    static const RecordDescription<R> description{
        "ProfilesInput",
        {
            required("billPrinterId", &R::bill_printer_id, read_text),
            required("tagPrinterId", &R::tag_printer_id, read_text),
        }};
    return description;
}

Result<ProfilesInput> read_profiles_input_argument(const Json& value) {
    return read_record(profiles_input_fields(), value);
}

void write_json(JsonWriter& out, const ProfilesInput& profiles) {
    write_record(out, profiles_input_fields(), profiles);
}

// Written by hand because printer descriptions are only sent out and never read back.
void write_json(JsonWriter& out, const PrinterInfo& printer) {
    out.begin_object();
    out.key("id").value(printer.id);
    out.key("name").value(printer.name);
    out.key("isDefault").value(printer.is_default);
    out.key("isAvailable").value(printer.is_available);
    out.end_object();
}

}  // namespace tavoline::records
