#pragma once
// The input checks before phase I builds anything: the hours assignment against the weekly
// hours, the options copied into the timetable and taken off the hours still to place, the
// classes of each shift, the free-hour options of each class, and the notices on general data
// that cannot carry a timetable.

#include "data/school_data.h"
#include "phases/phase1/phase1_run.h"
#include "platform/screen.h"

namespace kv {

enum class CheckOutcome { Proceed, Stopped };

// Shift of a class as the checks and the walk read it: "DI"/"di" morning, "DA"/"da" afternoon.
bool isMorningClass(const std::string& programcolective);
bool isAfternoonClass(const std::string& programcolective);
// "D" or "d": the shift has its extension row.
bool isExtended(const std::string& zonext);

// Runs every check and prints its findings from (200, 200) down. On a failed check or a
// notice it shows the one input box of the stop and returns Stopped; the caller then takes
// the menu exit. Leaves the options in matricelucru and the reduced hours in repartizareore.
CheckOutcome runInputChecks(SchoolData& data, Phase1Run& run, Screen& screen);

}  // namespace kv
