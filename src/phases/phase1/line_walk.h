#pragma once
// One attempt of the construction: the walk that builds the candidate line of one day. At each
// start hour it tries every eligible instructor's run (consecutive hour rows, one lesson each),
// takes every trial back, keeps the longest run of at least two lessons, and moves on along
// the course of the attempt's criterion.

#include <cstdint>
#include <string>
#include <vector>

#include "data/instructor_groups.h"
#include "data/school_data.h"
#include "phases/phase1/instructor_order.h"
#include "phases/phase1/phase1_run.h"
#include "phases/phase1/placement_board.h"
#include "phases/phase1/search_state.h"

namespace kv {

// The conditions and sizes the walk reads, fixed for a run.
struct WalkRules {
  struct Group {
    std::vector<int> members;  // codes of 1 and above, in member order
    int limit = 0;
  };

  int nroredi = 0, nroreda = 0, nrorezi = 0, instructors = 0, classes = 0, maxorezi = 0;
  // The classes that may take a lesson in a morning row (all but those of the afternoon shift)
  // and in an afternoon row (all but those of the morning shift).
  PlacementBoard::ClassSet morningRowClasses = PlacementBoard::kEveryClass;
  PlacementBoard::ClassSet afternoonRowClasses = PlacementBoard::kEveryClass;
  std::vector<ShiftMark> marks;         // by instructor
  std::vector<std::uint8_t> junctions;  // by instructor: two hours in a row in one class allowed
  std::vector<std::uint8_t> freeDay;    // (instructor, day)
  std::vector<std::uint8_t> blocked;    // (instructor, day, hour row)
  InstructorGroups groupsOf;            // by instructor: every group that lists him
  std::vector<Group> groups;            // 1..count

  bool isFreeDay(int i, int d) const { return freeDay[static_cast<std::size_t>(i) * 7 + static_cast<std::size_t>(d)]; }
  bool isBlocked(int i, int d, int h) const {
    return blocked[(static_cast<std::size_t>(i) * 7 + static_cast<std::size_t>(d)) * PlacementBoard::kRows +
                   static_cast<std::size_t>(h)];
  }
};

// The letters that say yes in the junctions and free-days columns: "Y"/"y" for phase I (the
// continuation of a saved timetable takes "D"/"d" as well).
struct YesLetters {
  std::vector<std::string> letters{"Y", "y"};
};

// Builds the rules from the school data (whose maxorezi is by now the run's daily limit) and the
// shift marks of the set-up.
WalkRules makeWalkRules(const SchoolData& data, const Array1<ShiftMark>& marks, const YesLetters& yes = {});

// The walk state; the pass, the segment flags, the cursors and the turning hour carry from
// one attempt to the next, so it lives as long as a run.
struct WalkState {
  int starelinie = 0;  // 0 trial, 1 choice, 2 keep
  int oralinie = 0;
  int segmentlinie = 0;
  int segmentpastrat = 0;
  int preiasegment = 0;
  int trecere = 0;
  int cursorore = 0;
  int cursorclase = 0;
  int instructorales = 0;
  int clasalinie = 0;
  int orerulare = 0;
  int rularepornita = 0;
  int jonctiunefacuta = 0;
  int nrrulari = 0;
  int jumatatedi = 0;
  int jumatateda = 0;
  std::vector<int> oraplecare;    // by instructor
  std::vector<int> orelerularii;  // by lesson of the current run
  std::vector<int> clasalerularii;
  std::vector<int> instructorirulari;  // by recorded trial run
  std::vector<int> lungimirulari;

  void reset(int instructors);
};

class LineWalk {
 public:
  LineWalk(const WalkRules& rules, PlacementBoard& board, SearchState& search) : r_(rules), b_(board), s_(search) {}

  WalkState& state() { return w_; }
  const WalkState& state() const { return w_; }
  void reset() { w_.reset(r_.instructors); }

  // Builds the line of attempt search.incercarecurenta on day search.zicurenta with the given
  // criterion and the two instructor orders (positions 1..instructors), then files its
  // counters with salvarescor.
  // With stopAtFirstPlacement set the walk returns as soon as a run has placed an hour (trial
  // or real), leaving that hour in place; stopped() then tells it.
  void walk(int criterion, const InstructorOrder& ordineore, const InstructorOrder& ordineclase);
  void setStopAtFirstPlacement(bool stop) { stopAtFirstPlacement_ = stop; }
  bool stopped() const { return stopped_; }

 private:
  enum class Step { Select, RunStart, Tests, ClassSearch, Place, Advance, Continue, LeftDay, RunEnd, Keep, Skip };

  [[gnu::always_inline]] ShiftMark wantedMark(int criterion, int h) const;
  bool groupRefuses(int i, int d, int h) const;
  bool groupFull(const WalkRules::Group& grp, int d, int h) const;
  int firstClass(int i) const;
  bool nextClass(int i);
  void clearLineAt(int h);

  const WalkRules& r_;
  PlacementBoard& b_;
  SearchState& s_;
  WalkState w_;
  bool stopAtFirstPlacement_ = false;
  bool stopped_ = false;
};

}  // namespace kv
