#pragma once
// The result of phase I: the hour cells of each shift left empty, printed in the window and
// kept for the save, phase II and the unification.

#include "data/school_data.h"
#include "phases/phase1/phase1_run.h"
#include "platform/screen.h"

namespace kv {

struct UnplacedHours {
  int morning = 0;    // X
  int afternoon = 0;  // Y
  int total = 0;      // Z
};

// Counts the empty cells of each shift's classes in its own rows; a coupling, an optional
// subject and a free hour count as filled.
UnplacedHours countUnplaced(const SchoolData& data, const Phase1Run& run);

// Prints the three result lines, keeps the counts in run.neprogramaridi/da and gives the
// normal pointer back.
UnplacedHours reportResult(const SchoolData& data, Phase1Run& run, Screen& screen);

}  // namespace kv
