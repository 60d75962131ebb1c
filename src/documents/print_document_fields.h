#pragma once
// The fields of the two print documents, declared once: a job's stored text is written by these
// tables and read back by them, so the two cannot drift apart.

#include "documents/print_documents.h"
#include "wire/text_reader.h"

namespace tavoline::records {

const TextRecord<BillHeader>& bill_header_fields();
const TextRecord<BillItem>& bill_item_fields();
const TextRecord<BillDocument>& bill_document_fields();
const TextRecord<TagPiece>& tag_piece_fields();
const TextRecord<TagDocument>& tag_document_fields();

}  // namespace tavoline::records
