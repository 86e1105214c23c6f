#include "exchange/candidate_flags.h"

#include <algorithm>
#include <array>

namespace kv {

namespace {

bool isNo(const Variant& v) { return v.isText() && (v.toText() == "n" || v.toText() == "N"); }

// The flags of one instructor placed in the case's class at a shift position, from flag `first`
// (M1 or M2) on.
void testConditions(const FlagContext& ctx, int instructor, int shiftPosition, int first, Candidate& c) {
  if (instructor > capacity::instructors) return;
  const DayHour dh = ctx.g.dayHour(shiftPosition);
  const int d = dh.day;
  const int t = dh.hour;
  auto set = [&](int offset) {
    c.flags[static_cast<std::size_t>(first + offset)] = 1;
    c.mark = 1;
  };

  // The free-hours tables have 14 rows.
  const int row = ctx.g.wholeDayRow(t);
  if (row >= 0 && row <= capacity::freeHourFields && isNo(ctx.data.disponibilitate(instructor, d, row))) set(OL1 - M1);

  // Groups: the codes of every class at that hour, the case's class taken by the instructor.
  std::array<int, capacity::groups + 1> count{};
  auto countCode = [&](int code) {
    if (code < 1 || code > capacity::maxCode) return;
    for (int g : ctx.groups.groupsOf[static_cast<std::size_t>(code)]) ++count[static_cast<std::size_t>(g)];
  };
  for (int cls = 1; cls <= ctx.g.sizes.classes; ++cls)
    countCode(cls == ctx.cls ? instructor : static_cast<int>(ctx.grids.grilaclase(d, t, cls)));
  // A limit holds for the whole hour: where the other shift teaches at the same whole-day row, its
  // classes count as well.
  forOtherShiftAtHour(ctx.g, ctx.grids, d, t, countCode);
  for (int g = 1; g <= ctx.conditions.groups; ++g) {
    const int limit = ctx.conditions.limits(g);
    if (limit != 0 && count[static_cast<std::size_t>(g)] > limit) {
      set(GI1 - M1);
      break;
    }
  }

  const bool known = instructor >= 1 && instructor <= std::min(ctx.g.instructors(), capacity::instructors);
  if (known && d >= 1 && d <= capacity::days && ctx.conditions.freeDay(instructor, d) == 1) set(ZL1 - M1);
  if (known && ctx.conditions.fixedOptions(instructor) == 1) set(OF1 - M1);
}

}  // namespace

GroupIndex GroupIndex::build(const ExchangeConditions& conditions) {
  GroupIndex index;
  index.groupsOf.assign(capacity::maxCode + 1, {});
  for (int g = 1; g <= conditions.groups; ++g)
    for (int m = 1; m <= capacity::groupMembers; ++m) {
      const int code = conditions.members(g, m);
      // A member field of 0 is no member.
      if (code < 1 || code > capacity::maxCode) continue;
      index.groupsOf[static_cast<std::size_t>(code)].push_back(g);
    }
  return index;
}

void flagCandidate(const FlagContext& ctx, int moved, int target, Candidate& c) {
  c.flags.fill(0);
  c.mark = 0;
  testConditions(ctx, c.ci, target, M2, c);
  testConditions(ctx, moved, c.pz, M1, c);
}

}  // namespace kv
