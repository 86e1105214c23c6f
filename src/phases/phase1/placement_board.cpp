#include "phases/phase1/placement_board.h"

namespace kv {

namespace {
bool has(const PlacementBoard::ClassSet& set, int c) { return (set[static_cast<std::size_t>(c) >> 6] >> (c & 63)) & 1; }
void put(PlacementBoard::ClassSet& set, int c, bool on) {
  std::uint64_t& word = set[static_cast<std::size_t>(c) >> 6];
  const std::uint64_t bit = std::uint64_t{1} << (c & 63);
  word = on ? word | bit : word & ~bit;
}
// The first member of the set after `after`, up to `last`; last + 1 when none is.
int nextMember(const PlacementBoard::ClassSet& set, int after, int last) {
  for (int c = after + 1; c <= last;) {
    const std::uint64_t rest = set[static_cast<std::size_t>(c) >> 6] >> (c & 63);
    if (rest != 0) {
      const int found = c + __builtin_ctzll(rest);
      return found <= last ? found : last + 1;
    }
    c = (c | 63) + 1;
  }
  return last + 1;
}
}  // namespace

void PlacementBoard::load(int days, int rows, int classes, int instructors, Mode mode,
                          const std::vector<Integer>& cells, const std::vector<int>& hours,
                          const std::vector<int>& assignment) {
  mode_ = mode;
  days_ = days;
  rows_ = rows;
  classes_ = classes;
  instructors_ = instructors;
  cells_ = cells;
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

void PlacementBoard::noteOwed(int i, int c) {
  put(owed_[static_cast<std::size_t>(i)], c, assignment_[assignmentIndex(i, c)] != 0);
}

int PlacementBoard::nextOwedClass(int i, int after) const {
  if (mode_ == Mode::Plain) {
    for (int c = after + 1; c <= classes_; ++c)
      if (assignment_[assignmentIndex(i, c)] != 0) return c;
    return classes_ + 1;
  }
  return nextMember(owed_[static_cast<std::size_t>(i)], after, classes_);
}

int PlacementBoard::nextOwedFreeClass(int i, int d, int h, int after, const ClassSet& among) const {
  if (!inDay(h)) return classes_ + 1;
  if (mode_ == Mode::Plain) {
    for (int c = after + 1; c <= classes_; ++c)
      if (assignment_[assignmentIndex(i, c)] != 0 && isFree(d, h, c) && has(among, c)) return c;
    return classes_ + 1;
  }
  const ClassSet& owed = owed_[static_cast<std::size_t>(i)];
  const ClassSet& free = free_[rowIndex(d, h)];
  const ClassSet both{owed[0] & free[0] & among[0], owed[1] & free[1] & among[1]};
  return nextMember(both, after, classes_);
}

void PlacementBoard::recount() {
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

void PlacementBoard::count(int d, int h, Integer code, int delta) {
  if (!counted(code)) return;
  hourCount_[hourCountIndex(d, h, code)] = static_cast<std::int16_t>(hourCount_[hourCountIndex(d, h, code)] + delta);
  if (inDay(h))
    dayCount_[dayCountIndex(d, code)] = static_cast<std::int16_t>(dayCount_[dayCountIndex(d, code)] + delta);
}

void PlacementBoard::setCell(int d, int h, int c, Integer code) {
  Integer& cell = cells_[cellIndex(d, h, c)];
  if (mode_ == Mode::Incremental) {
    count(d, h, cell, -1);
    count(d, h, code, +1);
    if (inDay(h) && c >= 1 && c <= classes_) put(free_[rowIndex(d, h)], c, code == 0);
  }
  cell = code;
}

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

void PlacementBoard::place(int d, int h, int c, int i, bool kept) {
  setCell(d, h, c, static_cast<Integer>(i));
  --hours_[static_cast<std::size_t>(i)];
  --assignment_[assignmentIndex(i, c)];
  if (mode_ == Mode::Incremental) noteOwed(i, c);
  if (kept && mode_ == Mode::Incremental)
    kept_.push_back({static_cast<std::int8_t>(d), static_cast<std::int8_t>(h), static_cast<std::int16_t>(c),
                     static_cast<std::int16_t>(i)});
}

void PlacementBoard::unplace(int d, int h, int c, int i) {
  setCell(d, h, c, 0);
  ++hours_[static_cast<std::size_t>(i)];
  ++assignment_[assignmentIndex(i, c)];
  if (mode_ == Mode::Incremental) noteOwed(i, c);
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
    savedCells_[cellIndex(d, h, c)] = static_cast<Integer>(i);
    --savedHours_[static_cast<std::size_t>(i)];
    --savedAssignment_[assignmentIndex(i, c)];
    return;
  }
  setCell(d, h, c, static_cast<Integer>(i));
  --hours_[static_cast<std::size_t>(i)];
  --assignment_[assignmentIndex(i, c)];
  noteOwed(i, c);
}

}  // namespace kv
