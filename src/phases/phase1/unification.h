#pragma once
// The decision of the unification sequencer: which run of phases I, II and III comes next, from
// the flags the phases leave behind. It keeps no state of its own.

#include "data/control_state.h"
#include "data/phase_results.h"

namespace kv {

enum class UnificationRun { Phase1, Phase2, Phase3 };

// Takes the first row whose condition holds, applies its actions to the flags (`startcomasare`,
// `faza2terminata`, `stare`, `modfaza2`, `modferestre`) and says which phase runs next.
UnificationRun decideNextRun(ControlState& control, PhaseResults& results);

}  // namespace kv
