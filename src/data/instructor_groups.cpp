/*
 * Turns the groups table round into one list per instructor; walking the groups in ascending order
 * keeps each list sorted.
 */
#include "data/instructor_groups.h"

#include <algorithm>

namespace kv {

InstructorGroups::InstructorGroups(const SchoolData& data) {
  const int groups = std::clamp<int>(data.nrgrupeconcomitente, 0, capacity::groups);
  for (int g = 1; g <= groups; ++g)
    for (int m = 1; m <= capacity::groupMembers; ++m) {
      const int member = data.grupeconcomitente(g, m);
      if (member < 1 || member > capacity::instructors) continue;
      std::vector<int>& list = of_[static_cast<std::size_t>(member)];
      // Equal groups arrive one after another, so the last entry is enough to catch an instructor
      // listed twice in a group.
      if (list.empty() || list.back() != g) list.push_back(g);
    }
}

}  // namespace kv
