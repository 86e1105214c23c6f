#pragma once
// The steps of one exchange case that phase III and the interactive repairs run alike: the hour
// under analysis taken out of the shift's grids and put back, the partners who teach its class
// where its instructor is free, and the candidate exchanges they offer.

#include <functional>
#include <vector>

#include "exchange/exchange_grids.h"
#include "exchange/partner_table.h"
#include "exchange/position_map.h"

namespace kv {

// An hour taken out of the shift's grids, kept to put it back.
struct LiftedHour {
  bool held = false;
  int position = 0;
  int instructor = 0;
  Integer mapValue = 0;  // hartainstructori(position, instructor)
  int day = 0;
  int hour = 0;
  Integer classCell = 0;  // grilaclase(day, hour, class)
};

// Takes the instructor's hour at the shift position out of hartainstructori and class `cls`'s
// cell of grilaclase (both become 0) and returns what they held. Position 0 (an hour outside the
// shift) lies on day 0.
LiftedHour liftHour(ExchangeGrids& grids, const ExchangeGeometry& g, int instructor, int position, int cls);
// Puts a held hour back, into class `cls`'s cell; false (and nothing changed) when none is held.
bool restoreHour(ExchangeGrids& grids, LiftedHour& lifted, int cls);

// The partners of the hour of class `cls` (of the shift) that `moved` gives up at `position`:
// the codes that teach the class at a shift position where `moved` is free (any code: an
// instructor, a coupling, an optional subject, the free hour) and that are free at `position`,
// in the shift and in the whole day; each once, in the order of its first such position.
// `visit` is called with every position where `moved` is free, before its code is looked at.
void findPartners(const ExchangeGrids& grids, const PositionMap& map, const ExchangeGeometry& g, int moved,
                  int position, int cls, std::vector<int>& partners,
                  const std::function<void(int position)>& visit = {});

// The candidate exchanges of the partners, partner by partner and, for each, by increasing
// whole-day position q: q where the partner teaches class `cls` (of the shift) and `moved` is free
// in the whole day. Each candidate is (partner, shift position of q); a q outside the shift is
// none, and so is one `keep` refuses. The list is emptied first and takes no more once full.
void listCandidates(const PositionMap& map, const ExchangeGeometry& g, const std::vector<int>& partners, int moved,
                    int cls, CandidateList& list, const std::function<bool(int partner, int pz)>& keep = {});

}  // namespace kv
