/*
 * Commits store the cells of the folder's tables and reloads run a loading pass over the same
 * program data, so an options run can be driven without a window. The cells are made at first use
 * and dropped at the commit, so the next use opens a fresh set. Before either step the current
 * `control.stare` goes into the trace, which gives a test the order of states.
 */
#include "support/options_run_host.h"

#include <gtest/gtest.h>

#include "app/chain_loaders.h"
#include "data/input_tables.h"
#include "data/options_tables.h"
#include "support/another_program.h"

namespace kv::test {

bool reloadFor(SchoolData& data, ControlState& control, const std::filesystem::path& folder, Skipped& notes) {
  DataChainHost chain(
      data, control, folder, [](std::string_view) {},
      [&notes](const LoadResult& r) {
        if (!r.ok) notes.push_back(r.text());
      });
  runLoadingPass(control, chain);
  // The whole list is judged: a note already there at the call gives false even when the loaders
  // accepted.
  return notes.empty();
}

OptionsCells& FolderHost::cells() {
  if (!cells_) cells_ = std::make_unique<TableOptionsCells>(program_.folder);
  return *cells_;
}

bool FolderHost::commit(Skipped& notes) {
  trace.push_back(program_.control.stare);
  const bool ok = cells().store();
  if (!ok) notes.push_back(cells_->message());
  // Dropped after a refused store as well, once the message has been read from them.
  cells_.reset();
  return ok;
}

bool FolderHost::reload(Skipped& notes) {
  trace.push_back(program_.control.stare);
  return reloadFor(program_.data, program_.control, program_.folder, notes);
}

void leaveUnfinishedOptionsRun(const std::filesystem::path& folder) {
  const OptionsRunJournal run(folder);
  ASSERT_EQ(run.refusal(), "");
  Database db;
  ASSERT_TRUE(db.open(optionsTable(1).path(folder)));
  const std::optional<TableRows> rows = db.read(optionsTable(1).table);
  ASSERT_TRUE(rows && rows->count() > 0);
  db.close();
  // The killed run's store is its process's, none of this one's.
  writeFieldElsewhere(optionsTable(1).path(folder), optionsTable(1).table, "c1", rows->ids[0], "X");
}

}  // namespace kv::test
