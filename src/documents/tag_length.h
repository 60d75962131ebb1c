#pragma once
// The length of a garment tag, which the settings and the tag documents both carry: millimetres
// with at most one decimal on the wire, tenths of a millimetre inside.

#include <cstdint>

#include "support/result.h"
#include "wire/json_value.h"
#include "wire/json_writer.h"

namespace tavoline::documents {

// A tag length in millimetres, as JSON, to tenths of a millimetre.
Result<std::uint16_t> read_tag_length_mm(const wire::Json& value);

// Tenths divided by ten, always with one decimal (300 as 30.0).
void write_tag_length_mm(wire::JsonWriter& out, std::uint16_t tenths);

}  // namespace tavoline::documents
