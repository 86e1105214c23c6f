/*
 * Builds, from the last position back, the per-mark tables that nextWith reads in one lookup.
 */
#include "phases/phase1/instructor_order.h"

#include <utility>

namespace kv {

void InstructorOrder::assign(std::vector<int> codes, const std::vector<ShiftMark>& marks) {
  codes_ = std::move(codes);
  // Index 0 must exist, or size() would be -1.
  if (codes_.empty()) codes_.push_back(0);
  const int n = size();
  // Entry n + 1 stays n + 1, the "none" that position n copies.
  for (auto& table : next_) table.assign(static_cast<std::size_t>(n) + 2, n + 1);
  for (int p = n; p >= 1; --p) {
    for (auto& table : next_) table[static_cast<std::size_t>(p)] = table[static_cast<std::size_t>(p) + 1];
    const ShiftMark m = marks[static_cast<std::size_t>(codes_[static_cast<std::size_t>(p)])];
    if (m != ShiftMark::None) next_[slot(m)][static_cast<std::size_t>(p)] = p;
  }
}

}  // namespace kv
