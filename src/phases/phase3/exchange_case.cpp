#include <algorithm>
#include <array>

#include "phases/phase3/phase3_pass.h"

namespace kv {

namespace {

constexpr Rgb kPartnerSearch{0, 0, 250};
constexpr Rgb kPutBack{250, 250, 0};

bool isNo(const Variant& v) { return v.isText() && (v.toText() == "n" || v.toText() == "N"); }

}  // namespace

void Phase3Pass::firstLevelCase(int instructor, int position) {
  case_.instructormutat = instructor;
  case_.pozitiemutata = position;
  case_.clasatura = grids_.hartainstructori(position, instructor);
  runCase();
}

void Phase3Pass::runCase() {
  lift();
  findPartners();
  listCandidates();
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
  const int p = case_.pozitiemutata;
  const int h = shape().hours();
  // Position 0 (an hour outside the shift) lies on day 0.
  const int d = p >= 1 ? (p - 1) / h + 1 : 0;
  const int t = p - (d - 1) * h;
  LiftedHour& s = case_.orasalvata;
  s.held = true;
  s.position = p;
  s.instructor = case_.instructormutat;
  s.mapValue = grids_.hartainstructori(p, case_.instructormutat);
  s.day = d;
  s.hour = t;
  s.classCell = grids_.grilaclase(d, t, case_.clasatura);
  grids_.hartainstructori(p, case_.instructormutat) = 0;
  grids_.grilaclase(d, t, case_.clasatura) = 0;
}

void Phase3Pass::restore(bool mark) {
  LiftedHour& s = case_.orasalvata;
  if (!s.held) return;
  grids_.hartainstructori(s.position, s.instructor) = s.mapValue;
  grids_.grilaclase(s.day, s.hour, case_.clasatura) = s.classCell;
  s.held = false;
  if (!mark) return;
  screen_.setForeColor(kPutBack);
  markCell(s.position, case_.clasatura);
}

void Phase3Pass::findPartners() {
  const int p = case_.pozitiemutata;
  const int moved = case_.instructormutat;
  const int k = case_.clasatura;
  const int wholeP = shape().wholeDayPosition(p);
  case_.parteneri.clear();
  screen_.setForeColor(kPartnerSearch);
  for (int q = 1; q <= shape().positions(); ++q) {
    if (grids_.hartainstructori(q, moved) != 0) continue;
    const DayHour dh = shape().dayHour(q);
    const int b = grids_.grilaclase(dh.day, dh.hour, k);
    markCell(q, k);
    if (b == 0) continue;
    if (grids_.hartainstructori(p, b) != 0) continue;
    if (isBusy(run_.map.grilazi(wholeP, b))) continue;
    if (std::find(case_.parteneri.begin(), case_.parteneri.end(), b) != case_.parteneri.end()) continue;
    case_.parteneri.push_back(b);
  }
}

void Phase3Pass::listCandidates() {
  const int k = wholeDayClass();
  const int moved = case_.instructormutat;
  const int rows = run_.sizes.rowsPerDay;
  case_.listacandidati.clear();
  for (int b : case_.parteneri)
    for (int w = 1; w <= run_.positions(); ++w) {
      if (run_.map.grilazi(w, b) != k || isBusy(run_.map.grilazi(w, moved))) continue;
      const int day = (w - 1) / rows + 1;
      const int pz = run_.shiftPosition(day, w - (day - 1) * rows);
      // The class is taught only at hours of its shift; anything else is no place to take.
      if (pz == 0) continue;
      // The list holds as many candidates as the table; later ones are not tried.
      case_.listacandidati.add(b, pz);
    }
  screen_.print();
}

void Phase3Pass::flagCandidate(Candidate& c) {
  c.flags.fill(0);
  c.mark = 0;
  testConditions(c.ci, case_.pozitiemutata, M2, c);
  testConditions(case_.instructormutat, c.pz, M1, c);
}

void Phase3Pass::testConditions(int instructor, int shiftPosition, int first, Candidate& c) {
  const DayHour dh = shape().dayHour(shiftPosition);
  const int d = dh.day;
  const int t = dh.hour;
  auto set = [&](int offset) {
    c.flags[static_cast<std::size_t>(first + offset)] = 1;
    c.mark = 1;
  };

  // Availability is kept by whole-day row, as the construction reads it; the tables have 14 rows.
  const int row = shape().wholeDayRow(t);
  if (row >= 0 && row <= capacity::freeHourFields && isNo(program_.data.disponibilitate(instructor, d, row)))
    set(OL1 - M1);

  // Groups: the codes of every class at that hour, the case's class taken by the instructor.
  std::array<int, capacity::groups + 1> count{};
  for (int cls = 1; cls <= run_.sizes.classes; ++cls) {
    const int code = cls == case_.clasatura ? instructor : grids_.grilaclase(d, t, cls);
    if (code < 1 || code > capacity::maxCode) continue;
    for (int g : groupsOf_[static_cast<std::size_t>(code)]) ++count[static_cast<std::size_t>(g)];
  }
  for (int g = 1; g <= run_.conditions.groups; ++g) {
    const int limit = run_.conditions.limits(g);
    if (limit != 0 && count[static_cast<std::size_t>(g)] > limit) {
      set(GI1 - M1);
      break;
    }
  }

  const bool known = instructor >= 1 && instructor <= std::min(run_.sizes.instructors, capacity::instructors);
  if (known && d >= 1 && d <= capacity::days && run_.conditions.freeDay(instructor, d) == 1) set(ZL1 - M1);
  if (known && run_.conditions.fixedOptions(instructor) == 1) set(OF1 - M1);
}

void Phase3Pass::endFirstLevelGiveUp(bool mark) {
  case_.nivelcautare = 0;
  case_.instructorinitial = 0;
  case_.alegere2 = ' ';
  restore(mark);
}

void Phase3Pass::endSecondLevel(bool retake) {
  case_.nivelcautare = 0;
  case_.randnivel1 = 0;
  if (retake) case_.alegere2 = 'R';
  restore(false);
}

}  // namespace kv
