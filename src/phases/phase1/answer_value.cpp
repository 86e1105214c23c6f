#include "phases/phase1/answer_value.h"

#include <charconv>
#include <string>

namespace kv {

double answerValue(std::string_view text) {
  std::size_t p = 0;
  while (p < text.size() && text[p] == ' ') ++p;
  std::string number;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
    if (text[p] == '-') number += '-';
    ++p;
  }
  bool digits = false;
  bool point = false;
  for (; p < text.size(); ++p) {
    const char ch = text[p];
    if (ch >= '0' && ch <= '9') {
      number += ch;
      digits = true;
    } else if (ch == '.' && !point) {
      number += ch;
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return 0.0;
  // from_chars reads the point as the decimal point whatever the locale (strtod would not).
  double value = 0.0;
  std::from_chars(number.data(), number.data() + number.size(), value);
  return value;
}

}  // namespace kv
