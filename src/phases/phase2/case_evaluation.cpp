#include "phases/phase2/case_evaluation.h"

#include <array>
#include <memory>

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

struct CellAt {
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

// What a day row shows: its gaps, its busy hours and the hours of the class.
struct RowFacts {
  Gaps gaps;
  int busy = 0;
  int ofClass = 0;
  bool spaced = false;  // the class's first two hours are not side by side
};
RowFacts factsOf(const int* row, int rows, int km) {
  RowFacts f;
  bool seen = false;
  int run = 0, firstOfClass = 0;
  for (int r = 1; r <= rows; ++r) {
    const int v = row[r];
    if (v > 0) {
      ++f.busy;
      if (seen && run > 0) {
        ++f.gaps.count;
        if (run > f.gaps.longest) f.gaps.longest = run;
      }
      seen = true;
      run = 0;
    } else if (seen) {
      ++run;
    }
    if (v == km) {
      ++f.ofClass;
      if (f.ofClass == 1)
        firstOfClass = r;
      else if (f.ofClass == 2 && r != firstOfClass + 1)
        f.spaced = true;
    }
  }
  return f;
}

// The marks one cell sets, and the two ways it rejects the case.
enum CellMark : unsigned {
  kLongGap = 1u << 0,       // semnferestrelungi 2
  kGaps = 1u << 1,          // semnferestre 3
  kJunction = 1u << 2,      // semnjonctiune 3
  kHoursADay = 1u << 3,     // semnorezi 3
  kWeek = 1u << 4,          // semnsaptamana 3
  kSpacing = 1u << 5,       // semnspatiere 3
  kOverlap = 1u << 6,       // semnsuprapunere 3
  kConditions = 1u << 7,    // semnconditii 1
  kHoldsLesson = 1u << 8,   // the cell holds a coupling or an optional subject: rejected, no marks
  kTeachesLesson = 1u << 9  // a lesson of the day pairs him with the class: rejected after the marks
};

CaseMarks marksOf(unsigned set) {
  CaseMarks m;
  m.semnferestrelungi = set & kLongGap ? 2 : 1;
  m.semnferestre = set & kGaps ? 3 : 1;
  m.semnjonctiune = set & kJunction ? 3 : 0;
  m.semnorezi = set & kHoursADay ? 3 : 0;
  m.semnsaptamana = set & kWeek ? 3 : 0;
  m.semnspatiere = set & kSpacing ? 3 : 0;
  m.semnsuprapunere = set & kOverlap ? 3 : 0;
  m.semnconditii = set & kConditions ? 1 : 0;
  return m;
}

}  // namespace

// One cell of a case judged alone: every cell reads its instructor's day as the map shows it,
// apart from the other cells of its case, so it is judged the same in every case that holds it.
struct CellMemo::Entry {
  std::uint32_t stamp = 0;  // the memo's generation when judged; 0: never
  std::int16_t instructor = 0;
  std::int16_t cls = 0;
  std::int16_t before = 0;  // the gaps of the day row as it is
  std::int16_t after = 0;   // the gaps of the day row with the cell changed
  std::uint16_t marks = 0;  // CellMark
};

namespace {

// A cell's memo slot: placing or freeing, its position and the position it also frees.
constexpr int kMemoPositions = kExchangePositions + 1;
constexpr std::size_t kMemoSlots = 2 * kMemoPositions * kMemoPositions;

class Judge {
 public:
  explicit Judge(const CaseContext& ctx) : c_(ctx), rows_(ctx.g.wholeDayRows()) {}

  // What the cells judged so far, in their order, make of the case.
  struct Partial {
    unsigned set = 0;  // CellMark
    int after = 0;
    bool rejected = false;
  };

  void setClass(int cls) {
    cls_ = cls;
    km_ = c_.g.wholeDayClass(cls);
  }

  Evaluation run(const Cell* cells, int n, int cls) {
    setClass(cls);
    std::array<CellAt, 5> at{};
    const RowGuard r = placeAndGuard(cells, at.data(), n);
    if (r != RowGuard::Pass) return guarded(r);
    std::array<CellMemo::Entry*, 5> slots{};
    const int before = gapsBefore(cells, at.data(), slots.data(), n);
    return finish(judge(cells, at.data(), slots.data(), n, {}), before);
  }

  // The places of the cells and their guards in order: the first row that does not pass decides.
  RowGuard placeAndGuard(const Cell* cells, CellAt* at, int n) const {
    for (int i = 0; i < n; ++i) {
      at[i] = place(cells[i].position);
      const RowGuard r = guard(cells[i].position, at[i]);
      if (r != RowGuard::Pass) return r;
    }
    return RowGuard::Pass;
  }
  static Evaluation guarded(RowGuard r) {
    Evaluation e;
    if (r == RowGuard::GiveUpHour) e.verdict = Verdict::GiveUpHour;
    return e;
  }

  // The gaps of the cells' day rows as they are; their memo slots into `slots`.
  int gapsBefore(const Cell* cells, const CellAt* at, CellMemo::Entry** slots, int n) {
    int before = 0;
    for (int i = 0; i < n; ++i) {
      slots[i] = slot(cells[i], at[i]);
      before += holds(slots[i], cells[i]) ? slots[i]->before : gapsBefore(cells[i], at[i]);
    }
    return before;
  }

  // The cells judged in order after those `so far` stands for, up to the first that rejects.
  Partial judge(const Cell* cells, const CellAt* at, CellMemo::Entry* const* slots, int n, Partial soFar) {
    for (int i = 0; i < n; ++i) {
      // Asked again: a cell judged before this one may have taken the same slot.
      CellMemo::Entry local;
      const CellMemo::Entry* j = holds(slots[i], cells[i]) ? slots[i] : &judge(cells[i], at[i], slots[i], local);
      if (j->marks & kHoldsLesson) {
        soFar.rejected = true;
        return soFar;
      }
      soFar.after += j->after;
      soFar.set |= j->marks;
      if (soFar.set & kTeachesLesson) {
        soFar.rejected = true;
        return soFar;
      }
    }
    return soFar;
  }

  static Evaluation finish(const Partial& p, int before) {
    Evaluation e;
    e.marks = marksOf(p.set);
    if (p.rejected) return e;
    e.marks.diferentaferestre = p.after - before;
    if (e.marks.semnconditii == 1) return e;
    e.verdict = Verdict::Recorded;
    return e;
  }

 private:
  // The counts keep the map's rows of instructors 1..N on the days of the week; anything else
  // is read from the map itself.
  const CaseCounts* rowsFor(int who, const CellAt& at) const {
    const CaseCounts* counts = c_.counts;
    return counts && who >= 1 && who <= counts->instructors() && at.dh.day >= 1 &&
                   at.first + rows_ <= kExchangePositions
               ? counts
               : nullptr;
  }
  // The memo's slot of the cell; null when there is no memo or the cell has none.
  CellMemo::Entry* slot(const Cell& cell, const CellAt& at) const {
    if (!c_.memo || !rowsFor(cell.instructor, at)) return nullptr;
    if (cell.position < 0 || cell.position >= kMemoPositions || cell.freeAlso < 0 || cell.freeAlso >= kMemoPositions)
      return nullptr;
    const std::size_t i =
        (static_cast<std::size_t>(cell.places) * kMemoPositions + static_cast<std::size_t>(cell.position)) *
            kMemoPositions +
        static_cast<std::size_t>(cell.freeAlso);
    return &c_.memo->entry(i);
  }
  // True when the slot holds the cell's judgement.
  bool holds(const CellMemo::Entry* e, const Cell& cell) const {
    return e && e->stamp == c_.memo->generation() && e->instructor == cell.instructor && e->cls == cls_;
  }
  int gapsBefore(const Cell& cell, const CellAt& at) {
    if (const CaseCounts* counts = rowsFor(cell.instructor, at)) return counts->gapsOn(cell.instructor, at.dh.day);
    readRow(nullptr, cell.instructor, at);
    return gapsOf(row_, rows_).count;
  }
  // The judgement of the cell, kept in its memo slot when it has one, else in `local`.
  const CellMemo::Entry& judge(const Cell& cell, const CellAt& at, CellMemo::Entry* kept, CellMemo::Entry& local) {
    CellMemo::Entry& j = kept ? *kept : local;
    j.stamp = 0;
    j.instructor = static_cast<std::int16_t>(cell.instructor);
    j.cls = static_cast<std::int16_t>(cls_);
    // Only a kept judgement is asked for its gaps before; a case measured them already.
    j.before = kept ? static_cast<std::int16_t>(gapsBefore(cell, at)) : std::int16_t{0};
    j.after = 0;
    j.marks = marksOfCell(cell, at, j.after);
    if (kept) j.stamp = c_.memo->generation();
    return j;
  }
  unsigned marksOfCell(const Cell& cell, const CellAt& at, std::int16_t& gapsAfter) {
    const int who = cell.instructor, km = km_, cls = cls_;
    const CaseCounts* counts = rowsFor(who, at);
    readRow(counts, who, at);
    if (row_[at.row] >= kFirstGroupCode) return kHoldsLesson;
    row_[at.row] = cell.content;
    if (cell.freeAlso != 0) {
      const CellAt other = place(cell.freeAlso);
      if (other.dh.day == at.dh.day) row_[other.row] = kFree;
    }
    unsigned m = 0;
    const RowFacts facts = factsOf(row_, rows_, km);
    gapsAfter = static_cast<std::int16_t>(facts.gaps.count);
    if (facts.gaps.longest > 1) m |= kLongGap;
    if (facts.gaps.count > 1) m |= kGaps;

    const bool junctions = c_.counts ? c_.counts->junctions(who) == 1 : yesLetter(c_.data.jonctiuni(who));
    if (facts.ofClass > (junctions ? 2 : 1)) m |= kJunction;
    if (facts.busy > c_.data.maxorezi || (!c_.route.singleHours && facts.busy == 1)) m |= kHoursADay;
    int week = 0;
    if (c_.counts) {
      week = c_.counts->week(who, km);
    } else {
      for (int p = 1; p <= c_.g.wholeDayPositions(); ++p)
        if (c_.map.at(p, who) == km) ++week;
    }
    if (week > c_.data.repartizareore(who, km)) m |= kWeek;
    // Once the class's hours are found apart, the case keeps the mark.
    if (facts.ofClass > 1 && (!junctions || facts.spaced)) m |= kSpacing;

    const int day = at.dh.day, hour = at.dh.hour;
    const int classes = c_.g.sizes.morningClassCount + c_.g.sizes.afternoonClassCount;
    int taught = 0;
    if (c_.counts) {
      taught = c_.counts->column(cell.position, who) + 1 -
               (cls <= classes && c_.grids.grilaclase(day, hour, cls) == who ? 1 : 0);
    } else {
      for (int k = 1; k <= classes; ++k)
        if ((k == cls ? who : c_.grids.grilaclase(day, hour, k)) == who) ++taught;
    }
    if (taught > 1) m |= kOverlap;

    if (c_.route.complying) {
      if (cell.places) {
        if (at.row <= 14 && who <= capacity::maxCode && unavailable(counts, who, day, at.row)) m |= kConditions;
        if (groupOverLimit(cell.position, day, hour, cls, who, classes)) m |= kConditions;
        if (who <= capacity::instructors && c_.conditions.freeDay(who, day) == 1) m |= kConditions;
      }
      if (who <= capacity::instructors && c_.conditions.fixedOptions(who) == 1) m |= kConditions;
    }
    if (teachesLessonOfClass(day, who, km)) m |= kTeachesLesson;
    return m;
  }

  CellAt place(int position) const {
    CellAt p;
    if (c_.counts && position >= 0 && position <= kExchangePositions) {
      const CaseCounts::Place& known = c_.counts->places[static_cast<std::size_t>(position)];
      p.dh = known.dh;
      p.row = known.row;
    } else {
      p.dh = c_.g.dayHour(position);
      p.row = c_.g.wholeDayRow(p.dh.hour);
    }
    p.first = (p.dh.day - 1) * rows_;
    return p;
  }
  RowGuard guard(int position, const CellAt& at) const {
    if (c_.counts && position >= 0 && position <= kExchangePositions)
      return c_.counts->places[static_cast<std::size_t>(position)].guard;
    return extensionRowGuard(c_.g, at.row);
  }
  void readRow(const CaseCounts* counts, int who, const CellAt& at) {
    if (counts) {
      const int* day = counts->mapOf(who) + at.first;
      for (int r = 1; r <= rows_; ++r) row_[r] = day[r];
      return;
    }
    for (int r = 1; r <= rows_; ++r) row_[r] = c_.map.at(at.first + r, who);
  }
  bool unavailable(const CaseCounts* counts, int who, int day, int row) const {
    if (counts && row >= 0) return counts->blocked(who, day, row) == 1;
    return noLetter(c_.data.disponibilitate(who, day, row));
  }
  bool groupOverLimit(int position, int day, int hour, int cls, int who, int classes) const {
    const ExchangeConditions& k = c_.conditions;
    const int was = cls <= classes ? c_.grids.grilaclase(day, hour, cls) : -1;
    if (c_.counts) {
      const CaseCounts& n = *c_.counts;
      for (int g : n.limited) {
        int found = n.groupAt(position, g);
        if (was > 0 && n.member(g, was)) --found;
        if (cls <= classes && who > 0 && n.member(g, who)) ++found;
        if (found > k.limits(g)) return true;
      }
      return false;
    }
    for (int g = 1; g <= k.groups; ++g) {
      if (k.limits(g) == 0) continue;
      int found = 0;
      // A class counts once, however often its code stands among the members.
      auto countCode = [&](int code) {
        if (code == 0) return;
        for (int m = 1; m <= capacity::groupMembers; ++m)
          if (k.members(g, m) == code) {
            ++found;
            return;
          }
      };
      for (int c = 1; c <= classes; ++c) countCode(c == cls ? who : static_cast<int>(c_.grids.grilaclase(day, hour, c)));
      // The other shift's classes at a row both shifts teach at.
      forOtherShiftAtHour(c_.g, c_.grids, day, hour, countCode);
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
  int cls_ = 0, km_ = 0;
  int row_[kExchangeHours + 2] = {};
};

// A chain A -> B -> C that names no instructor of the run, or one twice, is rejected unjudged.
bool chainRefused(const CaseContext& ctx, int a, int b, int c) {
  const int n = ctx.g.instructors();
  return b > n || c > n || c == a || b == c || b == 0 || c == 0;
}

}  // namespace

void CaseCounts::build(const SchoolData& data, const ExchangeGeometry& g, const ExchangeGrids& grids,
                       const PositionMap& map, const ExchangeConditions& conditions) {
  for (int p = 0; p <= kExchangePositions; ++p) {
    Place& at = places[static_cast<std::size_t>(p)];
    at.dh = g.dayHour(p);
    at.row = g.wholeDayRow(at.dh.hour);
    at.guard = extensionRowGuard(g, at.row);
  }
  instructors_ = g.instructors();
  map_.assign(static_cast<std::size_t>(instructors_ + 1) * kMapStride, 0);
  for (int i = 1; i <= g.instructors(); ++i) {
    refreshInstructor(g, map, i);
    junctions(i) = yesLetter(data.jonctiuni(i)) ? 1 : 0;
  }
  blocked.fill(0);
  for (int i = 0; i <= g.instructors(); ++i)
    for (int d = 0; d <= 6; ++d)
      for (int r = 0; r <= 14; ++r) blocked(i, d, r) = noLetter(data.disponibilitate(i, d, r)) ? 1 : 0;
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
  limited.clear();
  groupAt.fill(0);
  for (int gr = 1; gr <= conditions.groups; ++gr) {
    if (conditions.limits(gr) == 0) continue;
    limited.push_back(gr);
    for (int p = 1; p <= g.positions(); ++p)
      for (int m : members[static_cast<std::size_t>(gr)]) groupAt(p, gr) += column(p, m);
  }
  // The other shift's members at the rows both shifts teach at: a run never changes them, so they
  // stay in the counts for the whole run.
  for (int p = 1; p <= g.positions(); ++p) {
    const DayHour dh = g.dayHour(p);
    forOtherShiftAtHour(g, grids, dh.day, dh.hour, [&](int code) {
      for (int gr : limited) groupAt(p, gr) += member(gr, code);
    });
  }
}

void CaseCounts::refreshInstructor(const ExchangeGeometry& g, const PositionMap& map, int instructor) {
  for (int c = 0; c <= kExchangeClasses; ++c) week(instructor, c) = 0;
  assert(instructor >= 1 && instructor <= instructors_);
  int* row = &map_[static_cast<std::size_t>(instructor) * kMapStride];
  for (int p = 1; p <= g.wholeDayPositions(); ++p) {
    const int v = map.at(p, instructor);
    row[p] = v;
    if (v >= 0 && v <= kExchangeClasses) ++week(instructor, v);
  }
  for (int d = 1; d <= g.days(); ++d)
    gaps_(instructor, d) = gapsOf(row + (d - 1) * g.wholeDayRows(), g.wholeDayRows()).count;
}

void CaseCounts::columnChange(int position, int cls, int was, int now, int classes) {
  if (cls > classes) return;
  --column(position, was);
  ++column(position, now);
  for (int gr : limited) groupAt(position, gr) += member(gr, now) - member(gr, was);
}

CellMemo::CellMemo() : entries_(kMemoSlots) {}
CellMemo::~CellMemo() = default;
CellMemo::Entry& CellMemo::entry(std::size_t i) {
  assert(i < entries_.size());
  return entries_[i];
}

Evaluation evaluateFirstLevel(const CaseContext& ctx, int a, int b, int cls, int p, int pz) {
  const int n = ctx.g.instructors();
  if (a > n || b > n || a == b || a == 0 || b == 0) return {};
  const int km = ctx.g.wholeDayClass(cls);
  const Cell cells[] = {{a, pz, km, true, 0}, {b, pz, kFree, false, 0}, {b, p, km, true, pz}};
  return Judge(ctx).run(cells, 3, cls);
}

struct ChainJudge::State {
  State(const CaseContext& context, int cls) : ctx(context), judge(ctx) { judge.setClass(cls); }
  const CaseContext ctx;
  Judge judge;
  // The cells of A and B at pz1, found out as the first case needs them.
  std::array<Cell, 2> cells{};
  std::array<CellAt, 2> at{};
  std::array<CellMemo::Entry*, 2> slots{};
  bool guarded = false, measured = false, judged = false;
  RowGuard guard = RowGuard::Pass;
  int before = 0;
  Judge::Partial partial;
};

ChainJudge::ChainJudge(const CaseContext& ctx, int a, int b, int cls, int pz1)
    : a_(a), b_(b), cls_(cls), pz1_(pz1), s_(std::make_unique<State>(ctx, cls)) {
  const int km = ctx.g.wholeDayClass(cls);
  s_->cells = {Cell{a, pz1, km, true, 0}, Cell{b, pz1, kFree, false, 0}};
}

ChainJudge::~ChainJudge() = default;

// The steps of a judgement in their order, each taken for A's and B's cells at pz1 once.
Evaluation ChainJudge::evaluate(int c, int p, int pz2) {
  State& s = *s_;
  if (chainRefused(s.ctx, a_, b_, c)) return {};
  if (!s.guarded) {
    s.guard = s.judge.placeAndGuard(s.cells.data(), s.at.data(), 2);
    s.guarded = true;
  }
  if (s.guard != RowGuard::Pass) return Judge::guarded(s.guard);
  const int km = s.ctx.g.wholeDayClass(cls_);
  const Cell cells[] = {{b_, pz2, km, true, pz1_}, {c, pz2, kFree, false, 0}, {c, p, km, true, pz2}};
  std::array<CellAt, 3> at{};
  const RowGuard r = s.judge.placeAndGuard(cells, at.data(), 3);
  if (r != RowGuard::Pass) return Judge::guarded(r);
  if (!s.measured) {
    s.before = s.judge.gapsBefore(s.cells.data(), s.at.data(), s.slots.data(), 2);
    s.measured = true;
  }
  std::array<CellMemo::Entry*, 3> slots{};
  const int before = s.before + s.judge.gapsBefore(cells, at.data(), slots.data(), 3);
  if (!s.judged) {
    s.partial = s.judge.judge(s.cells.data(), s.at.data(), s.slots.data(), 2, {});
    s.judged = true;
  }
  if (s.partial.rejected) return Judge::finish(s.partial, before);
  return Judge::finish(s.judge.judge(cells, at.data(), slots.data(), 3, s.partial), before);
}

Evaluation evaluateSecondLevel(const CaseContext& ctx, int a, int b, int c, int cls, int p, int pz1, int pz2) {
  if (chainRefused(ctx, a, b, c)) return {};
  const int km = ctx.g.wholeDayClass(cls);
  const Cell cells[] = {{a, pz1, km, true, 0},
                        {b, pz1, kFree, false, 0},
                        {b, pz2, km, true, pz1},
                        {c, pz2, kFree, false, 0},
                        {c, p, km, true, pz2}};
  return Judge(ctx).run(cells, 5, cls);
}

}  // namespace kv
