#pragma once
// The continuation of a saved timetable without its window: reload, question, checks, version,
// construction, result line and save, in their order, for the window, the tests and the
// benchmark. The window then shows the main menu or ends the program.

#include "data/program.h"
#include "phases/phase1/construction.h"
#include "phases/phase1/search_state.h"
#include "phases/phase4/phase4_run.h"
#include "platform/screen.h"

namespace kv {

enum class Phase4End {
  EndProgram,  // "9" at the question, or "e"/"E" at the first placed hour: nothing more is done
  Stopped,     // the checks found errors or a notice held: back to the menu, nothing written
  Declined,    // the save was refused
  SaveFailed,  // the save could not write: told in the window, every working file as it was
  Saved,
  Built,  // buildContinuation only: the construction ended and its result line is printed
};

// The construction's own options (board mode, a trace) may be given; the continuation's
// letters and order are added to them. Before it reads the saved timetable, under the folder's
// lock, the run checks that the tables stand as its window read them (program.tablesRead), and
// its save checks it again under its step's lock: another program's change to them throws there,
// or fails the save, nothing written.
Phase4End runPhase4(Program& program, Phase4Run& run, SearchState& search, Screen& screen,
                    ConstructionOptions options = {});

// The same up to the result line, without the save question.
Phase4End buildContinuation(Program& program, Phase4Run& run, SearchState& search, Screen& screen,
                            ConstructionOptions options = {});

}  // namespace kv
