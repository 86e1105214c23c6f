#pragma once
// Step 6-6: the instructors of couplings and optional subjects get hours of their own next to
// those hours, on the same day.

#include "data/school_data.h"
#include "options/options_work.h"
#include "platform/options_cells.h"

namespace kv {

// Rebuilds the working table from the grids as they stand (lowering the hours left for every
// cell), writes the couplings again, then walks each instructor of each coupling and optional
// subject with a day: down from the entry's first hour, then up from its last, placing him in
// classes where he still has hours and every condition allows. Each placement lowers his hours
// left in the class and is written into the grid of the day. An instructor is never placed twice
// at one hour, and never beyond `maxorezi` hours that day, the hours of his couplings and
// optional subjects included. Returns the records and cells left out, with the reason.
Skipped addInstructorsOfCouplings(SchoolData& data, OptionsCells& cells);

}  // namespace kv
