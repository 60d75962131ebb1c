#include "documents/tag_length.h"

#include <cmath>

#include "wire/value_readers.h"

namespace tavoline::documents {

Result<std::uint16_t> read_tag_length_mm(const wire::Json& value) {
    auto millimetres = wire::read_f64(value);
    if (!millimetres) return std::move(millimetres).failure();
    double x = *millimetres;
    // The range is tested before the decimals, so 6553.55 is out of range rather than imprecise.
    if (!std::isfinite(x) || x < 0 || x > 6553.5) {
        return fail("tag length must be a finite millimetre value");
    }
    double tenths = std::round(x * 10);
    if (std::fabs(x * 10 - tenths) > 0.001) {
        return fail("tag length must use at most one decimal place");
    }
    return static_cast<std::uint16_t>(tenths);
}

void write_tag_length_mm(wire::JsonWriter& out, std::uint16_t tenths) {
    out.value(static_cast<double>(tenths) / 10.0);
}

}  // namespace tavoline::documents
