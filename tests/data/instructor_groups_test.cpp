// The groups of instructors seen from each member, and the count of a group's members at an hour:
// the member fields of a group may hold 0 between its members, up to the tenth field.

#include "data/instructor_groups.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kv {
namespace {

// Group 1: instructor 5 in field 1, 8 in field 3 and 12 in field 10, the fields between 0, at
// most two at a time. Group 2: 12 in field 2 alone, at most one.
std::unique_ptr<SchoolData> groupsWithGaps() {
  auto d = std::make_unique<SchoolData>();
  d->nrgrupeconcomitente = 2;
  d->grupeconcomitente(1, 1) = 5;
  d->grupeconcomitente(1, 3) = 8;
  d->grupeconcomitente(1, 10) = 12;
  d->maxconcomitenti(1) = 2;
  d->grupeconcomitente(2, 2) = 12;
  d->maxconcomitenti(2) = 1;
  return d;
}

TEST(InstructorGroups, EveryMemberFieldUpToTheTenthListsItsInstructor) {
  const auto d = groupsWithGaps();
  const InstructorGroups groups(*d);
  EXPECT_EQ(groups.of(5), std::vector<int>{1});
  EXPECT_EQ(groups.of(8), std::vector<int>{1});
  EXPECT_EQ(groups.of(12), (std::vector<int>{1, 2}));
  EXPECT_TRUE(groups.of(0).empty());  // the empty fields make no member 0
  EXPECT_TRUE(groups.of(7).empty());
}

TEST(InstructorGroups, TheLimitCountsTheMembersAfterEmptyFields) {
  struct Case {
    const char* what;
    int group;
    std::vector<int> hour;  // the instructor of classes 1, 2, ... at the hour
    bool met;
  };
  const Case cases[] = {
      {"fields 1 and 3", 1, {5, 8}, true},
      {"fields 1 and 10", 1, {5, 0, 12}, true},
      {"fields 3 and 10", 1, {7, 8, 12}, true},
      {"one member and one who is none", 1, {5, 7}, false},
      {"the member of field 10 alone", 1, {12}, false},
      {"a group whose field 1 is empty", 2, {12}, true},
  };
  const auto d = groupsWithGaps();
  for (const Case& k : cases) {
    const int classes = static_cast<int>(k.hour.size());
    const bool met =
        groupLimitMet(*d, k.group, classes, [&](int c) { return k.hour[static_cast<std::size_t>(c - 1)]; });
    EXPECT_EQ(met, k.met) << k.what;
  }
}

}  // namespace
}  // namespace kv
