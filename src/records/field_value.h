#pragma once
// How the working files hold numbers: as decimal text at the left of a field, read back as the
// number at the start of the field.

#include <string>
#include <string_view>

namespace kv {

// The number at the start of a text: blanks anywhere are skipped, then an optional sign, digits,
// an optional point and digits; reading stops at the first character that cannot continue the
// number. A text with no number at its start (blanks, zero bytes, letters) gives 0.
double fieldValue(std::string_view text);

// The decimal text of a number as it is stored: no leading blank, a minus sign when negative,
// no point for a whole number ("7", "-5", "500").
std::string fieldNumberText(double value);

// The nearest whole number, a half going to the even neighbour.
long long roundHalfEven(double value);

}  // namespace kv
