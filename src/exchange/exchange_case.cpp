/*
 * Runs one exchange case on the shift's grids and the whole-day map. liftHour zeroes the hour in
 * both shift grids and hands back the old values, which restoreHour needs to undo it; neither
 * touches the map. findPartners collects the codes that could come to the freed position, and
 * listCandidates turns them into positions the moved instructor could take.
 */
#include "exchange/exchange_case.h"

#include <algorithm>

namespace kv {

LiftedHour liftHour(ExchangeGrids& grids, const ExchangeGeometry& g, int instructor, int position, int cls) {
  const int h = g.hours();
  // With 7 hours a day, position 9 is day 2, hour 2. Position 0 is tested apart because -1 / 7
  // truncates to 0 and would give day 1.
  const int d = position >= 1 ? (position - 1) / h + 1 : 0;
  const int t = position - (d - 1) * h;
  LiftedHour s;
  s.held = true;
  s.position = position;
  s.instructor = instructor;
  s.mapValue = grids.hartainstructori(position, instructor);
  s.day = d;
  s.hour = t;
  s.classCell = grids.grilaclase(d, t, cls);
  grids.hartainstructori(position, instructor) = 0;
  grids.grilaclase(d, t, cls) = 0;
  return s;
}

bool restoreHour(ExchangeGrids& grids, LiftedHour& s, int cls) {
  // The flag is cleared after a restore, so a second call cannot overwrite later changes with old
  // values.
  if (!s.held) return false;
  grids.hartainstructori(s.position, s.instructor) = s.mapValue;
  grids.grilaclase(s.day, s.hour, cls) = s.classCell;
  s.held = false;
  return true;
}

void findPartners(const ExchangeGrids& grids, const PositionMap& map, const ExchangeGeometry& g, int moved,
                  int position, int cls, std::vector<int>& partners, const std::function<void(int)>& visit) {
  const int wholeP = g.wholeDayPosition(position);
  partners.clear();
  for (int q = 1; q <= g.positions(); ++q) {
    if (grids.hartainstructori(q, moved) != 0) continue;
    const DayHour dh = g.dayHour(q);
    const int b = grids.grilaclase(dh.day, dh.hour, cls);
    if (visit) visit(q);
    if (b == 0) continue;
    if (grids.hartainstructori(position, b) != 0) continue;
    // A partner free in this shift may still be teaching in the other one.
    if (isBusy(map.grilazi(wholeP, b))) continue;
    if (std::find(partners.begin(), partners.end(), b) != partners.end()) continue;
    partners.push_back(b);
  }
}

void listCandidates(const PositionMap& map, const ExchangeGeometry& g, const std::vector<int>& partners, int moved,
                    int cls, CandidateList& list, const std::function<bool(int, int)>& keep) {
  // The map holds whole-day class numbers: with 30 morning classes, afternoon class 3 is matched
  // as 33.
  const int k = g.wholeDayClass(cls);
  list.clear();
  for (int b : partners)
    for (int w = 1; w <= g.wholeDayPositions(); ++w) {
      if (map.grilazi(w, b) != k || isBusy(map.grilazi(w, moved))) continue;
      const int pz = g.shiftPositionOf(w);
      // The class is taught only at hours of its shift; anything else is no place to take.
      if (pz == 0) continue;
      if (keep && !keep(b, pz)) continue;
      list.add(b, pz);
    }
}

}  // namespace kv
