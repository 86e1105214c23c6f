#include "records/field_value.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/print_item.h"

namespace kv {

double fieldValue(std::string_view text) {
  // Gather the number without its blanks, then convert it exactly (and whatever the locale).
  std::string number;
  bool digits = false, point = false;
  for (char c : text) {
    if (c == ' ' || c == '\t') continue;
    if ((c == '-' || c == '+') && number.empty()) {
      if (c == '-') number += c;
      else number += ' ';  // a plus sign takes the place a sign would, and is dropped below
    } else if (c >= '0' && c <= '9') {
      number += c;
      digits = true;
    } else if (c == '.' && !point) {
      number += c;
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return 0;
  std::string_view v = number;
  if (!v.empty() && v.front() == ' ') v.remove_prefix(1);
  std::string clean(v);
  if (clean.rfind("-.", 0) == 0) clean.insert(1, "0");
  if (!clean.empty() && clean.front() == '.') clean.insert(0, "0");
  double out = 0;
  std::from_chars(clean.data(), clean.data() + clean.size(), out);
  return out;
}

std::string fieldNumberText(double value) { return numberText(value); }

long long roundHalfEven(double value) { return static_cast<long long>(std::nearbyint(value)); }

}  // namespace kv
