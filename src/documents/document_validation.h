#pragma once
// The one gate every print document passes before it is laid out or printed: complete, within
// what the layouts and printers can carry, and arithmetically consistent. Reads the document
// alone; the first rule that fails names the fault.

#include <string_view>

#include "documents/print_documents.h"
#include "documents/print_error.h"

namespace tavoline::documents {

PrintStatus validate_print_document(const documents::PrintDocument& document);

// "{label} cannot be empty" when the text is empty or only Unicode white space.
PrintStatus require_nonblank_text(std::string_view text, std::string_view label);

}  // namespace tavoline::documents
