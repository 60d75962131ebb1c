#pragma once
// A laid-out document as the bill previews return it. Lengths are 32-bit points from the page's
// top-left corner, y growing downwards.

#include <string>
#include <vector>

#include "wire/json_writer.h"
#include "wire/record_writer.h"

namespace tavoline::documents {

struct LayoutRule {
    float x1_pt = 0;
    float x2_pt = 0;
    float y_pt = 0;
};

struct LayoutText {
    std::string text;
    float size_pt = 0;
    bool bold = false;
    float x_pt = 0;
    float y_pt = 0;
};

struct LayoutPage {
    std::vector<LayoutRule> rules;
    std::vector<LayoutText> lines;
};

struct PrintLayout {
    float width_pt = 0;
    float height_pt = 0;
    std::vector<LayoutPage> pages;
};

void write_json(wire::JsonWriter& out, const LayoutRule& rule);
void write_json(wire::JsonWriter& out, const LayoutText& text);
void write_json(wire::JsonWriter& out, const LayoutPage& page);
void write_json(wire::JsonWriter& out, const PrintLayout& layout);

// The one tables of the records' fields, which write them and type them for the interface.
const wire::WrittenRecord<LayoutRule>& layout_rule_fields();
const wire::WrittenRecord<LayoutText>& layout_text_fields();
const wire::WrittenRecord<LayoutPage>& layout_page_fields();
const wire::WrittenRecord<PrintLayout>& print_layout_fields();

}  // namespace tavoline::documents
