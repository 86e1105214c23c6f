#pragma once
// What one run of the continuation keeps from the reload of the saved timetable to its save: the
// construction's own record (the timetable under construction, the shift marks, the version,
// the hours key, the progress bar), the answers, the class counts of the checks and the counts
// of the cells to fill and filled. A new run starts from a new object.

#include <string>

#include "phases/phase1/phase1_run.h"
#include "records/working_files_step.h"

namespace kv {

struct Phase4Run {
  // The construction is phase I's; its key (totalore) starts from the hours still to place.
  Phase1Run construction;

  // Hour rows per day of the saved timetable, as the reload read it.
  int savedRows = 0;
  // The working files as the reload read them: the save writes only over that timetable.
  WorkingFilesSnapshot read;
  // The answer to the continuation question: "9" ends the program at once, "e"/"E" or "g" at
  // the construction's first placed hour.
  std::string raspunscontinuare;
  // The version of execution as typed, and its value (a whole number 1..11).
  std::string varianta;
  int valoarevarianta = 0;

  // Counted by the checks.
  int nrclasedi = 0;          // classes of shift "di"/"DI"
  int nrclasedupaamiaza = 0;  // classes of shift "da"/"DA"
  int nrclaseda = 0;          // every class after the morning ones
  int maxclasetura = 0;
  int extinsdi = 0, extinsda = 0;

  // Cells to fill and cells filled at the end of the construction.
  int sloturidi = 0, sloturida = 0, sloturitotal = 0;
  int ocupatedi = 0, ocupateda = 0;

  int unplacedMorning() const { return sloturidi - ocupatedi; }
  int unplacedAfternoon() const { return sloturida - ocupateda; }
  int unplacedTotal() const { return sloturitotal - ocupatedi - ocupateda; }
};

}  // namespace kv
