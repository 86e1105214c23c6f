// The instructors of couplings and optional subjects placed next to their hours.

#include "options/instructors_step.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "options/memory_cells.h"
#include "options/step_school.h"

namespace kv {
namespace {

using test::CellWrite;
using test::MemoryCells;
using test::StepSchool;

// Where the instructor stands on the day, as (hour row, class), from the cells.
std::set<std::pair<int, int>> placesOf(MemoryCells& cells, int instructor, int day, int rows, int classes) {
  std::set<std::pair<int, int>> out;
  for (int h = 1; h <= rows; ++h)
    for (int c = 1; c <= classes; ++c)
      if (cells.at(day, h, c) == std::to_string(instructor)) out.insert({h, c});
  return out;
}
using Places = std::set<std::pair<int, int>>;

TEST(InstructorsStep, TheWorkedExample) {
  StepSchool school(5, 6, 0, 10, {"DI", "DI", "DI"});
  school.assign(7, 1, 0).assign(7, 2, 1).assign(7, 3, 1).coupling(1, 7, 0, 1, 3, 4, 201);
  MemoryCells cells;
  EXPECT_TRUE(addInstructorsOfCouplings(school.data(), cells).empty());
  // The coupling written again, then instructor 7 at hour 2 in class 2 and at hour 1 in class 3.
  EXPECT_EQ(cells.writes, (std::vector<CellWrite>{{1, 2, 1, "201"}, {1, 3, 1, "201"}, {1, 1, 2, "7"}, {1, 0, 3, "7"}}));
  EXPECT_EQ(school.data().repartizareore(7, 2), 0);
  EXPECT_EQ(school.data().repartizareore(7, 3), 0);
}

// One instructor with hours in many classes, so that the hours a walk visits show in its placements.
struct WalkCase {
  const char* what;
  int hour1, hour2;
  Places expected;
};

TEST(InstructorsStep, WhereTheWalkStartsAndTurns) {
  const WalkCase cases[] = {
      // Down from the hour before the first, one class an hour, the anchor following; then up
      // after the last, where hour 5 lies three above the anchor 1: the far flag is set and,
      // with the near flag, ends the walk there.
      {"hours 3 and 4", 3, 4, {{2, 2}, {1, 3}}},
      {"first hour 1, no second: up from 2", 1, 0, {{2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}},
      // Hour 4 is three above the anchor 1: far, no near yet, so the walk ends after placing.
      {"first hour 1, second 3: up from 4", 1, 3, {{4, 2}}},
      {"second hour the last: the upward part ends at once", 5, 6, {{4, 2}, {3, 3}, {2, 4}, {1, 5}}},
  };
  for (const WalkCase& k : cases) {
    StepSchool school(5, 6, 0, 10, {"DI", "DI", "DI", "DI", "DI", "DI"}, 14);
    for (int c = 2; c <= 6; ++c) school.assign(7, c, 3);
    school.coupling(1, 7, 0, 1, k.hour1, k.hour2, 201);
    MemoryCells cells;
    addInstructorsOfCouplings(school.data(), cells);
    EXPECT_EQ(placesOf(cells, 7, 1, 6, 6), k.expected) << k.what;
  }
}

TEST(InstructorsStep, ConditionsThatPassAClassOverOrAnHour) {
  struct Case {
    const char* what;
    std::function<void(StepSchool&, MemoryCells&)> setUp;
    Places expected;
  };
  const Case cases[] = {
      {"no hours left in a class", [](StepSchool& s, MemoryCells&) { s.assign(7, 2, 0); }, {{2, 3}, {1, 4}}},
      {"must be free at hour 2", [](StepSchool& s, MemoryCells&) { s.blocked(7, 1, 2); }, {{1, 2}}},
      {"teaches another coupling at hour 2",
       [](StepSchool& s, MemoryCells&) { s.coupling(4, 7, 0, 1, 2, 0, 202); },
       {{1, 2}}},
      {"a group of limit 1 whose other member stands at hour 2",
       [](StepSchool& s, MemoryCells& c) {
         s.group({7, 8}, 1);
         c.put(1, 2, 4, "8");
       },
       {{1, 2}}},
      // He stands in two groups: the one of limit 1 holds him whether it comes first or last.
      {"two groups, the first of limit 1 with its other member at hour 2",
       [](StepSchool& s, MemoryCells& c) {
         s.group({7, 8}, 1).group({7, 9}, 3);
         c.put(1, 2, 4, "8");
       },
       {{1, 2}}},
      {"two groups, the last of limit 1 with its other member at hour 2",
       [](StepSchool& s, MemoryCells& c) {
         s.group({7, 9}, 3).group({7, 8}, 1);
         c.put(1, 2, 4, "8");
       },
       {{1, 2}}},
      // The member fields between members may be 0, and the tenth field holds a member too.
      {"a group of limit 1, its other member at hour 2 after empty fields",
       [](StepSchool& s, MemoryCells& c) {
         s.group({7, 0, 0, 8}, 1);
         c.put(1, 2, 4, "8");
       },
       {{1, 2}}},
      {"a group of limit 1 that lists him in its tenth field, its other member at hour 2",
       [](StepSchool& s, MemoryCells& c) {
         s.group({8, 0, 0, 0, 0, 0, 0, 0, 0, 7}, 1);
         c.put(1, 2, 4, "8");
       },
       {{1, 2}}},
      {"a group of limit 0", [](StepSchool& s, MemoryCells&) { s.group({7}, 0); }, {}},
      {"the first class that passes the tests is taken: the next hour",
       [](StepSchool&, MemoryCells& c) { c.put(1, 2, 2, "9"); },
       {{1, 2}}},
  };
  for (const Case& k : cases) {
    StepSchool school(5, 6, 0, 10, {"DI", "DI", "DI", "DI"}, 14);
    for (int c = 2; c <= 4; ++c) school.assign(7, c, 3);
    school.coupling(1, 7, 0, 1, 3, 6, 201);  // two hours down, none up
    MemoryCells cells;
    k.setUp(school, cells);
    addInstructorsOfCouplings(school.data(), cells);
    Places got = placesOf(cells, 7, 1, 6, 4);
    EXPECT_EQ(got, k.expected) << k.what;
  }
}

TEST(InstructorsStep, ShiftsKeepMorningAndAfternoonClassesInTheirRows) {
  // Three "DI" make classes 1 to 3 the morning classes by position. Class 3 says "DA" among
  // them and class 4 "DI" after them: neither passes both shift tests at any hour.
  StepSchool school(5, 3, 3, 10, {"DI", "DI", "DA", "DI", "DA"}, 14);
  for (int c = 2; c <= 5; ++c) school.assign(7, c, 3);
  school.coupling(1, 7, 0, 1, 3, 0, 201);
  MemoryCells cells;
  addInstructorsOfCouplings(school.data(), cells);
  EXPECT_EQ(placesOf(cells, 7, 1, 6, 5), (Places{{2, 2}, {4, 5}}));
}

TEST(InstructorsStep, AnInstructorWithACellThatDayGetsNothingFromTheEntry) {
  StepSchool school(5, 6, 0, 10, {"DI", "DI", "DI"}, 14);
  school.assign(7, 2, 3).assign(7, 3, 3).coupling(1, 7, 0, 1, 3, 0, 201).coupling(2, 7, 0, 1, 6, 0, 202);
  MemoryCells cells;
  addInstructorsOfCouplings(school.data(), cells);
  // The first coupling's walk places him at hour 2 (class 2 teaches his other coupling); the
  // second coupling of the same day, whose walk would find hour 5 of class 3, gives nothing.
  EXPECT_EQ(placesOf(cells, 7, 1, 6, 3), (Places{{2, 3}}));
}

TEST(InstructorsStep, TheDayLimitCountsHisHoursCouplingsIncluded) {
  // maxorezi 3 and a coupling of two hours: one hour of his own is left that day.
  StepSchool school(5, 6, 0, 10, {"DI", "DI", "DI", "DI"}, 3);
  for (int c = 2; c <= 4; ++c) school.assign(7, c, 3);
  school.coupling(1, 7, 0, 1, 3, 4, 201);
  MemoryCells cells;
  addInstructorsOfCouplings(school.data(), cells);
  EXPECT_EQ(placesOf(cells, 7, 1, 6, 4).size(), 1u);
  // An optional subject that names him on the same day counts too: no hour left.
  StepSchool busy(5, 6, 0, 10, {"DI", "DI", "DI", "DI"}, 3);
  for (int c = 2; c <= 4; ++c) busy.assign(7, c, 3);
  busy.coupling(1, 7, 0, 1, 3, 4, 201).optional({4}, {0, 7}, 1, 6, 0, 401);
  MemoryCells busyCells;
  addInstructorsOfCouplings(busy.data(), busyCells);
  EXPECT_TRUE(placesOf(busyCells, 7, 1, 6, 3).empty());
}

TEST(InstructorsStep, OptionalSubjectsWalkTheirInstructorsInOrderAndSkipZeros) {
  StepSchool school(5, 6, 0, 10, {"DI", "DI", "DI"}, 14);
  school.assign(5, 2, 1).assign(9, 2, 1).optional({1}, {5, 0, 9}, 1, 3, 0, 401);
  MemoryCells cells;
  addInstructorsOfCouplings(school.data(), cells);
  // 5 first takes class 2 at hour 2; 9 finds it taken there and goes on to hour 1. The optional
  // subject's own cells are not written by this step.
  EXPECT_EQ(cells.writes, (std::vector<CellWrite>{{1, 1, 2, "5"}, {1, 0, 2, "9"}}));
}

TEST(InstructorsStep, TheFlagsCarryFromWalkToWalk) {
  // Instructor 7's walk places near its anchor and runs out of hours: the near flag stays set.
  // Instructor 8's walk then sets the far flag at hour 5 (three above its anchor 2 after the
  // turn) and ends at its first far stop without a placement.
  StepSchool school(5, 6, 0, 10, {"DI", "DI", "DI"}, 14);
  school.assign(7, 2, 1).assign(8, 3, 1);
  school.coupling(1, 7, 0, 1, 6, 0, 201).coupling(1, 8, 0, 1, 1, 2, 202);
  MemoryCells cells;
  cells.put(1, 3, 3, "9");
  cells.put(1, 4, 3, "9");
  addInstructorsOfCouplings(school.data(), cells);
  EXPECT_EQ(placesOf(cells, 7, 1, 6, 3), (Places{{5, 2}}));
  EXPECT_TRUE(placesOf(cells, 8, 1, 6, 3).empty());
}

TEST(InstructorsStep, ARepeatedRunNeitherDoubleCountsNorDoubleBooks) {
  StepSchool school(5, 6, 0, 10, {"DI", "DI", "DI"}, 14);
  school.assign(7, 2, 2).assign(7, 3, 2).coupling(1, 7, 0, 1, 3, 4, 201);
  MemoryCells cells;
  const Array2<Integer> loaded = school.data().repartizareore;
  addInstructorsOfCouplings(school.data(), cells);
  const Places first = placesOf(cells, 7, 1, 6, 3);
  const Array2<Integer> after = school.data().repartizareore;
  // The next run starts from the assignment as loaded and the grids as they stand.
  school.data().repartizareore = loaded;
  addInstructorsOfCouplings(school.data(), cells);
  EXPECT_EQ(placesOf(cells, 7, 1, 6, 3), first);
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(school.data().repartizareore(7, c), after(7, c)) << c;
  for (int h = 1; h <= 6; ++h) {
    int at = 0;
    for (int c = 1; c <= 3; ++c) at += cells.at(1, h, c) == "7";
    EXPECT_LE(at, 1) << "hour " << h;
  }
}

TEST(InstructorsStep, RecordsWithInstructorsOutsideTheTableAreSkippedAndNamed) {
  StepSchool school(5, 6, 0, 10, {"DI", "DI", "DI"}, 14);
  school.assign(7, 2, 1).coupling(1, 7, 201, 1, 3, 0, 201).optional({2}, {0, 0, -3}, 1, 4, 0, 401);
  MemoryCells cells;
  const Skipped skipped = addInstructorsOfCouplings(school.data(), cells);
  EXPECT_EQ(skipped, (Skipped{"Tabel cuplaje, record 1: Instr2 201 is outside 0 to 200; the record is skipped",
                              "Tabel optionale, record 1: i3 -3 is outside 0 to 200; the record is skipped"}));
  EXPECT_TRUE(cells.writes.empty());
}

}  // namespace
}  // namespace kv
