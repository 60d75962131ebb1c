/*
 * Lays out a bill for the screen through the same validation and layout routines as printing. A
 * character-count width estimate stands in for real font metrics.
 */
#include "print_layout/bill_preview.h"

#include "documents/bill_layout.h"
#include "documents/document_validation.h"
#include "documents/tag_layout.h"
#include "support/utf8.h"

namespace tavoline {

// "Total" at 10 pt is 10 × 5 × 0.52 = 26 points regular and 28 points bold.
float measure_text_estimate(std::string_view text, float size_pt, bool bold) {
    return size_pt * static_cast<float>(utf8_char_count(text)) * (bold ? 0.56f : 0.52f);
}

documents::PrintResult<documents::PrintLayout> build_bill_preview(
    const documents::BillDocument& bill) {
    // A validation error is returned unchanged, and layout runs only on a valid document.
    const documents::PrintDocument document{bill};
    auto valid = documents::validate_print_document(document);
    if (!valid) return std::move(valid).error();
    const EstimatingMeasurer measurer;
    auto pages = documents::layout_print_document(document, documents::kA5LandscapeWidthPt,
                                                  documents::kA5LandscapeHeightPt, measurer);
    if (!pages) return std::move(pages).error();
    // The page size is carried with the pages so the screen draws the same A5 landscape sheet.
    return documents::PrintLayout{documents::kA5LandscapeWidthPt, documents::kA5LandscapeHeightPt,
                                  std::move(*pages)};
}

}  // namespace tavoline
