#include "documents/layout_records.h"

#include "wire/reply_encoder.h"
namespace tavoline::records {

const WrittenRecord<LayoutRule>& layout_rule_fields() {
    using R = LayoutRule;
    static const WrittenRecord<R> description{
        "LayoutRule",
        {written("x1Pt", &R::x1_pt), written("x2Pt", &R::x2_pt), written("yPt", &R::y_pt)}};
    return description;
}

const WrittenRecord<LayoutText>& layout_text_fields() {
    using R = LayoutText;
    static const WrittenRecord<R> description{"LayoutText",
                                              {
                                                  written("text", &R::text),
                                                  written("sizePt", &R::size_pt),
                                                  written("bold", &R::bold),
                                                  written("xPt", &R::x_pt),
                                                  written("yPt", &R::y_pt),
                                              }};
    return description;
}

const WrittenRecord<LayoutPage>& layout_page_fields() {
    using R = LayoutPage;
    static const WrittenRecord<R> description{
        "LayoutPage", {written("rules", &R::rules), written("lines", &R::lines)}};
    return description;
}

const WrittenRecord<PrintLayout>& print_layout_fields() {
    using R = PrintLayout;
    static const WrittenRecord<R> description{"PrintLayout",
                                              {
                                                  written("widthPt", &R::width_pt),
                                                  written("heightPt", &R::height_pt),
                                                  written("pages", &R::pages),
                                              }};
    return description;
}

void write_json(JsonWriter& out, const LayoutRule& rule) {
    write_record(out, layout_rule_fields(), rule);
}

void write_json(JsonWriter& out, const LayoutText& text) {
    write_record(out, layout_text_fields(), text);
}

void write_json(JsonWriter& out, const LayoutPage& page) {
    write_record(out, layout_page_fields(), page);
}

void write_json(JsonWriter& out, const PrintLayout& layout) {
    write_record(out, print_layout_fields(), layout);
}

}  // namespace tavoline::records
