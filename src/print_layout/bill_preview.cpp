#include "print_layout/bill_preview.h"

#include "documents/bill_layout.h"
#include "documents/document_validation.h"
#include "documents/tag_layout.h"
#include "support/utf8.h"

namespace tavoline {

float measure_text_estimate(std::string_view text, float size_pt, bool bold) {
    return size_pt * static_cast<float>(utf8_char_count(text)) * (bold ? 0.56f : 0.52f);
}

records::PrintResult<records::PrintLayout> build_bill_preview(const records::BillDocument& bill) {
    const records::PrintDocument document{bill};
    auto valid = records::validate_print_document(document);
    if (!valid) return std::move(valid).error();
    const EstimatingMeasurer measurer;
    auto pages = records::layout_print_document(document, records::kA5LandscapeWidthPt,
                                                records::kA5LandscapeHeightPt, measurer);
    if (!pages) return std::move(pages).error();
    return records::PrintLayout{records::kA5LandscapeWidthPt, records::kA5LandscapeHeightPt,
                                std::move(*pages)};
}

}  // namespace tavoline
