#include "exchange/partner_table.h"

namespace kv {

namespace {

// True when the shift position is row `first` of one of the six days.
bool onRowOfSomeDay(int position, int first, int rows) {
  for (int k = 0; k <= 5; ++k)
    if (position == first + k * rows) return true;
  return false;
}

}  // namespace

TableOutcome buildPartnerTable(const CandidateList& list, const ExchangeGeometry& g, const PartnerTableRules& rules,
                               int instructorinitial, PartnerTable& table) {
  table.nrranduri = 0;
  table.randuriblocate = 0;
  const int h = g.hours();
  const bool morning = g.shift == Shift::Morning;
  for (int i = list.count; i >= 1; --i) {
    const Candidate& c = list.rows[i];
    if (rules.dropExtensionRows) {
      // A morning run looks at the extension rows only when the morning is extended; then the
      // morning's extension row of each day goes, and the afternoon's first row when that shift
      // is extended too. An afternoon run drops the first row of each day of an extended afternoon.
      const bool look = !morning || g.extendedMorning() != 0;
      if (look && morning && onRowOfSomeDay(c.pz, g.morningHours() + g.extendedMorning(), h)) continue;
      if (look && g.extendedAfternoon() != 0 && onRowOfSomeDay(c.pz, 1, h)) continue;
    }
    if (c.ci == instructorinitial) continue;
    if (c.ci > g.instructors()) continue;
    Candidate& row = table.rows[++table.nrranduri];
    row = c;
    bool blocked = false;
    for (int f : {OF1, OL1, GI1, ZL1, OF2, OL2, GI2, ZL2})
      if (c.flags[f] == 1) blocked = true;
    if (blocked) ++table.randuriblocate;
  }
  if (rules.complying && table.randuriblocate == list.count) return TableOutcome::GiveUp;
  return TableOutcome::Walk;
}

}  // namespace kv
