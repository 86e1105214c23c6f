/*
 * Splits positions into day and hour, and builds a run's geometry only from sizes that fit the
 * exchange tables.
 */
#include "exchange/exchange_geometry.h"

#include <algorithm>
#include <string>

#include "records/working_files.h"

namespace kv {

// With 7 rows, position 8 fails 8 < 8 and passes 8 < 15, giving day 2, hour 1.
DayHour ExchangeGeometry::dayHour(int position, int rows) {
  for (int d = 1; d <= capacity::days; ++d)
    if (position < d * rows + 1) return {d, position - (d - 1) * rows};
  return {0, 0};
}

ExchangeGeometry makeExchangeGeometry(const SavedSizes& sizes, Shift shift) {
  ExchangeGeometry g;
  g.shift = shift;
  g.sizes = sizes;
  const std::string problem = sizes.capacityProblem();
  if (!problem.empty()) throw RecordsError(problem);
  const int widest = sizes.days * std::max({g.rowsOf(Shift::Morning), g.rowsOf(Shift::Afternoon), sizes.rowsPerDay});
  if (widest > kExchangePositions)
    throw RecordsError("the saved week has " + std::to_string(widest) + " positions, more than " +
                       std::to_string(kExchangePositions));
  return g;
}

}  // namespace kv
