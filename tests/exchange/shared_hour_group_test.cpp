// The group limit at the hour both shifts teach at. An extended morning's extra row is the
// afternoon's first row and an extended afternoon's extra row the morning's last, so at that
// whole-day row the members teaching the other shift's classes count as well; at every other row
// only the run's own shift counts, whatever the other shift's grid holds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange_fixture.h"

namespace kv {
namespace {

using test::Flags;

// Two days of 3 morning and 3 afternoon hours, 2 morning and 2 afternoon classes.
test::Sizes twoShifts(int extendedMorning, int extendedAfternoon) {
  test::Sizes s{2, 3, 3, 2, 2, 10};
  s.extendedMorning = extendedMorning;
  s.extendedAfternoon = extendedAfternoon;
  return s;
}

TEST(SharedHour, TheRowsOfOneShiftThatTheOtherTeachesAtToo) {
  struct Case {
    const char* name;
    int extendedMorning, extendedAfternoon;
    Shift shift;
    std::vector<int> shared;  // hours of the shift
  } cases[] = {
      {"no extension, morning", 0, 0, Shift::Morning, {}},
      {"no extension, afternoon", 0, 0, Shift::Afternoon, {}},
      {"extended morning: its extra row", 1, 0, Shift::Morning, {4}},
      {"extended morning: the afternoon's first row", 1, 0, Shift::Afternoon, {1}},
      {"extended afternoon: the morning's last row", 0, 1, Shift::Morning, {3}},
      {"extended afternoon: its extra row", 0, 1, Shift::Afternoon, {1}},
      {"both extended, morning", 1, 1, Shift::Morning, {3, 4}},
      {"both extended, afternoon", 1, 1, Shift::Afternoon, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Flags f(c.shift, twoShifts(c.extendedMorning, c.extendedAfternoon));
    const ExchangeGeometry& g = f.geometry();
    std::vector<int> shared;
    for (int h = 0; h <= g.hours() + 1; ++h)
      if (g.sharedHour(h)) shared.push_back(h);
    EXPECT_EQ(shared, c.shared);
  }
}

TEST(SharedHour, ThinShiftsShareNoRowOutsideTheirOwn) {
  // An extended morning with no afternoon hours: its extra row lies after the day, no afternoon
  // row. An extended afternoon with no morning hours: its extra row is whole-day row 0.
  Flags morning(Shift::Morning, {2, 3, 0, 2, 0, 10, 1, 0});
  for (int h = 1; h <= morning.geometry().hours(); ++h) EXPECT_FALSE(morning.geometry().sharedHour(h)) << h;
  Flags afternoon(Shift::Afternoon, {2, 0, 3, 0, 2, 10, 0, 1});
  for (int h = 1; h <= afternoon.geometry().hours(); ++h) EXPECT_FALSE(afternoon.geometry().sharedHour(h)) << h;
}

TEST(SharedHourGroup, TheOtherShiftsMembersCountOnlyAtTheSharedRow) {
  // The partner 2 comes to `target` (day 1) in class 1 while 1 takes day 2's first hour. Group
  // {2, 5, 6}: 5 teaches class 2 of the shift at the target's hour, 6 a class of the other shift
  // at whole-day row `otherRow` of day 1. With the limit 2, the partner is the third member only
  // when 6 teaches at the target's whole-day row and that row is shared.
  struct Case {
    const char* name;
    int extendedMorning, extendedAfternoon;
    Shift shift;
    int target;    // hour of the shift on day 1
    int otherRow;  // whole-day row of 6's lesson in the other shift
    int limit;
    int gi2;
  } cases[] = {
      {"extended morning, its extra row", 1, 0, Shift::Morning, 4, 4, 2, 1},
      {"extended morning, the afternoon's first row", 1, 0, Shift::Afternoon, 1, 4, 2, 1},
      {"extended morning, the limit kept", 1, 0, Shift::Afternoon, 1, 4, 3, 0},
      {"extended morning, 6 at another row", 1, 0, Shift::Afternoon, 2, 4, 2, 0},
      {"extended morning, a row the afternoon lacks", 1, 0, Shift::Morning, 3, 3, 2, 0},
      {"extended afternoon, the morning's last row", 0, 1, Shift::Morning, 3, 3, 2, 1},
      {"extended afternoon, its extra row", 0, 1, Shift::Afternoon, 1, 3, 2, 1},
      {"extended afternoon, the limit kept", 0, 1, Shift::Morning, 3, 3, 3, 0},
      {"extended afternoon, 6 at another row", 0, 1, Shift::Afternoon, 2, 3, 2, 0},
      {"no extension: the grid's other cells are not looked at", 0, 0, Shift::Morning, 3, 3, 2, 0},
      {"no extension, afternoon", 0, 0, Shift::Afternoon, 1, 4, 2, 0},
      {"both extended, the morning's last row", 1, 1, Shift::Morning, 3, 3, 2, 1},
      {"both extended, the morning's extra row", 1, 1, Shift::Morning, 4, 4, 2, 1},
      {"both extended, the afternoon's extra row", 1, 1, Shift::Afternoon, 1, 3, 2, 1},
      {"both extended, the afternoon's first regular row", 1, 1, Shift::Afternoon, 2, 4, 2, 1},
      {"both extended, a row apart", 1, 1, Shift::Afternoon, 3, 5, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Flags f(c.shift, twoShifts(c.extendedMorning, c.extendedAfternoon));
    const ExchangeGeometry& g = f.geometry();
    f.group({2, 5, 6}, c.limit);
    f.grids().grilaclase(1, c.target, 2) = 5;
    // A class of the other shift in whole-day numbering.
    const int otherClass = c.shift == Shift::Morning ? 3 : 2;
    f.grids().grilaclasezi(1, c.otherRow, otherClass) = 6;
    const Candidate k = f.flags(1, c.target, 2, g.hours() + 1);
    EXPECT_EQ(k.flags[GI2], c.gi2);
    EXPECT_EQ(k.flags[GI1], 0);
    EXPECT_EQ(k.mark, c.gi2);
  }
}

TEST(SharedHourGroup, TheInstructorUnderAnalysisIsCountedWhereHeGoes) {
  // Extended afternoon, a morning run: 1 takes the morning's last hour of day 2 (position 6),
  // where 5 and 6 teach afternoon classes; group {1, 5, 6} with limit 2.
  Flags f(Shift::Morning, twoShifts(0, 1));
  f.group({1, 5, 6}, 2);
  f.grids().grilaclasezi(2, 3, 3) = 5;
  f.grids().grilaclasezi(2, 3, 4) = 6;
  EXPECT_EQ(test::raised(f.flags(1, 1, 2, 6)), std::vector<int>{GI1});
  // On day 1 the afternoon's members are elsewhere.
  EXPECT_EQ(test::raised(f.flags(1, 4, 2, 3)), std::vector<int>{});
}

}  // namespace
}  // namespace kv
