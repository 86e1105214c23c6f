#pragma once
// One activation of the phase III window: a pass on the shift of modferestre, its working files
// changed as a set (a pass that fails part-way puts every file back and says why in red).

#include <string>

#include "data/program.h"
#include "phases/phase3/phase3_pass.h"
#include "platform/screen.h"

namespace kv {

struct Phase3Outcome {
  bool failed = false;
  Phase3End end = Phase3End::NothingSaved;
  int commits = 0;
  int secondLevelCommits = 0;
  // The counts before and after the walk (after = before when the walk did not run).
  int individualBefore = 0, individualAfter = 0;
  int breaksBefore = 0, breaksAfter = 0;
};

// One pass of phase III on the shift of modferestre, as one step on the working files. Under the
// step's lock it first checks that the tables stand as its window read them (program.tablesRead):
// a pass refused for another program's change to them fails, nothing written.
Phase3Outcome runPhase3(Program& program, Screen& screen);

}  // namespace kv
