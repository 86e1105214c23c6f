#pragma once
// An accepted exchange of hours within one class of the shift, as phase III and the interactive
// repairs write it: the cells of the class that change, into V.txt or W.txt and L.txt, and the
// matrices of the run brought in step with them.

#include <array>

#include "exchange/exchange_grids.h"
#include "exchange/position_map.h"
#include "records/working_files.h"

namespace kv {

struct Exchange {
  int cls = 0;      // the class of the shift
  int target = 0;   // the chosen position: the partner comes here
  int moved = 0;    // the instructor under analysis: takes pz
  int partner = 0;  // leaves pz for the target
  int pz = 0;
  bool second = false;
  // At the second level the chain is one longer: `first` (the instructor under analysis of the
  // first level) takes pz1 from `moved` (the first level's partner).
  int first = 0;
  int pz1 = 0;

  // The instructor who started the chain.
  int placed() const { return second ? first : moved; }

  struct Cell {
    int position = 0;
    int code = 0;
  };
  // The cells of the class that change, in the order they are written: (target) the partner,
  // (pz) the instructor under analysis, and at the second level (pz1) the first instructor.
  int cells(std::array<Cell, 3>& out) const {
    out = {{{target, partner}, {pz, moved}, {pz1, first}}};
    return second ? 3 : 2;
  }
};

// Writes the changed cells into V.txt (morning) or W.txt (afternoon), then the same cells into
// L.txt, each as a read of its record, a change of one cell and a write back. Throws
// WorkingFileError.
void writeExchange(WorkingFiles& wf, const ExchangeGeometry& g, const Exchange& x);

// Brings the matrices in step with a written exchange: the whole-day map, the class's cells of
// grilaclase and hartainstructori. `placedLeavesTarget`: the instructor who started the chain
// taught at the target and leaves it (phase III, the reduction of gaps).
void applyExchange(ExchangeGrids& grids, PositionMap& map, const ExchangeGeometry& g, const Exchange& x,
                   bool placedLeavesTarget);

}  // namespace kv
