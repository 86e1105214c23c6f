// The key J in a case that complies with the conditions: past a flagged last row the roll goes
// round to the first row that carries no flag, never to an empty row nor to a flagged one. The
// key S has the same round trip upwards past a flagged first row.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "dialogue_fixture.h"
#include "dialogue_scenes.h"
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

// The same round trip through the windows' key J, on tables found by a search. The tables are
// those of the two scenes; instructor 1 must be free at the hour of the last row, and in some
// cases at the hour of the first: resolve rows 4 (4, 7) and 1 (5, 20), reduce rows 3 (2, 2) and
// 1 (4, 8).
TEST(KeyJWrap, TheWindowsKeyJ) {
  struct DialogueRoll {
    const char* name;
    RepairMode mode;
    int caseValue;
    std::vector<std::pair<int, int>> mustBeFree;  // (day, hour) at which instructor 1 must be free
    std::vector<int> drawn;
  };
  const std::vector<DialogueRoll> cases = {
      {"resolve, the last row flagged", RepairMode::Resolve, 3, {{2, 1}}, {3, 1, 2, 3}},
      {"resolve, the last and the first rows flagged", RepairMode::Resolve, 3, {{2, 1}, {4, 2}}, {3, 2, 3, 2}},
      {"resolve, without the conditions", RepairMode::Resolve, 7, {{2, 1}, {4, 2}}, {4, 1, 2, 3}},
      {"reduce, the last row flagged", RepairMode::Reduce, 1, {{1, 2}}, {2, 1, 2, 1}},
      {"reduce, only the middle row without a flag", RepairMode::Reduce, 1, {{1, 2}, {2, 2}}, {2, 2, 2, 2}},
      {"reduce, without the conditions", RepairMode::Reduce, 3, {{1, 2}, {2, 2}}, {3, 1, 2, 3}},
  };
  for (const DialogueRoll& c : cases) {
    SCOPED_TRACE(c.name);
    DialogueFixture f;
    test::sceneOf(c.mode, f);
    for (const auto& [day, hour] : c.mustBeFree)
      f.program().data.disponibilitate(1, day, hour) = Variant::fromText("n");
    std::vector<std::string> answers = test::toFirstCase(c.mode);
    answers.insert(answers.end(), {"J", "J", "J", "M"});
    test::runScript(f, c.caseValue, answers);
    EXPECT_EQ(f.casesDrawn(), c.drawn);
  }
}

}  // namespace
}  // namespace kv
