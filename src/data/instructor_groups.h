#pragma once
// The groups of instructors who may not all teach at one hour, seen from each instructor. The
// groups table lets one instructor stand in any number of groups, and a lesson of his must keep
// the limit of every one of them: the construction steps test each group that lists him, in
// group order, each with its own count.

#include <cassert>
#include <cstddef>
#include <vector>

#include "data/school_data.h"

namespace kv {

class InstructorGroups {
 public:
  InstructorGroups() = default;  // no groups
  // Groups 1..nrgrupeconcomitente (at most 48) and instructor codes 1..200.
  explicit InstructorGroups(const SchoolData& data);
  // The groups that list the instructor (a code 0..200), in group order, each once however often
  // it lists him. The construction asks it at almost every step: a plain index.
  const std::vector<int>& of(int instructor) const {
    assert(instructor >= 0 && instructor <= capacity::instructors);
    return of_[static_cast<std::size_t>(instructor)];
  }

 private:
  std::vector<std::vector<int>> of_ = std::vector<std::vector<int>>(capacity::instructors + 1);
};

// Whether group g already holds as many members at one hour as it allows: a count over its
// members 1..10 (codes of 1 and above, a member listed twice counted twice) and the classes
// 1..classes, compared with the limit after every class. `cellAt(c)` is the cell of class c at
// that hour. A limit of 0 is met at once; a negative one never.
template <class CellAt>
bool groupLimitMet(const SchoolData& data, int g, int classes, CellAt cellAt) {
  const int limit = data.maxconcomitenti(g);
  int count = 0;
  for (int m = 1; m <= capacity::groupMembers; ++m) {
    const int member = data.grupeconcomitente(g, m);
    if (member < 1) continue;
    for (int c = 1; c <= classes; ++c) {
      if (cellAt(c) == member) ++count;
      if (count == limit) return true;
    }
  }
  return false;
}

}  // namespace kv
