#pragma once
// Measures of instructors' weeks in whole-day positions: the counts a pass prints (days with a
// single hour, breaks) and the measures by which a trial exchange is judged (single-hour days,
// days over the daily maximum, the gap score, the class test). A cell is busy when above 0.

#include "phases/phase3/phase3_run.h"

namespace kv {

// The shape of a week: days of `rows` whole-day rows, position (day - 1) * rows + row.
struct WeekShape {
  int days = 0;
  int rows = 0;
};

// Days of the week with exactly one busy hour.
int singleHourDays(const WeekLine& week, WeekShape shape);
// Breaks of the week: each run of free hours between two busy hours of a day counts once,
// however long; free hours before the first and after the last busy hour do not count.
int breaks(const WeekLine& week, WeekShape shape);

// The measures of one side (before or after) of a trial, summed over its instructors.
struct SideMeasures {
  int zileunice = 0;     // days with one busy hour
  int zilepestemax = 0;  // days with more busy hours than the daily maximum
  int scorferestre = 0;  // the gap score
};

// Adds the week's single-hour days and days over `maxorezi` to the side.
void addDayCounts(const WeekLine& week, WeekShape shape, int maxorezi, SideMeasures& side);
// Adds the week's one-hour gaps to the side's gap score, or, at the first gap of two or more
// hours, sets the score to exactly 10 and stops looking at this week.
void addGapScore(const WeekLine& week, WeekShape shape, SideMeasures& side);
// True when the week holds the class at some hour of the day of whole-day position p.
bool teachesClassOnDayOf(const WeekLine& week, WeekShape shape, int p, int wholeDayClass);

}  // namespace kv
