// The group flags of the repair engine's candidates in an afternoon read from the saved files:
// the groups of DI.txt counted at the shift's hour of W.txt, not at the whole-day row.

#include <gtest/gtest.h>

#include <vector>

#include "dialogue_fixture.h"
#include "support/candidate_pairs.h"

namespace kv {
namespace {

using test::RepairFixture;

TEST(AfternoonGroupFlag, TheSearchCountsTheGroupsAtTheShiftsHour) {
  // Five days of 2 morning and 6 afternoon hours (afternoon hour h is whole-day row h + 2), 4
  // morning and 3 afternoon classes. Instructor 1 under analysis in afternoon class 1, target 20
  // (day 4, hour 2). In class 1 partner 2 teaches at 3 and 9, partner 4 at 13. Group {1, 5}
  // with limit 1: 5 teaches afternoon class 2 at day 2 hour 3 (beside 1 at 9) and at day 1 hour
  // 5 (row 5 being the whole-day row of hour 3). Group {4, 6} with limit 1: 6 teaches class 3 at
  // the target's hour.
  test::HandSizes s = test::fiveDays(6, 3);
  s.morningHours = 2;
  for (RepairMode mode : {RepairMode::Resolve, RepairMode::Reduce}) {
    const bool reduce = mode == RepairMode::Reduce;
    SCOPED_TRACE(reduce ? "reduce" : "resolve");
    RepairFixture f(s);
    f.lesson(Shift::Afternoon, 1, 3, 1, 2).lesson(Shift::Afternoon, 2, 3, 1, 2).lesson(Shift::Afternoon, 3, 1, 1, 4);
    f.lesson(Shift::Afternoon, 2, 3, 2, 5).lesson(Shift::Afternoon, 1, 5, 2, 5).lesson(Shift::Afternoon, 4, 2, 3, 6);
    f.group({1, 5}, 1).group({4, 6}, 1);
    // The reduce window moves 1's own hour of class 1 from the target.
    if (reduce) f.lesson(Shift::Afternoon, 4, 2, 1, 1);
    RepairEngine& e = f.start(mode, reduce ? 4 : 8);
    ASSERT_EQ(f.started(), RepairEngine::Start::Ready) << e.problem();
    test::choose(e, 1, 1, 20);
    if (reduce) e.takeOut();
    const RepairState& st = e.state();
    ASSERT_EQ(e.search(), 3);
    EXPECT_EQ(test::pairsOf(st.tabelschimb), (std::vector<test::CandidatePair>{{2, 3}, {2, 9}, {4, 13}}));
    const auto& rows = st.tabelschimb.rows;
    const std::vector<std::vector<int>> expected{{0, 0}, {1, 0}, {0, 1}};  // GI1, GI2 of candidates 1..3
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(rows[i + 1].flags[GI1], expected[i][0]) << "candidate " << i + 1;
      EXPECT_EQ(rows[i + 1].flags[GI2], expected[i][1]) << "candidate " << i + 1;
    }
  }
}

}  // namespace
}  // namespace kv
