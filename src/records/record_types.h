#pragma once
// The record types of the working files: fixed sequences of text fields, each a fixed number of
// bytes, with nothing between the fields. Numbers are stored as decimal text at the left of a
// field, texts (Windows-1250 bytes) the same way, both filled with blanks and cut at the width.

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "records/codepage1250.h"
#include "records/field_value.h"

namespace kv {

template <std::size_t N>
constexpr std::array<int, N> sameWidths(int width) {
  std::array<int, N> w{};
  for (auto& x : w) x = width;
  return w;
}

template <std::size_t N, std::array<int, N> Widths>
class FixedRecord {
 public:
  static constexpr int fieldCount = static_cast<int>(N);
  static constexpr int length = [] {
    int n = 0;
    for (int w : Widths) n += w;
    return n;
  }();

  FixedRecord() { bytes_.fill(' '); }

  static constexpr bool hasField(int field) { return field >= 1 && field <= fieldCount; }
  static constexpr int width(int field) { return Widths[check(field) - 1]; }
  // Byte offset of the field within the record.
  static constexpr int offset(int field) { return kOffsets[check(field) - 1]; }

  // The whole record as it lies in the file.
  std::string_view bytes() const { return {bytes_.data(), bytes_.size()}; }
  // Takes a record read from a file, cut or filled with blanks to the length.
  void assign(std::string_view b) {
    for (std::size_t i = 0; i < bytes_.size(); ++i) bytes_[i] = i < b.size() ? b[i] : ' ';
  }
  void clear() { bytes_.fill(' '); }

  // The bytes of one field, filling blanks included.
  std::string_view raw(int field) const { return bytes().substr(offset(field), width(field)); }
  // Stores bytes as they are: at the left of the field, blanks after them, cut at the width.
  void setRaw(int field, std::string_view b) {
    const int at = offset(field), w = width(field);
    for (int i = 0; i < w; ++i) bytes_[at + i] = i < static_cast<int>(b.size()) ? b[i] : ' ';
  }

  // A text given in UTF-8, stored as Windows-1250 bytes.
  void setText(int field, std::string_view utf8) { setRaw(field, toCp1250(utf8)); }
  // The text of the field in UTF-8, with its filling blanks.
  std::string text(int field) const { return fromCp1250(raw(field)); }

  void setNumber(int field, double value) { setRaw(field, fieldNumberText(value)); }
  // The number at the start of the field; 0 when there is none.
  double number(int field) const { return fieldValue(raw(field)); }

  bool operator==(const FixedRecord&) const = default;

 private:
  static constexpr int check(int field) {
    if (!hasField(field)) throw std::out_of_range("record field " + std::to_string(field) + " does not exist");
    return field;
  }
  static constexpr std::array<int, N> kOffsets = [] {
    std::array<int, N> o{};
    for (std::size_t k = 1; k < N; ++k) o[k] = o[k - 1] + Widths[k - 1];
    return o;
  }();
  std::array<char, static_cast<std::size_t>(length)> bytes_;
};

// 20 cells of 4: one block of 20 consecutive classes of a row (L, V, W, X, Y and A.txt).
using tipcelule = FixedRecord<20, sameWidths<20>(4)>;
// DI.txt: a field of 6, ten of 4, one of 6.
using tipdi = FixedRecord<12, std::array<int, 12>{6, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 6}>;
// B.txt and nep.txt: two fields of 6.
using tipb = FixedRecord<2, std::array<int, 2>{6, 6}>;
// N.txt: surname 12, class name 9, first name 12, subject 15.
using tipn = FixedRecord<4, std::array<int, 4>{12, 9, 12, 15}>;
// c.txt: ten fields of 6.
using tipc = FixedRecord<10, sameWidths<10>(6)>;
// ipze.txt: one flag letter.
using tipipze = FixedRecord<1, std::array<int, 1>{1}>;

static_assert(tipcelule::length == 80 && tipdi::length == 52 && tipb::length == 12 && tipn::length == 48 &&
              tipc::length == 60 && tipipze::length == 1);

}  // namespace kv
