#pragma once
// An order of the instructors (positions 1..n) as the walk reads it: position by position,
// passing over those whose shift mark is not the one wanted. The first position from a given
// one with a given mark is looked up in a table instead of stepping through the others.

#include <array>
#include <vector>

#include "phases/phase1/phase1_run.h"

namespace kv {

class InstructorOrder {
 public:
  // codes[1..n] in order (index 0 unused); marks by instructor code.
  void assign(std::vector<int> codes, const std::vector<ShiftMark>& marks);

  int size() const { return static_cast<int>(codes_.size()) - 1; }
  int at(int position) const { return codes_[static_cast<std::size_t>(position)]; }
  const std::vector<int>& codes() const { return codes_; }
  // The first position from `from` on whose instructor has the mark; size() + 1 when there is
  // none, `from` itself when it is already past the end. No instructor has the blank mark wanted.
  int nextWith(ShiftMark mark, int from) const {
    const int n = size();
    if (from > n) return from;
    if (mark == ShiftMark::None) return n + 1;
    return next_[slot(mark)][static_cast<std::size_t>(from < 1 ? 1 : from)];
  }

 private:
  static std::size_t slot(ShiftMark m) { return m == ShiftMark::Di ? 0 : m == ShiftMark::Da ? 1 : 2; }

  std::vector<int> codes_{0};
  std::array<std::vector<int>, 3> next_;  // by mark Di, Da, Dida
};

}  // namespace kv
