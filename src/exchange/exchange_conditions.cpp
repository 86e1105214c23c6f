#include "exchange/exchange_conditions.h"

namespace kv {

RowGuard extensionRowGuard(const ExchangeGeometry& g, int wholeDayRow) {
  if (g.shift == Shift::Afternoon) {
    if (g.extendedAfternoon() == 1 && wholeDayRow == g.morningHours()) return RowGuard::RejectCase;
  } else if (g.extendedMorning() == 1 && wholeDayRow == g.morningHours() + 1) {
    return RowGuard::GiveUpHour;
  }
  return RowGuard::Pass;
}

namespace {

// The whole-day row at which an hour of the run's shift is checked against the other shift; 0 when
// none. An extended morning's extra row is an hour of both shifts, so either run is checked there.
int overlapRow(const ExchangeGeometry& g, int hour) {
  const int m0 = g.morningHours();
  const bool extraMorningRow = g.extendedMorning() == 1 && g.wholeDayRow(hour) == m0 + 1;
  if (g.shift == Shift::Afternoon) return (g.extendedAfternoon() == 1 && hour == 2) || extraMorningRow ? m0 + 1 : 0;
  if (g.extendedAfternoon() == 1 && hour == m0) return m0;
  return extraMorningRow ? m0 + 1 : 0;
}

}  // namespace

bool shiftOverlap(const ExchangeGeometry& g, const ExchangeGrids& grids, int instructor, int position) {
  const DayHour dh = g.dayHour(position);
  const int row = overlapRow(g, dh.hour);
  if (row == 0) return false;
  const int morningClasses = g.sizes.morningClassCount;
  const bool afternoon = g.shift == Shift::Afternoon;
  const int first = afternoon ? 1 : morningClasses + 1;
  const int last = afternoon ? morningClasses : g.sizes.classes;
  for (int c = first; c <= last; ++c)
    if (grids.grilaclasezi(dh.day, row, c) == instructor) return true;
  return false;
}

bool partnerAssigned(const SchoolData& data, const ExchangeGeometry& g, int partner, int cls) {
  return data.repartizareore(partner, g.wholeDayClass(cls)) != 0;
}

bool optionalPair(const SchoolData& data, int k, int instructor, int wholeDayClass) {
  for (int j = 1; j <= 7; ++j)
    if (data.optionalinstr(j)(k).toDouble() == instructor && data.optionalcolectiv(j)(k).toDouble() == wholeDayClass)
      return true;
  return false;
}

}  // namespace kv
