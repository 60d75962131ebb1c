#pragma once
// The fields of the two print documents, declared once: a job's stored text is written by these
// tables and read back by them, so the two cannot drift apart.

#include "documents/print_documents.h"
#include "wire/text_reader.h"

namespace tavoline::documents {

const wire::TextRecord<BillHeader>& bill_header_fields();
const wire::TextRecord<BillItem>& bill_item_fields();
const wire::TextRecord<BillDocument>& bill_document_fields();
const wire::TextRecord<TagPiece>& tag_piece_fields();
const wire::TextRecord<TagDocument>& tag_document_fields();

}  // namespace tavoline::documents
