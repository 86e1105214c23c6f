#pragma once
// The working state of the construction: the timetable of the week, the hours each instructor
// still has to place (in all and per class), and the committed state that every attempt
// starts from.
//
// The walk asks two questions at almost every step: does the instructor already stand on this
// day, and does he teach at this hour. Counts per (day, code) and (day, hour, code) answer them
// without a scan; the next class that owes him hours and is free at an hour is found in sets of
// owed classes (per instructor) and free cells (per day and hour). An attempt is taken back by
// undoing its kept lessons instead of copying the three tables back. The plain mode scans and
// copies instead; it gives the same timetable and serves as the reference the fast mode is
// tested against.

#include <array>
#include <cstdint>
#include <vector>

#include "data/school_data.h"

namespace kv {

class PlacementBoard {
 public:
  // Rows 0..16: the walk may look one row past the last of the day, which never holds a lesson.
  static constexpr int kRows = 17;
  static constexpr int kCols = 82;
  static constexpr int kDays = 7;
  static constexpr int kCodes = capacity::maxCode + 1;  // counted codes 0..501
  static constexpr int kInstructors = capacity::instructors + 1;

  enum class Mode { Incremental, Plain };

  // A set of classes 0..127, one bit each.
  using ClassSet = std::array<std::uint64_t, 2>;
  static constexpr ClassSet kEveryClass{~std::uint64_t{0}, ~std::uint64_t{0}};
  // Class c into the set (on) or out of it; whether it is in.
  static void put(ClassSet& set, int c, bool on) {
    std::uint64_t& word = set[static_cast<std::size_t>(c) >> 6];
    const std::uint64_t bit = std::uint64_t{1} << (c & 63);
    word = on ? word | bit : word & ~bit;
  }
  static bool has(const ClassSet& set, int c) { return (set[static_cast<std::size_t>(c) >> 6] >> (c & 63)) & 1; }

  // cells(day, hour row, class) for day 1..6, rows 0..15, classes 0..81; the hours per
  // instructor and per (instructor, class).
  void load(int days, int rows, int classes, int instructors, Mode mode, const std::vector<Integer>& cells,
            const std::vector<int>& hours, const std::vector<int>& assignment);

  static std::size_t cellIndex(int d, int h, int c) {
    return (static_cast<std::size_t>(d) * kRows + static_cast<std::size_t>(h)) * kCols + static_cast<std::size_t>(c);
  }
  static std::size_t assignmentIndex(int i, int c) {
    return static_cast<std::size_t>(i) * kCols + static_cast<std::size_t>(c);
  }

  int days() const { return days_; }
  int rows() const { return rows_; }
  int classes() const { return classes_; }
  int instructors() const { return instructors_; }
  bool plain() const { return mode_ == Mode::Plain; }

  bool inDay(int h) const { return h >= 1 && h <= rows_; }
  Integer cell(int d, int h, int c) const { return cells_[cellIndex(d, h, c)]; }
  // A cell the walk may fill: empty and inside the day's rows.
  bool isFree(int d, int h, int c) const { return inDay(h) && cells_[cellIndex(d, h, c)] == 0; }
  int hours(int i) const { return hours_[static_cast<std::size_t>(i)]; }
  int assignment(int i, int c) const { return c >= 1 && c <= classes_ ? assignment_[assignmentIndex(i, c)] : 0; }

  // The first class after `after` (up to the last class) that still owes the instructor hours
  // (a count other than 0); classes() + 1 when none does.
  int nextOwedClass(int i, int after) const {
    if (mode_ == Mode::Plain) return scanOwed(i, after);
    return nextMember(owed_[static_cast<std::size_t>(i)], after, classes_);
  }
  // The first class after `after` among `among` that still owes the instructor hours and whose
  // cell at (d, h) is free; classes() + 1 when none is.
  int nextOwedFreeClass(int i, int d, int h, int after, const ClassSet& among) const {
    if (!inDay(h)) return classes_ + 1;
    if (mode_ == Mode::Plain) return scanOwedFree(i, d, h, after, among);
    const ClassSet& owed = owed_[static_cast<std::size_t>(i)];
    const ClassSet& free = free_[rowIndex(d, h)];
    return nextMember({owed[0] & free[0] & among[0], owed[1] & free[1] & among[1]}, after, classes_);
  }

  // The code stands somewhere on the day (rows 1..rows, every class).
  bool onDay(int d, int code) const {
    if (mode_ == Mode::Incremental && counted(code)) return dayCount_[dayCountIndex(d, code)] > 0;
    return scanDay(d, code);
  }
  // Cells of the hour row that hold the code.
  int countAtHour(int d, int h, int code) const {
    if (mode_ == Mode::Incremental && counted(code)) return hourCount_[hourCountIndex(d, h, code)];
    return scanHour(d, h, code);
  }

  // A lesson of the walk; a kept one is taken back with the attempt, a trial one by unplace.
  void place(int d, int h, int c, int i, bool kept) {
    setCell(d, h, c, static_cast<Integer>(i));
    --hours_[static_cast<std::size_t>(i)];
    --assignment_[assignmentIndex(i, c)];
    if (mode_ == Mode::Plain) return;
    noteOwed(i, c);
    if (kept)
      kept_.push_back({static_cast<std::int8_t>(d), static_cast<std::int8_t>(h), static_cast<std::int16_t>(c),
                       static_cast<std::int16_t>(i)});
  }
  void unplace(int d, int h, int c, int i) {
    setCell(d, h, c, 0);
    ++hours_[static_cast<std::size_t>(i)];
    ++assignment_[assignmentIndex(i, c)];
    if (mode_ == Mode::Incremental) noteOwed(i, c);
  }
  // Back to the committed state.
  void restore();
  // A lesson of the committed line, into the committed state; restore() afterwards brings the
  // working state to it.
  void commit(int d, int h, int c, int i);

  const std::vector<Integer>& cells() const { return cells_; }
  const std::vector<int>& hoursTable() const { return hours_; }
  const std::vector<int>& assignmentTable() const { return assignment_; }

 private:
  static bool counted(int code) { return code >= 1 && code < kCodes; }
  static std::size_t hourCountIndex(int d, int h, int code) {
    return (static_cast<std::size_t>(d) * kRows + static_cast<std::size_t>(h)) * kCodes + static_cast<std::size_t>(code);
  }
  static std::size_t dayCountIndex(int d, int code) {
    return static_cast<std::size_t>(d) * kCodes + static_cast<std::size_t>(code);
  }
  static std::size_t rowIndex(int d, int h) { return static_cast<std::size_t>(d) * kRows + static_cast<std::size_t>(h); }
  // The first member of the set after `after`, up to `last` (below 128); last + 1 when none is.
  static int nextMember(const ClassSet& set, int after, int last) {
    if (after < -1) after = -1;
    int found = 128;
    if (after < 63) {
      const std::uint64_t low = set[0] & (~std::uint64_t{0} << (after + 1));
      found = low != 0 ? __builtin_ctzll(low) : set[1] != 0 ? 64 + __builtin_ctzll(set[1]) : 128;
    } else if (after < 127) {
      const std::uint64_t high = set[1] & (~std::uint64_t{0} << (after - 63));
      found = high != 0 ? 64 + __builtin_ctzll(high) : 128;
    }
    return found <= last ? found : last + 1;
  }
  int scanOwed(int i, int after) const;
  int scanOwedFree(int i, int d, int h, int after, const ClassSet& among) const;
  bool scanDay(int d, int code) const;
  int scanHour(int d, int h, int code) const;
  void count(int d, int h, Integer code, int delta) {
    if (!counted(code)) return;
    std::int16_t& atHour = hourCount_[hourCountIndex(d, h, code)];
    atHour = static_cast<std::int16_t>(atHour + delta);
    if (inDay(h)) {
      std::int16_t& onDay = dayCount_[dayCountIndex(d, code)];
      onDay = static_cast<std::int16_t>(onDay + delta);
    }
  }
  void setCell(int d, int h, int c, Integer code) {
    Integer& cell = cells_[cellIndex(d, h, c)];
    if (mode_ == Mode::Incremental) {
      count(d, h, cell, -1);
      count(d, h, code, +1);
      if (inDay(h) && c >= 1 && c <= classes_) put(free_[rowIndex(d, h)], c, code == 0);
    }
    cell = code;
  }
  void recount();
  void noteOwed(int i, int c) { put(owed_[static_cast<std::size_t>(i)], c, assignment_[assignmentIndex(i, c)] != 0); }

  Mode mode_ = Mode::Incremental;
  int days_ = 0, rows_ = 0, classes_ = 0, instructors_ = 0;
  std::vector<Integer> cells_;
  std::vector<int> hours_;
  std::vector<int> assignment_;
  // Incremental mode.
  std::vector<std::int16_t> hourCount_;             // (day, row, code)
  std::vector<std::int16_t> dayCount_;              // (day, code), rows 1..rows only
  std::vector<ClassSet> owed_;                      // by instructor: bit c set while class c owes hours
  std::vector<ClassSet> free_;                      // by (day, row): bit c set while the cell is free
  struct Lesson {
    std::int8_t d, h;
    std::int16_t c, i;
  };
  std::vector<Lesson> kept_;
  // Plain mode: the committed state, copied back whole.
  std::vector<Integer> savedCells_;
  std::vector<int> savedHours_;
  std::vector<int> savedAssignment_;
};

}  // namespace kv
