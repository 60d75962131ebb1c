/*
 * Puts in front of a print error's message the wording that its kind calls for.
 */
#include "documents/print_error.h"

namespace tavoline::documents {

std::string print_error_message(const PrintError& error) {
    switch (error.kind) {
        case PrintErrorKind::invalid_request:
            return "Invalid print request: " + error.message;
        case PrintErrorKind::printer_unavailable:
            return "Printer unavailable: " + error.message;
        case PrintErrorKind::adapter_failed:
            return "Print adapter failed: " + error.message;
        case PrintErrorKind::uncertain:
            // Uncertain falls through to the last return, which also answers any kind value
            // outside the four named ones.
            break;
    }
    return "Print submission is uncertain: " + error.message;
}

}  // namespace tavoline::documents
