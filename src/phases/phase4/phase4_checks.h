#pragma once
// The checks of the continuation before its construction: the timetable under construction from
// the options (which hold the reloaded timetable by now), the weekly hours, the options and the
// free hours checked against each other, the notices on incomplete general data, and the
// question of the version of execution.

#include <string>

#include "data/school_data.h"
#include "phases/phase4/phase4_run.h"
#include "platform/screen.h"

namespace kv {

enum class Phase4Check {
  Passed,
  Errors,  // the tables disagree: every disagreement was printed, the planner confirmed
  Notice,  // the general data cannot describe a timetable: one notice, confirmed
};

// Clears the timetable under construction, fills it with every option above 0 (taking the hours
// of instructors' options off repartizareore), prints the three checks and, when all pass, the
// first notice that holds. The counts of the classes and the extension flags are set in any case.
Phase4Check runPhase4Checks(SchoolData& data, Phase4Run& run, Screen& screen);

// The version of execution: a whole number 1..11 (a negative or fractional answer selects no
// criterion, so it is asked again like any other wrong answer).
bool isPhase4Version(const std::string& answer);

// nrorezi becomes the construction's rows, the title is printed and the version asked until it
// is accepted.
void askPhase4Version(SchoolData& data, Phase4Run& run, Screen& screen);

}  // namespace kv
