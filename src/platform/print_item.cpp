/*
 * Turns print items into the text they put on a line, numbers by way of numberText(), and counts
 * the columns of a text. A tab gives an empty string, because its move depends on the position in
 * the line, which an item does not hold.
 */
#include "platform/print_item.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace kv {

std::string numberText(double value) {
  // Negative zero compares equal too, so it prints without a sign.
  if (value == 0) return "0";
  // to_chars writes a decimal point whatever the locale says (printf would follow LC_NUMERIC).
  char buf[64];
  if (std::fabs(value) < 1e15 && value == std::floor(value)) {
    auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 0).ptr;
    return std::string(buf, end);
  }
  auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15).ptr;
  std::string s(buf, end);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Exponent form: "1E+16", "2.5E-07" with at least two exponent digits kept as printed.
  auto e = s.find('E');
  // The exponent is set apart so that trimming zeros cannot reach it: 2.5E+20 keeps its last 0.
  std::string mantissa = e == std::string::npos ? s : s.substr(0, e);
  std::string exponent = e == std::string::npos ? "" : s.substr(e);
  if (mantissa.find('.') != std::string::npos) {
    while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
    if (!mantissa.empty() && mantissa.back() == '.') mantissa.pop_back();
  }
  // No zero before the point: ".5", "-.25".
  if (mantissa.rfind("0.", 0) == 0)
    mantissa.erase(0, 1);
  else if (mantissa.rfind("-0.", 0) == 0)
    mantissa.erase(1, 1);
  return mantissa + exponent;
}

std::string PrintItem::printed() const {
  switch (kind_) {
    case Kind::Text:
      return text_;
    case Kind::Number: {
      std::string t = numberText(number_);
      return (number_ < 0 ? "" : " ") + t + " ";
    }
    case Kind::Space:
      // A negative count gives no blanks; converted to a size it would be huge.
      return std::string(column_ > 0 ? column_ : 0, ' ');
    case Kind::Tab:
      return "";
  }
  return "";
}

std::size_t textColumns(std::string_view s) {
  std::size_t n = 0;
  // UTF-8 continuation bytes (10xxxxxx) are skipped: C3 A9 counts as one column.
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace kv
