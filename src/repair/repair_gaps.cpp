#include "repair/repair_engine.h"

namespace kv {

GapCount RepairEngine::countGaps(int instructor) const {
  GapCount out;
  const int rows = g_.wholeDayRows();
  // A whole-day row lies in the shift: up to the morning's rows with its extension, or past the
  // rows before the afternoon's first.
  auto inShift = [&](int row) {
    return g_.shift == Shift::Morning ? row <= g_.rowsOf(Shift::Morning)
                                      : row > g_.morningHours() - g_.extendedAfternoon();
  };
  for (int day = 1; day <= g_.days(); ++day) {
    int taught = 0, lastTaught = 0;
    int gaps = 0, gapEnd = 0, freeRun = 0;
    for (int row = 1; row <= rows; ++row) {
      if (!isBusy(map_.grilazi((day - 1) * rows + row, instructor))) {
        if (taught > 0) ++freeRun;
        continue;
      }
      ++taught;
      lastTaught = row;
      if (freeRun > 0) {
        ++gaps;
        gapEnd = row;
        freeRun = 0;
      }
    }
    if (taught == 1 && inShift(lastTaught)) ++out.singles;
    if (gaps > 0 && inShift(gapEnd - 1)) out.gaps += gaps;
  }
  return out;
}

GapCount RepairEngine::shiftGaps() const {
  GapCount total;
  for (int i = 1; i <= g_.instructors(); ++i) {
    const GapCount c = countGaps(i);
    total.gaps += c.gaps;
    total.singles += c.singles;
  }
  return total;
}

}  // namespace kv
