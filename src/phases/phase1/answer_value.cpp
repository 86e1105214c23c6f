#include "phases/phase1/answer_value.h"

#include <cstdlib>
#include <string>

namespace kv {

double answerValue(std::string_view text) {
  std::size_t p = 0;
  while (p < text.size() && text[p] == ' ') ++p;
  std::string number;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) number += text[p++];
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
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace kv
