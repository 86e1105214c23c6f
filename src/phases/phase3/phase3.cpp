#include "phases/phase3/phase3.h"

#include <exception>
#include <memory>
#include <string>

#include "data/ways_back.h"
#include "phases/phase1/unification_step.h"
#include "records/saved_set_check.h"
#include "records/working_files_step.h"

namespace kv {

Phase3Outcome runPhase3(Program& program, Screen& screen) {
  // Phase III writes 3 into the state code as it starts; nothing reads it afterwards.
  program.control.stare = stareferestre;
  Phase3Outcome out;
  try {
    // The step first: the set is checked under the folder's lock, as the step will find it.
    WorkingFilesStep step(program.folder);
    // The pass computes from the tables as its window's loading pass read them.
    // Back through the window's menu, whose reading is the pass's.
    requireTablesAsRead(program.tablesRead, Withheld::ComputedOrSaved,
                        wayBack({back::kPhaseThreeWindow, back::kPhaseThreeMenu},
                                program.control.comasarefaze == 1 ? menu::kUnification : menu::kPhaseThree),
                        step.undone());
    const std::string undone = step.undone() + requireSoundSavedSet(program.folder);
    if (!undone.empty()) screen.printWhole({undone});
    WorkingFiles wf(program);
    auto run = std::make_unique<Phase3Run>();
    Phase3Pass pass(program, wf, screen, *run);
    try {
      out.end = pass.run();
      step.commit();
    } catch (const std::exception& e) {
      step.fail(e);
    }
    // The pass cleared the screen for its drawing: what was undone before it is told again, under
    // the progress bar, where no drawing of the pass reaches.
    if (!undone.empty()) {
      screen.setForeColor({250, 0, 0});
      screen.pset(1000, 10900);
      screen.printWhole({undone}, 14000);
    }
    unificationPassSaved(program, phase3Pass(program.results.modferestre));
    out.commits = pass.commits();
    out.secondLevelCommits = pass.secondLevelCommits();
    out.individualBefore = run->individualBefore;
    out.breaksBefore = run->breaksBefore;
    out.individualAfter = run->totalindividuale;
    out.breaksAfter = run->totalferestre;
  } catch (const std::exception& e) {
    // The planner is told why the pass stopped and what became of the working files.
    screen.setForeColor({250, 0, 0});
    screen.pset(1000, 9000);
    screen.printWhole({std::string("   Phase III stopped: ") + e.what()});
    out.failed = true;
  }
  return out;
}

}  // namespace kv
