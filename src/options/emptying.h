#pragma once
// Step 6-3: emptying the options tables before the other steps fill them again.

#include "data/school_data.h"
#include "platform/options_cells.h"

namespace kv {

// Writes the empty text into hour rows 1..14 of classes 1..nrcolective on all six days, whatever
// the working days and hours, day by day, class by class, hour row innermost. The loaded
// options arrays are left as they are.
void emptyOptionsTables(const SchoolData& data, OptionsCells& cells);

}  // namespace kv
