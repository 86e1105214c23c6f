#include "records/field_value.h"

#include <charconv>
#include <cmath>
#include <string>

#include "data/field_number.h"
#include "platform/print_item.h"

namespace kv {

double fieldValue(std::string_view text) {
  // Gather the number without its blanks, then convert it exactly (and whatever the locale).
  // Whole numbers, by far the most frequent, need no conversion call.
  char buf[64];
  std::size_t n = 0;
  bool negative = false, signSeen = false, digits = false, point = false, overflow = false;
  long long whole = 0;
  for (char c : text) {
    if (c == ' ' || c == '\t') continue;
    if ((c == '-' || c == '+') && !signSeen && !digits && !point) {
      signSeen = true;
      negative = c == '-';
    } else if (c >= '0' && c <= '9') {
      digits = true;
      if (!point) {
        if (whole < 100000000000000LL)
          whole = whole * 10 + (c - '0');
        else
          overflow = true;
      }
      if (n < sizeof buf)
        buf[n++] = c;
      else
        overflow = true;
    } else if (c == '.' && !point) {
      point = true;
      if (n < sizeof buf) buf[n++] = c;
    } else {
      break;
    }
  }
  if (!digits) return 0;
  if (!point && !overflow) return negative ? -static_cast<double>(whole) : static_cast<double>(whole);
  // A point, or more digits than a whole number holds: the exact conversion of the digits kept.
  std::string clean = (buf[0] == '.' ? "0" : "") + std::string(buf, n);
  double out = 0;
  std::from_chars(clean.data(), clean.data() + clean.size(), out);
  return negative ? -out : out;
}

std::string fieldNumberText(double value) { return numberText(value); }

// The school data round the same way; one rule for both.
long long roundHalfEven(double value) { return static_cast<long long>(nearestWhole(value)); }

}  // namespace kv
