#pragma once
// Garment tags on the tag printer's continuous 50 mm strip: one page, one tag per piece at a fixed
// pitch after a 10 mm lead, every tag with the same branding and text sizes, the largest that let
// the fullest tag fit its pitch.

#include <cstdint>
#include <vector>

#include "documents/layout_records.h"
#include "documents/print_documents.h"
#include "documents/print_error.h"
#include "documents/text_measurer.h"

namespace tavoline::documents {

inline constexpr float kTagStripWidthPt = 141.73228f;

// Tenths of a millimetre: the pieces times the tag length, plus the 10 mm lead. The printer's
// longest strip is 32767 tenths.
PrintResult<std::uint16_t> tag_strip_length(const documents::TagDocument& tags);

// The pieces in ascending position; equal positions keep their document order.
std::vector<documents::TagPiece> sort_tag_pieces(const std::vector<documents::TagPiece>& pieces);

// One page on a strip `width_pt` wide and as long as `tag_strip_length` says.
PrintResult<std::vector<documents::LayoutPage>> layout_tags(const documents::TagDocument& tags,
                                                            float width_pt, float height_pt,
                                                            const TextMeasurer& measurer);

// Either kind: a bill goes to `layout_bill`, tags to `layout_tags`. The caller validates the
// document first.
PrintResult<std::vector<documents::LayoutPage>> layout_print_document(
    const documents::PrintDocument& document, float width_pt, float height_pt,
    const TextMeasurer& measurer);

}  // namespace tavoline::documents
