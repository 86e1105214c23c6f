#pragma once
// Numbers out of what the planner types and out of the school data, made safe to use as indexes.

#include <optional>
#include <string_view>

namespace kv {

// The nearest whole number (a half to the even neighbour), held within +-1e9 so that any value,
// however large, can be compared with a range; a value that is no number gives 0.
int clampedWhole(double value);

// The value of an answer that is a number as a whole: blanks around it, an optional sign,
// digits and at most one decimal point. Nothing for an empty answer or one holding anything else.
std::optional<double> numberAnswer(std::string_view text);

}  // namespace kv
