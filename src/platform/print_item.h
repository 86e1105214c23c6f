#pragma once
// What one print statement puts on a line: texts, numbers and column moves. Shared by the
// window canvas and the printer so both follow the same rules.

#include <string>
#include <string_view>

namespace kv {

// The text of a number as a print shows it, without the blanks around it: "5", "-5", "2.5",
// ".5", "-.25", "1E+16". Whole numbers have no point; fractions keep up to 15 significant digits.
std::string numberText(double value);

class PrintItem {
 public:
  enum class Kind { Text, Number, Tab, Space };

  PrintItem(const char* text) : kind_(Kind::Text), text_(text) {}
  PrintItem(std::string text) : kind_(Kind::Text), text_(std::move(text)) {}
  PrintItem(std::string_view text) : kind_(Kind::Text), text_(text) {}
  PrintItem(int value) : kind_(Kind::Number), number_(value) {}
  PrintItem(short value) : kind_(Kind::Number), number_(value) {}
  PrintItem(long value) : kind_(Kind::Number), number_(static_cast<double>(value)) {}
  PrintItem(long long value) : kind_(Kind::Number), number_(static_cast<double>(value)) {}
  PrintItem(double value) : kind_(Kind::Number), number_(value) {}

  // Continue at column n of the line (counted from 1); when the line is already past it, at
  // column n of the next line.
  static PrintItem tab(int column) { return PrintItem(Kind::Tab, column); }
  // n blanks.
  static PrintItem spc(int count) { return PrintItem(Kind::Space, count); }

  Kind kind() const { return kind_; }
  int column() const { return column_; }
  double number() const { return number_; }
  // The text as printed: numbers with a blank (or the minus sign) before and a blank after.
  std::string printed() const;

 private:
  PrintItem(Kind k, int c) : kind_(k), column_(c) {}
  Kind kind_;
  std::string text_;
  double number_ = 0;
  int column_ = 0;
};

inline PrintItem tab(int column) { return PrintItem::tab(column); }
inline PrintItem spc(int count) { return PrintItem::spc(count); }

// Characters of a UTF-8 text (code points): the unit of print columns.
std::size_t textColumns(std::string_view utf8);

}  // namespace kv
