/*
 * Loads the construction's tables and moves them between the committed state and the attempt in
 * progress. The mode given to load decides how: the plain one keeps full copies and answers by
 * scanning, the incremental one builds counts and class sets that each later change of a cell or
 * an owed hour keeps up to date. restore() takes an attempt back, and commit() moves the committed
 * state forward.
 */
#include "phases/phase1/placement_board.h"

namespace kv {

void PlacementBoard::load(int days, int rows, int classes, int instructors, Mode mode,
                          const std::vector<Integer>& cells, const std::vector<int>& hours,
                          const std::vector<int>& assignment) {
  mode_ = mode;
  days_ = days;
  rows_ = rows;
  classes_ = classes;
  instructors_ = instructors;
  cells_ = cells;
  // Short tables are padded with zeros and longer ones cut; the caller's layout must already match
  // the strides of cellIndex.
  cells_.resize(static_cast<std::size_t>(kDays) * kRows * kCols, 0);
  hours_ = hours;
  hours_.resize(kInstructors, 0);
  assignment_ = assignment;
  assignment_.resize(static_cast<std::size_t>(kInstructors) * kCols, 0);
  kept_.clear();
  if (mode_ == Mode::Plain) {
    hourCount_.clear();
    dayCount_.clear();
    savedCells_ = cells_;
    savedHours_ = hours_;
    savedAssignment_ = assignment_;
  } else {
    recount();
  }
}

// Passing each result back as after walks the classes in rising order: with 2 and 5 owing out of
// 6, the answers are 2, 5 and then 7 for none.
int PlacementBoard::scanOwed(int i, int after) const {
  for (int c = after + 1; c <= classes_; ++c)
    if (assignment_[assignmentIndex(i, c)] != 0) return c;
  return classes_ + 1;
}

int PlacementBoard::scanOwedFree(int i, int d, int h, int after, const ClassSet& among) const {
  for (int c = after + 1; c <= classes_; ++c)
    if (assignment_[assignmentIndex(i, c)] != 0 && isFree(d, h, c) && has(among, c)) return c;
  return classes_ + 1;
}

void PlacementBoard::recount() {
  // rows_ must be set by now, because count() adds to the day counts only for rows 1..rows_.
  hourCount_.assign(static_cast<std::size_t>(kDays) * kRows * kCodes, 0);
  dayCount_.assign(static_cast<std::size_t>(kDays) * kCodes, 0);
  for (int d = 1; d < kDays; ++d)
    for (int h = 0; h < kRows; ++h)
      for (int c = 1; c < kCols; ++c) count(d, h, cells_[cellIndex(d, h, c)], +1);
  owed_.assign(kInstructors, {0, 0});
  for (int i = 1; i <= instructors_; ++i)
    for (int c = 1; c <= classes_; ++c) noteOwed(i, c);
  // Rows outside the day hold no free cell.
  free_.assign(static_cast<std::size_t>(kDays) * kRows, {0, 0});
  for (int d = 1; d < kDays; ++d)
    for (int h = 1; h <= rows_; ++h)
      for (int c = 1; c <= classes_; ++c) put(free_[rowIndex(d, h)], c, cells_[cellIndex(d, h, c)] == 0);
}

// Also serves the incremental mode for codes outside 1..501, which have no counts.
bool PlacementBoard::scanDay(int d, int code) const {
  for (int h = 1; h <= rows_; ++h)
    for (int c = 1; c <= classes_; ++c)
      if (cells_[cellIndex(d, h, c)] == code) return true;
  return false;
}

int PlacementBoard::scanHour(int d, int h, int code) const {
  int n = 0;
  for (int c = 1; c <= classes_; ++c)
    if (cells_[cellIndex(d, h, c)] == code) ++n;
  return n;
}

void PlacementBoard::restore() {
  if (mode_ == Mode::Plain) {
    for (int d = 1; d <= days_; ++d)
      for (int h = 1; h <= rows_; ++h)
        for (int c = 1; c <= classes_; ++c) cells_[cellIndex(d, h, c)] = savedCells_[cellIndex(d, h, c)];
    for (int i = 1; i <= instructors_; ++i) {
      hours_[static_cast<std::size_t>(i)] = savedHours_[static_cast<std::size_t>(i)];
      for (int c = 1; c <= classes_; ++c) assignment_[assignmentIndex(i, c)] = savedAssignment_[assignmentIndex(i, c)];
    }
    return;
  }
  // Trial runs are taken back as they end, so what stands besides the committed state is the
  // kept lessons of the attempt, each in a cell that was empty.
  for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) unplace(it->d, it->h, it->c, it->i);
  kept_.clear();
}

void PlacementBoard::commit(int d, int h, int c, int i) {
  if (mode_ == Mode::Plain) {
    // Only the copies change; the working tables show the lesson after the next restore().
    savedCells_[cellIndex(d, h, c)] = static_cast<Integer>(i);
    --savedHours_[static_cast<std::size_t>(i)];
    --savedAssignment_[assignmentIndex(i, c)];
    return;
  }
  // Not entered in kept_, so a later restore() leaves it standing. Kept lessons must be taken back
  // before this: one still listed for the same cell would empty it at the next restore().
  setCell(d, h, c, static_cast<Integer>(i));
  --hours_[static_cast<std::size_t>(i)];
  --assignment_[assignmentIndex(i, c)];
  noteOwed(i, c);
}

}  // namespace kv
