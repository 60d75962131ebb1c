#pragma once
// A bill laid out for the screen exactly as the bill printer would lay it out, on the same A5
// landscape page, with text widths estimated from the character count instead of a printer font.

#include <string_view>

#include "documents/layout_records.h"
#include "documents/print_documents.h"
#include "documents/print_error.h"
#include "documents/text_measurer.h"

namespace tavoline {

// size × characters × 0.56 bold, × 0.52 regular, characters counted as Unicode scalar values.
float measure_text_estimate(std::string_view text, float size_pt, bool bold);

class EstimatingMeasurer : public documents::TextMeasurer {
  public:
    float measure(std::string_view text, float size_pt, bool bold) const override {
        return measure_text_estimate(text, size_pt, bold);
    }
};

// Validated first, laid out only when valid.
documents::PrintResult<documents::PrintLayout> build_bill_preview(
    const documents::BillDocument& bill);

}  // namespace tavoline
