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

bool shiftOverlap(const ExchangeGeometry& g, const ExchangeGrids& grids, int instructor, int position) {
  if (g.extendedAfternoon() != 1) return false;
  const DayHour dh = g.dayHour(position);
  const int m0 = g.morningHours();
  const int morningClasses = g.sizes.morningClassCount;
  if (g.shift == Shift::Afternoon) {
    if (dh.hour != 2) return false;
    for (int c = 1; c <= morningClasses; ++c)
      if (grids.grilaclasezi(dh.day, m0 + 1, c) == instructor) return true;
  } else {
    if (dh.hour != m0) return false;
    for (int c = morningClasses + 1; c <= g.sizes.classes; ++c)
      if (grids.grilaclasezi(dh.day, m0, c) == instructor) return true;
  }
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
