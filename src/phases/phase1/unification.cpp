#include "phases/phase1/unification.h"

namespace kv {

UnificationRun decideNextRun(ControlState& k, PhaseResults& r) {
  if (k.startcomasare == 0) {
    k.startcomasare = 1;
    k.stare = starefaza1;
    return UnificationRun::Phase1;
  }
  if (k.faza2terminata == 1) {
    // Phase II itself ran phase III on the morning; this activation runs the other shift.
    k.faza2terminata = 0;
    k.stare = starefaza3;
    r.modferestre = r.modferestre == 3 ? 4 : 3;
    return UnificationRun::Phase3;
  }
  k.stare = starefaza2;
  if (r.neschimbatdi == 1)
    r.modfaza2 = 4;
  else if (r.neschimbatda == 1)
    r.modfaza2 = 3;
  else
    r.modfaza2 = r.neprogramaridi > r.neprogramarida ? 3 : 4;
  return UnificationRun::Phase2;
}

}  // namespace kv
