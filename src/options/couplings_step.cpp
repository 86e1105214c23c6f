/*
 * Runs the step in a fixed order: present cells are taken in first, and optional subjects go last,
 * so they overwrite couplings.
 */
#include "options/couplings_step.h"

#include <algorithm>

namespace kv {

Skipped addCouplingsAndOptionals(SchoolData& data, OptionsCells& cells) {
  Skipped skipped;
  countShifts(data);
  OptionsWork work(data, cells);
  work.copyPresentCells(skipped);
  const OptionsEntries entries = readOptionsEntries(data, optionsRowsPerDay(data), false, skipped);
  work.putCouplings(entries);
  work.putOptionals(entries);
  return skipped;
}

}  // namespace kv
