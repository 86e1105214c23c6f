#pragma once
// The unification of phases I, II and III without its windows, run the way the sequencer's
// window runs it: the sequencer picks each run, the loading chain of its state reads the tables,
// phase I answers the version and the hours a day, a phase II whose two shifts stand unchanged
// hands over to phase III itself, and the fourth phase III pass files the variant. The benchmark
// and the tests run it on a data folder.

#include <functional>
#include <string>
#include <vector>

#include "data/program.h"
#include "phases/phase3/phase3.h"

namespace kv {

struct UnattendedUnification {
  std::vector<std::string> runs;   // in their order: "I", "II 3" (the route), "III 4" (the shift), ...
  Phase3Outcome last;              // the pass that ended the unification
  std::vector<std::string> notes;  // what a run that did not stop it said of its early end
  std::vector<std::string> saved;  // the passes that saved, in the planner's words (unification_step.h)
  // Why a run stopped it, then which passes were saved before; empty when the variant was filed.
  std::string failure;
};

// `today` is the date filed with the variant. The whole run holds the data folder's lock (taken
// without waiting: another step running there refuses it before anything is run). Every file the
// runs opened is closed at the end.
// `afterStep`, when given, is called after each step on the working files: "phase I", "phase II",
// "phase III" and "inventory" (the end of a pass, which may file a variant).
UnattendedUnification runUnattendedUnification(Program& program, const std::string& version, const std::string& hours,
                                               const std::string& today,
                                               const std::function<void(const std::string&)>& afterStep = {});

}  // namespace kv
