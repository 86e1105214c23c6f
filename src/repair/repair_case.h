#pragma once
// The two interactive repairs and the eight cases of their menus: the resolution of the hours left
// unplaced (modneprogramari) and the reduction of gaps and singular hours (modferestre). Both run
// on one exchange engine (repair_engine.h); where they differ the engine takes the mode.

#include "records/grid_layout.h"

namespace kv {

enum class RepairMode {
  Resolve,  // place the non-programmed hours of X.txt / Y.txt
  Reduce,   // move an instructor's hour to lose gaps and singular hours
};

// A case of a menu, decoded.
struct RepairCase {
  Shift shift = Shift::Morning;  // programales: "DI" morning, "DA" afternoon
  bool complying = false;        // respectareconditii "D": the exchanges must keep the conditions
  bool typed = false;            // the planner types the instructor; otherwise the window walks them
  bool operator==(const RepairCase&) const = default;
};

// The case of the mode variable as the menu stored it. Resolve: odd cases morning, 1 to 4
// complying, 3, 4, 7, 8 typed. Reduce: odd cases morning, 1, 2, 5, 6 complying, 1 to 4 typed. A
// value outside 1..8 names no case: the morning, not complying, typed.
RepairCase decodeRepairCase(RepairMode mode, int value);

// The case (1..8) that the menu's button captioned `caption` (1..8) stores: the resolve menu
// captions each button with its case; the reduce menu numbers its buttons row by row, the
// automatic cases of the conditions first. 0 for a caption outside 1..8.
int caseOfCaption(RepairMode mode, int caption);
// The caption of the button that stores the case `value`; 0 for a value outside 1..8.
int caseCaption(RepairMode mode, int value);

}  // namespace kv
