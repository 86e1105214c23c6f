/*
 * Takes one hour of an instructor through a trial exchange: the hour is lifted from the grids, its
 * possible partners are found and flagged, and the table built from them is handed to choose().
 * The steps share case_, where nivelcautare at 1 means the second link of a chain is being tried.
 * A case that ends before choose() puts the lifted hour back on its way out.
 */
#include "exchange/exchange_case.h"

#include "exchange/candidate_flags.h"
#include "phases/phase3/phase3_pass.h"

namespace kv {

namespace {

constexpr Rgb kPartnerSearch{0, 0, 250};
constexpr Rgb kPutBack{250, 250, 0};

}  // namespace

void Phase3Pass::firstLevelCase(int instructor, int position) {
  case_.instructormutat = instructor;
  case_.pozitiemutata = position;
  // The class is read while the hour still stands in the grid, because lift() needs it.
  case_.clasatura = grids_.hartainstructori(position, instructor);
  runCase();
}

void Phase3Pass::runCase() {
  lift();
  const int k = case_.clasatura;
  screen_.setForeColor(kPartnerSearch);
  findPartners(grids_, run_.map, shape(), case_.instructormutat, case_.pozitiemutata, k, case_.parteneri,
               [&](int q) { markCell(q, k); });
  listCandidates(run_.map, shape(), case_.parteneri, case_.instructormutat, k, case_.listacandidati);
  screen_.print();
  if (case_.listacandidati.count == 0) {
    if (case_.nivelcautare == 1)
      endSecondLevel(false);
    else
      restore(false);
    return;
  }
  for (int i = 1; i <= case_.listacandidati.count; ++i)
    flagCandidate(case_.listacandidati.rows[static_cast<std::size_t>(i)]);

  // Phase III keeps the candidates on extension rows (its commit guards them) and always
  // complies with the conditions.
  const PartnerTableRules rules{false, true};
  // At the second level the table also has to know who began the chain; 0 means there is no such
  // instructor.
  const int first = case_.nivelcautare == 1 ? case_.instructorinitial : 0;
  if (buildPartnerTable(case_.listacandidati, shape(), rules, first, case_.tabelschimb) == TableOutcome::GiveUp) {
    // Every candidate breaks a condition: the table is not walked.
    if (case_.nivelcautare == 1)
      endSecondLevel(false);
    else
      endFirstLevelGiveUp(false);
    return;
  }
  choose();
}

void Phase3Pass::lift() {
  case_.orasalvata = liftHour(grids_, shape(), case_.instructormutat, case_.pozitiemutata, case_.clasatura);
}

void Phase3Pass::restore(bool mark) {
  LiftedHour& s = case_.orasalvata;
  if (!restoreHour(grids_, s, case_.clasatura)) return;
  if (!mark) return;
  screen_.setForeColor(kPutBack);
  markCell(s.position, case_.clasatura);
}

void Phase3Pass::flagCandidate(Candidate& c) {
  const FlagContext ctx{program_.data, shape(), grids_, run_.conditions, groups_, case_.clasatura};
  kv::flagCandidate(ctx, case_.instructormutat, case_.pozitiemutata, c);
}

void Phase3Pass::endFirstLevelGiveUp(bool mark) {
  case_.nivelcautare = 0;
  case_.instructorinitial = 0;
  // Blanking alegere2 withdraws a pending 'R', so returnPoint() scans on instead of taking this
  // case up again.
  case_.alegere2 = ' ';
  restore(mark);
}

void Phase3Pass::endSecondLevel(bool retake) {
  case_.nivelcautare = 0;
  case_.randnivel1 = 0;
  // 'R' sends returnPoint() back to the first-level case, which it rebuilds from
  // instructorinitial, so that field is left standing here.
  if (retake) case_.alegere2 = 'R';
  restore(false);
}

}  // namespace kv
