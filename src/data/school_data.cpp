/*
 * Lets callers pick one of the numbered arrays of SchoolData by a day or column number instead of
 * by member name. The const overloads hold the switches and the others forward to them, so each
 * mapping is written once. A number outside the range throws BoundsError.
 */
#include "data/school_data.h"

#include <stdexcept>
#include <string>

namespace kv {

namespace {
// Being noreturn, it lets the default branches below end without returning a reference. Day 7
// gives "optzi day: 7 outside 1..6".
[[noreturn]] void badIndex(const char* what, int i, int hi) {
  throw BoundsError(std::string(what) + ": " + std::to_string(i) + " outside 1.." + std::to_string(hi));
}
}  // namespace

// Casting const away is sound here because this overload is called on a non-const object, whose
// arrays are therefore writable.
Array2<Integer>& SchoolData::optzi(int day) {
  return const_cast<Array2<Integer>&>(static_cast<const SchoolData&>(*this).optzi(day));
}

const Array2<Integer>& SchoolData::optzi(int day) const {
  switch (day) {
    case 1:
      return optzi1;
    case 2:
      return optzi2;
    case 3:
      return optzi3;
    case 4:
      return optzi4;
    case 5:
      return optzi5;
    case 6:
      return optzi6;
    default:
      badIndex("optzi day", day, 6);
  }
}

Array1<Variant>& SchoolData::optionalcolectiv(int j) {
  return const_cast<Array1<Variant>&>(static_cast<const SchoolData&>(*this).optionalcolectiv(j));
}

const Array1<Variant>& SchoolData::optionalcolectiv(int j) const {
  switch (j) {
    case 1:
      return optionalcolectiv1;
    case 2:
      return optionalcolectiv2;
    case 3:
      return optionalcolectiv3;
    case 4:
      return optionalcolectiv4;
    case 5:
      return optionalcolectiv5;
    case 6:
      return optionalcolectiv6;
    case 7:
      return optionalcolectiv7;
    default:
      badIndex("optionalcolectiv column", j, 7);
  }
}

Array1<Variant>& SchoolData::optionalinstr(int j) {
  return const_cast<Array1<Variant>&>(static_cast<const SchoolData&>(*this).optionalinstr(j));
}

const Array1<Variant>& SchoolData::optionalinstr(int j) const {
  switch (j) {
    case 1:
      return optionalinstr1;
    case 2:
      return optionalinstr2;
    case 3:
      return optionalinstr3;
    case 4:
      return optionalinstr4;
    case 5:
      return optionalinstr5;
    case 6:
      return optionalinstr6;
    case 7:
      return optionalinstr7;
    default:
      badIndex("optionalinstr column", j, 7);
  }
}

}  // namespace kv
