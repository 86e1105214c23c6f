/*
 * Fills the working timetable stage by stage. In a stage each day gets `ciclu` scored attempts,
 * every one walked from the same committed board; scoreDay keeps the best line of the day, and
 * commitStage places only the best of those day lines for good. The instructor orders that steer
 * the walk are sorted again from the new state after each commit. The board carries the placements
 * and hours left throughout, and writeBack copies them to the run and the school data at the end
 * or when a walk stops early.
 */
#include "phases/phase1/construction.h"

#include <stdexcept>
#include <string>

#include "phases/phase1/exchange_sort.h"
#include "phases/phase1/phase1_setup.h"

namespace kv {

LineScore scoreLine(const SearchState& search, int day, int attempt, int rows) {
  LineScore s;
  int previous = 0;
  for (int h = 1; h <= rows; ++h) {
    const int v = search.linieinstructori(day, attempt, h);
    if (v >= 1) ++s.hours;
    if (h >= 2 && v != previous) ++s.changes;
    previous = v;
  }
  // The first stretch is counted here, which also keeps the divisor at 1 or more; an empty line
  // scores 0.
  s.changes += 1;
  s.score = static_cast<double>(s.hours) / static_cast<double>(s.changes);
  return s;
}

// Returns a position counted from 1, and the earliest one on a tie: 1.5, 2, 2 gives 2. An empty
// list gives 1 as well, so callers that index with the result need at least one score.
int bestScore(const std::vector<double>& scores) {
  int best = 1;
  for (std::size_t k = 1; k < scores.size(); ++k)
    if (scores[k] > scores[static_cast<std::size_t>(best) - 1]) best = static_cast<int>(k) + 1;
  return best;
}

Construction::Construction(SchoolData& data, Phase1Run& run, SearchState& search, Screen& screen,
                           ConstructionOptions options)
    : data_(data),
      run_(run),
      search_(search),
      screen_(screen),
      options_(options),
      schedule_(run.version),
      walk_(rules_, board_, search) {
  if (!schedule_.valid())
    throw std::invalid_argument("construction: version of execution " + std::to_string(run.version) + " is not 1..11");
}

void Construction::setUp() {
  // The rules come first because both sorts at the end of setUp use their marks.
  rules_ = makeWalkRules(data_, run_.programinstructori, options_.yes);
  walk_.setStopAtFirstPlacement(options_.stopAtFirstPlacement);
  const int nI = data_.nrinstructori;
  const int nC = data_.nrcolective;

  std::vector<Integer> cells(
      static_cast<std::size_t>(PlacementBoard::kDays) * PlacementBoard::kRows * PlacementBoard::kCols, 0);
  // Days count from 0 in matricelucru and from 1 on the board; writeBack makes the same shift.
  for (int d = 1; d <= data_.nrzile; ++d)
    for (int h = 0; h <= 15; ++h)
      for (int c = 1; c <= nC; ++c) cells[PlacementBoard::cellIndex(d, h, c)] = run_.matricelucru(d - 1, h, c);
  std::vector<int> hours(PlacementBoard::kInstructors, 0);
  std::vector<int> assignment(static_cast<std::size_t>(PlacementBoard::kInstructors) * PlacementBoard::kCols, 0);
  for (int i = 1; i <= nI; ++i) {
    int left = 0;
    for (int c = 1; c <= nC; ++c) {
      assignment[PlacementBoard::assignmentIndex(i, c)] = data_.repartizareore(i, c);
      left += data_.repartizareore(i, c);
    }
    // From here on a working count: it falls with every hour placed.
    hours[static_cast<std::size_t>(i)] = data_.oreinstructori(i) + left;
  }
  board_.load(data_.nrzile, data_.nrorezi, nC, nI, options_.mode, cells, hours, assignment);

  // A run starts from a clean search state, whatever an earlier run left.
  search_.reset();
  walk_.reset();
  search_.zicurenta = 1;
  run_.runda = 0;
  committed_.clear();
  attemptOrdersValid_ = false;
  // The first attempt of a stage follows the key order; attemptEnd then replaces it with the order
  // by hours for the attempts after it.
  sortByKey();
  sortByClassesLeft();
}

void Construction::sortByKey() {
  ordineore_.assign(
      exchangeOrder(data_.nrinstructori, SortDirection::Descending, [&](int i) { return run_.cheieinstructor(i); }),
      rules_.marks);
}

// Counts the classes where an instructor still has an hour, not the hours themselves: 2, 0, 1
// counts as 2. Instructors with the fewest such classes come first.
void Construction::sortByClassesLeft() {
  const std::vector<int>& assignment = board_.assignmentTable();
  const int classes = board_.classes();
  ordineclase_.assign(exchangeOrder(data_.nrinstructori, SortDirection::Ascending,
                                    [&](int i) {
                                      const int* row = &assignment[PlacementBoard::assignmentIndex(i, 0)];
                                      int left = 0;
                                      for (int c = 1; c <= classes; ++c)
                                        if (row[c] >= 1) ++left;
                                      return left;
                                    }),
                      rules_.marks);
}

bool Construction::runAttempt(int criterion) {
  if (options_.onAttempt) options_.onAttempt({run_.runda + 1, search_.zicurenta, search_.incercarecurenta, criterion});
  walk_.walk(criterion, ordineore_, ordineclase_);
  // When the walk has stopped, attemptEnd is skipped, so the board is not restored and writeBack
  // stores it as the walk left it.
  if (walk_.stopped()) return false;
  attemptEnd();
  return true;
}

void Construction::attemptEnd() {
  // Must come before the sort below, which reads the hours left from the board.
  board_.restore();
  // The orders sorted here depend only on the committed state, so within a stage they come out
  // the same every time, and the classes-left order is the one sorted when that state was made;
  // the plain board sorts both every time.
  if (board_.plain() || !attemptOrdersValid_) {
    ordineore_.assign(
        exchangeOrder(data_.nrinstructori, SortDirection::Descending, [&](int i) { return board_.hours(i); }),
        rules_.marks);
    if (board_.plain()) sortByClassesLeft();
    attemptOrdersValid_ = true;
  }
  walk_.state().starelinie = 0;
}

void Construction::scoreDay(std::vector<DayLine>& lines) {
  const int d = search_.zicurenta;
  const int rows = data_.nrorezi;
  std::vector<double> scores;
  // Scoring starts at attempt 1, so the attempt run under number 0 is never chosen. The lines are
  // read from the search state because the board has already been restored.
  for (int a = 1; a <= schedule_.ciclu(); ++a) {
    const LineScore s = scoreLine(search_, d, a, rows);
    search_.scorore(a) = static_cast<Integer>(s.hours);
    search_.scorinstructori(a) = static_cast<Integer>(s.changes);
    scores.push_back(s.score);
  }
  const int b = bestScore(scores);
  DayLine line;
  line.day = d;
  line.score = scores[static_cast<std::size_t>(b) - 1];
  // One element more than the rows, so that hour h is index h.
  line.instructors.assign(static_cast<std::size_t>(rows) + 1, 0);
  line.classes.assign(static_cast<std::size_t>(rows) + 1, 0);
  for (int h = 1; h <= rows; ++h) {
    line.instructors[static_cast<std::size_t>(h)] = search_.linieinstructori(d, b, h);
    line.classes[static_cast<std::size_t>(h)] = search_.liniecolective(d, b, h);
  }
  lines.push_back(std::move(line));
}

bool Construction::commitStage(std::vector<DayLine>& lines) {
  WalkState& w = walk_.state();
  w.trecere = 0;
  w.orerulare = 0;

  std::vector<double> scores;
  for (const DayLine& l : lines) scores.push_back(l.score);
  const DayLine& best = lines[static_cast<std::size_t>(bestScore(scores)) - 1];
  for (int h = 1; h <= data_.nrorezi; ++h) {
    const int i = best.instructors[static_cast<std::size_t>(h)];
    // An hour without an instructor in the chosen line places nothing.
    if (i >= 1) board_.commit(best.day, h, best.classes[static_cast<std::size_t>(h)], i);
    progressStep(run_.progress, screen_);
  }
  board_.restore();
  attemptOrdersValid_ = false;
  search_.clearLines();

  for (int i = 1; i <= data_.nrinstructori; ++i) {
    long left = 0;
    for (int c = 1; c <= data_.nrcolective; ++c) left += board_.assignment(i, c);
    // The key grows at every stage by the hours still left: 10 with 4 left becomes 14, then 17 if
    // 3 are left at the next. As keys sort descending, instructors who keep many hours move
    // forward.
    run_.cheieinstructor(i) += left;
  }
  sortByKey();
  sortByClassesLeft();
  w.cursorore = 0;
  w.cursorclase = 0;
  search_.zicurenta = 1;
  search_.incercarecurenta = 0;
  // `best` refers into `lines`, so it has to be copied before the clear.
  committed_.push_back(best);
  lines.clear();

  ++run_.runda;
  // The test comes after the increment: with 5 days and maxcolectiveschimb 3 it still holds at
  // runda 15 and fails at 16, so sixteen stages are committed.
  return run_.runda <= data_.nrzile * run_.maxcolectiveschimb;
}

void Construction::build() {
  setUp();
  const int ciclu = schedule_.ciclu();
  WalkState& w = walk_.state();
  int p = schedule_.start();
  bool firstDay = true;
  std::vector<DayLine> lines;
  do {
    for (int d = 1; d <= data_.nrzile; ++d) {
      search_.zicurenta = static_cast<Integer>(d);
      // Every day but the very first begins with an unscored attempt on the previous
      // criterion; it hands on only the pass, the segment flag and the orders.
      if (!firstDay) {
        search_.incercarecurenta = 0;
        if (!runAttempt(p)) return writeBack();
      }
      firstDay = false;
      for (int a = 1; a <= ciclu; ++a) {
        w.orerulare = 0;
        w.nrrulari = 0;
        w.cursorore = 0;
        w.cursorclase = 0;
        search_.incercarecurenta = static_cast<Integer>(a);
        // The criterion advances before the attempt, so the very first one uses the successor of
        // start(). `p` carries on across days and stages.
        p = schedule_.next(p);
        if (!runAttempt(p)) return writeBack();
      }
      if (options_.advanceAtDayEnd) p = schedule_.next(p);
      w.nrrulari = 0;
      search_.incercarecurenta = 0;
      w.orerulare = 0;
      w.cursorore = 0;
      w.cursorclase = 0;
      w.trecere = 0;
      // Has to run while zicurenta still names this day and before commitStage clears the lines.
      scoreDay(lines);
    }
  } while (commitStage(lines));
  writeBack();
}

// Reached both after the last stage and after an early stop. Rows start at 1 here, so row 0,
// though loaded in setUp, is not written back.
void Construction::writeBack() {
  for (int d = 1; d <= data_.nrzile; ++d)
    for (int h = 1; h <= data_.nrorezi; ++h)
      for (int c = 1; c <= data_.nrcolective; ++c) run_.matricelucru(d - 1, h, c) = board_.cell(d, h, c);
  for (int i = 1; i <= data_.nrinstructori; ++i) {
    // This is the working count from setUp, less the hours placed, so it includes the hours still
    // left in the classes.
    data_.oreinstructori(i) = static_cast<Integer>(board_.hours(i));
    for (int c = 1; c <= data_.nrcolective; ++c)
      data_.repartizareore(i, c) = static_cast<Integer>(board_.assignment(i, c));
  }
}

}  // namespace kv
