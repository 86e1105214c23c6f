// The measures of a week: the counts a pass prints and the measures a trial is judged by.

#include "phases/phase3/week_measures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kv {
namespace {

constexpr WeekShape kShape{2, 6};

// A week from one string per day, one character per row: '.' free, a digit the class, 'c' the
// code of a coupling.
WeekLine week(const std::vector<std::string>& days) {
  WeekLine w{};
  for (std::size_t d = 0; d < days.size(); ++d)
    for (std::size_t t = 0; t < days[d].size(); ++t) {
      const char ch = days[d][t];
      w[d * kShape.rows + t + 1] = ch == '.' ? 0 : ch == 'c' ? 201 : ch - '0';
    }
  return w;
}

TEST(Phase3Counts, SingleHourDaysAndBreaksOfAWeek) {
  struct Case {
    std::vector<std::string> days;
    int singles, breaks;
  } cases[] = {
      {{"......", "......"}, 0, 0}, {{"1.....", "11...."}, 1, 0},
      {{"..c...", "......"}, 1, 0},  // a coupling hour alone is a single hour
      {{"1.1..1", "......"}, 0, 2},  // rows 1, 3 and 6
      {{".1..1.", "......"}, 0, 1},  // rows 2 and 5, nothing after
      {{"..111.", "......"}, 0, 0},  // empty rows before one block
      {{"1..1..", "1.1..."}, 0, 2},  // two empty rows count once
  };
  for (const Case& c : cases) {
    EXPECT_EQ(singleHourDays(week(c.days), kShape), c.singles) << c.days[0] << "|" << c.days[1];
    EXPECT_EQ(breaks(week(c.days), kShape), c.breaks) << c.days[0] << "|" << c.days[1];
  }
}

TEST(Phase3TrialMeasures, DayCountsOfOneWeek) {
  struct Case {
    std::vector<std::string> days;
    int maxorezi, singles, overMax;
  } cases[] = {
      {{"1.....", "......"}, 4, 1, 0},
      {{"11111.", "1111.."}, 4, 0, 1},  // five hours are over a maximum of four, four are not
      {{"1.....", "......"}, 0, 1, 0},  // a single hour never counts over the maximum
  };
  for (const Case& c : cases) {
    SideMeasures side;
    addDayCounts(week(c.days), kShape, c.maxorezi, side);
    EXPECT_EQ(side.zileunice, c.singles) << c.days[0];
    EXPECT_EQ(side.zilepestemax, c.overMax) << c.days[0];
  }
}

TEST(Phase3TrialMeasures, GapScoreAddsOneHourGapsAndALongGapMakesItTen) {
  auto score = [](std::initializer_list<std::vector<std::string>> weeks) {
    SideMeasures side;
    for (const auto& w : weeks) addGapScore(week(w), kShape, side);
    return side.scorferestre;
  };
  EXPECT_EQ(score({{"1.1...", "......"}}), 1);
  EXPECT_EQ(score({{"..1.1.", "......"}}), 1);   // free hours before and after never count
  EXPECT_EQ(score({{"1..1..", "1.1..."}}), 10);  // the long gap wins over the day's one-hour gap
  EXPECT_EQ(score({{"1.1.1.", "......"}, {"1.1...", "......"}}), 3);
  EXPECT_EQ(score({{"1.1.1.", "1.1..."}, {"1.1.1.", "......"}}), 5);
  // Long gap first, then two one-hour gaps: 12; three one-hour gaps, then a long gap: 10.
  EXPECT_EQ(score({{"1..1..", "......"}, {"1.1.1.", "......"}}), 12);
  EXPECT_EQ(score({{"1.1.1.", "1.1..."}, {"1...1.", "......"}}), 10);
}

TEST(Phase3TrialMeasures, ClassTestLooksAtTheWholeDayOfThePosition) {
  const WeekLine w = week({"..3...", "1....."});
  EXPECT_TRUE(teachesClassOnDayOf(w, kShape, 6, 3));   // another hour of day 1
  EXPECT_TRUE(teachesClassOnDayOf(w, kShape, 3, 3));   // his own hour counts too
  EXPECT_FALSE(teachesClassOnDayOf(w, kShape, 7, 3));  // day 2 has no lesson of class 3
  EXPECT_TRUE(teachesClassOnDayOf(w, kShape, 12, 1));
  EXPECT_FALSE(teachesClassOnDayOf(week({"c.....", "......"}), kShape, 2, 1));  // a coupling is no class
}

}  // namespace
}  // namespace kv
