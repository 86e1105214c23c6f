// The line walk on tiny schools: each case is traced by hand through the rules of the walk.
// Every walk also runs on the plain board (scans and copies), which must give the same line.

#include "phases/phase1/line_walk.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "phase1_support.h"

namespace kv {
namespace {

using test::Line;
using test::TinySchool;
using test::WalkOutcome;

WalkOutcome walkBothWays(const SchoolData& data, int criterion, int day = 1, std::vector<int> ordineore = {},
                         std::vector<int> ordineclase = {}) {
  WalkOutcome fast = test::walkOnce(data, criterion, PlacementBoard::Mode::Incremental, day, ordineore, ordineclase);
  WalkOutcome plain = test::walkOnce(data, criterion, PlacementBoard::Mode::Plain, day, ordineore, ordineclase);
  EXPECT_EQ(fast.line, plain.line) << "the plain board walks another line";
  EXPECT_EQ(fast.oreplasate, plain.oreplasate);
  EXPECT_EQ(fast.instructoriplasati, plain.instructoriplasati);
  return fast;
}

const std::pair<int, int> _{0, 0};

struct WalkCase {
  const char* name;
  std::function<TinySchool()> school;
  int criterion;
  Line line;
  int oreplasate = -1;  // hours placed by the attempt, trial runs included; -1 unchecked
  int instructoriplasati = -1;
  std::vector<int> ordineore = {};
};

void runCases(const std::vector<WalkCase>& cases) {
  for (const WalkCase& k : cases) {
    SCOPED_TRACE(k.name);
    TinySchool s = k.school();
    const WalkOutcome out = walkBothWays(s.data(), k.criterion, 1, k.ordineore);
    EXPECT_EQ(out.line, k.line);
    if (k.oreplasate >= 0) {
      EXPECT_EQ(out.oreplasate, k.oreplasate);
    }
    if (k.instructoriplasati >= 0) {
      EXPECT_EQ(out.instructoriplasati, k.instructoriplasati);
    }
  }
}

// One day of 4 morning rows, classes 1 and 2 of the morning. Instructor 1 owes each class two
// hours, instructor 2 owes class 1 one hour.
TinySchool twoInstructors() {
  TinySchool s(1, 4, 0, 2, {"DI", "DI"});
  s.assign(1, 1, 2).assign(1, 2, 2).assign(2, 1, 1);
  return s;
}

TEST(LineWalk, TrialsKeepTheLongestRunAndLeaveSingleHoursEmpty) {
  runCases({
      // Criterion 1: instructor 1's run (class 1, then class 2) is kept at rows 1-2; at rows 3
      // and 4 only instructor 2 is free, for one lesson each, so both rows stay empty. Hours
      // placed: trials 2 + 1, kept 2, one trial at row 3 and one at row 4.
      {"criterion 1", twoInstructors, 1, {{1, 1}, {1, 2}, _, _}, 7, 5},
      // Criterion 2 walks back from row 4. At row 2 the fewest-classes order serves pass 0, and
      // is found used up at row 1, which is then offered to pass 1 only: no trial there.
      {"criterion 2", twoInstructors, 2, {_, _, {1, 2}, {1, 1}}, 6, 4},
      // Equal runs: the one tried first is kept.
      {"tie goes to the first tried",
       [] {
         TinySchool s(1, 3, 0, 2, {"DI", "DI"});
         s.assign(1, 1, 1).assign(1, 2, 1).assign(2, 1, 1).assign(2, 2, 1);
         return s;
       },
       1,
       {{2, 1}, {2, 2}, _},
       -1,
       -1,
       {0, 2, 1}},
      {"tie with the order of codes",
       [] {
         TinySchool s(1, 3, 0, 2, {"DI", "DI"});
         s.assign(1, 1, 1).assign(1, 2, 1).assign(2, 1, 1).assign(2, 2, 1);
         return s;
       },
       1,
       {{1, 1}, {1, 2}, _}},
  });
}

TEST(LineWalk, ClassesOfARun) {
  runCases({
      // Without junctions the class changes at every row, and the class cursor never goes back.
      {"no junctions",
       [] {
         TinySchool s(1, 5, 0, 1, {"DI", "DI"});
         s.assign(1, 1, 3).assign(1, 2, 2);
         return s;
       },
       1,
       {{1, 1}, {1, 2}, _, _, _}},
      // With junctions, three hours left in class 1 still give it only two rows in a row.
      {"junctions",
       [] {
         TinySchool s(1, 5, 0, 1, {"DI", "DI"});
         s.assign(1, 1, 3).assign(1, 2, 2).junctions(1);
         return s;
       },
       1,
       {{1, 1}, {1, 1}, {1, 2}, {1, 2}, _}},
      // A junction whose second row is taken in its class goes on in the next class; that class
      // then starts a junction of its own, so it keeps row 3 too.
      {"junction passed on by a taken cell",
       [] {
         TinySchool s(1, 4, 0, 2, {"DI", "DI", "DI"});
         s.assign(1, 1, 2).assign(1, 2, 2).assign(1, 3, 1).junctions(1).option(1, 2, 1, 2);
         return s;
       },
       1,
       {{1, 1}, {1, 2}, {1, 2}, {1, 3}}},
      // The run stops at the daily limit even with hours and free rows left.
      {"daily limit",
       [] {
         TinySchool s(1, 5, 0, 1, {"DI", "DI", "DI", "DI"}, 2);
         s.assign(1, 1, 1).assign(1, 2, 1).assign(1, 3, 1).assign(1, 4, 1);
         return s;
       },
       1,
       {{1, 1}, {1, 2}, _, _, _}},
      // Criterion 1 crossing into the afternoon starts the class search again from class 1,
      // which, having no shift of its own, may be taught in both halves.
      {"class search restarts at the afternoon",
       [] {
         TinySchool s(1, 2, 2, 1, {"Mo", "DI"});
         s.assign(1, 1, 2).assign(1, 2, 1);
         return s;
       },
       1,
       {{1, 1}, {1, 2}, {1, 1}, _}},
      // A class of the other shift is passed over at each row: the morning run stops after
      // one lesson, and the afternoon classes are taught from row 3.
      {"shifts of the classes",
       [] {
         TinySchool s(1, 2, 2, 1, {"DI", "DA", "DA"});
         s.assign(1, 1, 1).assign(1, 2, 1).assign(1, 3, 1);
         return s;
       },
       1,
       {_, _, {1, 2}, {1, 3}}},
      {"shifts of the classes in lower case",
       [] {
         TinySchool s(1, 2, 2, 1, {"di", "da", "da"});
         s.assign(1, 1, 1).assign(1, 2, 1).assign(1, 3, 1);
         return s;
       },
       1,
       {_, _, {1, 2}, {1, 3}}},
  });
}

TEST(LineWalk, ConditionsRefuseTheInstructor) {
  auto base = [] {
    TinySchool s(1, 4, 0, 2, {"DI", "DI", "DI"});
    s.assign(1, 1, 1).assign(1, 2, 1).assign(1, 3, 1);
    return s;
  };
  runCases({
      {"nothing in the way", base, 1, {{1, 1}, {1, 2}, {1, 3}, _}},
      // An option of the instructor anywhere on the day: no run that day.
      {"option on the day", [&] { return std::move(base().option(1, 4, 3, 1)); }, 1, {_, _, _, _}},
      {"free day", [&] { return std::move(base().freeDay(1, 1)); }, 1, {_, _, _, _}},
      // A blocked row ends the run before it, and is passed over as a start.
      {"blocked row", [&] { return std::move(base().blocked(1, 1, 3)); }, 1, {{1, 1}, {1, 2}, _, _}},
      {"blocked row written N",
       [&] {
         TinySchool s = base();
         s.data().disponibilitate(1, 1, 3) = Variant::fromText("N");
         return s;
       },
       1,
       {{1, 1}, {1, 2}, _, _}},
      // Refused at row 1, the instructor is offered no row until the pass that takes "di"
      // comes round again, at row 3 (the rows at the end of the day use the other order).
      {"blocked first row", [&] { return std::move(base().blocked(1, 1, 1)); }, 1, {_, _, {1, 1}, {1, 2}}},
      // A group limited to one teacher at a time, whose other member teaches at row 1.
      {"group limit",
       [&] {
         return std::move(base().option(1, 1, 3, 2).group({1, 2}, 1));
       },
       1,
       {_, _, {1, 1}, {1, 2}}},
      {"group limit not reached",
       [&] {
         return std::move(base().option(1, 1, 3, 2).group({1, 2}, 2));
       },
       1,
       {{1, 1}, {1, 2}, {1, 3}, _}},
      {"group limit ends the run",
       [] {
         TinySchool s(1, 4, 0, 2, {"DI", "DI", "DI", "DI"});
         s.assign(1, 1, 1).assign(1, 2, 1).assign(1, 3, 1).option(1, 3, 4, 2).group({1, 2}, 1);
         return s;
       },
       1,
       {{1, 1}, {1, 2}, _, _}},
      // A limit of 0 refuses at the first class examined, unless that class already holds the
      // first member, after which the count is above 0 for good.
      {"group limit zero",
       [&] {
         return std::move(base().group({1, 2}, 0));
       },
       1,
       {_, _, _, _}},
      {"group limit zero passed",
       [&] {
         return std::move(base().option(1, 3, 1, 2).option(1, 4, 1, 2).group({2, 1}, 0));
       },
       1,
       {_, _, {1, 2}, {1, 3}}},
      // An instructor in two groups keeps the limit of each, whichever comes first: the group
      // of limit 1 refuses him at row 1 as it does alone.
      {"the first of two groups full",
       [&] {
         return std::move(base().option(1, 1, 3, 2).group({1, 2}, 1).group({1}, 5));
       },
       1,
       {_, _, {1, 1}, {1, 2}}},
      {"the last of two groups full",
       [&] {
         return std::move(base().option(1, 1, 3, 2).group({1}, 5).group({1, 2}, 1));
       },
       1,
       {_, _, {1, 1}, {1, 2}}},
      {"neither of two groups full",
       [&] {
         return std::move(base().option(1, 1, 3, 2).group({1, 2}, 2).group({1}, 5));
       },
       1,
       {{1, 1}, {1, 2}, {1, 3}, _}},
  });
}

// When no class is left at a row of the first half, criteria 3 and 4 turn to the first row of
// the other half; that row is tested as any row is before a class is searched there.
TEST(LineWalk, TheTurnToTheOtherHalfTestsTheNewRow) {
  // Criterion 3 starts at morning row 2: instructor 1 teaches class 1 there, then at row 1 finds
  // class 2 taken and turns to afternoon row 3, where he teaches classes 3 and 4 at rows 3 and 4.
  auto toAfternoon = [] {
    TinySchool s(1, 2, 2, 2, {"DI", "DI", "DA", "DA", "DA"});
    s.assign(1, 1, 1).assign(1, 2, 1).assign(1, 3, 1).assign(1, 4, 1).option(1, 1, 2, 500);
    return s;
  };
  // Criterion 4 starts at afternoon row 3: instructor 1 teaches class 1 there, then at row 4
  // finds class 2 taken and turns to morning row 2, where he teaches classes 3 and 4 at rows 2
  // and 1.
  auto toMorning = [] {
    TinySchool s(1, 2, 2, 2, {"DA", "DA", "DI", "DI", "DI"});
    s.assign(1, 1, 1).assign(1, 2, 1).assign(1, 3, 1).assign(1, 4, 1).option(1, 4, 2, 500);
    return s;
  };
  // Refused at the row the turn lands on, his run ends there after one lesson. Every later start
  // then gives him single lessons only, which no line keeps.
  runCases({
      {"criterion 3 turns", toAfternoon, 3, {_, {1, 1}, {1, 3}, {1, 4}}},
      {"criterion 3 turns to a row where he must be free",
       [&] { return std::move(toAfternoon().blocked(1, 1, 3)); },
       3,
       {_, _, _, _}},
      // Instructor 2 (in class 5) at row 3, in a group with 1 of at most one at a time.
      {"criterion 3 turns to a row where his group is full",
       [&] {
         return std::move(toAfternoon().option(1, 3, 5, 2).group({1, 2}, 1));
       },
       3,
       {_, _, _, _}},
      {"criterion 4 turns", toMorning, 4, {{1, 4}, {1, 3}, {1, 1}, _}},
      {"criterion 4 turns to a row where he must be free",
       [&] { return std::move(toMorning().blocked(1, 1, 2)); },
       4,
       {_, _, _, _}},
      {"criterion 4 turns to a row where his group is full",
       [&] {
         return std::move(toMorning().option(1, 2, 5, 2).group({2, 1}, 1));
       },
       4,
       {_, _, _, _}},
  });
}

TEST(LineWalk, CriteriaThreeAndFourTurnBetweenTheHalvesOfTheDay) {
  runCases({
      // Criterion 4 starts at the first afternoon row; the run ends in the afternoon, turns to
      // the morning and finds nothing there.
      {"criterion 4",
       [] {
         TinySchool s(1, 2, 3, 1, {"DI", "DA", "DA"});
         s.assign(1, 2, 1).assign(1, 3, 1);
         return s;
       },
       4,
       {_, _, {1, 2}, {1, 3}, _}},
      // Criterion 3 walks back from row 5. Instructor 1's run (rows 5, 4) turns to the
      // afternoon when his classes run out, which resets the cursors, so he is tried again until
      // every instructor's count of trials is used up; then he is kept. His kept run's turn sets
      // the turning row to 4, the afternoon rows 6 and 7 are left (the pass carried over from
      // row 5 offers them to "di" instructors only), and the walk resumes at row 3 below the
      // turning row, where nobody manages two rows.
      {"criterion 3",
       [] {
         TinySchool s(1, 5, 2, 3, {"DI", "DI", "DA", "DA"});
         s.assign(1, 1, 1).assign(1, 2, 1).assign(2, 1, 1).assign(3, 1, 1).assign(3, 3, 1).assign(3, 4, 1);
         for (int h = 1; h <= 5; ++h) s.blocked(3, 1, h);
         return s;
       },
       3,
       {_, _, _, {1, 2}, {1, 1}, _, _},
       10,
       6},
  });
}

TEST(LineWalk, NoLessonGoesToTheRowAfterTheLastOfTheDay) {
  // A morning without afternoon rows: criterion 3 wraps from row 1 to row nroredi + 1, which
  // is no row of the day. The run must end there rather than teach in it: a lesson in that
  // row would outlive the attempt, since only the day's rows are taken back. (Class 3 has no
  // shift, so no shift test stops it there.)
  TinySchool s(1, 2, 0, 1, {"DI", "DI", "Mo"});
  s.assign(1, 1, 1).assign(1, 2, 1).assign(1, 3, 1);
  const WalkOutcome out = walkBothWays(s.data(), 3);
  EXPECT_EQ(out.line, (Line{{1, 2}, {1, 1}}));
  EXPECT_EQ(out.beyond, 0);
  // Criterion 4 starts in that row; the walk turns to the morning without teaching there.
  const WalkOutcome four = walkBothWays(s.data(), 4);
  EXPECT_EQ(four.beyond, 0);
}

TEST(LineWalk, ACriterionOutsideOneToFourIsRefused) {
  TinySchool s = twoInstructors();
  EXPECT_THROW(test::walkOnce(s.data(), 5, PlacementBoard::Mode::Incremental), std::invalid_argument);
}

}  // namespace
}  // namespace kv
