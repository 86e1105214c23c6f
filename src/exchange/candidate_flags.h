#pragma once
// The condition flags of an exchange candidate, the one rule phase III and the interactive repairs
// judge a candidate by: the partner is tested where he moves to (the chosen position, flags OL2,
// GI2, ZL2, OF2) and the instructor under analysis where he takes the class (the candidate's
// position, OL1 .. OF1), each placed in the case's class at that hour. M1 and M2 are never raised.
//
// Decided here once for every caller:
// - Availability (OL) is read at the whole-day row of the hour, as the construction stores the
//   free-hours tables.
// - A group counts every (class, member) match at the hour: a code in two classes counts twice,
//   and so does a member listed twice in the group. The group index below is built that way.
// - At a row both shifts teach at (an extension row and the other shift's row it lies on) the
//   hour is the whole-day one: the other shift's classes count too, from grilaclasezi, which the
//   caller fills with the other shift's file.
// - Codes above 200 (couplings, optional subjects, the free hour) get no flags; the table of
//   partners never keeps them as rows, so they are never a case.

#include <vector>

#include "data/school_data.h"
#include "exchange/exchange_conditions.h"
#include "exchange/exchange_grids.h"
#include "exchange/partner_table.h"

namespace kv {

// For each cell code, the groups whose members it matches, once per time it is
// listed among them.
struct GroupIndex {
  std::vector<std::vector<int>> groupsOf;
  static GroupIndex build(const ExchangeConditions& conditions);
};

// What the flags of a case are computed from.
struct FlagContext {
  const SchoolData& data;  // disponibilitate
  const ExchangeGeometry& g;
  const ExchangeGrids& grids;  // grilaclase, and grilaclasezi for the other shift's classes
  const ExchangeConditions& conditions;
  const GroupIndex& groups;
  int cls = 0;  // the class of the case (of the shift)
};

// Sets the flags and the mark of candidate c of a case in which `moved` gives up the hour at
// shift position `target`: the partner c.ci tested at `target`, then `moved` at c.pz.
void flagCandidate(const FlagContext& ctx, int moved, int target, Candidate& c);

}  // namespace kv
