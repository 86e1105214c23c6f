#pragma once
// A value that is empty, a text or a double, as the coupling, optional-subject and free-hours
// fields are kept: names stay text, the other fields keep their unrounded numeric value.

#include <cstdint>
#include <string>
#include <utility>

namespace kv {

class Variant {
 public:
  enum class Kind : std::uint8_t { Empty, Text, Number };

  Variant() = default;
  static Variant fromText(std::string s) {
    Variant v;
    v.kind_ = Kind::Text;
    v.text_ = std::move(s);
    return v;
  }
  static Variant fromNumber(double d) {
    Variant v;
    v.kind_ = Kind::Number;
    v.number_ = d;
    return v;
  }

  Kind kind() const { return kind_; }
  bool isEmpty() const { return kind_ == Kind::Empty; }
  bool isText() const { return kind_ == Kind::Text; }
  bool isNumber() const { return kind_ == Kind::Number; }

  // Numeric value: a number as stored, a text by its leading number, empty as 0.
  double toDouble() const;
  // The value rounded to the nearest whole number, halves to the even neighbour.
  long long toWhole() const;
  // A text as stored, a number in its shortest decimal form, empty as "".
  std::string toText() const;

  void clear() { *this = Variant(); }

  bool operator==(const Variant&) const = default;

 private:
  Kind kind_ = Kind::Empty;
  double number_ = 0.0;
  std::string text_;
};

}  // namespace kv
