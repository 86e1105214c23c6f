// The search of the repair engine and its table: the candidates in their order with their flags,
// the rows of the table and the rows left out, the moves of the key dialogue through the table,
// the extension rows, and the levels.

#include <gtest/gtest.h>

#include <vector>

#include "repair_fixture.h"
#include "support/candidate_pairs.h"

namespace kv {
namespace {

using test::HandSizes;
using test::choose;
using test::RepairFixture;

using Pair = test::CandidatePair;

std::vector<Pair> candidates(const RepairEngine& e) { return test::pairsOf(e.state().tabelschimb); }
std::vector<Pair> rows(const RepairEngine& e) { return test::pairsOf(e.state().randuri); }

HandSizes week(int instructors = 9) {
  HandSizes s;
  s.days = 5;
  s.morningHours = 6;
  s.morningClasses = 4;
  s.instructors = instructors;
  return s;
}


TEST(RepairSearch, CandidatesInTheirOrderAndTheTableFromTheLastOne) {
  // Instructor 1, class 2, chosen position 2. Partner 3 teaches class 2 at 10, 15 and 26; partner
  // 4 at 7; 5 at 20 but teaches class 1 at 2; 6 at 12 where 1 teaches class 3. (A code beyond
  // the instructors in a cell is refused before the start: the saved set check's tests.)
  RepairFixture f(week());
  f.morning(2, 4, 2, 3).morning(3, 3, 2, 3).morning(5, 2, 2, 3).morning(2, 1, 2, 4).morning(4, 2, 2, 5);
  f.morning(1, 2, 1, 5).morning(2, 6, 2, 6).morning(2, 6, 3, 1);
  RepairEngine& e = f.start(RepairMode::Resolve, 7);
  ASSERT_EQ(f.started(), RepairEngine::Start::Ready) << e.problem();
  choose(e, 1, 2, 2);
  EXPECT_EQ(e.search(), 4);
  EXPECT_EQ(e.state().parteneri, (std::vector<int>{4, 3}));
  EXPECT_EQ(candidates(e), (std::vector<Pair>{{4, 7}, {3, 10}, {3, 15}, {3, 26}}));
  EXPECT_EQ(e.buildTable(), TableOutcome::Walk);
  EXPECT_EQ(rows(e), (std::vector<Pair>{{3, 26}, {3, 15}, {3, 10}, {4, 7}}));
  EXPECT_EQ(e.state().randcurent, 1);

  // At level II the instructor of level I is left out without a gap, and the rows of the longer
  // table are cleared.
  e.state().instructornivel1 = 3;
  e.buildTable();
  EXPECT_EQ(rows(e), (std::vector<Pair>{{4, 7}}));
  for (int r = 2; r <= kMaxCandidates; ++r) EXPECT_EQ(e.state().randuri.rows[static_cast<std::size_t>(r)].ci, 0) << r;
  // The rebuilt table of the position left for level II starts after the row kept.
  e.state().instructornivel1 = 0;
  e.buildTable(2);
  EXPECT_EQ(e.state().randcurent, 3);
}

TEST(RepairSearch, TheTextsOfTheTablesFields) {
  EXPECT_EQ(textcamp("OF1=", 0), "OF1=0");
  EXPECT_EQ(textcamp("PZ=", 23), "PZ=23");
  EXPECT_EQ(textcamp("CI=", 123), "CI=12");
  EXPECT_EQ(textcamp("ZL2=", 1), "ZL2=1");
}

TEST(RepairSearch, FlagsOfTheCandidatesAndOfTheirRows) {
  // Partner 3 comes to position 2 (day 1) on his free day: ZL2 in every candidate. Instructor 1
  // must be free at day 3 hour 3 (position 15): OL1 there only.
  RepairFixture f(week());
  f.morning(2, 4, 2, 3).morning(3, 3, 2, 3).morning(2, 1, 2, 4).freeDay(3, 1);
  f.program().data.disponibilitate(1, 3, 3) = Variant::fromText("n");
  RepairEngine& e = f.start(RepairMode::Resolve, 3);
  choose(e, 1, 2, 2);
  ASSERT_EQ(e.search(), 3);
  const CandidateList& l = e.state().tabelschimb;
  EXPECT_EQ(l.rows[1].mark, 0);  // 4 at 7
  EXPECT_EQ(l.rows[2].flags[ZL2], 1);
  EXPECT_EQ(l.rows[2].flags[OL1], 0);
  EXPECT_EQ(l.rows[3].flags[ZL2], 1);
  EXPECT_EQ(l.rows[3].flags[OL1], 1);
  e.buildTable();
  EXPECT_EQ(e.state().randuri.nrranduri, 3);
  EXPECT_EQ(e.state().randuri.randuriblocate, 2);
  // The flags follow the tables when they are computed again.
  f.program().data.disponibilitate(1, 3, 3) = Variant{};
  e.flagCandidates();
  EXPECT_EQ(e.state().tabelschimb.rows[3].flags[OL1], 0);
}

// A table of `n` rows built by hand, the rows in `flagged` carrying a condition flag.
void tableOf(RepairEngine& e, int n, const std::vector<int>& flagged) {
  RepairState& s = e.state();
  s.tabelschimb.clear();
  for (int i = n; i >= 1; --i) {
    s.tabelschimb.add(1, i);
    for (int r : flagged)
      if (r == i) {
        s.tabelschimb.rows[static_cast<std::size_t>(s.tabelschimb.count)].flags[OL1] = 1;
        s.tabelschimb.rows[static_cast<std::size_t>(s.tabelschimb.count)].mark = 1;
      }
  }
  e.buildTable();
}

TEST(RepairSearch, TheKeysMoveThroughTheTableAndNeverLeaveIt) {
  struct Case {
    const char* name;
    int caseValue;  // resolve: 7 without the conditions, 3 complying
    int rows;
    std::vector<int> flagged;
    int from;
    const char* keys;  // S up, J down, a digit: that row typed
    std::vector<int> shown;
  } cases[] = {
      {"S from the first case rolls up and round", 7, 5, {}, 1, "SSSSSS", {5, 4, 3, 2, 1, 5}},
      {"J from the last row goes to row 1", 7, 5, {}, 5, "JJ", {1, 2}},
      {"a typed row is shown", 7, 5, {}, 3, "2", {2}},
      {"a typed row beyond the table shows its last row", 7, 5, {}, 3, "9", {5}},
      {"complying: flagged rows are passed over", 3, 5, {2, 4}, 1, "SSSS", {5, 3, 1, 5}},
      {"complying, downwards", 3, 5, {2, 4}, 5, "JJ", {1, 3}},
      {"complying, a typed flagged row goes up to the next", 3, 5, {2, 4}, 1, "4", {3}},
      {"every row flagged: no case", 3, 3, {1, 2, 3}, 1, "SJ", {0, 4}},
      {"an empty table: no case", 7, 0, {}, 1, "SJ", {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RepairFixture f(week());
    RepairEngine& e = f.start(RepairMode::Resolve, c.caseValue);
    tableOf(e, c.rows, c.flagged);
    e.state().randcurent = c.from;
    std::vector<int> shown;
    for (const char* k = c.keys; *k; ++k) {
      int r = 0;
      if (*k == 'S') {
        r = e.stepUp(0);
      } else if (*k == 'J') {
        r = e.stepDown();
      } else {
        e.state().randcurent = 0;
        r = e.stepUp(*k - '0' + 1);
      }
      shown.push_back(r);
      const bool inside = r >= 1 && r <= c.rows;
      EXPECT_EQ(e.loadCase(r), inside);
      EXPECT_EQ(e.state().cazpz, inside ? r : 0) << "row " << r;
      EXPECT_EQ(e.state().cazci, inside ? 1 : 0);
    }
    EXPECT_EQ(shown, c.shown);
  }
}

TEST(RepairSearch, TheReduceTableOfAComplyingCaseIsGivenUpWhenEveryCandidateIsFlagged) {
  struct Case {
    int caseValue;
    std::vector<int> flagged;
    bool unshownCandidate;
    TableOutcome outcome;
  } cases[] = {
      {1, {1, 2}, false, TableOutcome::GiveUp},
      {1, {1}, false, TableOutcome::Walk},
      {3, {1, 2}, false, TableOutcome::Walk},  // not complying
      {1, {1, 2}, true, TableOutcome::Walk},   // a candidate left out makes the counts differ
  };
  for (const Case& c : cases) {
    RepairFixture f(week());
    RepairEngine& e = f.start(RepairMode::Reduce, c.caseValue);
    tableOf(e, 2, c.flagged);
    if (c.unshownCandidate) {
      e.state().tabelschimb.add(20, 9);
      e.state().tabelschimb.rows[3].mark = 1;
    }
    EXPECT_EQ(e.buildTable(), c.outcome) << c.caseValue << " " << c.flagged.size() << c.unshownCandidate;
  }
  // The resolve window never gives a table up.
  RepairFixture f(week());
  RepairEngine& e = f.start(RepairMode::Resolve, 3);
  tableOf(e, 2, {1, 2});
  EXPECT_EQ(e.buildTable(), TableOutcome::Walk);
}

TEST(RepairSearch, AnExtensionRowIsATargetOnlyForInstructorsAcceptedThere) {
  // An extended morning: hour 7 of each day is its extension row (positions 7, 14, ...). Partner
  // 3 teaches class 2 at 10, partner 4 at 21 (the extension row of day 3); instructor 1 is under
  // analysis.
  HandSizes s = week();
  s.extendedMorning = 1;
  s.afternoonHours = 6;
  s.afternoonClasses = 1;
  struct Case {
    const char* name;
    int target;
    std::vector<int> accepted;
    std::vector<Pair> expected;
  } cases[] = {
      {"1 would take the extension row", 2, {}, {{3, 10}}},        {"1 accepted there", 2, {1}, {{3, 10}, {4, 21}}},
      {"the partners would come to the extension row", 7, {}, {}}, {"partner 3 accepted there", 7, {3}, {{3, 10}}},
      {"partner 4 and 1 accepted there", 7, {1, 4}, {{4, 21}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RepairFixture f(s);
    f.morning(2, 3, 2, 3).morning(3, 7, 2, 4);
    for (int i : c.accepted) f.acceptsExtendedZone(i);
    RepairEngine& e = f.start(RepairMode::Resolve, 7);
    ASSERT_EQ(f.started(), RepairEngine::Start::Ready) << e.problem();
    choose(e, 1, 2, c.target);
    e.search();
    EXPECT_EQ(candidates(e), c.expected);
  }
}

TEST(RepairSearch, LevelTwoKeepsTheFirstLinkAndItsEndClearsIt) {
  RepairFixture f(week());
  // 1 under analysis (class 2, position 2), his partner 3 at 10, 4 at 7; 1 teaches class 2 at 3.
  f.morning(2, 4, 2, 3).morning(2, 1, 2, 4).morning(1, 3, 2, 1);
  RepairEngine& e = f.start(RepairMode::Reduce, 3);
  choose(e, 1, 2, 2);
  e.search();
  e.buildTable();
  RepairState& s = e.state();
  ASSERT_TRUE(e.loadCase(1));
  EXPECT_EQ(s.cazci, 3);
  e.startLevelTwo();
  EXPECT_EQ(s.instructornivel1, 1);
  EXPECT_EQ(s.partenernivel1, 3);
  EXPECT_EQ(s.pozitienivel1, 10);
  EXPECT_EQ(s.pozitiealeasanivel1, 2);
  EXPECT_EQ(s.instructoranaliza, 3);
  EXPECT_EQ(s.nivelcautare, 1);

  // R at level II: instructor 1 and his position come back, and he is no longer left out of the
  // tables that follow: instructor 5's table in class 2 offers him.
  s.pozitiealeasa = 20;
  e.resumeLevelOne();
  EXPECT_EQ(s.instructoranaliza, 1);
  EXPECT_EQ(s.pozitiealeasa, 2);
  EXPECT_EQ(s.nivelcautare, 0);
  EXPECT_EQ(s.instructornivel1, 0);
  choose(e, 5, 2, 5);
  e.search();
  e.buildTable();
  EXPECT_EQ(rows(e), (std::vector<Pair>{{3, 10}, {4, 7}, {1, 3}}));
}

}  // namespace
}  // namespace kv
