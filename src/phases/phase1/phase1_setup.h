#pragma once
// The set-up of a phase I run once the checks have passed: the ordering key, the hour rows,
// the title, the two questions (version of execution, hours per day per instructor), the
// shifts each instructor still has hours in, the hour cells to fill and the progress bar.

#include "data/school_data.h"
#include "phases/phase1/phase1_run.h"
#include "platform/screen.h"

namespace kv {

// Asks until each answer is valid; there is no way out of the questions.
void setUpRun(SchoolData& data, Phase1Run& run, Screen& screen);

// The shift marks of the instructors from the hours still to place.
void markInstructorShifts(const SchoolData& data, Phase1Run& run);

// One committed hour row: the bar gains a segment each time the count passes the threshold.
void progressStep(ProgressBar& bar, Screen& screen);

// The close exit of every run: the daily limit goes back to what it was before the answer.
void restoreMaxorezi(SchoolData& data, const Phase1Run& run);

}  // namespace kv
