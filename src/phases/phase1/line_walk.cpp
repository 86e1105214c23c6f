#include "phases/phase1/line_walk.h"

#include <algorithm>
#include <stdexcept>

namespace kv {

namespace {

bool isYes(const std::string& text, const YesLetters& yes) {
  for (const std::string& letter : yes.letters)
    if (text == letter) return true;
  return false;
}

bool isNo(const Variant& v) {
  if (!v.isText()) return false;
  const std::string t = v.toText();
  return t == "n" || t == "N";
}

// A walk visits far fewer steps than this; reaching it means the course went round in circles.
constexpr long kStepLimit = 50'000'000;

}  // namespace

WalkRules makeWalkRules(const SchoolData& data, const Array1<ShiftMark>& marks, const YesLetters& yes) {
  WalkRules r;
  r.nroredi = data.nroredi;
  r.nroreda = data.nroreda;
  r.nrorezi = data.nrorezi;
  r.instructors = data.nrinstructori;
  r.classes = data.nrcolective;
  r.maxorezi = data.maxorezi;

  // The class sets hold classes up to 127, far above the capacity.
  for (int c = 1; c <= std::min(r.classes, 127); ++c) {
    const std::string& p = data.programcolective(c);
    if (p == "DI" || p == "di") PlacementBoard::put(r.afternoonRowClasses, c, false);
    if (p == "DA" || p == "da") PlacementBoard::put(r.morningRowClasses, c, false);
  }

  const std::size_t n = static_cast<std::size_t>(r.instructors) + 1;
  r.marks.assign(n, ShiftMark::None);
  r.junctions.assign(n, 0);
  r.freeDay.assign(n * 7, 0);
  r.blocked.assign(n * 7 * PlacementBoard::kRows, 0);
  for (int i = 1; i <= r.instructors; ++i) {
    r.marks[i] = marks(i);
    r.junctions[i] = isYes(data.jonctiuni(i), yes);
    for (int d = 1; d <= capacity::days; ++d) {
      r.freeDay[static_cast<std::size_t>(i) * 7 + d] = isYes(data.zilelibere(i, d), yes);
      // The free-hours tables have 14 hour fields; later rows are never blocked.
      for (int h = 1; h <= capacity::freeHourFields; ++h)
        r.blocked[(static_cast<std::size_t>(i) * 7 + d) * PlacementBoard::kRows + h] =
            isNo(data.disponibilitate(i, d, h));
    }
  }

  const int groupCount = std::min<int>(std::max<int>(data.nrgrupeconcomitente, 0), capacity::groups);
  r.groups.resize(static_cast<std::size_t>(groupCount) + 1);
  for (int g = 1; g <= groupCount; ++g) {
    WalkRules::Group& grp = r.groups[g];
    grp.limit = data.maxconcomitenti(g);
    for (int m = 1; m <= capacity::groupMembers; ++m) {
      const int code = data.grupeconcomitente(g, m);
      if (code < 1) continue;
      grp.members.push_back(code);
    }
  }
  r.groupsOf = InstructorGroups(data);
  return r;
}

void WalkState::reset(int instructors) {
  *this = WalkState();
  const std::size_t n = static_cast<std::size_t>(instructors) + 1;
  oraplecare.assign(n, 0);
  orelerularii.assign(PlacementBoard::kRows + 1, 0);
  clasalerularii.assign(PlacementBoard::kRows + 1, 0);
  instructorirulari.assign(n, 0);
  lungimirulari.assign(n, 0);
}

inline ShiftMark LineWalk::wantedMark(int criterion, int h) const {
  const bool second = w_.trecere == 1;
  switch (criterion) {
    case 1:
      if (h > r_.nroredi) return second ? ShiftMark::Dida : ShiftMark::Da;
      if (h <= w_.jumatatedi) return second ? ShiftMark::Dida : ShiftMark::Di;
      return second ? ShiftMark::Di : ShiftMark::Dida;
    case 2:
      if (h <= r_.nroredi) return second ? ShiftMark::Dida : ShiftMark::Di;
      if (h < w_.jumatateda) return second ? ShiftMark::Da : ShiftMark::Dida;
      return second ? ShiftMark::Dida : ShiftMark::Da;
    case 3:
      if (w_.segmentlinie == 1) return second ? ShiftMark::Di : ShiftMark::Dida;
      if (w_.segmentlinie == 2) return second ? ShiftMark::Dida : ShiftMark::Da;
      if (w_.segmentlinie == 3) return second ? ShiftMark::Dida : ShiftMark::Di;
      break;
    case 4:
      if (w_.segmentlinie == 1) return second ? ShiftMark::Da : ShiftMark::Dida;
      if (w_.segmentlinie == 2) return second ? ShiftMark::Dida : ShiftMark::Di;
      if (w_.segmentlinie == 3) return second ? ShiftMark::Dida : ShiftMark::Da;
      break;
  }
  return ShiftMark::None;  // matches no instructor: a blank mark is never taken either
}

// An instructor in several groups keeps the limit of each: any one of them full refuses him.
bool LineWalk::groupRefuses(int i, int d, int h) const {
  for (int g : r_.groupsOf.of(i))
    if (groupFull(r_.groups[static_cast<std::size_t>(g)], d, h)) return true;
  return false;
}

// The members of a group are counted over the cells of the hour, member by member and class by
// class, and the count is compared with the limit after every class. The count only grows, one
// at a time, so it meets the limit exactly when the limit lies between its value after the first
// class and its final value.
bool LineWalk::groupFull(const WalkRules::Group& grp, int d, int h) const {
  if (b_.plain()) {
    int counter = 0;
    for (int member : grp.members)
      for (int c = 1; c <= r_.classes; ++c) {
        if (b_.cell(d, h, c) == member) ++counter;
        if (counter == grp.limit) return true;
      }
    return false;
  }
  if (grp.members.empty() || r_.classes < 1) return false;
  int total = 0;
  for (int member : grp.members) total += b_.countAtHour(d, h, member);
  const int first = b_.cell(d, h, 1) == grp.members.front() ? 1 : 0;
  return grp.limit >= first && grp.limit <= total;
}

int LineWalk::firstClass(int i) const {
  const int c = b_.nextOwedClass(i, 0);
  return c <= r_.classes ? c : 0;
}

// Takes the next class: on from the current one to the first that still owes the instructor
// hours; past the last class there is none.
bool LineWalk::nextClass(int i) {
  if (w_.clasalinie > r_.classes) return false;
  w_.clasalinie = b_.nextOwedClass(i, w_.clasalinie);
  return w_.clasalinie <= r_.classes;
}

void LineWalk::clearLineAt(int h) {
  s_.oracurenta = static_cast<Integer>(h);
  // Rows outside the day never hold a line cell.
  if (b_.inDay(h)) s_.stergerelinie();
}

void LineWalk::walk(int crit, const InstructorOrder& ordineore, const InstructorOrder& ordineclase) {
  WalkState& w = w_;
  const int d = s_.zicurenta;
  const int a = s_.incercarecurenta;
  const int nroredi = r_.nroredi;
  const int nrorezi = r_.nrorezi;
  const int nI = r_.instructors;
  int keepInstructor = 0;
  int h = 0;
  stopped_ = false;

  // Where the walk starts and which way it goes.
  w.jumatatedi = nroredi / 2;
  w.jumatateda = r_.nroreda / 2 + nroredi;
  switch (crit) {
    case 1:
      h = 1;
      w.segmentlinie = 0;
      break;
    case 2:
      h = nrorezi;
      w.segmentlinie = 0;
      break;
    case 3:
      h = nroredi;
      w.segmentlinie = 1;
      w.oralinie = 1;
      break;
    case 4:
      h = nroredi + 1;
      w.segmentlinie = 1;
      w.oralinie = nrorezi;
      break;
    default:
      throw std::invalid_argument("line walk: criterion " + std::to_string(crit) + " is not 1..4");
  }
  w.segmentpastrat = 1;
  // The attempt's line: its day and attempt are checked once here, its row at every write.
  Integer* const lineClasses = s_.liniecolective.lastDimension(d, a);
  Integer* const lineInstructors = s_.linieinstructori.lastDimension(d, a);
  const Bounds lineRows = s_.linieinstructori.bounds(2);
  auto setLine = [&](int row, int c, int i) {
    if (!lineRows.contains(row)) throw BoundsError("line walk: hour row " + std::to_string(row) + " outside the line");
    lineClasses[row - lineRows.lo] = static_cast<Integer>(c);
    lineInstructors[row - lineRows.lo] = static_cast<Integer>(i);
  };

  auto refuse = [&] { return w.rularepornita == 1 ? Step::RunEnd : Step::Select; };
  auto turnToAfternoon = [&] {
    w.oralinie = h + 1;
    h = nroredi + 1;
    w.clasalinie = 1;
    w.segmentlinie = 2;
    w.jonctiunefacuta = 0;
  };
  auto turnToMorning = [&] {
    w.oralinie = h - 1;
    h = nroredi;
    w.clasalinie = 1;
    w.segmentlinie = 2;
    w.jonctiunefacuta = 0;
  };

  long steps = 0;
  Step step = Step::Select;
  for (;;) {
    if (++steps > kStepLimit) throw std::logic_error("line walk: the course does not end");
    switch (step) {
      case Step::Select: {  // the next instructor at the start hour
        const bool byClasses = crit == 1 ? h > nrorezi - 2 : crit == 2 ? h < 3 : (h > nrorezi - 2 || h < 3);
        int& cursor = byClasses ? w.cursorclase : w.cursorore;
        const InstructorOrder& order = byClasses ? ordineclase : ordineore;
        const ShiftMark wanted = wantedMark(crit, h);
        // The plain board steps through every position; otherwise the order's table jumps to
        // the next instructor with the wanted mark, which is where the steps would stop.
        if (b_.plain())
          ++cursor;
        else
          cursor = order.nextWith(wanted, cursor + 1);
        if (cursor <= nI) {
          const int candidate = order.at(cursor);
          if (wanted != ShiftMark::None && r_.marks[static_cast<std::size_t>(candidate)] == wanted) {
            w.instructorales = candidate;
            step = Step::RunStart;
          }
          break;
        }
        if (w.trecere == 0) {
          w.trecere = 1;
          w.cursorore = 0;
          w.cursorclase = 0;
          break;
        }
        w.trecere = 0;
        w.starelinie = 1;
        step = Step::RunEnd;
        break;
      }

      case Step::RunStart: {  // a run of the instructor from h
        const int i = w.instructorales;
        w.orerulare = 0;
        w.rularepornita = 0;
        w.jonctiunefacuta = 0;
        // An instructor already on the day, or free that day, gets no run; the first class
        // is looked for only when he may have one (the outcome is the same in either order).
        if (b_.onDay(d, i) || r_.isFreeDay(i, d)) {
          step = Step::Select;
          break;
        }
        w.clasalinie = firstClass(i);
        step = w.clasalinie == 0 ? Step::Select : Step::Tests;
        break;
      }

      case Step::Tests: {  // group and free-hour tests at h
        const int i = w.instructorales;
        if ((!r_.groupsOf.of(i).empty() && groupRefuses(i, d, h)) || r_.isBlocked(i, d, h)) {
          step = refuse();
          break;
        }
        step = Step::ClassSearch;
        break;
      }

      case Step::ClassSearch: {  // a class at h, or a turn to the other half of the day
        const int i = w.instructorales;
        if (b_.assignment(i, w.clasalinie) == 0 && !nextClass(i)) {
          step = refuse();
          break;
        }
        // From the current class on, a class whose cell at h is taken is passed over; so is one
        // whose shift keeps it out of h, unless the instructor already teaches at h, which
        // refuses him at the first free cell.
        const bool busy = b_.inDay(h) && b_.countAtHour(d, h, i) > 0;
        const PlacementBoard::ClassSet& among = busy          ? PlacementBoard::kEveryClass
                                                : h > nroredi ? r_.afternoonRowClasses
                                                              : r_.morningRowClasses;
        const int c = b_.nextOwedFreeClass(i, d, h, w.clasalinie - 1, among);
        if (c != w.clasalinie) w.jonctiunefacuta = 0;
        w.clasalinie = c;
        if (c > r_.classes) {
          // No class left at h: criteria 3 and 4 turn to the other half of the day. The new hour
          // is tested as any hour is, so that the turn cannot take a member over his group's
          // limit or put him where he must be free.
          if (crit == 3 && h <= nroredi && w.segmentlinie == 1) {
            turnToAfternoon();
            step = Step::Tests;
            break;
          }
          if (crit == 4 && h > nroredi && w.segmentlinie == 1) {
            turnToMorning();
            step = Step::Tests;
            break;
          }
          step = refuse();
          break;
        }
        step = busy ? refuse() : Step::Place;
        break;
      }

      case Step::Place: {
        const int i = w.instructorales;
        const int c = w.clasalinie;
        b_.place(d, h, c, i, w.starelinie == 2);
        if (w.starelinie == 2) w.segmentpastrat = w.segmentlinie;
        setLine(h, c, i);
        if (w.orerulare == 0) {
          ++s_.instructoriplasati;
          w.oraplecare[static_cast<std::size_t>(i)] = h;
          if (w.preiasegment == 1) w.segmentpastrat = w.segmentlinie;
        }
        ++w.orerulare;
        ++s_.oreplasate;
        if (w.starelinie != 2) {
          w.orelerularii[static_cast<std::size_t>(w.orerulare)] = h;
          w.clasalerularii[static_cast<std::size_t>(w.orerulare)] = c;
        }
        if (stopAtFirstPlacement_) {
          stopped_ = true;
          s_.oracurenta = static_cast<Integer>(h);
          return;
        }
        step = Step::Advance;
        break;
      }

      case Step::Advance: {  // h moves on along the course
        step = Step::Continue;
        if (crit == 1) {
          ++h;
          if (h == nroredi + 1) {
            w.clasalinie = 0;
            w.jonctiunefacuta = 0;
          }
          if (h > nrorezi) step = Step::LeftDay;
        } else if (crit == 2) {
          --h;
          if (h == nroredi) {
            w.clasalinie = 0;
            w.jonctiunefacuta = 0;
          }
          if (h < 1) step = Step::LeftDay;
        } else if (crit == 3 && h > nroredi) {
          ++h;
          if (h > nrorezi) {
            if (w.segmentlinie == 1) {
              step = Step::LeftDay;
            } else {
              h = w.oralinie - 1;
              if (h >= 1) {
                clearLineAt(h);
                step = Step::RunEnd;
              } else {
                step = Step::LeftDay;
              }
            }
          }
        } else if (crit == 3) {
          --h;
          if (h < 1) {
            if (w.segmentlinie != 1) {
              step = Step::LeftDay;
            } else {
              w.oralinie = 1;
              h = nroredi + 1;
              w.clasalinie = 0;
              w.jonctiunefacuta = 0;
            }
          }
        } else if (h <= nroredi) {  // criterion 4, morning
          --h;
          if (h < 1) {
            if (w.segmentlinie == 1) {
              step = Step::LeftDay;
            } else {
              h = w.oralinie + 1;
              if (h <= nrorezi) {
                clearLineAt(h);
                step = Step::RunEnd;
              } else {
                step = Step::LeftDay;
              }
            }
          }
        } else {  // criterion 4, afternoon
          ++h;
          if (h > nrorezi) {
            if (w.segmentlinie != 1) {
              step = Step::LeftDay;
            } else {
              w.oralinie = nrorezi;
              h = nroredi;
              w.clasalinie = 0;
              w.jonctiunefacuta = 1;
            }
          }
        }
        break;
      }

      case Step::Continue: {  // the class of the run's next lesson
        const int i = w.instructorales;
        if (w.orerulare == r_.maxorezi) {
          if (crit == 3 && w.segmentlinie == 1 && h <= nroredi) {
            w.cursorore = 0;
            w.cursorclase = 0;
            w.oralinie = h + 1;
            h = nroredi + 1;
          } else if (crit == 4 && w.segmentlinie == 1 && h > nroredi) {
            w.cursorore = 0;
            w.cursorclase = 0;
            w.oralinie = h - 1;
            h = nroredi;
          }
          step = Step::RunEnd;
          break;
        }
        const bool fromJunction = w.jonctiunefacuta == 1;
        bool found = false;
        if (fromJunction) {
          w.jonctiunefacuta = 0;
          found = nextClass(i);
        } else if (!r_.junctions[static_cast<std::size_t>(i)]) {
          found = nextClass(i);
          w.jonctiunefacuta = crit <= 2 ? 1 : 0;
        } else if (b_.assignment(i, w.clasalinie) != 0) {
          found = true;
          w.jonctiunefacuta = 1;
        } else {
          found = nextClass(i);
          w.jonctiunefacuta = crit <= 2 ? 0 : 1;
        }
        if (found) {
          w.rularepornita = 1;
          step = Step::Tests;
          break;
        }
        const bool turnAfternoon = crit == 3 && w.segmentlinie == 1 && h <= nroredi;
        const bool turnMorning = crit == 4 && w.segmentlinie == 1 && h > nroredi;
        if (!turnAfternoon && !turnMorning) {
          step = Step::RunEnd;
          break;
        }
        if (turnAfternoon)
          turnToAfternoon();
        else
          turnToMorning();
        w.rularepornita = 1;
        if (!fromJunction) {
          w.cursorore = 0;
          w.cursorclase = 0;
        }
        step = Step::Tests;
        break;
      }

      case Step::LeftDay:
        if (w.starelinie != 0) {
          s_.oracurenta = static_cast<Integer>(h);
          s_.salvarescor();  // the line is complete
          return;
        }
        step = Step::RunEnd;
        break;

      case Step::RunEnd: {
        w.preiasegment = 0;
        w.rularepornita = 0;
        w.segmentlinie = w.segmentpastrat;
        if (w.starelinie == 0) {
          const int i = w.instructorales;
          ++w.nrrulari;
          w.instructorirulari[static_cast<std::size_t>(w.nrrulari)] = i;
          w.lungimirulari[static_cast<std::size_t>(w.nrrulari)] = w.orerulare;
          for (int j = 1; j <= w.orerulare; ++j) {
            const int hj = w.orelerularii[static_cast<std::size_t>(j)];
            b_.unplace(d, hj, w.clasalerularii[static_cast<std::size_t>(j)], i);
            setLine(hj, 0, 0);
          }
          if (w.nrrulari != nI) {
            h = w.oraplecare[static_cast<std::size_t>(i)];
            step = Step::Select;
            break;
          }
          w.starelinie = 1;  // every instructor tried: the choice follows where this run stopped
        }
        if (w.starelinie == 1) {
          w.preiasegment = 1;
          int best = 0;
          int bestLength = 0;
          for (int k = 1; k <= w.nrrulari; ++k)
            if (w.lungimirulari[static_cast<std::size_t>(k)] > bestLength) {
              best = k;
              bestLength = w.lungimirulari[static_cast<std::size_t>(k)];
            }
          if (best != 0 && bestLength != 1) {
            keepInstructor = w.instructorirulari[static_cast<std::size_t>(best)];
            step = Step::Keep;
            break;
          }
          w.nrrulari = 0;
          step = Step::Skip;
          break;
        }
        // Keep mode: the kept run stands; trials start again at the row after it.
        w.starelinie = 0;
        w.cursorore = 0;
        w.cursorclase = 0;
        w.orerulare = 0;
        w.nrrulari = 0;
        step = Step::Select;
        break;
      }

      case Step::Keep:  // the chosen run is built again, for good
        w.instructorales = keepInstructor;
        w.nrrulari = 0;
        h = w.oraplecare[static_cast<std::size_t>(keepInstructor)];
        w.starelinie = 2;
        step = Step::RunStart;
        break;

      case Step::Skip: {  // no run of two lessons from this hour: the next hour
        w.starelinie = 0;
        bool end = false;
        if (crit == 1) {
          ++h;
          end = h > nrorezi;
        } else if (crit == 2) {
          --h;
          end = h < 1;
        } else if (crit == 3 && h <= nroredi) {
          if (w.segmentlinie == 1) {
            w.oralinie = h;
            h = nroredi + 1;
          } else {
            --h;
            end = h < 1;
          }
        } else if (crit == 3) {
          ++h;
          if (h > nrorezi) {
            h = w.oralinie - 1;
            w.segmentlinie = 3;
          }
          end = h < 1;
        } else if (h > nroredi) {  // criterion 4, afternoon
          if (w.segmentlinie == 1) {
            w.oralinie = h;
            h = nroredi;
          } else {
            ++h;
            end = h > nrorezi;
          }
        } else {  // criterion 4, morning
          --h;
          if (h < 1) {
            h = w.oralinie + 1;
            w.segmentlinie = 3;
          }
          end = h > nrorezi;
        }
        if (end) {
          s_.oracurenta = static_cast<Integer>(h);
          s_.salvarescor();  // the line is complete
          return;
        }
        if (crit != 2) clearLineAt(h);
        step = Step::Select;
        break;
      }
    }
  }
}

}  // namespace kv
