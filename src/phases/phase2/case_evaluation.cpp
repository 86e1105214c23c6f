#include "phases/phase2/case_evaluation.h"

#include <array>

namespace kv {

namespace {

constexpr int kFree = 0;

struct Cell {
  int instructor;
  int position;  // shift position
  int content;   // the whole-day class, or kFree
  bool places;   // the cell places the instructor
  int freeAlso;  // a shift position of the same instructor freed on the same day (0: none)
};

struct CellPlace {
  DayHour dh;     // day and hour of the shift
  int row = 0;    // whole-day row
  int first = 0;  // whole-day position of row 1 of the day
};

bool yesLetter(const std::string& s) { return s == "y" || s == "Y"; }
bool noLetter(const Variant& v) {
  if (!v.isText()) return false;
  const std::string t = v.toText();
  return t == "n" || t == "N";
}

// The gaps of a day row: runs of free hours with a busy hour before and after.
struct Gaps {
  int count = 0;
  int longest = 0;
};
Gaps gapsOf(const int* row, int rows) {
  Gaps g;
  bool seen = false;
  int run = 0;
  for (int r = 1; r <= rows; ++r) {
    if (row[r] > 0) {
      if (seen && run > 0) {
        ++g.count;
        if (run > g.longest) g.longest = run;
      }
      seen = true;
      run = 0;
    } else if (seen) {
      ++run;
    }
  }
  return g;
}

class Judge {
 public:
  explicit Judge(const CaseContext& ctx) : c_(ctx), rows_(ctx.g.wholeDayRows()) {}

  Evaluation run(const Cell* cells, int n, int cls) {
    Evaluation e;
    const int km = c_.g.wholeDayClass(cls);
    std::array<CellPlace, 5> at{};
    for (int i = 0; i < n; ++i) {
      at[i] = place(cells[i].position);
      switch (extensionRowGuard(c_.g, at[i].row)) {
        case RowGuard::RejectCase:
          return e;
        case RowGuard::GiveUpHour:
          e.verdict = Verdict::GiveUpHour;
          return e;
        case RowGuard::Pass:
          break;
      }
    }
    int before = 0;
    for (int i = 0; i < n; ++i) {
      readRow(cells[i].instructor, at[i]);
      before += gapsOf(row_, rows_).count;
    }
    CaseMarks& m = e.marks;
    m.semnferestrelungi = 1;
    m.semnferestre = 1;
    int after = 0;
    for (int i = 0; i < n; ++i) {
      const Cell& cell = cells[i];
      const int who = cell.instructor;
      readRow(who, at[i]);
      // A cell that holds a coupling or an optional subject cannot be exchanged.
      if (row_[at[i].row] >= kFirstGroupCode) return e;
      row_[at[i].row] = cell.content;
      if (cell.freeAlso != 0) {
        const CellPlace other = place(cell.freeAlso);
        if (other.dh.day == at[i].dh.day) row_[other.row] = kFree;
      }
      const Gaps gaps = gapsOf(row_, rows_);
      after += gaps.count;
      if (gaps.longest > 1) m.semnferestrelungi = 2;
      if (gaps.count > 1) m.semnferestre = 3;

      int ofClass = 0, busy = 0, firstOfClass = 0;
      bool spaced = false;
      for (int r = 1; r <= rows_; ++r) {
        if (row_[r] > 0) ++busy;
        if (row_[r] == km) {
          ++ofClass;
          if (ofClass == 1)
            firstOfClass = r;
          else if (ofClass == 2 && r != firstOfClass + 1)
            spaced = true;
        }
      }
      const bool junctions = c_.counts ? c_.counts->junctions(who) == 1 : yesLetter(c_.data.jonctiuni(who));
      if (ofClass > (junctions ? 2 : 1)) m.semnjonctiune = 3;
      if (busy > c_.data.maxorezi || (!c_.route.singleHours && busy == 1)) m.semnorezi = 3;
      int week = 0;
      if (c_.counts) {
        week = c_.counts->week(who, km);
      } else {
        for (int p = 1; p <= c_.g.wholeDayPositions(); ++p)
          if (c_.map.at(p, who) == km) ++week;
      }
      if (week > c_.data.repartizareore(who, km)) m.semnsaptamana = 3;
      // Once the class's hours are found apart, the case keeps the mark.
      if (ofClass > 1 && (!junctions || spaced)) m.semnspatiere = 3;

      const int day = at[i].dh.day, hour = at[i].dh.hour;
      const int classes = c_.g.sizes.morningClassCount + c_.g.sizes.afternoonClassCount;
      int taught = 0;
      if (c_.counts) {
        taught = c_.counts->column(cells[i].position, who) + 1 -
                 (cls <= classes && c_.grids.grilaclase(day, hour, cls) == who ? 1 : 0);
      } else {
        for (int k = 1; k <= classes; ++k)
          if ((k == cls ? who : c_.grids.grilaclase(day, hour, k)) == who) ++taught;
      }
      if (taught > 1) m.semnsuprapunere = 3;

      if (c_.route.complying) {
        if (cell.places) {
          if (at[i].row <= 14 && who <= capacity::maxCode && noLetter(c_.data.disponibilitate(who, day, at[i].row)))
            m.semnconditii = 1;
          if (groupOverLimit(cells[i].position, day, hour, cls, who, classes)) m.semnconditii = 1;
          if (who <= capacity::instructors && c_.conditions.freeDay(who, day) == 1) m.semnconditii = 1;
        }
        if (who <= capacity::instructors && c_.conditions.fixedOptions(who) == 1) m.semnconditii = 1;
      }
      if (teachesLessonOfClass(day, who, km)) return e;
    }
    m.diferentaferestre = after - before;
    if (m.semnconditii == 1) return e;
    e.verdict = Verdict::Recorded;
    return e;
  }

 private:
  CellPlace place(int position) const {
    CellPlace p;
    p.dh = c_.g.dayHour(position);
    p.row = c_.g.wholeDayRow(p.dh.hour);
    p.first = (p.dh.day - 1) * rows_;
    return p;
  }
  void readRow(int who, const CellPlace& at) {
    for (int r = 1; r <= rows_; ++r) row_[r] = c_.map.at(at.first + r, who);
  }
  bool groupOverLimit(int position, int day, int hour, int cls, int who, int classes) const {
    const ExchangeConditions& k = c_.conditions;
    const int was = cls <= classes ? c_.grids.grilaclase(day, hour, cls) : -1;
    for (int g = 1; g <= k.groups; ++g) {
      if (k.limits(g) == 0) continue;
      if (c_.counts) {
        const CaseCounts& n = *c_.counts;
        int found = 0;
        for (int m : n.members[static_cast<std::size_t>(g)]) found += n.column(position, m);
        if (was > 0 && n.member(g, was)) --found;
        if (cls <= classes && who > 0 && n.member(g, who)) ++found;
        if (found > k.limits(g)) return true;
        continue;
      }
      int found = 0;
      for (int c = 1; c <= classes; ++c) {
        const int code = c == cls ? who : c_.grids.grilaclase(day, hour, c);
        if (code == 0) continue;
        for (int m = 1; m <= capacity::groupMembers; ++m)
          if (k.members(g, m) == code) {
            ++found;
            break;
          }
      }
      if (found > k.limits(g)) return true;
    }
    return false;
  }
  // A coupling or an optional subject of the day that pairs the instructor with the class.
  bool teachesLessonOfClass(int day, int who, int km) const {
    if (c_.counts) return c_.counts->lesson(day, who, km) == 1;
    const SchoolData& d = c_.data;
    const int couplings = static_cast<int>(d.nrcuplaje.toWhole());
    for (int k = 1; k <= couplings && k <= capacity::couplings; ++k) {
      if (d.cuplajzi(k).toDouble() != day) continue;
      if ((d.cuplajinstr1(k).toDouble() == who || d.cuplajinstr2(k).toDouble() == who) &&
          d.cuplajcolectiv(k).toDouble() == km)
        return true;
    }
    const int optionals = static_cast<int>(d.nroptionale.toWhole());
    for (int k = 1; k <= optionals && k <= capacity::optionals; ++k)
      if (d.optionalzi(k).toDouble() == day && optionalPair(d, k, who, km)) return true;
    return false;
  }

  const CaseContext& c_;
  const int rows_;
  int row_[kExchangeHours + 2] = {};
};

}  // namespace

void CaseCounts::build(const SchoolData& data, const ExchangeGeometry& g, const ExchangeGrids& grids,
                       const PositionMap& map, const ExchangeConditions& conditions) {
  for (int i = 1; i <= g.instructors(); ++i) {
    refreshWeek(g, map, i);
    junctions(i) = yesLetter(data.jonctiuni(i)) ? 1 : 0;
  }
  const int classes = g.sizes.morningClassCount + g.sizes.afternoonClassCount;
  column.fill(0);
  for (int p = 1; p <= g.positions(); ++p) {
    const DayHour dh = g.dayHour(p);
    for (int c = 1; c <= classes; ++c) ++column(p, grids.grilaclase(dh.day, dh.hour, c));
  }
  lesson.fill(0);
  auto whole = [](const Variant& v, int lo, int hi) {
    const double d = v.toDouble();
    return d == static_cast<int>(d) && d >= lo && d <= hi ? static_cast<int>(d) : -1;
  };
  auto mark = [&](const Variant& day, const Variant& who, const Variant& cls) {
    const int d = whole(day, 0, 6), i = whole(who, 0, capacity::instructors), c = whole(cls, 0, kExchangeClasses);
    if (d >= 0 && i >= 0 && c >= 0) lesson(d, i, c) = 1;
  };
  const int couplings = static_cast<int>(data.nrcuplaje.toWhole());
  for (int k = 1; k <= couplings && k <= capacity::couplings; ++k) {
    mark(data.cuplajzi(k), data.cuplajinstr1(k), data.cuplajcolectiv(k));
    mark(data.cuplajzi(k), data.cuplajinstr2(k), data.cuplajcolectiv(k));
  }
  const int optionals = static_cast<int>(data.nroptionale.toWhole());
  for (int k = 1; k <= optionals && k <= capacity::optionals; ++k)
    for (int j = 1; j <= 7; ++j) mark(data.optionalzi(k), data.optionalinstr(j)(k), data.optionalcolectiv(j)(k));

  member.fill(0);
  members.assign(capacity::groups + 1, {});
  for (int gr = 1; gr <= conditions.groups && gr <= capacity::groups; ++gr)
    for (int m = 1; m <= capacity::groupMembers; ++m) {
      const int code = conditions.members(gr, m);
      if (code <= 0 || code > kExchangeCodes || member(gr, code)) continue;
      member(gr, code) = 1;
      members[static_cast<std::size_t>(gr)].push_back(code);
    }
}

void CaseCounts::refreshWeek(const ExchangeGeometry& g, const PositionMap& map, int instructor) {
  for (int c = 0; c <= kExchangeClasses; ++c) week(instructor, c) = 0;
  for (int p = 1; p <= g.wholeDayPositions(); ++p) {
    const int v = map.at(p, instructor);
    if (v >= 0 && v <= kExchangeClasses) ++week(instructor, v);
  }
}

void CaseCounts::columnChange(int position, int cls, int was, int now, int classes) {
  if (cls > classes) return;
  --column(position, was);
  ++column(position, now);
}

Evaluation evaluateFirstLevel(const CaseContext& ctx, int a, int b, int cls, int p, int pz) {
  const int n = ctx.g.instructors();
  if (a > n || b > n || a == b || a == 0 || b == 0) return {};
  const int km = ctx.g.wholeDayClass(cls);
  const Cell cells[] = {{a, pz, km, true, 0}, {b, pz, kFree, false, 0}, {b, p, km, true, pz}};
  return Judge(ctx).run(cells, 3, cls);
}

Evaluation evaluateSecondLevel(const CaseContext& ctx, int a, int b, int c, int cls, int p, int pz1, int pz2) {
  const int n = ctx.g.instructors();
  if (b > n || c > n || c == a || b == c || b == 0 || c == 0) return {};
  const int km = ctx.g.wholeDayClass(cls);
  const Cell cells[] = {{a, pz1, km, true, 0},
                        {b, pz1, kFree, false, 0},
                        {b, pz2, km, true, pz1},
                        {c, pz2, kFree, false, 0},
                        {c, p, km, true, pz2}};
  return Judge(ctx).run(cells, 5, cls);
}

}  // namespace kv
