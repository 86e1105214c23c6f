// The merged run and the step-by-step chain on a sample school, against the steps one by one.

#include "options/options_runs.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/chain_loaders.h"
#include "data/program.h"
#include "input/table_options_cells.h"
#include "options/couplings_step.h"
#include "options/emptying.h"
#include "options/extended_zone.h"
#include "options/free_hours.h"
#include "options/instructors_step.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

// Every cell of the six options tables, as text.
std::vector<std::string> tables(const std::filesystem::path& folder) {
  std::vector<std::string> out;
  TableOptionsCells cells(folder);
  for (int d = 1; d <= 6; ++d)
    for (int r = 0; r < kOptionsGridRows; ++r)
      for (int c = 0; c < kOptionsGridColumns; ++c) out.push_back(cells.text(d, r, c));
  return out;
}

bool reloadFor(SchoolData& data, ControlState& control, const std::filesystem::path& folder, Skipped& notes) {
  DataChainHost chain(
      data, control, folder, [](std::string_view) {},
      [&notes](const LoadResult& r) {
        if (!r.ok) notes.push_back(r.text());
      });
  runLoadingPass(control, chain);
  return notes.empty();
}

// The tables as the program's data folder holds them, each commit storing the cells, each reload
// a loading pass that opens nothing; the states met at each are kept.
class FolderHost : public OptionsRunHost {
 public:
  explicit FolderHost(Program& program) : program_(program) {}
  OptionsCells& cells() override {
    if (!cells_) cells_ = std::make_unique<TableOptionsCells>(program_.folder);
    return *cells_;
  }
  bool commit(Skipped& notes) override {
    trace.push_back(program_.control.stare);
    const bool ok = cells().store();
    if (!ok) notes.push_back(cells_->message());
    cells_.reset();
    return ok;
  }
  bool reload(Skipped& notes) override {
    trace.push_back(program_.control.stare);
    return reloadFor(program_.data, program_.control, program_.folder, notes);
  }
  const std::filesystem::path& folder() const override { return program_.folder; }
  std::vector<int> trace;

 private:
  Program& program_;
  std::unique_ptr<TableOptionsCells> cells_;
};

class OptionsRuns : public ::testing::Test {
 protected:
  test::SampleDataFolder sample{"medium"}, reference{"medium"};
  Program program;
  OptionsRuns() { program.folder = sample.path(); }

  void load(std::int16_t stare, Program& p) {
    p.control.stare = stare;
    Skipped notes;
    ASSERT_TRUE(reloadFor(p.data, p.control, p.folder, notes));
  }
  // The steps one by one in the reference folder, each after a reload as its window opens.
  void stepsOneByOne(bool extendedZone) {
    Program p;
    p.folder = reference.path();
    auto step = [&](std::int16_t stare, auto work) {
      load(stare, p);
      TableOptionsCells cells(p.folder);
      work(p.data, cells);
      ASSERT_TRUE(cells.store());
    };
    step(starecupsiop, [](SchoolData& d, OptionsCells& c) { emptyOptionsTables(d, c); });
    step(starecupsiop, [](SchoolData& d, OptionsCells& c) { addCouplingsAndOptionals(d, c); });
    step(stareoptiuni, [&](SchoolData& d, OptionsCells& c) {
      countShifts(d);
      const FreeHours free = computeFreeHours(d);
      if (extendedZone) {
        std::string message;
        hoursLeftAfterOptions(d, *readHoursAssignment(d, p.folder, message), c);
        fillExtendedZone(d, free, readExtendedZoneAnswers(p.folder), c);
      }
      placeFreeHours(d, free, c);
    });
    step(starecodidincupsiop, [](SchoolData& d, OptionsCells& c) { addInstructorsOfCouplings(d, c); });
  }
};

TEST_F(OptionsRuns, TheMergedRunPassesItsStatesAndEndsWithTheTablesOfTheStepsOneByOne) {
  load(stareoptiuni, program);  // what the options menu found
  FolderHost host(program);
  Skipped notes;
  EXPECT_EQ(runMergedOptions(program.data, program.control, host, notes), RunEnd::Solved);
  for (const std::string& n : notes) ADD_FAILURE() << n;
  EXPECT_EQ(host.trace, (std::vector<int>{74, 75, 76, 77, 79, 78}));
  EXPECT_EQ(program.control.stare, starecomasaregata);
  stepsOneByOne(true);
  EXPECT_EQ(tables(sample.path()), tables(reference.path()));
  EXPECT_EQ(program.data.optzi5(6, 1), 201);  // the reload before 6-6 saw the couplings
}

TEST_F(OptionsRuns, TheChainReloadsBeforeEveryLinkAndEndsWithTheTablesOfTheStepsOneByOne) {
  program.control.comasareinlant = 1;
  load(staregolire35, program);
  FolderHost host(program);
  Skipped notes;
  EXPECT_EQ(runOptionsChain(program.data, program.control, host, notes), RunEnd::Solved);
  EXPECT_TRUE(notes.empty());
  // A commit and a reload after each of the first three links, a commit after the last.
  EXPECT_EQ(host.trace, (std::vector<int>{36, 36, 37, 37, 38, 38, 38}));
  EXPECT_EQ(program.control.stare, starecodi35);
  stepsOneByOne(false);
  EXPECT_EQ(tables(sample.path()), tables(reference.path()));
}

TEST_F(OptionsRuns, WithoutWorkingDaysTheMergedRunTouchesNothing) {
  load(stareoptiuni, program);
  program.data.nrzile = 0;
  program.control.stare = stareoptiuni;
  const auto before = tables(sample.path());
  FolderHost host(program);
  Skipped notes;
  EXPECT_EQ(runMergedOptions(program.data, program.control, host, notes), RunEnd::GeneralDataMissing);
  EXPECT_EQ(program.control.stare, stareoptiuni);
  EXPECT_TRUE(host.trace.empty());
  EXPECT_EQ(tables(sample.path()), before);
}

TEST_F(OptionsRuns, TheEmptyingPassClearsTheLoadedOptionsToo) {
  load(starecupsiop, program);  // the options arrays loaded, holding the sample's cells
  ASSERT_EQ(program.data.optzi5(6, 2), 500);
  program.control.stare = starerepaus;
  struct OnePass : FolderHost {
    using FolderHost::FolderHost;
    bool commit(Skipped& notes) override {
      FolderHost::commit(notes);
      return false;  // stop after the first pass
    }
  } host(program);
  Skipped notes;
  runMergedOptions(program.data, program.control, host, notes);
  EXPECT_EQ(program.control.stare, starecomasarecupsiop);
  EXPECT_EQ(program.data.optzi5(6, 2), 0);
}

}  // namespace
}  // namespace kv
