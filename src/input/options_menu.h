#pragma once
// What the options menu does besides opening windows: its activation counts the morning and the
// afternoon classes, and the buttons that start an options step set the state and the flags.

#include "data/control_state.h"
#include "data/school_data.h"

namespace kv {

// The activation: over classes 1 to `nrcolective`, those whose shift is exactly "DI" or "di"
// are counted into `nrcolectivedi`, "DA" or "da" into `nrcolectiveda`; any other text in neither.
void countShiftClasses(SchoolData& data);

// Button 6-4: the couplings and optional subjects step, through a reload (33).
void prepareCouplingsStep(ControlState& control);
// Button 6-6: the instructors of couplings and optional subjects, through a reload (34);
// `comasareinlant` is left as it is.
void prepareCodesStep(ControlState& control);
// The two hidden buttons: the step-by-step chain of the options steps (35).
void prepareOptionsChain(ControlState& control);

}  // namespace kv
