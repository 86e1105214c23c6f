#pragma once
// The construction of the continuation: phase I's construction on the timetable that the checks
// built, with the continuation's own letters and criterion order, and the count of the cells it
// filled in each shift.

#include "data/school_data.h"
#include "phases/phase1/construction.h"
#include "phases/phase1/search_state.h"
#include "phases/phase4/phase4_run.h"
#include "platform/screen.h"

namespace kv {

// The construction's options for a continuation: junctions and free days marked "d"/"D" (or, as
// the conditions' editors fill them, "y"/"Y"), the criterion order shifted from day to day, and
// the early end that the answers "e", "E" and "g" ask for.
ConstructionOptions phase4ConstructionOptions(const Phase4Run& run, ConstructionOptions base = {});

// The shift marks, the cells to fill, the progress bar and the hours key (the hours each
// instructor still has to place), with the busy pointer on.
void setUpPhase4Construction(SchoolData& data, Phase4Run& run, Screen& screen);

// Cells above 0 of each shift's rows and classes; the print position moves to (4100, 6000).
void countFilled(const SchoolData& data, Phase4Run& run, Screen& screen);

enum class ConstructionEnd { Completed, StoppedEarly };

// Set-up, stages and count. StoppedEarly when an answer ended it at its first placed hour.
ConstructionEnd buildPhase4(SchoolData& data, Phase4Run& run, SearchState& search, Screen& screen,
                            ConstructionOptions base = {});

}  // namespace kv
