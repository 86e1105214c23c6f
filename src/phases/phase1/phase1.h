#pragma once
// Phase I without its window: the steps of one run in their order, for the window, the
// unification and the benchmark. The save of the working files is the window's next step.

#include "data/school_data.h"
#include "phases/phase1/construction.h"
#include "phases/phase1/phase1_checks.h"
#include "phases/phase1/phase1_report.h"
#include "phases/phase1/phase1_run.h"
#include "phases/phase1/phase1_setup.h"
#include "phases/phase1/search_state.h"
#include "platform/screen.h"

namespace kv {

enum class Phase1Outcome { Stopped, Built };

// Starts a run: clears the timetable under construction (the days, hour rows and classes of
// the loaded sizes) and notes the daily limit to restore at the end.
void beginRun(const SchoolData& data, Phase1Run& run);

// Checks, set-up, construction and report, printing into the screen and asking through it.
// Stopped when a check or a notice ended the run (its input box has been shown). The daily
// limit of the run is still in maxorezi afterwards; restoreMaxorezi ends the run.
Phase1Outcome runPhase1(SchoolData& data, Phase1Run& run, SearchState& search, Screen& screen,
                        ConstructionOptions options = {});

}  // namespace kv
