#pragma once
// Reading numbers out of the texts of the input tables: the number at the start of a text,
// blanks ignored, and the whole-number form the loaders store.

#include <optional>
#include <string_view>

#include "data/school_data.h"

namespace kv {

// The numeric value at the start of the text: blanks, tabs and line feeds are skipped wherever
// they stand; an optional sign, digits, a point and digits, an exponent (E or D, optional sign,
// digits); or &H / &O followed by hexadecimal / octal digits. Anything else ends the number;
// an empty or non-numeric text gives 0.
double numericValue(std::string_view text);

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double nearestWhole(double value);

// The field number: the numeric value made whole. May lie outside every integer type; the
// checked forms below say whether it fits.
double valoarecamp(std::string_view text);

// The field number when it fits the type, nothing otherwise.
std::optional<Integer> valoarecampInteger(std::string_view text);
std::optional<Long> valoarecampLong(std::string_view text);

// True when the whole number lies in lo..hi (a non-finite value never does).
bool wholeInRange(double whole, double lo, double hi);

}  // namespace kv
