/*
 * Turns a text into a number in stages: numericValue drops the blanks and values the leading
 * number as a double, nearestWhole rounds it, and the checked forms return it only when it fits
 * the integer type. Nothing is shared between calls. Text that holds no number gives 0 rather than
 * an error, so a caller cannot tell "abc" from "0".
 */
#include "data/field_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace kv {

namespace {

bool skipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Gives -1 for a character that is no digit of the base, which ends the number: '9' is 9 in base
// 16 but -1 in base 8.
int digitValue(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9')
    v = c - '0';
  else if (c >= 'a' && c <= 'f')
    v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    v = c - 'A' + 10;
  return v >= 0 && v < base ? v : -1;
}

// Summing in a double keeps a long run of digits from overflowing an integer. "&HFFFF" therefore
// gives 65535, not -1, and "&H" without digits gives 0.
double radixNumber(const std::string& s, std::size_t i, int base) {
  double value = 0;
  for (; i < s.size(); ++i) {
    int d = digitValue(s[i], base);
    if (d < 0) break;
    value = value * base + d;
  }
  return value;
}

}  // namespace

double numericValue(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  // Blanks go before any parsing, so "1 2" reads as 12.
  for (char c : text)
    if (!skipped(c)) s += c;
  if (s.empty()) return 0.0;

  if (s[0] == '&' && s.size() >= 2) {
    if (s[1] == 'H' || s[1] == 'h') return radixNumber(s, 2, 16);
    if (s[1] == 'O' || s[1] == 'o') return radixNumber(s, 2, 8);
    return 0.0;
  }

  // Collect the longest prefix that forms a decimal number; from_chars values it exactly as
  // written and, unlike strtod, never looks at the locale's decimal separator.
  std::size_t i = 0;
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
  std::string mantissa;
  std::size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') mantissa += s[i++], ++digits;
  // Marks where the point stands in the mantissa; the out-of-range branch below needs it.
  std::size_t intDigits = digits;
  if (i < s.size() && s[i] == '.') {
    mantissa += s[i++];
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') mantissa += s[i++], ++digits;
  }
  if (digits == 0) return 0.0;
  long exponent = 0;
  // Built without the sign, because from_chars rejects a leading plus, and with any exponent
  // letter rewritten as 'e': "1.5D+2" becomes "1.5e2".
  std::string number = mantissa;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    std::size_t j = i + 1;
    bool expNegative = false;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) expNegative = s[j++] == '-';
    std::string expText;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') expText += s[j++];
    // An exponent letter without digits is ignored: "5E" is 5.
    if (!expText.empty()) {
      // Leading zeros go so that the length shows the real size; one digit stays, so "000" becomes
      // "0".
      expText.erase(0, std::min(expText.find_first_not_of('0'), expText.size() - 1));
      // Cap the exponent: anything this large is out of range either way.
      exponent = expText.size() > 6 ? 999999 : std::stol(expText);
      if (expNegative) exponent = -exponent;
      number += 'e' + std::to_string(exponent);
    }
  }
  double v = 0.0;
  auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), v, std::chars_format::general);
  (void)ptr;
  if (ec == std::errc::result_out_of_range) {
    // Too large or too small for a double: decide by the decimal magnitude written.
    std::size_t firstNonZero = mantissa.find_first_not_of("0.");
    if (firstNonZero == std::string::npos) return 0.0;
    // Counts the places before the point, or the zeros after it as a negative number: "123.4"
    // gives 3 and "0.001" gives -2. So "1e400" has 1 + 400 > 0 and becomes infinity, while
    // "1e-400" becomes 0.
    long magnitude = firstNonZero < intDigits ? static_cast<long>(intDigits - firstNonZero)
                                              : -static_cast<long>(firstNonZero - intDigits - 1);
    v = magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (ec != std::errc()) {
    v = 0.0;
  }
  if (negative) v = -v;
  return v == 0.0 ? 0.0 : v;  // no negative zero
}

double nearestWhole(double value) {
  if (!std::isfinite(value)) return value;
  double floor = std::floor(value);
  // For -2.5 the floor is -3 and the difference 0.5; -3 is odd, so the result is -2.
  double diff = value - floor;
  double r;
  if (diff < 0.5)
    r = floor;
  else if (diff > 0.5)
    r = floor + 1.0;
  else
    r = std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
  return r == 0.0 ? 0.0 : r;
}

double valoarecamp(std::string_view text) { return nearestWhole(numericValue(text)); }

bool wholeInRange(double whole, double lo, double hi) { return std::isfinite(whole) && whole >= lo && whole <= hi; }

std::optional<Integer> valoarecampInteger(std::string_view text) {
  double v = valoarecamp(text);
  // The range is tested after rounding: "32767.4" fits as 32767, "32767.5" rounds to 32768 and is
  // refused. The test must stay before the cast, which is undefined for a value outside the type.
  if (!wholeInRange(v, -32768.0, 32767.0)) return std::nullopt;
  return static_cast<Integer>(v);
}

std::optional<Long> valoarecampLong(std::string_view text) {
  double v = valoarecamp(text);
  if (!wholeInRange(v, -2147483648.0, 2147483647.0)) return std::nullopt;
  return static_cast<Long>(v);
}

}  // namespace kv
