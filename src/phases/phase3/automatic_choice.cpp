#include "phases/phase3/phase3_pass.h"

namespace kv {

namespace {

// The rules both levels share; 0 when none decides.
char sharedRules(const Candidate& row, const SideMeasures& before, const SideMeasures& after) {
  if (row.mark == 1) return 'S';
  if (after.scorferestre > 9) return 'S';
  if (after.zilepestemax > before.zilepestemax) return 'S';
  // Fewer single-hour days for at most one more gap point, or as many for fewer gap points.
  if (after.zileunice < before.zileunice && after.scorferestre <= before.scorferestre + 1) return 'A';
  if (after.zileunice == before.zileunice && after.scorferestre < before.scorferestre) return 'A';
  return 0;
}

}  // namespace

void Phase3Pass::choose() {
  const bool second = case_.nivelcautare == 1;
  const PartnerTable& table = case_.tabelschimb;
  case_.randcurent = 1;
  for (;;) {
    // Each step goes two rows up the table.
    if (--case_.randcurent < 1) case_.randcurent = table.nrranduri;
    if (--case_.randcurent < 1) {
      if (second)
        endSecondLevel(true);
      else
        endFirstLevelGiveUp(true);
      return;
    }
    char key = judgeRow(case_.randcurent);
    if (key != 'A' && case_.randcurent == 1) key = 'R';
    if (second)
      case_.alegere2 = key;
    else {
      case_.alegere1 = key;
      if (key == 'R') case_.alegere2 = 0;
    }

    const Candidate& row = table.rows[static_cast<std::size_t>(case_.randcurent)];
    if (key == 'A') {
      if (second) case_.alegere1 = 't';
      commit(row);
      return;
    }
    if (key == 'T') {
      // The partner's hour moves on along a chain of three: the first link is kept, the lifted
      // hour put back, and the walk opens the second level for the partner.
      case_.randnivel1 = case_.randcurent;
      case_.instructorinitial = case_.instructormutat;
      case_.pozitieinitiala = case_.pozitiemutata;
      case_.clasainitiala = case_.clasatura;
      case_.tintainitiala = row.pz;
      case_.vechiB = shape().wholeDayPosition(row.pz);
      case_.nivelcautare = 1;
      case_.alegere2 = 'S';
      restore();
      case_.instructormutat = row.ci;
      return;
    }
    if (key == 'R') {
      if (second)
        endSecondLevel(true);
      else
        endFirstLevelGiveUp(true);
      return;
    }
  }
}

char Phase3Pass::judgeRow(int r) {
  const Candidate& row = case_.tabelschimb.rows[static_cast<std::size_t>(r)];
  const int k = wholeDayClass();
  const WeekShape ws = weekShape();
  const int maxorezi = program_.data.maxorezi;
  const int pA = shape().wholeDayPosition(case_.pozitiemutata);
  before_ = SideMeasures{};
  after_ = SideMeasures{};

  // One instructor's part of a trial: he leaves `from` and takes `to`.
  auto part = [&](int code, int to, int from, bool firstOfLevelOne) {
    WeekLine week = run_.weekOf(code);
    addDayCounts(week, ws, maxorezi, before_);
    // He already teaches the class that day: the trial ends here.
    if (teachesClassOnDayOf(week, ws, to, k)) return false;
    addGapScore(week, ws, before_);
    week[static_cast<std::size_t>(to)] = static_cast<Integer>(k);
    week[static_cast<std::size_t>(from)] = 0;
    addDayCounts(week, ws, maxorezi, after_);
    addGapScore(week, ws, after_);
    if (firstOfLevelOne && after_.scorferestre - before_.scorferestre < 2)
      case_.agravare = after_.zileunice - before_.zileunice >= 1 ? 1 : 0;
    return true;
  };

  if (case_.nivelcautare != 1) {
    const int pB = shape().wholeDayPosition(row.pz);
    case_.tintaA = pB;
    case_.sursaA = pA;
    if (!part(case_.instructormutat, pB, pA, true)) return 'S';
    if (!part(row.ci, pA, pB, false)) return 'S';
    const char key = sharedRules(row, before_, after_);
    if (key != 0) return key;
    return case_.agravare == 1 ? 'S' : 'T';
  }

  const int pC = shape().wholeDayPosition(row.pz);
  if (!part(case_.instructorinitial, case_.tintaA, case_.sursaA, false)) return 'S';
  if (!part(case_.instructormutat, pC, case_.vechiB, false)) return 'S';
  if (!part(row.ci, pA, pC, false)) return 'S';
  const char key = sharedRules(row, before_, after_);
  return key != 0 ? key : 'S';
}

}  // namespace kv
