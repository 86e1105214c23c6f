/*
 * Works on plain data without any window: it totals the classes of each shift and sets the control
 * values from which the options steps start.
 */
#include "input/options_menu.h"

#include <algorithm>

namespace kv {

void countShiftClasses(SchoolData& data) {
  Integer morning = 0, afternoon = 0;
  // The shifts are kept for classes 0..81; a count beyond the capacity reads no further.
  const int last = std::min<int>(data.nrcolective, capacity::classes);
  // Classes are numbered from 1; with `nrcolective` at 0 the loop does not run and both totals
  // become 0.
  for (int c = 1; c <= last; ++c) {
    const std::string& shift = data.programcolective(c);
    if (shift == "DI" || shift == "di") ++morning;
    if (shift == "DA" || shift == "da") ++afternoon;
  }
  data.nrcolectivedi = morning;
  data.nrcolectiveda = afternoon;
}

void prepareCouplingsStep(ControlState& control) {
  control.comasarefaze = 0;
  control.comasareinlant = 0;
  control.stare = starecupsiop;
  applyContinuationRule(control);
}

void prepareCodesStep(ControlState& control) {
  control.comasarefaze = 0;
  control.stare = starecodidincupsiop;
  applyContinuationRule(control);
}

// Unlike the two functions above, this one leaves `comasarefaze` alone and does not apply the
// continuation rule.
void prepareOptionsChain(ControlState& control) {
  control.comasareinlant = 1;
  control.stare = staregolire35;
}

}  // namespace kv
