#pragma once
// Step 6-4: the couplings and optional subjects into the options tables at their fixed hours.

#include "data/school_data.h"
#include "options/options_work.h"
#include "platform/options_cells.h"

namespace kv {

// Counts the morning and afternoon classes, lowers the hours left for every cell the grids hold
// now, then writes each coupling and each optional subject (class by class) over whatever its
// cells held, a later record winning. Returns the records and cells left out, with the reason.
Skipped addCouplingsAndOptionals(SchoolData& data, OptionsCells& cells);

}  // namespace kv
