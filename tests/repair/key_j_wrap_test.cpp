// The key J in a case that complies with the conditions: past a flagged last row the roll goes
// round to the first row that carries no flag, never to an empty row nor to a flagged one. The
// key S has the same round trip upwards past a flagged first row.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogue_fixture.h"
#include "repair_fixture.h"

namespace kv {
namespace {

using test::DialogueFixture;
using test::RepairFixture;

struct RollCase {
  const char* name;
  RepairMode mode;
  int caseValue;  // 3 (resolve) and 1 (reduce) comply with the conditions; 7 does not
  int rows;
  std::vector<int> flagged;
  int from;
  const char* keys;  // J down, S up
  std::vector<int> shown;
};

TEST(KeyJWrap, TheRollGoesRoundToTheFirstRowWithoutAFlag) {
  const RollCase cases[] = {
      {"the last row flagged", RepairMode::Resolve, 3, 5, {5}, 4, "JJ", {1, 2}},
      {"the last and the first rows flagged", RepairMode::Resolve, 3, 5, {1, 5}, 4, "JJ", {2, 3}},
      {"the last two rows flagged", RepairMode::Resolve, 3, 5, {4, 5}, 3, "JJ", {1, 2}},
      {"the last and the first two rows flagged", RepairMode::Resolve, 3, 5, {1, 2, 5}, 4, "J", {3}},
      {"one row without a flag, J stays on it", RepairMode::Resolve, 3, 4, {1, 2, 4}, 3, "JJ", {3, 3}},
      {"the reduce window's complying case", RepairMode::Reduce, 1, 5, {1, 5}, 4, "JJ", {2, 3}},
      {"without the conditions a flagged row is shown", RepairMode::Resolve, 7, 5, {1, 5}, 4, "JJ", {5, 1}},
      {"S past a flagged first row", RepairMode::Resolve, 3, 5, {1, 5}, 2, "SS", {4, 3}},
      {"S past the first two rows flagged", RepairMode::Reduce, 1, 5, {1, 2}, 3, "S", {5}},
  };
  for (const RollCase& c : cases) {
    SCOPED_TRACE(c.name);
    RepairFixture f(test::fiveDays());
    RepairEngine& e = f.start(c.mode, c.caseValue);
    ASSERT_EQ(f.started(), RepairEngine::Start::Ready) << e.problem();
    // Partner 1 at positions rows..1, so that row r of the table holds the case at position r.
    RepairState& s = e.state();
    s.tabelschimb.clear();
    for (int r = c.rows; r >= 1; --r) {
      s.tabelschimb.add(1, r);
      Candidate& added = s.tabelschimb.rows[static_cast<std::size_t>(s.tabelschimb.count)];
      if (std::count(c.flagged.begin(), c.flagged.end(), r) > 0) added.flags[GI2] = added.mark = 1;
    }
    ASSERT_EQ(e.buildTable(), TableOutcome::Walk);
    s.randcurent = c.from;
    std::vector<int> shown;
    for (const char* k = c.keys; *k; ++k) {
      shown.push_back(*k == 'J' ? e.stepDown() : e.stepUp(0));
      ASSERT_TRUE(e.loadCase(shown.back()));
      EXPECT_EQ(s.cazpz, shown.back());
    }
    EXPECT_EQ(shown, c.shown);
  }
}

// The same round trip through the windows' key J, on tables found by a search.
struct DialogueRoll {
  const char* name;
  int caseValue;
  std::vector<std::pair<int, int>> mustBeFree;  // (day, hour) at which instructor 1 must be free
  std::vector<int> drawn;
};

TEST(KeyJWrap, TheResolveWindowsKeyJ) {
  // Instructor 1 places an hour of class 2 at position 2; in class 2, 4 teaches at 7, 3 at 10 and
  // 15, 5 at 20: rows 1 (5, 20), 2 (3, 15), 3 (3, 10), 4 (4, 7). Instructor 1 must be free at
  // Tuesday's first hour (row 4 flagged) and, in some cases, at Thursday's second (row 1).
  const std::vector<DialogueRoll> cases = {
      {"the last row flagged", 3, {{2, 1}}, {3, 1, 2, 3}},
      {"the last and the first rows flagged", 3, {{2, 1}, {4, 2}}, {3, 2, 3, 2}},
      {"without the conditions", 7, {{2, 1}, {4, 2}}, {4, 1, 2, 3}},
  };
  for (const DialogueRoll& c : cases) {
    SCOPED_TRACE(c.name);
    DialogueFixture f;
    f.morning(1, 1, 1, 1).morning(2, 2, 1, 1);
    f.morning(2, 1, 2, 4).morning(2, 4, 2, 3).morning(3, 3, 2, 3).morning(4, 2, 2, 5);
    f.unplaced(Shift::Morning, 1, 2, 1);
    f.assign(1, 2, 3).assign(1, 1, 2).assign(3, 2, 2).assign(4, 2, 1).assign(5, 2, 1);
    f.wf().open(WorkingFile::Y);
    f.wf().open(WorkingFile::W);
    for (const auto& [day, hour] : c.mustBeFree)
      f.program().data.disponibilitate(1, day, hour) = Variant::fromText("n");
    f.run(c.caseValue, {"1", "2", "2", "N", "J", "J", "J", "M"});
    EXPECT_EQ(f.casesDrawn(), c.drawn);
  }
}

TEST(KeyJWrap, TheReduceWindowsKeyJ) {
  // Instructor 1 gives away his hour of class 1 at Monday's hour 4; in class 1, 2 teaches at 2, 3
  // at 3, 4 at 8: rows 1 (4, 8), 2 (3, 3), 3 (2, 2). Instructor 1 must be free at Monday's second
  // hour (row 3 flagged) and, in one case, at Tuesday's second (row 1).
  const std::vector<DialogueRoll> cases = {
      {"the last row flagged", 1, {{1, 2}}, {2, 1, 2, 1}},
      {"only the middle row without a flag", 1, {{1, 2}, {2, 2}}, {2, 2, 2, 2}},
      {"without the conditions", 3, {{1, 2}, {2, 2}}, {3, 1, 2, 3}},
  };
  for (const DialogueRoll& c : cases) {
    SCOPED_TRACE(c.name);
    DialogueFixture f;
    f.mode = RepairMode::Reduce;
    f.morning(1, 1, 1, 1).morning(1, 4, 1, 1);
    f.morning(1, 2, 1, 2).morning(1, 3, 1, 3).morning(2, 2, 1, 4);
    f.wf().open(WorkingFile::A);
    f.wf().open(WorkingFile::X);
    f.wf().open(WorkingFile::Y);
    f.wf().open(WorkingFile::W);
    for (const auto& [day, hour] : c.mustBeFree)
      f.program().data.disponibilitate(1, day, hour) = Variant::fromText("n");
    f.run(c.caseValue, {"1", "N", "4", "N", "J", "J", "J", "M"});
    EXPECT_EQ(f.casesDrawn(), c.drawn);
  }
}

}  // namespace
}  // namespace kv
