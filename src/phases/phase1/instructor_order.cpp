#include "phases/phase1/instructor_order.h"

#include <utility>

namespace kv {

namespace {
int slot(ShiftMark m) { return m == ShiftMark::Di ? 0 : m == ShiftMark::Da ? 1 : 2; }
}  // namespace

void InstructorOrder::assign(std::vector<int> codes, const std::vector<ShiftMark>& marks) {
  codes_ = std::move(codes);
  if (codes_.empty()) codes_.push_back(0);
  const int n = size();
  for (auto& table : next_) table.assign(static_cast<std::size_t>(n) + 2, n + 1);
  for (int p = n; p >= 1; --p) {
    for (auto& table : next_) table[static_cast<std::size_t>(p)] = table[static_cast<std::size_t>(p) + 1];
    const ShiftMark m = marks[static_cast<std::size_t>(codes_[static_cast<std::size_t>(p)])];
    if (m != ShiftMark::None) next_[static_cast<std::size_t>(slot(m))][static_cast<std::size_t>(p)] = p;
  }
}

int InstructorOrder::nextWith(ShiftMark mark, int from) const {
  const int n = size();
  if (from > n) return from;
  if (mark == ShiftMark::None) return n + 1;
  return next_[static_cast<std::size_t>(slot(mark))][static_cast<std::size_t>(from < 1 ? 1 : from)];
}

}  // namespace kv
