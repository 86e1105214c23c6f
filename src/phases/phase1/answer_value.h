#pragma once
// The numeric value of an answer typed into an input box.

#include <string_view>

namespace kv {

// Leading blanks are skipped and the longest leading part that reads as a decimal number (a
// sign, digits, one decimal point) is taken; anything else, an empty answer included, reads 0.
double answerValue(std::string_view text);

}  // namespace kv
