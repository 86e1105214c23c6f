// How the two phases count the members of a group at an hour: phase III counts every listing of
// a member that teaches then (a member listed twice counts twice), phase II one per class whose
// instructor is a member.

#include <gtest/gtest.h>

#include <vector>

#include "../../exchange/exchange_fixture.h"
#include "phase3_fixture.h"
#include "phases/phase2/case_evaluation.h"

namespace kv {
namespace {

// Two days of five morning hours, four classes. Instructor 1 teaches class 1 at day 1 hour 1 and
// would take instructor 2's hour of class 1 at day 2 hour 2 (position 7), where instructor 3
// teaches class 3; instructor 2 would move to day 1 hour 3 (position 3).
using Group = test::Phase3Fixture::Group;

// Phase III: the flag of the groups for instructor 1 at position 7.
bool phase3Flags(const Group& group) {
  test::Phase3Fixture f;
  f.morning(1, 1, 1, 1).morning(2, 2, 1, 2).morning(2, 2, 3, 3).groups({group});
  Phase3Pass& pass = f.setUp();
  EXPECT_TRUE(f.ready());
  return test::flaggedCandidate(pass, 1, 1, 1, 2, 7).flags[GI1] == 1;
}

// Phase II: whether the same exchange is rejected on a route that complies with the conditions,
// in both forms of the judgement.
bool phase2Rejects(const Group& group) {
  test::ExchangeFolder folder({2, 5, 0, 4, 0, 4});
  const ExchangeGeometry g = folder.geometry(Shift::Morning);
  SchoolData data;
  data.maxorezi = 5;
  for (int i = 1; i <= 4; ++i)
    for (int c = 1; c <= 4; ++c) data.repartizareore(i, c) = 3;
  ExchangeGrids grids;
  PositionMap map;
  auto teaches = [&](int who, int cls, int position) {
    const DayHour dh = g.dayHour(position);
    grids.grilaclase(dh.day, dh.hour, cls) = static_cast<Integer>(who);
    grids.hartainstructori(position, who) = static_cast<Integer>(cls);
    map.grilazi(g.wholeDayPosition(position), who) = static_cast<Integer>(cls);
  };
  teaches(1, 2, 1);
  teaches(2, 1, 7);
  teaches(3, 3, 7);
  ExchangeConditions conditions;
  conditions.groups = 1;
  for (std::size_t m = 0; m < group.members.size(); ++m)
    conditions.members(1, static_cast<int>(m) + 1) = static_cast<Integer>(group.members[m]);
  conditions.limits(1) = static_cast<Integer>(group.limit);
  CaseContext ctx{data, g, grids, map, conditions, decodeRoute(3)};
  const Verdict plain = evaluateFirstLevel(ctx, 1, 2, 1, 3, 7).verdict;
  CaseCounts counts;
  counts.build(data, g, grids, map, conditions);
  ctx.counts = &counts;
  EXPECT_EQ(evaluateFirstLevel(ctx, 1, 2, 1, 3, 7).verdict, plain);
  return plain == Verdict::Rejected;
}

TEST(GroupCount, PhaseThreeCountsEveryListingPhaseTwoOneMemberPerClass) {
  struct Case {
    const char* what;
    Group group;
    bool phase3Flag, phase2Rejects;
  } cases[] = {
      {"3 listed once: 1 of 1", {{3}, 1}, false, false},
      {"3 listed twice: phase III 2 of 1, phase II 1 of 1", {{3, 3}, 1}, true, false},
      {"3 not listed: 0", {{4}, 1}, false, false},
      {"1 once, 3 twice: phase III 3 of 2, phase II 2 of 2", {{1, 3, 3}, 2}, true, false},
      {"1 and 3 once: 2 of 1 in both", {{1, 3}, 1}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(phase3Flags(c.group), c.phase3Flag);
    EXPECT_EQ(phase2Rejects(c.group), c.phase2Rejects);
  }
}

}  // namespace
}  // namespace kv
