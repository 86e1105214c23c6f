#pragma once
// The cells of the six per-day options tables as the options steps reach them: through the
// grids of the options-table windows, by day, row and column, as text. The steps never open the
// table files themselves; what they write is held until store().

#include <string>

namespace kv {

class OptionsCells {
 public:
  virtual ~OptionsCells() = default;

  // Day 1..6; row from 0 (hour row h is row h - 1, 14 rows); column from 0 (class k is column k,
  // column 0 the "Hour code"). A cell outside the grid is a fault of the caller: it throws
  // std::out_of_range and changes nothing.
  virtual void setText(int day, int row, int column, const std::string& text) = 0;
  virtual std::string text(int day, int row, int column) = 0;

  // Stores every changed cell into its table, all the tables in one transaction. Call it when
  // the step's cells are written, before anything reads the tables. False, with message(), when a
  // table could not be read or written; then no table is changed at all.
  virtual bool store() = 0;
  virtual std::string message() const = 0;
};

}  // namespace kv
