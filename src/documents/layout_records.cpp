#include "documents/layout_records.h"

#include "wire/reply_encoder.h"

namespace tavoline::records {

void write_json(JsonWriter& out, const LayoutRule& rule) {
    out.begin_object();
    out.key("x1Pt").value(rule.x1_pt);
    out.key("x2Pt").value(rule.x2_pt);
    out.key("yPt").value(rule.y_pt);
    out.end_object();
}

void write_json(JsonWriter& out, const LayoutText& text) {
    out.begin_object();
    out.key("text").value(text.text);
    out.key("sizePt").value(text.size_pt);
    out.key("bold").value(text.bold);
    out.key("xPt").value(text.x_pt);
    out.key("yPt").value(text.y_pt);
    out.end_object();
}

void write_json(JsonWriter& out, const LayoutPage& page) {
    out.begin_object();
    out.key("rules");
    write_json(out, page.rules);
    out.key("lines");
    write_json(out, page.lines);
    out.end_object();
}

void write_json(JsonWriter& out, const PrintLayout& layout) {
    out.begin_object();
    out.key("widthPt").value(layout.width_pt);
    out.key("heightPt").value(layout.height_pt);
    out.key("pages");
    write_json(out, layout.pages);
    out.end_object();
}

}  // namespace tavoline::records
