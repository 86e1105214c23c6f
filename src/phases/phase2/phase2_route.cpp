/*
 * Reads a route code by parity and range, so 6 gives afternoon, conditions not kept, single hours
 * refused.
 */
#include "phases/phase2/phase2_route.h"

namespace kv {

Phase2Route decodeRoute(int modfaza2) {
  if (modfaza2 < 1 || modfaza2 > 8) return {};
  Phase2Route r;
  r.shift = modfaza2 % 2 == 1 ? Shift::Morning : Shift::Afternoon;
  r.complying = modfaza2 <= 4;
  r.singleHours = modfaza2 == 3 || modfaza2 == 4 || modfaza2 == 7 || modfaza2 == 8;
  return r;
}

}  // namespace kv
