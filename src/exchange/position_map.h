#pragma once
// The whole-day map of the week, grilazi: for each whole-day position and cell code the class
// (whole-day numbering) taught there, or for the instructors of a coupling or optional subject
// that lesson's code; 0 when free. Loaded from the couplings, the optional subjects and L.txt,
// kept up to date by every accepted exchange; and the write of one L.txt cell.

#include "data/school_data.h"
#include "exchange/exchange_geometry.h"
#include "exchange/exchange_grids.h"
#include "platform/bounded_array.h"
#include "records/working_files.h"

namespace kv {

// The busy test of the whole-day map: a class, or the code of a coupling or optional subject
// (which never equals a class).
constexpr bool isBusy(Integer cell) { return cell > 0; }

struct PositionMap {
  Array2<Integer> grilazi{"grilazi", {{{0, kExchangePositions}, {0, kExchangeCodes}}}, 0};

  Integer at(int position, int code) const { return grilazi(position, code); }

  // Clears positions 1..days * (M0 + A0) for codes 1..instructors, then writes the code of every
  // coupling and optional subject at its hours for its instructors. A later lesson overwrites an
  // earlier one. An hour that falls before the week (day 0) is skipped alone: the lessons after it
  // are still marked, so their instructors never look free at their hours.
  void markCouplingsAndOptionals(const SchoolData& data, const ExchangeGeometry& g);

  // Adds the classes of L.txt: for every cell, grilazi(position, code) := class. The first block
  // of a row is read whole; the further ones up to `lastClass` (phase II: the morning plus the
  // afternoon classes of B.txt; phase III: the classes of DI.txt).
  void loadFromL(WorkingFiles& wf, const ExchangeGeometry& g, int lastClass);

  // The map after an accepted exchange of class `cls` (of the shift); positions are shift
  // positions. First level: A takes pz from B, B takes the target. Second level: A takes pz1 from
  // B, B takes pz2 from C, C takes the target. `clearTarget` (phase III) also frees the first
  // instructor's old cell, grilazi(target, A) := 0.
  void applyFirstLevel(const ExchangeGeometry& g, int cls, int a, int target, int b, int pz, bool clearTarget = false);
  void applySecondLevel(const ExchangeGeometry& g, int cls, int a, int b, int c, int pz1, int pz2, int target,
                        bool clearTarget = false);
};

// Writes one cell of L.txt: day, whole-day row, whole-day class 1..80 and the code, as a
// read-modify-write of its record. Throws WorkingFileError.
void writeLCell(WorkingFiles& wf, const ExchangeGeometry& g, int day, int row, int wholeDayClass, int code);
// Writes one cell of V.txt (morning) or W.txt (afternoon), shift position and class of the
// shift, the same way. Throws WorkingFileError.
void writeShiftCell(WorkingFiles& wf, const ExchangeGeometry& g, int position, int cls, int code);

}  // namespace kv
