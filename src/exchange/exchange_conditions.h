#pragma once
// The conditions an exchange is judged against, as the save left them in DI.txt and B.txt
// (groups with their limits, free days, fixed options), and the guards that keep an exchange
// away from the hour row the two shifts share and from instructors without hours in the class.

#include "data/school_data.h"
#include "exchange/exchange_geometry.h"
#include "exchange/exchange_grids.h"
#include "records/general_files.h"

namespace kv {

// grupeschimb / limitagrupa are members / limits, zilelibereschimb is freeDay,
// optiunifixeschimb is fixedOptions.
using ExchangeConditions = SavedConditions;

// Reads the groups, then the free days and the fixed options of instructors 1..NINSTR.
inline ExchangeConditions loadExchangeConditions(WorkingFiles& wf, const ExchangeGeometry& g) {
  return readSavedConditions(wf, g.sizes);
}

// What a cell on an extension row does to the exchange.
enum class RowGuard { Pass, RejectCase, GiveUpHour };
// A cell at whole-day row r: in an extended afternoon, row M0 (shared with the morning) rejects
// the case; in an extended morning, row M0 + 1 gives the hour under analysis up.
RowGuard extensionRowGuard(const ExchangeGeometry& g, int wholeDayRow);

// True when the instructor, placed at the shift position, would clash with the other shift at a
// row the shifts share. With an extended afternoon: in an afternoon run hour 2 against the morning
// classes at row M0 + 1, in a morning run hour M0 against the afternoon classes at row M0. With an
// extended morning: at its extra row M0 + 1 (the afternoon's first, or its second when the
// afternoon is extended too) against the other shift's classes at that row.
bool shiftOverlap(const ExchangeGeometry& g, const ExchangeGrids& grids, int instructor, int position);

// True when the partner has hours of the class (class of the shift) in the hours assignment.
bool partnerAssigned(const SchoolData& data, const ExchangeGeometry& g, int partner, int cls);

// True when (instructor, whole-day class) is one of the seven pairs of optional subject k.
bool optionalPair(const SchoolData& data, int k, int instructor, int wholeDayClass);

}  // namespace kv
