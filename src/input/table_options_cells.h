#pragma once
// The options cells kept without a window: each day's table is read when a step first reaches
// it, changed cells are held in memory and stored in one transaction over all the tables. The
// windows use it for the days whose window is not loaded; engine tests use it in place of the
// windows.

#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "data/options_tables.h"
#include "platform/database.h"
#include "platform/options_cells.h"

namespace kv {

// The size of an options grid: hour rows 1..15 (the tables hold 14 or 15 records) and the
// columns "Hour code", "c1".."c80".
inline constexpr int kOptionsGridRows = 15;
inline constexpr int kOptionsGridColumns = 81;

// Throws std::out_of_range for a day, row or column outside the options grids.
void checkOptionsCell(int day, int row, int column);

class TableOptionsCells : public OptionsCells {
 public:
  explicit TableOptionsCells(std::filesystem::path folder) : folder_(std::move(folder)) {}

  void setText(int day, int row, int column, const std::string& text) override;
  std::string text(int day, int row, int column) override;
  // All the changed cells in one transaction. When a day could not be read or a cell had no
  // place in its table, or the transaction fails, no table is changed and the held cells are
  // dropped: the step changes its tables as a set.
  bool store() override;
  std::string message() const override { return message_; }

  // Whether a cell of the day waits to be stored.
  bool hasPending(int day) const { return !days_[day - 1].changed.empty(); }

 private:
  struct Day {
    bool read = false;
    bool ok = false;
    TableRows rows;
    std::array<int, kOptionsGridColumns> fieldOf{};  // column -> field index, -1 when missing
    std::set<std::pair<int, int>> changed;           // (row, column)
  };
  Day& day(int d);
  void fail(std::string text);

  std::filesystem::path folder_;
  std::array<Day, 6> days_;
  std::string message_;
};

}  // namespace kv
