#pragma once
// Reads the stored text of a print job back into its document, strictly: a key given twice, a
// wrong type or an unknown kind makes the whole payload unreadable, and the message says where
// reading stopped.

#include <string_view>

#include "documents/print_documents.h"
#include "support/result.h"

namespace tavoline::documents {

Result<documents::PrintDocument> read_print_document_json(std::string_view text);

}  // namespace tavoline::documents
