#pragma once
// The customer's bill on an A5 landscape sheet: header, order block, amounts, the item table
// (continued over further pages when it is long), the Marathi terms beside the totals, and the
// footer. Pure: the same document, page and measurer always give the same pages.

#include <string_view>
#include <vector>

#include "documents/layout_records.h"
#include "documents/print_documents.h"
#include "documents/print_error.h"
#include "documents/text_measurer.h"

namespace tavoline::documents {

inline constexpr float kA5LandscapeWidthPt = 595.2756f;
inline constexpr float kA5LandscapeHeightPt = 419.52756f;
inline constexpr std::size_t kMaxBillPages = 50;

// The five terms lines every bill carries, printed exactly as written.
inline constexpr std::string_view kBillTerms[] = {
    "अटी व शर्ती :",
    "1. रंग जाणे, अकुंचन होणे किंवा नाजूक कपड्यांचे नुकसान यासाठी आम्ही जबाबदार नाही.",
    "2. कोणतीही तक्रार कपडे घेतल्यानंतर लगेचच करावी.",
    "3. 30 दिवसानंतर न घेतलेल्या कपड्यांची जबाबदारी आमची राहणार नाही.",
    "4. नियम व अटी लागू.",
};

PrintResult<std::vector<documents::LayoutPage>> layout_bill(const documents::BillDocument& bill,
                                                            float width_pt, float height_pt,
                                                            const TextMeasurer& measurer);

// A rule at y - 6, the five column headings at y in 9 pt bold, a rule at y + 13.
void add_bill_table_header(documents::LayoutPage& page, float y, float right_edge,
                           const TextMeasurer& measurer);

// "Bill: {} (continued)" at the top and the table heading under it; rows start at y 68.
void start_bill_continuation_page(documents::LayoutPage& page, std::string_view order_number,
                                  float right_edge, const TextMeasurer& measurer);

}  // namespace tavoline::documents
