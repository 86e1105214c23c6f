#pragma once
// The options runs without a window: the tables as the data folder holds them, each commit
// storing the cells, each reload a loading pass that opens nothing.

#include <filesystem>
#include <memory>
#include <vector>

#include "data/program.h"
#include "input/table_options_cells.h"
#include "options/options_runs.h"

namespace kv::test {

// Reads the tables of the route of `control.stare` into the data; false, with the loaders'
// refusals in `notes`, when one of them refused.
bool reloadFor(SchoolData& data, ControlState& control, const std::filesystem::path& folder, Skipped& notes);

// The host of a run on the program's folder; the states met at each commit and reload are kept.
class FolderHost : public OptionsRunHost {
 public:
  explicit FolderHost(Program& program) : program_(program) {}
  OptionsCells& cells() override;
  bool commit(Skipped& notes) override;
  bool reload(Skipped& notes) override;
  const std::filesystem::path& folder() const override { return program_.folder; }
  std::vector<int> trace;

 private:
  Program& program_;
  std::unique_ptr<TableOptionsCells> cells_;
};

// What a kill leaves of an options run on the folder: its journal, and the first cell of the
// class columns of day 1 (opt1.db, record 1, "c1") changed to "X".
void leaveUnfinishedOptionsRun(const std::filesystem::path& folder);

}  // namespace kv::test
