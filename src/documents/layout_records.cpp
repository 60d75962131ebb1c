/*
 * Describes each layout record's fields once, as JSON names paired with members, and writes
 * records through those descriptions. Each description is a function-local static built on the
 * first call and reused afterwards. The write_json overloads and any other caller of the *_fields
 * functions therefore share one table per record. A PrintLayout carries its pages, and each page
 * carries its rules and lines.
 */
#include "documents/layout_records.h"

#include "wire/reply_encoder.h"
namespace tavoline::documents {

// Point values take a Pt suffix in camelCase: x1_pt is written as x1Pt.
const wire::WrittenRecord<LayoutRule>& layout_rule_fields() {
    using R = LayoutRule;
    static const wire::WrittenRecord<R> description{
        "LayoutRule",
        {wire::written("x1Pt", &R::x1_pt), wire::written("x2Pt", &R::x2_pt),
         wire::written("yPt", &R::y_pt)}};
    return description;
}

const wire::WrittenRecord<LayoutText>& layout_text_fields() {
    using R = LayoutText;
    static const wire::WrittenRecord<R> description{"LayoutText",
                                                    {
                                                        wire::written("text", &R::text),
                                                        wire::written("sizePt", &R::size_pt),
                                                        wire::written("bold", &R::bold),
                                                        wire::written("xPt", &R::x_pt),
                                                        wire::written("yPt", &R::y_pt),
                                                    }};
    return description;
}

const wire::WrittenRecord<LayoutPage>& layout_page_fields() {
    using R = LayoutPage;
    static const wire::WrittenRecord<R> description{
        "LayoutPage", {wire::written("rules", &R::rules), wire::written("lines", &R::lines)}};
    return description;
}

// The page size is written alongside the pages, so a reader of the layout gets the sheet
// dimensions with its content.
const wire::WrittenRecord<PrintLayout>& print_layout_fields() {
    using R = PrintLayout;
    static const wire::WrittenRecord<R> description{"PrintLayout",
                                                    {
                                                        wire::written("widthPt", &R::width_pt),
                                                        wire::written("heightPt", &R::height_pt),
                                                        wire::written("pages", &R::pages),
                                                    }};
    return description;
}

// Each overload hands its record to write_record with the matching table, so adding a field means
// editing only the table.
void write_json(wire::JsonWriter& out, const LayoutRule& rule) {
    wire::write_record(out, layout_rule_fields(), rule);
}

void write_json(wire::JsonWriter& out, const LayoutText& text) {
    wire::write_record(out, layout_text_fields(), text);
}

void write_json(wire::JsonWriter& out, const LayoutPage& page) {
    wire::write_record(out, layout_page_fields(), page);
}

void write_json(wire::JsonWriter& out, const PrintLayout& layout) {
    wire::write_record(out, print_layout_fields(), layout);
}

}  // namespace tavoline::documents
