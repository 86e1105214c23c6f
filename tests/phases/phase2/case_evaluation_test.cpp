// The judgement of one exchange case and the journal's choice among the recorded cases, on
// grids set by hand: two days of four morning hours, five classes, three instructors.

#include "phases/phase2/case_evaluation.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "../../exchange/exchange_fixture.h"
#include "phases/phase2/case_journal.h"
#include "phases/phase2/phase2_route.h"

namespace kv {
namespace {

class Judgement : public ::testing::Test {
 protected:
  explicit Judgement(test::Sizes sizes = {2, 4, 0, 5, 0, 3}) : folder_(sizes), g_(folder_.geometry(Shift::Morning)) {
    data_.maxorezi = 4;
    for (int i = 1; i <= 3; ++i)
      for (int c = 1; c <= 5; ++c) data_.repartizareore(i, c) = 3;
  }
  // Instructor `who` teaches class `cls` at a shift position (day 1: 1..4, day 2: 5..8).
  void teaches(int who, int cls, int position) { test::teaches(g_, grids_, map_, who, cls, position); }
  Evaluation first(int route, int a, int b, int p, int pz, bool withCounts) {
    CaseContext ctx{data_, g_, grids_, map_, conditions_, decodeRoute(route)};
    CaseCounts counts;
    if (withCounts) {
      counts.build(data_, g_, grids_, map_, conditions_);
      ctx.counts = &counts;
    }
    return evaluateFirstLevel(ctx, a, b, 1, p, pz);
  }
  // Both forms of the judgement, which must agree.
  Evaluation first(int route, int a, int b, int p, int pz) {
    const Evaluation plain = first(route, a, b, p, pz, false);
    const Evaluation fast = first(route, a, b, p, pz, true);
    EXPECT_EQ(plain.verdict, fast.verdict);
    EXPECT_EQ(firstLevelRow(a, p, b, pz, 1, 1, plain.marks).col, firstLevelRow(a, p, b, pz, 1, 1, fast.marks).col);
    return fast;
  }

  test::ExchangeFolder folder_;
  ExchangeGeometry g_;
  SchoolData data_;
  ExchangeGrids grids_;
  PositionMap map_;
  ExchangeConditions conditions_;
};

TEST_F(Judgement, ASameDayExchangeIsRecordedWithItsMarks) {
  teaches(1, 2, 1);  // A has class 2 at hour 1
  teaches(2, 1, 2);  // B has class 1 at hour 2; A takes it, B moves to hour 3
  const Evaluation e = first(3, 1, 2, 3, 2);
  ASSERT_EQ(e.verdict, Verdict::Recorded);
  EXPECT_EQ(e.marks.diferentaferestre, 0);
  EXPECT_EQ(e.marks.semnferestrelungi, 1);
  EXPECT_EQ(e.marks.semnferestre, 1);
  EXPECT_EQ(e.marks.semnorezi, 0);
  // B keeps one hour that day: refused as a single hour on the routes that do not allow it.
  EXPECT_EQ(first(1, 1, 2, 3, 2).marks.semnorezi, 3);
}

TEST_F(Judgement, EarlyRejections) {
  teaches(2, 1, 2);
  for (auto [a, b] : {std::pair{2, 2}, {0, 2}, {1, 0}, {4, 2}, {1, 4}})
    EXPECT_EQ(first(3, a, b, 3, 2).verdict, Verdict::Rejected) << a << "," << b;
}

TEST_F(Judgement, JunctionAndSpacingMarks) {
  struct Case {
    bool junctions;
    std::vector<int> ownHours;  // A's hours of class 1 on day 1 besides the one he takes at 2
    int pz;
    int jonctiune, spatiere;
  } cases[] = {
      {true, {1}, 2, 0, 0},     // two adjacent hours: allowed
      {true, {4}, 2, 0, 3},     // two hours apart
      {true, {1, 4}, 3, 3, 3},  // three hours, the first two apart
      {false, {1}, 2, 3, 3},    // no junctions: two hours are too many
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pz);
    grids_ = ExchangeGrids{};
    map_ = PositionMap{};
    data_.jonctiuni(1) = c.junctions ? "y" : "n";
    for (int h : c.ownHours) teaches(1, 1, h);
    teaches(2, 1, c.pz);
    const Evaluation e = first(3, 1, 2, 5, c.pz);  // B moves to day 2
    ASSERT_EQ(e.verdict, Verdict::Recorded);
    EXPECT_EQ(e.marks.semnjonctiune, c.jonctiune);
    EXPECT_EQ(e.marks.semnspatiere, c.spatiere);
  }
}

TEST_F(Judgement, ASpacingMarkHoldsForTheWholeCase) {
  // A's hours of class 1 end apart; B's, on day 2, adjacent: the later cell must not clear the
  // mark the earlier one set.
  data_.jonctiuni(1) = "y";
  data_.jonctiuni(2) = "y";
  teaches(1, 1, 4);
  teaches(2, 1, 2);
  teaches(2, 1, 6);
  EXPECT_EQ(first(3, 1, 2, 7, 2).marks.semnspatiere, 3);
}

TEST_F(Judgement, ConditionsOnlyOnComplyingRoutesCouplingsAndOptionalsAlways) {
  teaches(2, 1, 2);
  conditions_.freeDay(1, 1) = 1;  // A must be free on day 1
  EXPECT_EQ(first(3, 1, 2, 5, 2).verdict, Verdict::Rejected);
  EXPECT_EQ(first(7, 1, 2, 5, 2).verdict, Verdict::Recorded);
  conditions_.freeDay(1, 1) = 0;
  conditions_.fixedOptions(2) = 1;  // fixed options of the partner
  EXPECT_EQ(first(3, 1, 2, 5, 2).verdict, Verdict::Rejected);
  EXPECT_EQ(first(7, 1, 2, 5, 2).verdict, Verdict::Recorded);
  conditions_.fixedOptions(2) = 0;
  data_.disponibilitate(2, 2, 1) = Variant::fromText("N");  // B blocked at day 2, hour 1
  EXPECT_EQ(first(3, 1, 2, 5, 2).verdict, Verdict::Rejected);
  EXPECT_EQ(first(7, 1, 2, 5, 2).verdict, Verdict::Recorded);
  data_.disponibilitate(2, 2, 1) = Variant();
  // A group of A and 3 with room for one: 3 already teaches class 2 at day 1, hour 2.
  teaches(3, 2, 2);
  conditions_.groups = 1;
  conditions_.members(1, 1) = 1;
  conditions_.members(1, 2) = 3;
  conditions_.limits(1) = 1;
  EXPECT_EQ(first(3, 1, 2, 5, 2).verdict, Verdict::Rejected);
  EXPECT_EQ(first(7, 1, 2, 5, 2).verdict, Verdict::Recorded);
  conditions_.groups = 0;
  // A coupling of A with class 1 on day 1 rejects on every route.
  data_.nrcuplaje = Variant::fromNumber(1);
  data_.cuplajzi(1) = Variant::fromNumber(1);
  data_.cuplajinstr1(1) = Variant::fromNumber(1);
  data_.cuplajcolectiv(1) = Variant::fromNumber(1);
  EXPECT_EQ(first(3, 1, 2, 5, 2).verdict, Verdict::Rejected);
  EXPECT_EQ(first(7, 1, 2, 5, 2).verdict, Verdict::Rejected);
  data_.nrcuplaje = Variant::fromNumber(0);
  // So does an optional subject of day 1 whose seventh pair is A with class 1.
  data_.nroptionale = Variant::fromNumber(1);
  data_.optionalzi(1) = Variant::fromNumber(1);
  data_.optionalinstr(7)(1) = Variant::fromNumber(1);
  data_.optionalcolectiv(7)(1) = Variant::fromNumber(1);
  EXPECT_EQ(first(3, 1, 2, 5, 2).verdict, Verdict::Rejected);
  EXPECT_EQ(first(7, 1, 2, 5, 2).verdict, Verdict::Rejected);
  data_.optionalcolectiv(7)(1) = Variant::fromNumber(2);
  EXPECT_EQ(first(7, 1, 2, 5, 2).verdict, Verdict::Recorded);
}

TEST_F(Judgement, ACellHoldingACouplingRejectsAClassNumberAboveTheInstructorsDoesNot) {
  // Class 5 is a number above the three instructors: B's hour of it can be exchanged.
  teaches(2, 5, 2);
  CaseContext ctx{data_, g_, grids_, map_, conditions_, decodeRoute(3)};
  EXPECT_EQ(evaluateFirstLevel(ctx, 1, 2, 5, 3, 2).verdict, Verdict::Recorded);
  // A coupling code where the partner's hour should be: not an hour to exchange.
  map_.grilazi(2, 2) = 201;
  EXPECT_EQ(evaluateFirstLevel(ctx, 1, 2, 5, 3, 2).verdict, Verdict::Rejected);
}

// A chain of three: A takes the hour of class 1 that B teaches at pz1 (day 1, hour 2), B takes
// C's at pz2 (day 2, hour 2), C takes the target (day 1, hour 5). Each case adds one thing to
// the base and every mark of the case is looked at.
class ChainJudgement : public Judgement {
 public:
  using Judgement::data_;
  using Judgement::teaches;

 protected:
  ChainJudgement() : Judgement({2, 6, 0, 5, 0, 3}) {}
  Evaluation second(bool withCounts) {
    CaseContext ctx{data_, g_, grids_, map_, conditions_, decodeRoute(3)};
    CaseCounts counts;
    if (withCounts) {
      counts.build(data_, g_, grids_, map_, conditions_);
      ctx.counts = &counts;
    }
    return evaluateSecondLevel(ctx, 1, 2, 3, 1, 5, 2, 8);
  }
};

TEST_F(ChainJudgement, TheMarksOfAChainOfThree) {
  struct Case {
    const char* what;
    std::function<void(ChainJudgement&)> add;
    CaseMarks marks;
  };
  auto mark = [](auto set) {
    CaseMarks m;
    m.semnferestrelungi = 1;
    m.semnferestre = 1;
    set(m);
    return m;
  };
  const Case cases[] = {
      {"nothing more", [](ChainJudgement&) {}, mark([](CaseMarks&) {})},
      {"C keeps an hour two rows above: one gap more", [](ChainJudgement& j) { j.teaches(3, 2, 3); },
       mark([](CaseMarks& m) { m.diferentaferestre = 1; })},
      {"C keeps the first hour: a gap of three hours", [](ChainJudgement& j) { j.teaches(3, 2, 1); },
       mark([](CaseMarks& m) {
         m.diferentaferestre = 1;
         m.semnferestrelungi = 2;
       })},
      {"two gaps in C's day",
       [](ChainJudgement& j) {
         j.teaches(3, 2, 1);
         j.teaches(3, 3, 3);
       },
       mark([](CaseMarks& m) {
         m.diferentaferestre = 1;
         m.semnferestre = 3;
       })},
      {"three hours for C in a day of at most two",
       [](ChainJudgement& j) {
         j.data_.maxorezi = 2;
         j.teaches(3, 2, 3);
         j.teaches(3, 3, 4);
       },
       mark([](CaseMarks& m) { m.semnorezi = 3; })},
      {"C has no hour of the class to give", [](ChainJudgement& j) { j.data_.repartizareore(3, 1) = 0; },
       mark([](CaseMarks& m) { m.semnsaptamana = 3; })},
      {"C teaches another class at the target", [](ChainJudgement& j) { j.teaches(3, 2, 5); },
       mark([](CaseMarks& m) { m.semnsuprapunere = 3; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    grids_ = ExchangeGrids{};
    map_ = PositionMap{};
    data_.maxorezi = 4;
    data_.repartizareore(3, 1) = 3;
    teaches(2, 1, 2);
    teaches(3, 1, 8);
    c.add(*this);
    const Evaluation plain = second(false);
    const Evaluation fast = second(true);
    ASSERT_EQ(fast.verdict, Verdict::Recorded);
    EXPECT_EQ(plain.verdict, fast.verdict);
    const auto row = [](const CaseMarks& m) { return secondLevelRow(1, 2, 3, 5, 2, 8, 1, 1, 0, 0, m).col; };
    EXPECT_EQ(row(plain.marks), row(fast.marks));
    EXPECT_EQ(row(fast.marks), row(c.marks));
  }
}

// A chain that comes back to its first instructor (A -> B -> A) is refused before it is judged, in
// every form of the judgement: judged, A's cells at pz1, pz2 and the target would read as a sound
// case, as the same places through a third instructor do.
TEST_F(ChainJudgement, AChainBackToItsFirstInstructorIsRefusedUnjudged) {
  struct Case {
    const char* what;
    int c;  // who teaches class 1 at pz2 and takes the target
    Verdict verdict;
  };
  const Case cases[] = {{"through C", 3, Verdict::Recorded}, {"back to A", 1, Verdict::Rejected}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    grids_ = ExchangeGrids{};
    map_ = PositionMap{};
    teaches(2, 1, 2);
    teaches(k.c, 1, 8);
    teaches(3, 1, 9);
    CaseCounts counts;
    counts.build(data_, g_, grids_, map_, conditions_);
    CellMemo memo;
    const CaseContext plain{data_, g_, grids_, map_, conditions_, decodeRoute(3)};
    const CaseContext counted{data_, g_, grids_, map_, conditions_, decodeRoute(3), &counts};
    const CaseContext kept{data_, g_, grids_, map_, conditions_, decodeRoute(3), &counts, &memo};
    EXPECT_EQ(evaluateSecondLevel(plain, 1, 2, k.c, 1, 5, 2, 8).verdict, k.verdict) << "plain";
    EXPECT_EQ(evaluateSecondLevel(counted, 1, 2, k.c, 1, 5, 2, 8).verdict, k.verdict) << "with the counts";
    EXPECT_EQ(evaluateSecondLevel(kept, 1, 2, k.c, 1, 5, 2, 8).verdict, k.verdict) << "with the memo";
    // The chain judge, first with A's and B's cells at pz1 still unjudged, then with them judged
    // for a chain through C at pz2 9 of the same first exchange.
    EXPECT_EQ(ChainJudge(kept, 1, 2, 1, 2).evaluate(k.c, 5, 8).verdict, k.verdict) << "chain judge";
    ChainJudge judge(kept, 1, 2, 1, 2);
    EXPECT_EQ(judge.evaluate(3, 11, 9).verdict, Verdict::Recorded);
    EXPECT_EQ(judge.evaluate(k.c, 5, 8).verdict, k.verdict) << "chain judge after another chain";
  }
}

class ExtendedJudgement : public Judgement {
 protected:
  ExtendedJudgement() : Judgement({2, 4, 3, 2, 2, 3, 1, 1}) {}
};

TEST_F(ExtendedJudgement, TheExtensionRowRejectsInTheAfternoonAndGivesTheHourUpInTheMorning) {
  // Morning: rows 1..5, row 5 the extension. B at the extension row of day 1.
  teaches(2, 1, 5);
  EXPECT_EQ(first(3, 1, 2, 6, 5).verdict, Verdict::GiveUpHour);
  // Afternoon: its hour 1 shares whole-day row 4 with the morning.
  g_ = folder_.geometry(Shift::Afternoon);
  CaseContext ctx{data_, g_, grids_, map_, conditions_, decodeRoute(4)};
  EXPECT_EQ(evaluateFirstLevel(ctx, 1, 2, 1, 2, 1).verdict, Verdict::Rejected);
}

// A (1) takes day 2's second hour of class 1 from B (2), who comes to hour `target` of day 1, on
// two days of 3 morning and 3 afternoon hours with 2 classes in each shift. Group {2, 5, 6}: 5
// teaches class 2 of the shift at the target, 6 a class of the other shift at whole-day row
// `otherRow` of day 1. B is the third member only where 6 stands at his row and that row is an
// hour of both shifts.
struct SharedHourCase {
  const char* name;
  int extendedMorning, extendedAfternoon;
  Shift shift;
  int target, otherRow, limit, route;
  Verdict verdict;
};

// A test's name shows the case by its meaning, not by its bytes.
void PrintTo(const SharedHourCase& c, std::ostream* os) { *os << c.name; }
std::string caseName(const ::testing::TestParamInfo<SharedHourCase>& info) {
  std::string n;
  for (const char* p = info.param.name; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return n;
}

class SharedHourJudgement : public Judgement, public ::testing::WithParamInterface<SharedHourCase> {
 protected:
  SharedHourJudgement() : Judgement({2, 3, 3, 2, 2, 6, GetParam().extendedMorning, GetParam().extendedAfternoon}) {
    g_ = folder_.geometry(GetParam().shift);
  }
};

TEST_P(SharedHourJudgement, TheGroupCountsTheOtherShiftAtTheRowBothShare) {
  const SharedHourCase& c = GetParam();
  SCOPED_TRACE(c.name);
  const int pz = g_.hours() + 2;
  teaches(2, 1, pz);
  teaches(5, 2, c.target);
  grids_.grilaclasezi(1, c.otherRow, c.shift == Shift::Morning ? 3 : 2) = 6;
  conditions_.groups = 1;
  conditions_.members(1, 1) = 2;
  conditions_.members(1, 2) = 5;
  conditions_.members(1, 3) = 6;
  conditions_.limits(1) = static_cast<Integer>(c.limit);
  // Both forms of the judgement, which first() compares.
  EXPECT_EQ(first(c.route, 1, 2, c.target, pz).verdict, c.verdict);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SharedHourJudgement,
    ::testing::Values(
        SharedHourCase{"extended morning, the afternoon's first row", 1, 0, Shift::Afternoon, 1, 4, 2, 4,
                       Verdict::Rejected},
        SharedHourCase{"the same with room for three", 1, 0, Shift::Afternoon, 1, 4, 3, 4, Verdict::Recorded},
        SharedHourCase{"the same on a route without conditions", 1, 0, Shift::Afternoon, 1, 4, 2, 8, Verdict::Recorded},
        SharedHourCase{"extended morning, a row apart", 1, 0, Shift::Afternoon, 2, 4, 2, 4, Verdict::Recorded},
        SharedHourCase{"extended afternoon, the morning's last row", 0, 1, Shift::Morning, 3, 3, 2, 3,
                       Verdict::Rejected},
        SharedHourCase{"extended afternoon, a row apart", 0, 1, Shift::Morning, 2, 3, 2, 3, Verdict::Recorded},
        SharedHourCase{"no extension: the other grid is not looked at", 0, 0, Shift::Morning, 3, 3, 2, 3,
                       Verdict::Recorded},
        SharedHourCase{"both extended, the morning's last row", 1, 1, Shift::Morning, 3, 3, 2, 3, Verdict::Rejected},
        SharedHourCase{"both extended, the afternoon's first regular row", 1, 1, Shift::Afternoon, 2, 4, 2, 4,
                       Verdict::Rejected}),
    caseName);

TEST(CaseJournal, TheChoiceFollowsTheThresholdsThenTheOrder) {
  auto level1 = [](int diff) {
    CaseMarks m;
    m.diferentaferestre = diff;
    m.semnferestrelungi = 1;
    m.semnferestre = 1;
    return firstLevelRow(1, 2, 3, 4, 1, 1, m);
  };
  auto level2 = [](int diff) {
    CaseMarks m;
    m.diferentaferestre = diff;
    m.semnferestrelungi = 1;
    m.semnferestre = 1;
    return secondLevelRow(1, 2, 3, 4, 5, 6, 1, 1, 7, 2, m);
  };
  struct Case {
    const char* what;
    std::vector<JournalRow> rows;
    int chosen;
  };
  JournalRow longGap = level1(-2);
  longGap.col[18] = 2;
  JournalRow twoGaps = level2(-2);
  twoGaps.col[31] = 3;
  JournalRow clash = level1(-2);
  clash.col[26] = 3;
  const Case cases[] = {
      {"level I and II at the same threshold: the first recorded", {level2(0), level1(0)}, 1},
      {"a lower difference recorded late wins", {level1(0), level2(1), level1(-1)}, 3},
      {"below -3 all are equal", {level1(-3), level1(-5)}, 1},
      {"a difference of 4 is never chosen", {level1(4)}, 0},
      {"a long gap, two gaps, a clash are never chosen", {longGap, twoGaps, clash, level1(3)}, 4},
      {"nothing recorded", {}, 0},
  };
  for (const Case& c : cases) {
    CaseJournal j;
    for (const JournalRow& r : c.rows) j.record(r);
    EXPECT_EQ(j.choose(), c.chosen) << c.what;
    // The same as trying the thresholds one by one.
    int slow = 0;
    for (int t = -3; t <= 3 && !slow; ++t)
      for (int r = 1; r <= j.count() && !slow; ++r)
        if (CaseJournal::qualifies(j.row(r), t)) slow = r;
    EXPECT_EQ(slow, c.chosen) << c.what;
  }
}

TEST(CaseJournal, StopsRecordingWhenFull) {
  CaseJournal j;
  JournalRow r;
  for (int i = 0; i < kJournalRows; ++i) ASSERT_TRUE(j.record(r));
  EXPECT_FALSE(j.record(r));
  EXPECT_EQ(j.count(), kJournalRows);
  EXPECT_EQ(j.row(kJournalRows).col[1], kJournalRows);
}

TEST(Phase2Route, TheEightCodes) {
  struct Case {
    int code;
    Phase2Route route;
  } cases[] = {
      {1, {Shift::Morning, true, false}},  {2, {Shift::Afternoon, true, false}}, {3, {Shift::Morning, true, true}},
      {4, {Shift::Afternoon, true, true}}, {5, {Shift::Morning, false, false}},  {6, {Shift::Afternoon, false, false}},
      {7, {Shift::Morning, false, true}},  {8, {Shift::Afternoon, false, true}}, {0, {Shift::Afternoon, true, true}}};
  for (const Case& c : cases) EXPECT_EQ(decodeRoute(c.code), c.route) << c.code;
}

}  // namespace
}  // namespace kv
