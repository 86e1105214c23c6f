#pragma once
// Options cells held in memory for the step tests: every write is kept in order, and the grids
// start empty unless a test fills them.

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "data/school_data.h"
#include "platform/options_cells.h"

namespace kv::test {

struct CellWrite {
  int day, row, column;
  std::string text;
  bool operator==(const CellWrite&) const = default;
};

class MemoryCells : public OptionsCells {
 public:
  void setText(int day, int row, int column, const std::string& text) override {
    check(day, row, column);
    grid_[{day, row, column}] = text;
    writes.push_back({day, row, column, text});
  }
  std::string text(int day, int row, int column) override {
    check(day, row, column);
    auto it = grid_.find({day, row, column});
    return it == grid_.end() ? "" : it->second;
  }
  bool store() override { return true; }
  std::string message() const override { return ""; }

  // The cell of hour row h (from 1) and class c of the day, as the step tests speak of it.
  std::string at(int day, int hour, int cls) { return text(day, hour - 1, cls); }
  void put(int day, int hour, int cls, const std::string& text) { grid_[{day, hour - 1, cls}] = text; }
  // Copies the cells into the loaded options arrays, as a reload would.
  void loadInto(SchoolData& d) const {
    for (const auto& [key, text] : grid_) {
      const auto [day, row, column] = key;
      d.optzi(day)(row + 1, column) = static_cast<Integer>(std::stoi(text.empty() ? "0" : text));
    }
  }

  std::vector<CellWrite> writes;

 private:
  static void check(int day, int row, int column) {
    if (day < 1 || day > 6 || row < 0 || row >= 15 || column < 0 || column > 80) throw std::out_of_range("cell");
  }
  std::map<std::tuple<int, int, int>, std::string> grid_;
};

}  // namespace kv::test
