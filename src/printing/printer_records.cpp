#include "printing/printer_records.h"

#include "wire/record_reader.h"

namespace tavoline::records {

Result<ProfilesInput> read_profiles_input_argument(const Json& value) {
    using R = ProfilesInput;
    static const RecordDescription<R> description{
        "ProfilesInput",
        {
            required("billPrinterId", &R::bill_printer_id, read_text),
            required("tagPrinterId", &R::tag_printer_id, read_text),
        }};
    return read_record(description, value);
}

void write_json(JsonWriter& out, const PrinterInfo& printer) {
    out.begin_object();
    out.key("id").value(printer.id);
    out.key("name").value(printer.name);
    out.key("isDefault").value(printer.is_default);
    out.key("isAvailable").value(printer.is_available);
    out.end_object();
}

Json printer_profiles_to_json_value(const std::string& bill_printer_id,
                                    const std::string& tag_printer_id) {
    Json profiles = Json::object();
    profiles["billPrinterId"] = bill_printer_id;
    profiles["tagPrinterId"] = tag_printer_id;
    return profiles;
}

}  // namespace tavoline::records
