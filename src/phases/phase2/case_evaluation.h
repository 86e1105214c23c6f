#pragma once
// The judgement of one exchange case on copies of the day rows of the instructors concerned
// (from the whole-day map) and of the hour column of the class (from the shift's class grid):
// rejected, recorded with its marks, or the hour under analysis given up (an extended morning's
// extension row). Nothing is changed.

#include <array>
#include <cassert>
#include <cstdint>
#include <memory>
#include <vector>

#include "data/school_data.h"
#include "exchange/exchange_conditions.h"
#include "exchange/exchange_grids.h"
#include "exchange/position_map.h"
#include "phases/phase2/case_journal.h"
#include "phases/phase2/phase2_route.h"

namespace kv {

// Counts kept up to date through a run so that a case is judged without scanning the week, the
// hour column, the groups or the couplings: they answer exactly what those scans would.
struct CaseCounts {
  // Positions of the week at which the map shows the instructor with the class (classes 0..200).
  Array2<Integer> week{"week", {{{0, kExchangeCodes}, {0, kExchangeClasses}}}, 0};
  // Classes 1..(morning + afternoon classes) of the class grid holding the code at a shift position.
  Array2<Integer> column{"column", {{{0, kExchangePositions}, {0, kExchangeCodes}}}, 0};
  // 1 when a coupling or optional subject of the day pairs the instructor with the class.
  Array3<std::uint8_t> lesson{"lesson", {{{0, 6}, {0, capacity::instructors}, {0, kExchangeClasses}}}, 0};
  // 1 when the code is a member of the group; the distinct members of each group.
  Array2<std::uint8_t> member{"member", {{{0, capacity::groups}, {0, kExchangeCodes}}}, 0};
  std::vector<std::vector<int>> members;
  // "y" or "Y" in the junctions answer of the instructor.
  Array1<std::uint8_t> junctions{"junctions", {{{0, capacity::instructors}}}, 0};
  // The groups with a limit, in their order, and the members of each at a shift position of the
  // class grid (the sum of `column` over its members), with those teaching the other shift's
  // classes where the position's whole-day row is an hour of both shifts.
  std::vector<int> limited;
  Array2<Integer> groupAt{"groupAt", {{{0, kExchangePositions}, {0, capacity::groups}}}, 0};
  // 1 when the availability of the instructor at (day, whole-day row) is "n" or "N".
  Array3<std::uint8_t> blocked{"blocked", {{{0, capacity::instructors}, {0, 6}, {0, 14}}}, 0};

  // Where each shift position lies: its day and hour, its whole-day row and what a cell on that
  // row does to a case.
  struct Place {
    DayHour dh;
    int row = 0;
    RowGuard guard = RowGuard::Pass;
  };
  std::array<Place, kExchangePositions + 1> places{};

  // Everything from the data, the conditions, the class grid and the map.
  void build(const SchoolData& data, const ExchangeGeometry& g, const ExchangeGrids& grids, const PositionMap& map,
             const ExchangeConditions& conditions);
  // After the map changed for the instructor.
  void refreshInstructor(const ExchangeGeometry& g, const PositionMap& map, int instructor);
  // After a cell of the class grid changed from `was` to `now`.
  void columnChange(int position, int cls, int was, int now, int classes);

  // Instructors 1..instructors(): those whose map rows are kept below.
  int instructors() const { return instructors_; }
  // The map of instructor 1..instructors() by whole-day position 0..kExchangePositions, the
  // positions side by side so that a day row is read in one stretch.
  const int* mapOf(int instructor) const {
    assert(instructor >= 1 && instructor <= instructors_);
    return &map_[static_cast<std::size_t>(instructor) * kMapStride];
  }
  // The gaps in the map's row of the instructor on day 1..6.
  int gapsOn(int instructor, int day) const { return gaps_(instructor, day); }

 private:
  static constexpr std::size_t kMapStride = kExchangePositions + 1;
  int instructors_ = 0;
  std::vector<int> map_;
  Array2<Integer> gaps_{"gaps", {{{0, capacity::instructors}, {0, 6}}}, 0};
};

// The judgements of single cells of cases, each kept until the memo is told to forget: a cell
// met again in another case of the same hour is judged once. The class grid, the map, the data
// and the counts must stand still between two calls of forget().
class CellMemo {
 public:
  struct Entry;
  CellMemo();
  ~CellMemo();
  CellMemo(const CellMemo&) = delete;
  CellMemo& operator=(const CellMemo&) = delete;
  void forget() { ++generation_; }
  std::uint32_t generation() const { return generation_; }
  Entry& entry(std::size_t i);

 private:
  std::uint32_t generation_ = 1;
  std::vector<Entry> entries_;
};

struct CaseContext {
  const SchoolData& data;
  const ExchangeGeometry& g;
  const ExchangeGrids& grids;
  const PositionMap& map;
  const ExchangeConditions& conditions;
  Phase2Route route;
  // When given, the judgement reads the counts instead of scanning.
  const CaseCounts* counts = nullptr;
  // When given with the counts, the judgements of single cells are kept in it and taken again.
  CellMemo* memo = nullptr;
};

enum class Verdict { Rejected, Recorded, GiveUpHour };

struct Evaluation {
  Verdict verdict = Verdict::Rejected;
  CaseMarks marks;
};

// Level I: A takes the hour of class `cls` (of the shift) that B teaches at pz; B takes target p.
Evaluation evaluateFirstLevel(const CaseContext& ctx, int a, int b, int cls, int p, int pz);
// Level II: A takes pz1 from B, B takes pz2 from C, C takes target p.
Evaluation evaluateSecondLevel(const CaseContext& ctx, int a, int b, int c, int cls, int p, int pz1, int pz2);

// The level II cases that share A, B, the class and pz1, each judged as evaluateSecondLevel
// judges it; what A and B do at pz1 is judged once for all of them. What the context names must
// stand still while the object is used.
class ChainJudge {
 public:
  ChainJudge(const CaseContext& ctx, int a, int b, int cls, int pz1);
  ~ChainJudge();
  ChainJudge(const ChainJudge&) = delete;
  ChainJudge& operator=(const ChainJudge&) = delete;
  Evaluation evaluate(int c, int p, int pz2);

 private:
  struct State;
  const int a_, b_, cls_, pz1_;
  std::unique_ptr<State> s_;
};

}  // namespace kv
