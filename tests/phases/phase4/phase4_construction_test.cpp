// The continuation's construction on tiny schools: the order of the criteria from day to day,
// the letters of the conditions, the early end asked by the continuation answer, and the sort.

#include "phases/phase4/phase4_construction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "phases/phase1/exchange_sort.h"
#include "phases/phase1/phase1_support.h"
#include "phases/phase4/phase4_checks.h"

namespace kv {
namespace {

struct Built {
  ConstructionEnd end = ConstructionEnd::Completed;
  Phase4Run run;
  std::vector<AttemptStart> attempts;
  ScriptedScreen screen;
};

// Checks, version and construction on the school, as the run makes them.
void build(SchoolData& d, int version, const std::string& answer, Built& b) {
  b.run.raspunscontinuare = answer;
  if (runPhase4Checks(d, b.run, b.screen) != Phase4Check::Passed) {
    ADD_FAILURE() << b.screen.text();
    return;
  }
  b.screen.answer(std::to_string(version));
  askPhase4Version(d, b.run, b.screen);
  SearchState search;
  ConstructionOptions options;
  options.onAttempt = [&](const AttemptStart& a) { b.attempts.push_back(a); };
  b.end = buildPhase4(d, b.run, search, b.screen, options);
}

// The construction straight on the school's options, without the checks (whose free-hours rule
// would fill the cells that a case needs).
void buildUnchecked(SchoolData& d, int version, Built& b) {
  b.run.raspunscontinuare = "d";
  for (int k = 1; k <= d.nrcolective; ++k) {
    if (d.programcolective(k) == "DI") ++b.run.nrclasedi;
    if (d.programcolective(k) == "DA") ++b.run.nrclasedupaamiaza;
  }
  b.run.nrclaseda = d.nrcolective - b.run.nrclasedi;
  b.run.maxclasetura = std::max(b.run.nrclasedi, b.run.nrclasedupaamiaza);
  b.run.valoarevarianta = version;
  for (int day = 1; day <= d.nrzile; ++day)
    for (int h = 1; h <= d.nrorezi; ++h)
      for (int k = 1; k <= d.nrcolective; ++k)
        if (const Integer x = d.optzi(day)(h, k); x > 0) {
          b.run.construction.matricelucru(day - 1, h, k) = x;
          if (x <= d.nrinstructori) --d.repartizareore(x, k);
        }
  SearchState search;
  b.end = buildPhase4(d, b.run, search, b.screen);
}

test::TinySchool twoDays() {
  test::TinySchool s(2, 4, 0, 2, {"DI", "DI"});
  s.assign(1, 1, 2).assign(2, 2, 2).fillFreeHours();
  return s;
}

TEST(Phase4Schedule, TheOrderShiftsOnePlaceFromDayToDay) {
  struct Case {
    int version;
    std::vector<int> firstDay;
    int preliminary;  // the second day's unscored attempt
    std::vector<int> secondDay;
  };
  const Case cases[] = {
      {5, {1, 2, 3, 4}, 1, {2, 3, 4, 1}},
      {11, {4, 3, 2, 1}, 4, {3, 2, 1, 4}},
      {8, {2, 3, 4}, 2, {3, 4, 2}},
      {3, {3}, 3, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    test::TinySchool s = twoDays();
    Built b;
    build(s.data(), c.version, "d", b);
    std::vector<int> first, second;
    int preliminary = 0;
    for (const AttemptStart& a : b.attempts) {
      if (a.stage != 1) continue;
      if (a.day == 1) first.push_back(a.criterion);
      if (a.day == 2 && a.attempt == 0) preliminary = a.criterion;
      if (a.day == 2 && a.attempt >= 1) second.push_back(a.criterion);
    }
    EXPECT_EQ(first, c.firstDay);
    EXPECT_EQ(preliminary, c.preliminary);
    EXPECT_EQ(second, c.secondDay);
    // One day line per class of the larger shift and day, and one more.
    EXPECT_EQ(b.run.construction.runda, 2 * 2 + 1);
  }
}

// With junctions an instructor's class may take two hours in a row: a first class with 3 hours
// left gets rows 1 and 2, the next one rows 3 and 4 (criterion 1, 4 hours a day). Without them
// the class changes every hour and the search never goes back to the first class. The letter of
// the conditions may be either "d" or "y".
TEST(Phase4Conditions, JunctionsAndFreeDaysTakeBothLetters) {
  for (const char* letter : {"d", "D", "y", "Y"}) {
    SCOPED_TRACE(letter);
    test::TinySchool s(1, 6, 0, 1, {"DI", "DI"}, 4);
    s.assign(1, 1, 3).assign(1, 2, 2);
    s.data().jonctiuni(1) = letter;
    Built b;
    buildUnchecked(s.data(), 1, b);
    const Array3<Integer>& m = b.run.construction.matricelucru;
    EXPECT_EQ(m(0, 1, 1), 1);
    EXPECT_EQ(m(0, 2, 1), 1);
    EXPECT_EQ(m(0, 3, 2), 1);
    EXPECT_EQ(m(0, 4, 2), 1);

    test::TinySchool f(2, 4, 0, 1, {"DI", "DI"});
    f.assign(1, 1, 1).assign(1, 2, 1);
    f.data().zilelibere(1, 1) = letter;
    Built fb;
    buildUnchecked(f.data(), 5, fb);
    for (int h = 1; h <= 4; ++h)
      for (int c = 1; c <= 2; ++c) EXPECT_NE(fb.run.construction.matricelucru(0, h, c), 1) << "row " << h;
    EXPECT_EQ(f.data().repartizareore(1, 1) + f.data().repartizareore(1, 2), 0) << "placed on the other day";
  }
}

TEST(Phase4Conditions, WithoutJunctionsTheClassChangesEveryHour) {
  test::TinySchool s(1, 6, 0, 1, {"DI", "DI"}, 4);
  s.assign(1, 1, 3).assign(1, 2, 2);
  s.data().jonctiuni(1) = "n";
  Built b;
  buildUnchecked(s.data(), 1, b);
  const Array3<Integer>& m = b.run.construction.matricelucru;
  EXPECT_EQ(m(0, 1, 1), 1);
  EXPECT_EQ(m(0, 2, 2), 1);
  for (int h = 3; h <= 6; ++h) EXPECT_EQ(m(0, h, 1) + m(0, h, 2), 0) << "row " << h;
}

// An instructor with a lesson anywhere on a day gets no block there.
TEST(Phase4RunRules, AFixedLessonKeepsTheInstructorOffTheDay) {
  test::TinySchool s(2, 4, 0, 1, {"DI", "DI", "DI"});
  s.assign(1, 1, 1).assign(1, 2, 2).assign(1, 3, 1).option(1, 4, 2, 1);
  Built b;
  buildUnchecked(s.data(), 5, b);
  int day1 = 0, day2 = 0;
  for (int h = 1; h <= 4; ++h)
    for (int c = 1; c <= 3; ++c) {
      day1 += b.run.construction.matricelucru(0, h, c) == 1;
      day2 += b.run.construction.matricelucru(1, h, c) == 1;
    }
  EXPECT_EQ(day1, 1) << "only the fixed lesson";
  EXPECT_EQ(day2, 3);
}

// A group of limit 2 whose two other members teach at the hour refuses the instructor there.
TEST(Phase4RunRules, AGroupAtItsLimitRefusesTheHour) {
  test::TinySchool s(1, 4, 0, 3, {"DI", "DI", "DI", "DI"});
  s.assign(1, 3, 1).assign(1, 4, 1).assign(2, 1, 1).assign(3, 2, 1);
  s.option(1, 1, 1, 2).option(1, 1, 2, 3).group({1, 2, 3}, 2);
  Built b;
  buildUnchecked(s.data(), 1, b);
  const Array3<Integer>& m = b.run.construction.matricelucru;
  EXPECT_NE(m(0, 1, 3), 1);
  EXPECT_NE(m(0, 1, 4), 1);
  // Both passes found nothing at row 1, so row 2 (the same list) starts in the second pass, whose
  // filter wants instructors of both shifts; at row 3 the other list takes him.
  EXPECT_NE(m(0, 2, 3), 1);
  EXPECT_EQ(m(0, 3, 3), 1);
  EXPECT_EQ(m(0, 4, 4), 1);

  // With a limit of 3 the first hour is free for him.
  test::TinySchool t(1, 4, 0, 3, {"DI", "DI", "DI", "DI"});
  t.assign(1, 3, 1).assign(1, 4, 1).assign(2, 1, 1).assign(3, 2, 1);
  t.option(1, 1, 1, 2).option(1, 1, 2, 3).group({1, 2, 3}, 3);
  Built tb;
  buildUnchecked(t.data(), 1, tb);
  EXPECT_EQ(tb.run.construction.matricelucru(0, 1, 3), 1);
  EXPECT_EQ(tb.run.construction.matricelucru(0, 2, 4), 1);
}

// The longest trial has one hour: nothing is placed.
TEST(Phase4RunRules, ABlockOfOneHourIsNeverPlaced) {
  test::TinySchool s(1, 4, 0, 1, {"DI"});
  s.assign(1, 1, 2);
  Built b;
  buildUnchecked(s.data(), 5, b);
  for (int h = 1; h <= 4; ++h) EXPECT_EQ(b.run.construction.matricelucru(0, h, 1), 0);
  EXPECT_EQ(s.data().repartizareore(1, 1), 2);
  EXPECT_EQ(b.run.unplacedTotal(), 4);
}

TEST(Phase4EarlyEnd, GEndsTheConstructionAtItsFirstPlacedHour) {
  test::TinySchool s = twoDays();
  const SchoolData before = s.data();
  Built b;
  build(s.data(), 5, "g", b);
  EXPECT_EQ(b.end, ConstructionEnd::StoppedEarly);
  // One hour stands, and the hours left agree with it.
  int placed = 0;
  for (int d = 0; d < 2; ++d)
    for (int h = 1; h <= 4; ++h)
      for (int c = 1; c <= 2; ++c)
        if (const int v = b.run.construction.matricelucru(d, h, c); v >= 1 && v <= 2) {
          ++placed;
          EXPECT_EQ(s.data().repartizareore(v, c), before.repartizareore(v, c) - 1);
        }
  EXPECT_EQ(placed, 1);
  EXPECT_EQ(b.run.unplacedTotal(), 4 - 1);

  for (const char* e : {"e", "E"}) {
    test::TinySchool t = twoDays();
    Built eb;
    build(t.data(), 5, e, eb);
    EXPECT_EQ(eb.end, ConstructionEnd::StoppedEarly) << e;
  }
  test::TinySchool n = twoDays();
  Built nb;
  build(n.data(), 5, "n", nb);
  EXPECT_EQ(nb.end, ConstructionEnd::Completed);
}

TEST(Phase4Setup, CountsProgressAndKey) {
  test::TinySchool s(2, 3, 2, 2, {"DI", "DA", "x"});
  s.assign(1, 1, 2).assign(2, 2, 1).assign(2, 3, 1).fillFreeHours();
  s.data().zonextdi = "D";
  Phase4Run run;
  run.nrclasedi = 1;
  run.nrclasedupaamiaza = 1;
  run.nrclaseda = 2;  // the class of no shift counts with the afternoon
  run.extinsdi = 1;
  ScriptedScreen screen;
  setUpPhase4Construction(s.data(), run, screen);
  EXPECT_EQ(run.sloturidi, 2 * 4 * 1);
  EXPECT_EQ(run.sloturida, 2 * 2 * 2);
  EXPECT_EQ(run.sloturitotal, 16);
  EXPECT_EQ(run.construction.progress.pasprogres, 0) << "16 / 50 rounds to 0";
  EXPECT_EQ(run.construction.cheieinstructor(1), 2);
  EXPECT_EQ(run.construction.cheieinstructor(2), 2);
  EXPECT_EQ(run.construction.programinstructori(1), ShiftMark::Di);
  EXPECT_EQ(run.construction.programinstructori(2), ShiftMark::Da) << "the class of no shift sets no mark";
  EXPECT_TRUE(screen.busy());
}

// The order among equal keys is the exchange sort's own: keys 2, 2, 3 sorted descending give
// the items of positions 3, 2, 1.
TEST(Phase4Sort, TiesFollowTheExchangeSort) {
  const std::vector<int> keys = {0, 2, 2, 3};
  EXPECT_EQ(exchangeOrder(3, SortDirection::Descending, [&](int i) { return keys[static_cast<std::size_t>(i)]; }),
            (std::vector<int>{0, 3, 2, 1}));
  const std::vector<int> up = {0, 5, 1, 1};
  EXPECT_EQ(exchangeOrder(3, SortDirection::Ascending, [&](int i) { return up[static_cast<std::size_t>(i)]; }),
            (std::vector<int>{0, 2, 3, 1}));
}

}  // namespace
}  // namespace kv
