#pragma once
// Decimal texts of floating point numbers: the shortest digits that read back to the same value,
// never in exponent form, with ".0" on whole values so they still read as floating point.

#include <string>

namespace tavoline {

std::string shortest_decimal(double value);
std::string shortest_decimal(float value);

}  // namespace tavoline
