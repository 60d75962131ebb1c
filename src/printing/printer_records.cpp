#include "printing/printer_records.h"

#include "wire/record_reader.h"

namespace tavoline::records {

const RecordDescription<ProfilesInput>& profiles_input_fields() {
    using R = ProfilesInput;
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

const WrittenRecord<PrinterInfo>& printer_info_fields() {
    using R = PrinterInfo;
    static const WrittenRecord<R> description{"PrinterInfo",
                                              {
                                                  written("id", &R::id),
                                                  written("name", &R::name),
                                                  written("isDefault", &R::is_default),
                                                  written("isAvailable", &R::is_available),
                                              }};
    return description;
}

void write_json(JsonWriter& out, const PrinterInfo& printer) {
    write_record(out, printer_info_fields(), printer);
}

}  // namespace tavoline::records
