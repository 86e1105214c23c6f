/*
 * Checks typed text character by character before the library converts it to a double, and
 * separately rounds doubles to ints within fixed limits.
 */
#include "display/answer_numbers.h"

#include <charconv>
#include <cmath>
#include <string>

namespace kv {

int clampedWhole(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kLimit = 1e9;
  // Casting a double outside int's range is undefined, so the limits come before the cast; NaN
  // would pass both comparisons and is caught above.
  if (value > kLimit) return static_cast<int>(kLimit);
  if (value < -kLimit) return -static_cast<int>(kLimit);
  return static_cast<int>(std::nearbyint(value));
}

std::optional<double> numberAnswer(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  std::string number;
  std::size_t i = 0;
  if (text[i] == '+' || text[i] == '-') {
    // from_chars accepts no leading plus, so only a minus is copied.
    if (text[i] == '-') number += '-';
    ++i;
  }
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
    number += c;
  }
  if (!digits) return std::nullopt;
  if (number.back() == '.') number.pop_back();
  // A leading point gets a zero before it: ".5" becomes "0.5" and "-.5" becomes "-0.5".
  if (number.front() == '.' || number.rfind("-.", 0) == 0) number.insert(number.front() == '-' ? 1 : 0, "0");
  double value = 0;
  std::from_chars(number.data(), number.data() + number.size(), value);
  return value;
}

}  // namespace kv
