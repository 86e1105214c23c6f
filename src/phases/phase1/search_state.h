#pragma once
// The search state of the construction: the candidate lines of the attempts of a day and the
// counters of the attempt in progress. Phase I and phase IV build their lines in it the same
// way and file an attempt with the same two procedures.

#include "data/school_data.h"
#include "platform/bounded_array.h"

namespace kv {

struct SearchState {
  // The walk's day and hour row; both procedures read their indices from here.
  Integer zicurenta = 0;
  Integer oracurenta = 0;
  // 0 for a day's unscored attempt, 1..cycle for the scored ones.
  Integer incercarecurenta = 0;

  // Class and instructor placed at (day, attempt, hour row); 0 = nothing placed.
  Array3<Integer> liniecolective{"liniecolective", {{{0, 6}, {0, 81}, {0, 15}}}};
  Array3<Integer> linieinstructori{"linieinstructori", {{{0, 6}, {0, 81}, {0, 15}}}};

  // Hours placed and runs started since the last filing, trial runs included.
  Integer oreplasate = 0;
  Integer instructoriplasati = 0;

  // Per attempt: first the filed counters, then the line's own score terms.
  Array1<Integer> scorore{"scorore", {{{0, 200}}}};
  Array1<Integer> scorinstructori{"scorinstructori", {{{0, 200}}}};

  // Files the counters of the attempt that has just ended, then clears them.
  void salvarescor();
  // Empties the current attempt's line at the current hour row.
  void stergerelinie();

  // Everything back to zero: a run starts from a clean state whatever ran before it.
  void reset();
  void clearLines();
};

}  // namespace kv
