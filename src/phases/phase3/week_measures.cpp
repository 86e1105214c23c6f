/*
 * Measures an instructor's week, held as one flat line of whole-day positions, day after day from
 * 1. Nothing is kept between calls: some functions return a count or an answer, while others add
 * to a SideMeasures that the caller can pass on from week to week.
 */
#include "phases/phase3/week_measures.h"

namespace kv {

namespace {

// With 12 rows a day, day 2 covers positions 13 to 24.
int busyOnDay(const WeekLine& week, WeekShape shape, int day) {
  int n = 0;
  for (int p = (day - 1) * shape.rows + 1; p <= day * shape.rows; ++p)
    if (isBusy(week[p])) ++n;
  return n;
}

}  // namespace

int singleHourDays(const WeekLine& week, WeekShape shape) {
  int n = 0;
  for (int d = 1; d <= shape.days; ++d)
    if (busyOnDay(week, shape, d) == 1) ++n;
  return n;
}

int breaks(const WeekLine& week, WeekShape shape) {
  int n = 0;
  for (int d = 1; d <= shape.days; ++d) {
    // Both start afresh each day, so free hours never run on into the next one. A day of busy,
    // free, free, busy, free, busy gives 2.
    bool started = false;
    int run = 0;
    for (int t = 1; t <= shape.rows; ++t) {
      if (!isBusy(week[(d - 1) * shape.rows + t])) {
        if (started) ++run;
      } else if (!started) {
        started = true;
      } else if (run > 0) {
        ++n;
        run = 0;
      }
    }
  }
  return n;
}

void addDayCounts(const WeekLine& week, WeekShape shape, int maxorezi, SideMeasures& side) {
  for (int d = 1; d <= shape.days; ++d) {
    int n = busyOnDay(week, shape, d);
    if (n == 1) {
      ++side.zileunice;
      n = 0;  // a single hour is never a day over the maximum
    }
    if (n > maxorezi) ++side.zilepestemax;
  }
}

void addGapScore(const WeekLine& week, WeekShape shape, SideMeasures& side) {
  int gaps = 0;
  for (int d = 1; d <= shape.days; ++d) {
    bool started = false;
    int run = 0;
    for (int t = 1; t <= shape.rows; ++t) {
      if (!isBusy(week[(d - 1) * shape.rows + t])) {
        if (started) ++run;
        continue;
      }
      if (!started) {
        started = true;
      } else if (run > 1) {
        // A long gap outweighs everything: the score is 10, whatever was counted before.
        side.scorferestre = 10;
        // The one-hour gaps found so far in this week are dropped. Weeks added later still raise
        // the score: 10 followed by a week with two one-hour gaps gives 12.
        return;
      } else if (run == 1) {
        ++gaps;
        run = 0;
      }
    }
  }
  side.scorferestre += gaps;
}

bool teachesClassOnDayOf(const WeekLine& week, WeekShape shape, int p, int wholeDayClass) {
  // With 12 rows a day, p = 12 falls on day 1 and p = 13 on day 2.
  int day = 1;
  while (day < capacity::days && p >= day * shape.rows + 1) ++day;
  for (int q = (day - 1) * shape.rows + 1; q <= day * shape.rows && q < static_cast<int>(week.size()); ++q)
    if (week[q] == wholeDayClass) return true;
  return false;
}

}  // namespace kv
