// The merged run and the step-by-step chain on a sample school, against the steps one by one.

#include "options/options_runs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

#include "data/input_tables.h"
#include "data/program.h"
#include "input/table_options_cells.h"
#include "options/couplings_step.h"
#include "options/emptying.h"
#include "options/extended_zone.h"
#include "options/free_hours.h"
#include "options/instructors_step.h"
#include "platform/file_journal.h"
#include "platform/own_changes.h"
#include "platform/write_points.h"
#include "support/file_digests.h"
#include "support/options_run_host.h"
#include "support/pipe_guard.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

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

using test::FolderHost;
using test::reloadFor;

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
  // The steps one by one in the reference folder (or another), each after a reload as its window
  // opens.
  void stepsOneByOne(bool extendedZone) { stepsOneByOne(extendedZone, reference.path()); }
  void stepsOneByOne(bool extendedZone, const std::filesystem::path& at) {
    Program p;
    p.folder = at;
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
        fillExtendedZone(d, free, *readExtendedZoneAnswers(p.folder, message), c);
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
  // What the loaded options hold at each commit.
  struct Watching : FolderHost {
    Watching(Program& p) : FolderHost(p), program(p) {}
    bool commit(Skipped& notes) override {
      seen.push_back(program.data.optzi5(6, 2));
      return FolderHost::commit(notes);
    }
    Program& program;
    std::vector<int> seen;
  } host(program);
  Skipped notes;
  ASSERT_EQ(runMergedOptions(program.data, program.control, host, notes), RunEnd::Solved);
  ASSERT_FALSE(host.seen.empty());
  EXPECT_EQ(host.seen.front(), 0);
}

// Emptying the options tables once more, when they are empty already, changes nothing and so writes
// nothing: not a byte of the six files moves (a commit would raise their change counters), and no
// store of this process is noted.
TEST_F(OptionsRuns, EmptyingTablesAlreadyEmptyWritesNothing) {
  const auto noted = [&] {
    std::uint64_t n = 0;
    for (int d = 1; d <= 6; ++d) n += ownChangesNoted(optionsTable(d).path(sample.path()));
    return n;
  };
  std::map<std::string, std::string> before;
  std::uint64_t notedBefore = 0;
  for (int pass = 0; pass < 2; ++pass) {
    load(starecupsiop, program);
    TableOptionsCells cells(program.folder);
    emptyOptionsTables(program.data, cells);
    before = test::bytesOfFiles(sample.path());
    notedBefore = noted();
    ASSERT_TRUE(cells.store()) << cells.message();
  }
  EXPECT_EQ(test::bytesOfFiles(sample.path()), before);
  EXPECT_EQ(noted(), notedBefore);
}

// A run that cannot store one of its later steps puts back the tables its earlier steps stored,
// and the school data as it found them: it changes all or nothing.
TEST_F(OptionsRuns, ARunStoppedHalfWayLeavesTheTablesAndTheDataAsItFoundThem) {
  struct Case {
    const char* run;
    std::int16_t start;
    std::int16_t refusedAt;  // the state stored by the step whose cells cannot be stored
    int commits;             // those stored before it
  } cases[] = {{"merged", stareoptiuni, starecomasarereincarcare, 3}, {"chain", staregolire35, starecodi35, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run);
    test::SampleDataFolder folder("medium");
    Program p;
    p.folder = folder.path();
    load(c.start, p);
    const std::vector<std::string> before = tables(p.folder);
    const SchoolData data = p.data;
    struct Refusing : FolderHost {
      Refusing(Program& p, std::int16_t at) : FolderHost(p), program(p), at(at) {}
      bool commit(Skipped& notes) override {
        if (program.control.stare == at) {
          notes.push_back("opt5.db: the disk is full");
          return false;
        }
        ++stored;
        return FolderHost::commit(notes);
      }
      Program& program;
      std::int16_t at;
      int stored = 0;
    } host(p, c.refusedAt);
    Skipped notes;
    const RunEnd end = std::string(c.run) == "merged" ? runMergedOptions(p.data, p.control, host, notes)
                                                      : runOptionsChain(p.data, p.control, host, notes);
    EXPECT_EQ(end, RunEnd::Failed);
    EXPECT_EQ(host.stored, c.commits);
    EXPECT_EQ(tables(p.folder), before);
    for (int i = 1; i <= data.nrinstructori; ++i)
      for (int k = 1; k <= data.nrcolective; ++k)
        ASSERT_EQ(p.data.repartizareore(i, k), data.repartizareore(i, k)) << i << ", class " << k;
    for (int d = 1; d <= 6; ++d)
      for (int h = 1; h <= 14; ++h)
        for (int k = 1; k <= data.nrcolective; ++k) ASSERT_EQ(p.data.optzi(d)(h, k), data.optzi(d)(h, k));
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0], kOptionsUnchanged);
    EXPECT_EQ(notes[1], "opt5.db: the disk is full");
    EXPECT_FALSE(std::filesystem::exists(p.folder / kJournalName)) << "the journal goes with the put back";
  }
}

// The tables are in the data folder's journal from the run's first store to its end, which
// removes it; a name where the engine keeps a table's journal that is no file (a pipe) stops
// the run before it begins.
TEST_F(OptionsRuns, TheRunKeepsTheTablesInTheJournalUntilItEnds) {
  load(stareoptiuni, program);
  struct Looking : FolderHost {
    using FolderHost::FolderHost;
    bool commit(Skipped& notes) override {
      journalled = journalled && std::filesystem::exists(folder() / kJournalName);
      return FolderHost::commit(notes);
    }
    bool journalled = true;
  } host(program);
  Skipped notes;
  ASSERT_EQ(runMergedOptions(program.data, program.control, host, notes), RunEnd::Solved);
  EXPECT_TRUE(host.journalled);
  EXPECT_FALSE(std::filesystem::exists(program.folder / kJournalName));

  const auto before = tables(program.folder);
  const std::filesystem::path pipe = optionsTable(3).path(program.folder).string() + "-journal";
  test::putPipeAt(pipe);
  program.control.stare = stareoptiuni;
  notes.clear();
  test::endsAtOnce(pipe, [&] {
    FolderHost refused(program);
    EXPECT_EQ(runMergedOptions(program.data, program.control, refused, notes), RunEnd::Failed);
    EXPECT_TRUE(refused.trace.empty());
  });
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0], kOptionsUnchanged);
  EXPECT_EQ(notes[1], "opt3.db, table \"optiuni1\": what stands at " + pipe.string() +
                          ", where the database engine keeps the file's journal, is not a regular file (a link, a "
                          "folder or a pipe); move it out of the data folder.");
  std::filesystem::remove(pipe);
  EXPECT_EQ(tables(program.folder), before);
}

// A run whose end cannot be made to last (a table cannot be flushed, its journal cannot be
// removed) has not got through: it says why, never that it is done, and puts the tables and the
// data back; where the table or the folder takes no write, by its journal at the next start.
TEST_F(OptionsRuns, ARunWhoseCommitFailsSaysWhyAndPutsTheTablesBack) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    // The folder made unwritable at the journal's removal; else a table unreadable after the last store.
    bool atRemoval;
  } cases[] = {{"a table cannot be flushed", false}, {"the journal cannot be removed", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::SampleDataFolder folder("medium");
    Program p;
    p.folder = folder.path();
    load(stareoptiuni, p);
    const std::vector<std::string> before = tables(p.folder);
    const SchoolData data = p.data;
    test::runUnprivileged(p.folder, [&] {
      // After the run's last store, a table of it can no longer be opened (to be flushed, or put back).
      struct Unreadable : FolderHost {
        Unreadable(Program& p, bool on) : FolderHost(p), program(p), on(on) {}
        bool commit(Skipped& notes) override {
          const bool ok = FolderHost::commit(notes);
          if (on && program.control.stare == starecomasaregata) ::chmod((program.folder / "opt1.db").c_str(), 0);
          return ok;
        }
        Program& program;
        bool on;
      } host(p, !c.atRemoval);
      // The journal's second point is its removal at the run's commit (the first, its move into place).
      int journalPoints = 0;
      watchWritePoints([&](long, const char* file) {
        if (fs::path(file) == p.folder / kJournalName && ++journalPoints == 2 && c.atRemoval)
          ::chmod(p.folder.c_str(), 0555);
      });
      Skipped notes;
      const RunEnd end = runMergedOptions(p.data, p.control, host, notes);
      watchWritePoints(nullptr);
      ::chmod(p.folder.c_str(), 0755);
      ::chmod((p.folder / "opt1.db").c_str(), 0644);
      EXPECT_EQ(end, RunEnd::Failed);
      if (c.atRemoval) {
        EXPECT_EQ(journalPoints, 2);
      }
      const std::string why =
          c.atRemoval ? "The journal " + (p.folder / kJournalName).string() + " cannot be removed: Permission denied"
                      : "The file opt1.db cannot be flushed to the disk: Permission denied";
      ASSERT_FALSE(notes.empty());
      EXPECT_NE(std::find(notes.begin(), notes.end(), why), notes.end()) << testing::PrintToString(notes);
      for (int d = 1; d <= 6; ++d)
        for (int h = 1; h <= 14; ++h)
          for (int k = 1; k <= data.nrcolective; ++k) ASSERT_EQ(p.data.optzi(d)(h, k), data.optzi(d)(h, k));
      // Nothing can be written where it must be: the journal keeps the tables for the next start.
      EXPECT_EQ(notes[0].rfind("THE OPTIONS TABLES COULD NOT BE PUT BACK as they were before the run: ", 0), 0u)
          << notes[0];
      ASSERT_TRUE(fs::exists(p.folder / kJournalName));
      const Playback next = playBackJournal(p.folder);
      EXPECT_TRUE(next.done) << next.told();
      EXPECT_EQ(tables(p.folder), before);
    });
    EXPECT_EQ(tables(p.folder), before);
  }
}

// Options tables with a second name (hard links, as a snapshot made with cp -al leaves) are given
// names of their own before the run keeps them and writes them: the snapshot keeps its bytes, and
// the data folder's tables end as the steps one by one leave them.
TEST_F(OptionsRuns, ARunLeavesTheSecondNamesOfItsTablesTheirBytes) {
  namespace fs = std::filesystem;
  struct Case {
    const char* run;
    std::int16_t start;
  } cases[] = {{"merged", stareoptiuni}, {"chain", staregolire35}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run);
    const bool merged = std::string(c.run) == "merged";
    test::SampleDataFolder folder("medium"), steps("medium");
    const test::TempFolder snapshot;
    for (const fs::directory_entry& e : fs::directory_iterator(folder.path()))
      if (e.is_regular_file()) fs::create_hard_link(e.path(), snapshot.path() / e.path().filename());
    const auto kept = test::sha256OfFiles(snapshot.path());
    Program p;
    p.folder = folder.path();
    p.control.comasareinlant = merged ? 0 : 1;
    load(c.start, p);
    FolderHost host(p);
    Skipped notes;
    const RunEnd end =
        merged ? runMergedOptions(p.data, p.control, host, notes) : runOptionsChain(p.data, p.control, host, notes);
    EXPECT_EQ(end, RunEnd::Solved) << testing::PrintToString(notes);
    EXPECT_EQ(test::sha256OfFiles(snapshot.path()), kept) << "the snapshot changed";
    for (int d = 1; d <= 6; ++d) EXPECT_EQ(fs::hard_link_count(optionsTable(d).path(p.folder)), 1u) << d;
    stepsOneByOne(merged, steps.path());
    EXPECT_EQ(tables(p.folder), tables(steps.path()));
    EXPECT_NE(tables(p.folder), tables(snapshot.path()));
  }
}

// A table that cannot be given a name of its own (the folder cannot be written) refuses the run
// before it begins, naming the table: no step runs, and nothing changes.
TEST_F(OptionsRuns, ARunWhoseTableKeepsItsSecondNameIsRefusedBeforeItBegins) {
  namespace fs = std::filesystem;
  load(stareoptiuni, program);
  const fs::path table = optionsTable(5).path(program.folder);
  const test::TempFolder snapshot;
  fs::create_hard_link(table, snapshot.path() / "opt5.db");
  const auto before = test::sha256OfFiles(program.folder);
  test::runUnprivileged(program.folder, [&] {
    ASSERT_EQ(::chmod(program.folder.c_str(), 0555), 0);
    FolderHost host(program);
    Skipped notes;
    const RunEnd end = runMergedOptions(program.data, program.control, host, notes);
    ASSERT_EQ(::chmod(program.folder.c_str(), 0755), 0);
    EXPECT_EQ(end, RunEnd::Failed);
    EXPECT_TRUE(host.trace.empty()) << "a step ran";
    EXPECT_EQ(notes, (Skipped{kOptionsUnchanged,
                              "opt5.db, table \"optiuni1\": " + table.string() +
                                  " has a second name (a hard link), which a write would change too, and it cannot be "
                                  "given a name of its own: .opt5.db.put-back cannot be made: " +
                                  std::strerror(EACCES) + "."}));
  });
  EXPECT_EQ(test::sha256OfFiles(program.folder), before);
  EXPECT_EQ(fs::hard_link_count(table), 2u);
}

}  // namespace
}  // namespace kv
