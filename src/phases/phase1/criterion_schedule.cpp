#include "phases/phase1/criterion_schedule.h"

namespace kv {

namespace {
struct Row {
  int cycle, start, first, last;  // criteria of a rising (or, for 11, falling) cycle first..last
};
// Versions 1..4 repeat one criterion; 5..10 count up and wrap; 11 counts down and wraps.
constexpr Row kRows[12] = {
    {0, 0, 0, 0},                                            //
    {1, 0, 1, 1}, {1, 0, 2, 2}, {1, 0, 3, 3}, {1, 0, 4, 4},  // 1..4
    {4, 0, 1, 4}, {3, 0, 1, 3}, {2, 0, 1, 2}, {3, 1, 2, 4},  // 5..8
    {2, 2, 3, 4}, {2, 1, 2, 3}, {4, 5, 4, 1},                // 9..11
};
}  // namespace

CriterionSchedule::CriterionSchedule(int version) {
  if (version < 1 || version > 11) return;
  version_ = version;
  cycle_ = kRows[version].cycle;
  start_ = kRows[version].start;
}

int CriterionSchedule::next(int p) const {
  const Row& r = kRows[version_];
  if (version_ <= 4) return r.first;
  if (version_ == 11) return p - 1 == 0 ? 4 : p - 1;
  return p + 1 == r.last + 1 ? r.first : p + 1;
}

std::vector<int> CriterionSchedule::criteriaOfDay() const {
  std::vector<int> out;
  int p = start_;
  for (int a = 1; a <= cycle_; ++a) out.push_back(p = next(p));
  return out;
}

}  // namespace kv
