#pragma once
// A data folder whose DI.txt and B.txt hold the sizes a test gives and whose other files are as
// short as the test leaves them, with the geometry of a run and the write of a single cell; and
// the condition flags of a candidate computed on tables a test fills.

#include <memory>
#include <vector>

#include "exchange/candidate_flags.h"
#include "exchange/exchange_geometry.h"
#include "exchange/exchange_grids.h"
#include "exchange/position_map.h"
#include "support/hand_timetable.h"

namespace kv::test {

using Sizes = HandSizes;

class ExchangeFolder : public HandTimetable {
 public:
  explicit ExchangeFolder(const Sizes& s) : HandTimetable(s, false) {}
  ExchangeGeometry geometry(Shift shift) { return makeExchangeGeometry(readSavedSizes(wf()), shift); }
  // One cell of a timetable file, record and field given.
  void cell(WorkingFile f, long record, int field, int code) {
    tipcelule rec;
    wf().get(f, record, rec);
    rec.setNumber(field, code);
    wf().put(f, record, rec);
  }
};

// The flags of candidates on a week of the given sizes (by default 2 days of 5 morning and 4
// afternoon hours, 4 morning and 2 afternoon classes, 10 instructors); the case is in class 1 of
// the shift.
class Flags {
 public:
  explicit Flags(Shift shift = Shift::Morning, const Sizes& sizes = {2, 5, 4, 4, 2, 10})
      : data_(std::make_unique<SchoolData>()), folder_(sizes), g_(folder_.geometry(shift)) {}
  SchoolData& data() { return *data_; }
  ExchangeGrids& grids() { return grids_; }
  ExchangeConditions& conditions() { return conditions_; }
  const ExchangeGeometry& geometry() const { return g_; }
  Flags& group(const std::vector<int>& members, int limit) {
    const int g = ++conditions_.groups;
    for (std::size_t m = 0; m < members.size(); ++m) conditions_.members(g, static_cast<int>(m) + 1) = members[m];
    conditions_.limits(g) = static_cast<Integer>(limit);
    return *this;
  }
  // The flags of partner `ci` coming to `target` while `moved` takes `pz`, in class 1.
  Candidate flags(int moved, int target, int ci, int pz) {
    const GroupIndex groups = GroupIndex::build(conditions_);
    const FlagContext ctx{*data_, g_, grids_, conditions_, groups, 1};
    Candidate c;
    c.ci = ci;
    c.pz = pz;
    c.flags.fill(7);
    c.mark = 7;
    flagCandidate(ctx, moved, target, c);
    return c;
  }

 private:
  std::unique_ptr<SchoolData> data_;
  ExchangeFolder folder_;
  ExchangeGeometry g_;
  ExchangeGrids grids_;
  ExchangeConditions conditions_;
};

// The flags raised, in their order.
inline std::vector<int> raised(const Candidate& c) {
  std::vector<int> out;
  for (int f = 0; f < kCandidateFlags; ++f)
    if (c.flags[static_cast<std::size_t>(f)] == 1) out.push_back(f);
  return out;
}

// Instructor `who` teaches class `cls` (of the shift) at a shift position: the class grid, the
// instructors' map of the shift and the whole-day map.
inline void teaches(const ExchangeGeometry& g, ExchangeGrids& grids, PositionMap& map, int who, int cls, int position) {
  const DayHour dh = g.dayHour(position);
  grids.grilaclase(dh.day, dh.hour, cls) = static_cast<Integer>(who);
  grids.hartainstructori(position, who) = static_cast<Integer>(cls);
  map.grilazi(g.wholeDayPosition(position), who) = static_cast<Integer>(cls);
}

}  // namespace kv::test
