#pragma once
// What one phase III pass keeps from its set-up to its end: the sizes of the saved timetable, the
// shift worked on, the conditions, the whole-day map of every instructor's week, the place of the
// overview grid and the counts. A pass starts from a new object.

#include <array>

#include "data/school_data.h"
#include "exchange/exchange_geometry.h"
#include "exchange/position_map.h"
#include "platform/bounded_array.h"
#include "records/general_files.h"

namespace kv {

// A week of one code in whole-day positions 1..days * rows a day.
using WeekLine = std::array<Integer, kExchangePositions + 1>;

// Where the overview grid stands and how its classes are laid out.
struct OverviewLayout {
  double x0 = 0;
  double y0 = 0;       // the one block, or the first of two
  int firstBlock = 0;  // classes in the first block of two; 0 with one block
  // The y of the row of class c.
  double rowY(int c) const { return firstBlock == 0 || c <= firstBlock ? y0 + c * 120 : 5100 + (c - firstBlock) * 120; }
};

struct Phase3Run {
  SavedSizes sizes;
  ExchangeGeometry geometry;
  SavedConditions conditions;

  // (whole-day position, code): the class the code teaches there in whole-day numbering, or the
  // code of the coupling or optional subject it teaches there; 0 when free.
  PositionMap map;
  // (shift position, class of the shift): the overview grid's copy of the shift's timetable.
  Array2<Integer> grilaafisare{"grilaafisare", {{{0, kExchangePositions}, {0, 200}}}, 0};
  OverviewLayout overview;

  int totalindividuale = 0;
  int totalferestre = 0;
  int dupaexecutie = 0;
  // The counts before the walk.
  int individualBefore = 0;
  int breaksBefore = 0;

  // The progress bar under the grid.
  double barX = 0;
  double barStep = 0;

  // Whole-day positions of the week.
  int positions() const { return sizes.days * sizes.rowsPerDay; }
  // The week of a code from the whole-day map.
  WeekLine weekOf(int code) const {
    WeekLine w{};
    for (int p = 1; p <= positions(); ++p) w[static_cast<std::size_t>(p)] = map.grilazi(p, code);
    return w;
  }
};

}  // namespace kv
