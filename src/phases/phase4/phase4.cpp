#include "phases/phase4/phase4.h"

#include <memory>

#include "phases/phase4/phase4_checks.h"
#include "phases/phase4/phase4_construction.h"
#include "phases/phase4/phase4_reload.h"
#include "phases/phase4/phase4_save.h"
#include "records/saved_set_check.h"
#include "records/working_files.h"
#include "records/working_files_step.h"

namespace kv {

Phase4End buildContinuation(Program& program, Phase4Run& run, SearchState& search, Screen& screen,
                            ConstructionOptions options) {
  SchoolData& data = program.data;
  auto table = std::make_unique<ReloadedTable>();
  {
    // The saved timetable is read under the folder's lock, taken for reading, and let go before
    // the planner is asked anything; the save writes only over the timetable read here.
    SavedSetReading reading(program.folder);
    if (reading.check().damaged()) throw WorkingFileError(savedSetRefusal(reading.check()));
    // The continuation is built from the tables as its window's loading pass read them.
    requireTablesAsRead(program.tablesRead, Withheld::ComputedOrSaved, phase4WayBack(), reading.check().undone);
    if (!reading.check().undone.empty()) screen.printWhole({reading.check().undone});
    // The saved timetable becomes the options of its days.
    WorkingFiles wf(program);
    run.savedRows = savedHourRows(program);
    reloadSavedTimetable(wf, data, run.savedRows, *table);
    run.read = reading.snapshot();
  }
  if (askContinuation(data, *table, run, screen) == Continuation::EndProgram) return Phase4End::EndProgram;
  table.reset();
  if (runPhase4Checks(data, run, screen) != Phase4Check::Passed) return Phase4End::Stopped;
  askPhase4Version(data, run, screen);
  if (buildPhase4(data, run, search, screen, options) == ConstructionEnd::StoppedEarly && run.raspunscontinuare != "g")
    return Phase4End::EndProgram;
  printPhase4Result(run, screen);
  return Phase4End::Built;
}

Phase4End runPhase4(Program& program, Phase4Run& run, SearchState& search, Screen& screen,
                    ConstructionOptions options) {
  const Phase4End built = buildContinuation(program, run, search, screen, options);
  if (built != Phase4End::Built) return built;
  switch (savePhase4(program, run, screen)) {
    case Phase4SaveOutcome::Declined:
      return Phase4End::Declined;
    case Phase4SaveOutcome::Failed:
      return Phase4End::SaveFailed;
    case Phase4SaveOutcome::Saved:
      break;
  }
  return Phase4End::Saved;
}

}  // namespace kv
