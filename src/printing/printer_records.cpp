/*
 * Describes the two printer records to the wire layer by field tables. ProfilesInput has one
 * table, with both ids required, that serves reading and writing, and PrinterInfo has a table used
 * only for writing. Each table is built on first call in a function-local static and reused
 * afterwards.
 */
#include "printing/printer_records.h"

#include "wire/record_reader.h"

namespace tavoline::records {

const wire::RecordDescription<ProfilesInput>& profiles_input_fields() {
    using R = ProfilesInput;
    static const wire::RecordDescription<R> description{
        "ProfilesInput",
        {
            wire::required("billPrinterId", &R::bill_printer_id, wire::read_text),
            wire::required("tagPrinterId", &R::tag_printer_id, wire::read_text),
        }};
    return description;
}

// The JSON keys are billPrinterId and tagPrinterId; both are marked required in the table.
Result<ProfilesInput> read_profiles_input_argument(const wire::Json& value) {
    return wire::read_record(profiles_input_fields(), value);
}

void write_json(wire::JsonWriter& out, const ProfilesInput& profiles) {
    wire::write_record(out, profiles_input_fields(), profiles);
}

const wire::WrittenRecord<PrinterInfo>& printer_info_fields() {
    using R = PrinterInfo;
    static const wire::WrittenRecord<R> description{
        "PrinterInfo",
        {
            wire::written("id", &R::id),
            wire::written("name", &R::name),
            wire::written("isDefault", &R::is_default),
            wire::written("isAvailable", &R::is_available),
        }};
    return description;
}

void write_json(wire::JsonWriter& out, const PrinterInfo& printer) {
    wire::write_record(out, printer_info_fields(), printer);
}

}  // namespace tavoline::records
