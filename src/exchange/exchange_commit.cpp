/*
 * Carries an accepted exchange into the files and then into memory. Both functions take the
 * changed cells from Exchange::cells, so the files and grilaclase receive the same codes.
 * writeExchange touches no matrix, which leaves applyExchange to be called once the write has
 * succeeded.
 */
#include "exchange/exchange_commit.h"

namespace kv {

void writeExchange(WorkingFiles& wf, const ExchangeGeometry& g, const Exchange& x) {
  std::array<Exchange::Cell, 3> cells;
  const int n = x.cells(cells);
  for (int i = 0; i < n; ++i) writeShiftCell(wf, g, cells[i].position, x.cls, cells[i].code);
  const int wholeDayClass = g.wholeDayClass(x.cls);
  for (int i = 0; i < n; ++i) {
    const DayHour dh = g.dayHour(cells[i].position);
    writeLCell(wf, g, dh.day, g.wholeDayRow(dh.hour), wholeDayClass, cells[i].code);
  }
}

void applyExchange(ExchangeGrids& grids, PositionMap& map, const ExchangeGeometry& g, const Exchange& x,
                   bool placedLeavesTarget) {
  const int k = x.cls;
  if (x.second)
    map.applySecondLevel(g, k, x.first, x.moved, x.partner, x.pz1, x.pz, x.target, placedLeavesTarget);
  else
    map.applyFirstLevel(g, k, x.moved, x.target, x.partner, x.pz, placedLeavesTarget);

  std::array<Exchange::Cell, 3> cells;
  const int n = x.cells(cells);
  for (int i = 0; i < n; ++i) {
    const DayHour dh = g.dayHour(cells[i].position);
    grids.grilaclase(dh.day, dh.hour, k) = static_cast<Integer>(cells[i].code);
  }

  Array2<Integer>& harta = grids.hartainstructori;
  const Integer cls = static_cast<Integer>(k);
  // With target 5, pz 12, partner 40 and moved 7, code 40 gains position 5 and loses 12, while
  // code 7 gains 12 and loses 5 only if placedLeavesTarget is set.
  harta(x.target, x.partner) = cls;
  harta(x.pz, x.moved) = cls;
  if (x.second) {
    harta(x.pz1, x.first) = cls;
    harta(x.pz1, x.moved) = 0;
  }
  harta(x.pz, x.partner) = 0;
  if (placedLeavesTarget) harta(x.target, x.placed()) = 0;
}

}  // namespace kv
