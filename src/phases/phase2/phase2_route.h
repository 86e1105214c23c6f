#pragma once
// The route of a phase II run, decoded from the code the menu or the unification stores: the
// shift, whether the exchanges comply with the conditions, and whether an instructor may be left
// with a single hour in a day.

#include "records/grid_layout.h"

namespace kv {

struct Phase2Route {
  Shift shift = Shift::Afternoon;
  bool complying = true;    // respectareconditii "D"
  bool singleHours = true;  // orasingulara "d"
  bool operator==(const Phase2Route&) const = default;
};

// Codes 1..8 as the route buttons store them. Any other code leaves the three letters empty,
// which the run reads as the afternoon, complying, single hours allowed.
Phase2Route decodeRoute(int modfaza2);

}  // namespace kv
