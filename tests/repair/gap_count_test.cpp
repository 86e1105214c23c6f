// The count by which the reduce window's scan keeps an instructor: days with a single taught hour
// and gaps, each counted in the shift its hour lies in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "repair_fixture.h"

namespace kv {
namespace {

struct GapCase {
  const char* name;
  std::vector<int> rows;  // whole-day rows taught on Monday (6 morning, then 6 afternoon rows)
  GapCount morning, afternoon;
};

// One instructor's Monday, counted by a morning and by an afternoon run.
GapCount countOn(const std::vector<int>& rows, Shift shift, int extendedAfternoon = 0) {
  test::HandSizes s;
  s.days = 2;
  s.morningHours = 6;
  s.afternoonHours = 6;
  s.morningClasses = 2;
  s.afternoonClasses = 2;
  s.instructors = 3;
  s.extendedAfternoon = extendedAfternoon;
  test::RepairFixture f(s);
  for (int row : rows) {
    if (row <= 6 - extendedAfternoon)
      f.lesson(Shift::Morning, 1, row, 1, 2);
    else
      f.lesson(Shift::Afternoon, 1, row - 6 + extendedAfternoon, 1, 2);
  }
  RepairEngine& e = f.start(RepairMode::Reduce, shift == Shift::Morning ? 5 : 6);
  EXPECT_EQ(f.started(), RepairEngine::Start::Ready);
  return e.countGaps(2);
}

TEST(GapCount, EachDayCountsInTheShiftItsHourLiesIn) {
  const std::vector<GapCase> cases = {
      {"a morning gap", {2, 5}, {0, 1}, {0, 0}},
      {"a gap ending in the afternoon", {3, 10}, {0, 0}, {0, 1}},
      {"two gaps of the morning", {1, 3, 5}, {0, 2}, {0, 0}},
      {"a single morning hour", {2}, {1, 0}, {0, 0}},
      {"a single afternoon hour", {9}, {0, 0}, {1, 0}},
      {"a morning hour and an afternoon hour", {4, 9}, {0, 0}, {0, 1}},
      {"two hours in a row", {3, 4}, {0, 0}, {0, 0}},
      {"no hour", {}, {0, 0}, {0, 0}},
  };
  for (const GapCase& c : cases) {
    const GapCount m = countOn(c.rows, Shift::Morning);
    const GapCount a = countOn(c.rows, Shift::Afternoon);
    EXPECT_EQ(m.singles, c.morning.singles) << c.name;
    EXPECT_EQ(m.gaps, c.morning.gaps) << c.name;
    EXPECT_EQ(a.singles, c.afternoon.singles) << c.name;
    EXPECT_EQ(a.gaps, c.afternoon.gaps) << c.name;
  }
}

// With an extended afternoon its first row is the last morning row: a single hour there counts
// in both shifts.
TEST(GapCount, TheRowAnExtendedAfternoonSharesCountsInBothShifts) {
  EXPECT_EQ(countOn({6}, Shift::Morning, 1).singles, 1);
  EXPECT_EQ(countOn({6}, Shift::Afternoon, 1).singles, 1);
  EXPECT_EQ(countOn({5}, Shift::Afternoon, 1).singles, 0);
}

}  // namespace
}  // namespace kv
