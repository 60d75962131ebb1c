#pragma once
// How a layout learns the width of a text. The caller supplies it with the page: the printer
// measures with its own font, the bill previews estimate. A measurer that cannot measure answers
// a width wider than any column, so the text counts as too wide instead of failing the layout.

#include <string_view>

namespace tavoline::documents {

class TextMeasurer {
  public:
    virtual ~TextMeasurer() = default;
    // Width in points of one line of text at `size_pt`, bold or regular.
    virtual float measure(std::string_view text, float size_pt, bool bold) const = 0;
};

}  // namespace tavoline::documents
